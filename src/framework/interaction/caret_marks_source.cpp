// The focused control's caret and composition, as painting asks for them.
#include "interaction/caret_marks_source.hpp"

#include "document/document_impl.hpp"
#include "document/layout/text_caret_marks.hpp"
#include "interaction/interaction_state.hpp"
#include "interaction/text_composition.hpp"

#include <algorithm>

namespace orvaneui::detail {

namespace {

TextCaretMarks caret_marks(const DocumentImpl& doc, int block, const Block& control) {
    TextCaretMarks marks;
    const InteractionState& state = interaction_state(doc);
    marks.focused = block == state.focused_block;
    // A block without focus gets the default marks, and its text and composition are not looked up
    // at all.
    if (!marks.focused) return marks;
    marks.caret_visible = state.caret_visible;
    const std::uint64_t length = composed_text_value(doc, block, control).size();
    // Capped at the byte length of the composed text, so a caret beyond the end lands on it:
    // offset 12 in a 9-byte text gives 9.
    marks.caret_offset = std::min(composed_caret_offset(doc, block, control), length);
    const auto [begin, end] = composition_display_range(doc, block, control);
    // An empty or reversed range means nothing is being composed here; the marked, clause and
    // hangul fields keep their defaults.
    if (end <= begin) return marks;
    marks.marked_begin = begin;
    marks.marked_end = end;
    marks.clause_begin = state.composition.clause_begin;
    marks.clause_end = state.composition.clause_end;
    marks.hangul = is_hangul_composition(state.composition.marked);
    return marks;
}

} // namespace

// Repeated calls pass the same plain function; it holds no document and takes one with each query.
void install_caret_marks_source() { set_text_caret_marks_source(&caret_marks); }

} // namespace orvaneui::detail
