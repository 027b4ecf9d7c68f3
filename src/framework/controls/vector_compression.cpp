// Vector-field compression and the layout step that runs it.
#include "controls/vector_compression.hpp"

#include "core/env_switch.hpp"
#include "core/tavrin_classes.hpp"
#include "core/trace_line.hpp"
#include "css/text/css_whitespace.hpp"
#include "controls/watched_candidates.hpp"
#include "document/block_helpers.hpp"
#include "document/block_rects.hpp"
#include "document/class_tokens.hpp"
#include "document/control_attributes.hpp"
#include "document/dom_queries.hpp"
#include "document/settle.hpp"

#include <lexbor/dom/interfaces/node.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>
#include <vector>

namespace orvaneui::detail {
namespace {

constexpr double kDefaultMinWidth = 72.0;

bool vec_trace_enabled() {
    static const bool on = env_is_set("ORVANEUI_VEC_TRACE");
    return on;
}

// --tvr-xform-minwidth as a number ("40px" reads 40); 72 when missing or not
// a finite number.
double component_min_width(const Block& block) {
    if (!block.custom_props) return kDefaultMinWidth;
    const auto found = block.custom_props->find("--tvr-xform-minwidth");
    if (found == block.custom_props->end()) return kDefaultMinWidth;
    const std::string_view text = trim_css_ws(found->second);
    double value = 0;
    bool range_error = false;
    if (text.empty() || read_strtod(text, value, range_error) == 0 || !std::isfinite(value)) return kDefaultMinWidth;
    return value;
}

// The block's computed style as the store holds it.
const ComputedStyle& style_of(const DocumentImpl& doc, std::size_t block) {
    return doc.styles.style_store.computed(doc.blocks[block].element);
}

// The room a field leaves its vector row: its width less its set side borders
// and the other children with their gaps. Padding is not subtracted.
double field_room(const DocumentImpl& doc, const ChildLists& children, int field, int row) {
    const ComputedStyle& fs = style_of(doc, std::size_t(field));
    double avail = block_rect(doc, std::size_t(field)).w;
    if (fs.border_style_sides & 2) avail -= fs.border_right_width; // sides from bit 0: top, right, bottom, left
    if (fs.border_style_sides & 8) avail -= fs.border_left_width;
    const double gap = fs.column_gap >= 1 ? fs.column_gap : fs.row_gap;
    for (const int other : children[std::size_t(field)]) {
        if (other == row) continue;
        avail -= block_rect(doc, std::size_t(other)).w + gap;
    }
    return avail;
}

// Whether the block is a vector row, the tokens compared inline, by length
// first.
bool is_vec_row(const Block& block) {
    constexpr std::string_view row_class = tvr::kVec;
    for (const std::string& token : block.classes) {
        if (token.size() == row_class.size() && std::string_view(token) == row_class) return true;
    }
    return false;
}

std::string class_text(lxb_dom_element_t* element) {
    return element != nullptr ? std::string(attr_view(element, "class")) : std::string();
}

struct VecRow {
    int block;
    lxb_dom_element_t* element;
};

// The vector rows laid out in this pass, in block order: the watched
// elements listed with the row class (a superset) whose block carries it,
// rather than a look at every block of every pass.
std::vector<VecRow> vec_rows(DocumentImpl& doc, const ChildLists& children) {
    std::vector<VecRow> rows;
    const std::size_t count = std::min(doc.blocks.size(), children.size());
    for (lxb_dom_element_t* element : watched_candidates(doc, {tvr::kVec}, {}, false)) {
        const int block = doc.block_index.find(doc, element);
        if (block < 0 || std::size_t(block) >= count || !is_vec_row(doc.blocks[std::size_t(block)])) continue;
        rows.push_back(VecRow{block, element});
    }
    // Elements inserted after the page loaded come later in the list than
    // their place in the tree.
    if (!std::is_sorted(rows.begin(), rows.end(), [](const VecRow& a, const VecRow& b) { return a.block < b.block; })) {
        std::sort(rows.begin(), rows.end(), [](const VecRow& a, const VecRow& b) { return a.block < b.block; });
    }
    return rows;
}

} // namespace

bool update_tvr_vec_compression_now(DocumentImpl& doc, const ChildLists& children) {
    const bool trace = vec_trace_enabled();
    bool wrote = false;
    // The writes wait for the settle that opens the pass run again, so the
    // rows' blocks stay as they are; only the trace settles at once (its
    // line after a field's toggles shows the field restyled), and the blocks
    // are then found again, as that settle may rebuild them.
    bool settled = false;
    for (const VecRow& row : vec_rows(doc, children)) {
        const int found = settled ? doc.block_index.find(doc, row.element) : row.block;
        const std::size_t count = std::min(doc.blocks.size(), children.size());
        if (found < 0 || std::size_t(found) >= count || !is_vec_row(doc.blocks[std::size_t(found)])) continue;
        const std::size_t i = std::size_t(found);
        const Block& block = doc.blocks[i];
        const int kids = std::max<int>(1, int(children[i].size()));
        const double min = component_min_width(block);
        const double gap = style_of(doc, i).column_gap;
        const double needed = kids * min + (kids - 1) * gap;
        const int parent = block.parent;
        const bool has_parent = parent >= 0 && std::size_t(parent) < count;
        const bool in_field = has_parent && block_has_class(doc.blocks[std::size_t(parent)], tvr::kField);
        const double avail = in_field ? field_room(doc, children, parent, int(i)) : block_rect(doc, i).w;
        lxb_dom_element_t* element = row.element;
        // A stacked row needs 8 px more before it returns to one line, so it
        // does not flip on every pass at the threshold.
        const bool stacked_now = class_list_contains(element, tvr::kVecStacked);
        const bool stacked = stacked_now ? needed + 8 > avail + 1 : needed > avail + 1;
        if (trace) {
            const Rect pr = has_parent ? block_rect(doc, std::size_t(parent)) : Rect{0, 0, -1, -1};
            const Rect& r = block_rect(doc, i);
            TraceLine()
                .str("[vec ").num(i).str("] kids=").num(kids).str(" min=").fixed(min, 1).str(" gap=").fixed(gap, 1)
                .str(" needed=").fixed(needed, 1).str(" avail=").fixed(avail, 1)
                .str(" vec=").num(r.w).str("x").num(r.h)
                .str(" field=").num(pr.w).str("x").num(pr.h).str(" y=").num(r.y)
                .str(" -> ").str(stacked ? "STACKED" : "row")
                .emit();
        }
        bool row_wrote = false;
        lxb_dom_element_t* field = in_field ? element_for_block(doc, parent) : nullptr;
        if (in_field) {
            row_wrote |= set_element_class_token(doc, field, tvr::kFieldVec, true);
            row_wrote |= set_element_class_token(doc, field, tvr::kFieldVecStacked, stacked);
        }
        row_wrote |= set_element_class_token(doc, element, tvr::kVecStacked, stacked);
        wrote |= row_wrote;
        if (in_field && trace) {
            if (row_wrote) {
                settle(doc);
                settled = true;
            }
            const int field_block = doc.block_index.find(doc, field);
            if (field_block < 0) continue;
            const ComputedStyle& fs = doc.styles.style_store.computed(doc.blocks[std::size_t(field_block)].element);
            TraceLine()
                .str("[vec ").num(i).str("] post-toggle field style: h=").num(fs.height).str(" minh=")
                .num(fs.min_height).str(" hpct=").num(int(fs.height_percent))
                .str(" classes=").str(class_text(field))
                .emit();
        }
    }
    return wrote;
}

} // namespace orvaneui::detail
