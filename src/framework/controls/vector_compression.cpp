// Vector-field compression and the layout step that runs it.
#include "controls/vector_compression.hpp"

#include "core/env_switch.hpp"
#include "core/tavrin_classes.hpp"
#include "core/trace_line.hpp"
#include "css/cascade/style_resolver.hpp"
#include "css/text/css_whitespace.hpp"
#include "document/block_helpers.hpp"
#include "document/block_recollection.hpp"
#include "document/class_tokens.hpp"
#include "document/control_attributes.hpp"
#include "document/dom_queries.hpp"
#include "document/element_styles_rematch.hpp"
#include "document/live_mutation.hpp"
#include "document/restyle.hpp"

#include <lexbor/dom/interfaces/node.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>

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
    double avail = doc.blocks[std::size_t(field)].rect.w;
    if (fs.border_style_sides & 2) avail -= fs.border_right_width; // sides from bit 0: top, right, bottom, left
    if (fs.border_style_sides & 8) avail -= fs.border_left_width;
    const double gap = fs.column_gap >= 1 ? fs.column_gap : fs.row_gap;
    for (const int other : children[std::size_t(field)]) {
        if (other == row) continue;
        avail -= doc.blocks[std::size_t(other)].rect.w + gap;
    }
    return avail;
}

// Whether the block is a vector row. Every layout pass asks it of every
// block, so the tokens are compared inline, by length first.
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

} // namespace

bool set_class_token_if_changed(DocumentImpl& doc, int block, lxb_dom_element_t* element, std::string_view token,
                                bool on) {
    if (!write_class_token(element, token, on)) return false;
    const bool has_block = block >= 0 && std::size_t(block) < doc.blocks.size();
    if (lxb_dom_interface_node(element)->ns == LXB_NS_HTML) {
        // Rules on the field's classes may select its descendants too.
        if (has_block) {
            rematch_stylesheet_matches_for_subtree(doc, block);
        } else {
            rematch_element_styles(element, doc.styles.rule_index);
        }
        if (doc.styles.resolver) doc.styles.resolver->clear_cache();
    }
    if (has_block) {
        refresh_block_metadata_from_element(doc.blocks[std::size_t(block)], element);
        restyle_subtree(doc, block);
    }
    return true;
}

bool update_tvr_vec_compression_now(DocumentImpl& doc, const ChildLists& children) {
    const bool trace = vec_trace_enabled();
    bool wrote = false;
    // The bound is read again after every row: a restyle may rebuild the list.
    const auto bound = [&] { return std::min(doc.blocks.size(), children.size()); };
    std::size_t count = bound();
    for (std::size_t i = 0; i < count; ++i) {
        const Block& block = doc.blocks[i];
        if (!is_vec_row(block)) continue;
        const int kids = std::max<int>(1, int(children[i].size()));
        const double min = component_min_width(block);
        const double gap = style_of(doc, i).column_gap;
        const double needed = kids * min + (kids - 1) * gap;
        const int parent = block.parent;
        const bool has_parent = parent >= 0 && std::size_t(parent) < count;
        const bool in_field = has_parent && block_has_class(doc.blocks[std::size_t(parent)], tvr::kField);
        const double avail = in_field ? field_room(doc, children, parent, int(i)) : block.rect.w;
        lxb_dom_element_t* element = element_for_block(doc, int(i));
        // A stacked row needs 8 px more before it returns to one line, so it
        // does not flip on every pass at the threshold.
        const bool stacked_now = class_list_contains(element, tvr::kVecStacked);
        const bool stacked = stacked_now ? needed + 8 > avail + 1 : needed > avail + 1;
        if (trace) {
            const Rect pr = has_parent ? doc.blocks[std::size_t(parent)].rect : Rect{0, 0, -1, -1};
            TraceLine()
                .str("[vec ").num(i).str("] kids=").num(kids).str(" min=").fixed(min, 1).str(" gap=").fixed(gap, 1)
                .str(" needed=").fixed(needed, 1).str(" avail=").fixed(avail, 1)
                .str(" vec=").num(block.rect.w).str("x").num(block.rect.h)
                .str(" field=").num(pr.w).str("x").num(pr.h).str(" y=").num(block.rect.y)
                .str(" -> ").str(stacked ? "STACKED" : "row")
                .emit();
        }
        if (in_field) {
            lxb_dom_element_t* field = element_for_block(doc, parent);
            wrote |= set_class_token_if_changed(doc, parent, field, tvr::kFieldVec, true);
            wrote |= set_class_token_if_changed(doc, parent, field, tvr::kFieldVecStacked, stacked);
        }
        wrote |= set_class_token_if_changed(doc, int(i), element, tvr::kVecStacked, stacked);
        if (in_field && trace) {
            const Block& field_block = doc.blocks[std::size_t(parent)];
            const ComputedStyle& fs = doc.styles.style_store.computed(field_block.element);
            TraceLine()
                .str("[vec ").num(i).str("] post-toggle field style: h=").num(fs.height).str(" minh=")
                .num(fs.min_height).str(" hpct=").num(int(fs.height_percent))
                .str(" classes=").str(class_text(element_for_block(doc, parent)))
                .emit();
        }
        count = bound();
    }
    return wrote;
}

} // namespace orvaneui::detail
