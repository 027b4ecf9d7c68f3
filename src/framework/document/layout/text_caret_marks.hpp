// What painting asks of a text control's caret and input-method composition.
// Focus, the caret blink and the composition belong to interaction, which
// sits beside painting; it installs the source of these answers (when it
// first moves the focus, the only way a caret comes to show). Until then no
// control has a caret.
#pragma once

#include "document/block.hpp"

#include <cstdint>

namespace orvaneui::detail {

struct DocumentImpl;

struct TextCaretMarks {
    bool focused = false;       // the control is the focused block
    bool caret_visible = false; // the blink is in its visible phase
    // The caret inside the laid-out text (the value with marked text in it).
    std::uint64_t caret_offset = 0;
    // Byte range of the marked text inside the laid-out text; empty when no
    // composition is shown in this control.
    std::uint64_t marked_begin = 0, marked_end = 0;
    // The active clause, as offsets into the marked text; empty for none.
    std::uint64_t clause_begin = 0, clause_end = 0;
    bool hangul = false; // the marked text is Hangul: shown without underline
};

using TextCaretMarksSource = TextCaretMarks (*)(const DocumentImpl& doc, int block, const Block& control);
void set_text_caret_marks_source(TextCaretMarksSource source);
// All false and empty while no source is installed.
TextCaretMarks text_caret_marks(const DocumentImpl& doc, int block, const Block& control);

} // namespace orvaneui::detail
