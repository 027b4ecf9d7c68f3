// The focused control's caret and composition, as painting asks for them.
#include "input/caret_marks.hpp"

#include "document/document_impl.hpp"
#include "editing/editing_state.hpp"
#include "editing/text_composition.hpp"
#include "input/input_state.hpp"

#include <algorithm>

namespace orvaneui::detail {

bool input_caret_marks(const DocumentImpl& doc, int block, const Block& control, TextCaretMarks& marks) {
    const InputState* input = existing_input_state(doc);
    if (input == nullptr) return false;
    marks = TextCaretMarks{};
    marks.focused = block == input->focused_block;
    // An unfocused control still answers true, with default marks, so callers must read `focused`
    // and not take true for a caret.
    if (!marks.focused) return true;
    const EditingState& editing = editing_state(doc);
    marks.caret_visible = editing.caret_visible;
    const std::uint64_t length = composed_text_value(doc, block, control).size();
    // The caret is held to the end of the composed text: with a length of 5, an offset of 7
    // becomes 5.
    marks.caret_offset = std::min(composed_caret_offset(doc, block, control), length);
    const auto [begin, end] = composition_display_range(doc, block, control);
    // An empty or reversed range means there is no composition to show; the marked and clause
    // fields keep their defaults, and the caret set above stands.
    if (end <= begin) return true;
    marks.marked_begin = begin;
    marks.marked_end = end;
    // Unlike the marked range, the clause offsets are copied just as the editing state holds them.
    marks.clause_begin = editing.composition.clause_begin;
    marks.clause_end = editing.composition.clause_end;
    marks.hangul = is_hangul_composition(editing.composition.marked);
    return true;
}

} // namespace orvaneui::detail
