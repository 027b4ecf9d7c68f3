// Small questions asked of DOM elements and blocks all over the system, with
// one definition each so attributes, class lists and numbers are read and
// formatted the same way everywhere; and the scroll positions a rebuild of
// the block list must keep.
#pragma once

#include "document/block.hpp"
#include "document/document_impl.hpp"
#include "document/scroll_state.hpp"

#include <lexbor/dom/interfaces/element.h>

// Keyframes come with the stylesheet passes; the lookup exists once they do.
#include "css/cascade/keyframes.hpp"

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace orvaneui::detail {

// --- element helpers (the element must not be null) --------------------------
std::string tag_name(lxb_dom_element_t* element);
std::string_view tag_view(lxb_dom_element_t* element);
std::string attr_string(lxb_dom_element_t* element, std::string_view name);
// Points into lexbor's storage; valid until the attribute changes.
std::string_view attr_view(lxb_dom_element_t* element, std::string_view name);
// attr_view(element, "class") through the element's own link to its class
// attribute, the one selector matching reads, without a look-up by name.
std::string_view class_attr_view(const lxb_dom_element_t* element);
bool has_attr(lxb_dom_element_t* element, std::string_view name);
// Attribute order; nameless attributes left out; null element: empty.
std::vector<std::pair<std::string, std::string>> element_attrs(lxb_dom_element_t* element);
// The number at the start of the value ("12px" gives 12); `fallback` when none.
double elem_attr_num(lxb_dom_element_t* element, std::string_view name, double fallback);
// The selected (else first) direct option child's text; "" without options.
std::string select_display_text(lxb_dom_element_t* select);

inline const lxb_char_t* as_lxb(std::string_view text) {
    return reinterpret_cast<const lxb_char_t*>(text.data());
}

// --- text helpers ----------------------------------------------------------------
bool input_type_accepts_text(std::string_view type);
// One bullet per code point for a password input; the value otherwise.
std::string text_control_display_value(const Block& block, std::string_view value);
// Tokens are separated by space, tab and line feed only.
bool class_tokens_contain(std::string_view classes, std::string_view token);
std::vector<std::string> split_classes(std::string_view classes);
// Fixed decimals with trailing zeros (and a bare point) removed.
std::string compact_number(double value, int decimals);
// A control's value as text, as HTML writes numbers: compact_number below
// 1e21, from there the shortest exponent form that reads back as the value
// ("1e+308"), and "" (the sanitised empty value) for one that is not finite.
std::string control_number_text(double value, int decimals);
std::string percent_string(double fraction);
double normalized_control_value(double value, double min, double max);
// Degrees clockwise from 12 o'clock of a knob's pointer: -135 at min, 135 at max.
double tavrin_knob_angle(double value, double min, double max);

// --- block helpers -------------------------------------------------------------------
bool block_has_class(const Block& block, std::string_view token);
bool block_has_attr(const Block& block, std::string_view name);
// The first attribute with the name; null when none.
std::optional<std::string_view> block_attr_value(const Block& block, std::string_view name);
int block_attr_int(const Block& block, std::string_view name, int fallback, int min, int max);
double block_attr_double(const Block& block, std::string_view name, double fallback);
// The block itself or its nearest ancestor with the tag; -1 when none.
int nearest_block_with_tag(const std::vector<Block>& blocks, int index, std::string_view tag);
// Tags that become blocks of their own in the builder.
bool is_block_tag(const std::string& tag);
// The sum of the scroll offsets of the scrolling ancestors up to the nearest
// fixed-position one (that one's included); 0 for a fixed block. One walk up.
int scroll_offset_y_for(const std::vector<Block>& blocks, const StyleStore& store, int index);
// scroll_offset_y_for of `child` from that of its parent `parent`
// (`parent_scroll`), so that a walk down the tree carries it at one step a
// block.
int child_scroll_offset_y(const std::vector<Block>& blocks, const StyleStore& store, int parent, int parent_scroll,
                          int child);
// scroll_offset_y_for of every block, carried down the list in one pass; a
// block whose parent does not point backwards walks up for its own.
std::vector<int> scroll_offsets_y(const std::vector<Block>& blocks, const StyleStore& store);
int effective_z_index(const DocumentImpl& doc, int index);
// The style the block's keyframes are sampled against: its own copy while
// it has an animation, else the style store's record, which only sampling
// ever makes differ from it.
inline const AnimatedStyle& base_animated(const DocumentImpl& doc, const Block& block) {
    const AnimatedStyle* base = block.animation_base();
    return base != nullptr ? *base : doc.styles.style_store.animated(block.element);
}
// The first rule with that name; null when none and for 0.
const KeyframesRule* find_keyframes(const DocumentImpl& doc, unsigned name_hash);

std::vector<ScrollStateEntry> snapshot_scroll_state(const DocumentImpl& doc, bool keep_elements);
// Gives each block the best matching entry (the earlier of two as good),
// each entry to one block at most; answers the entries from `keep_from` on
// that no block took.
std::vector<ScrollStateEntry> restore_scroll_state(DocumentImpl& doc, const std::vector<ScrollStateEntry>& entries,
                                                   std::size_t keep_from = 0);

} // namespace orvaneui::detail
