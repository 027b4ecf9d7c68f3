// The per-element style steps after the cascade, shared by collection and
// restyle, and the records their result is stored in.
#include "document/block_style_steps.hpp"

#include "css/grammar/cursor_keyword.hpp"
#include "css/text/declaration_text.hpp"
#include "css/text/inline_style_scan.hpp"
#include "document/block_helpers.hpp"
#include "document/document_impl.hpp"
#include "document/extension_rule_fills.hpp"

#include <algorithm>
#include <iterator>
#include <string>
#include <string_view>

namespace orvaneui::detail {

namespace {

bool is_grid(const ComputedStyle& c) {
    return c.display == ComputedStyle::Display::Grid || c.display == ComputedStyle::Display::InlineGrid;
}

// cursor and resize written in the style attribute, over the cascade.
void apply_inline_cursor_and_resize(std::string_view style_text, ResolvedStyle& style) {
    if (style_text.empty()) return;
    const std::string cursor = scan_style_keyword(style_text, "cursor");
    if (!cursor.empty()) style.computed.cursor = ComputedStyle::Cursor(parse_cursor_keyword(cursor) & 7u);
    const std::string resize = scan_style_keyword(style_text, "resize");
    if (!resize.empty()) {
        const std::uint16_t r = parse_resize_keyword(resize);
        if ((r >> 8) != 0) style.computed.resize = ComputedStyle::Resize(r & 3u);
    }
}

} // namespace

GridTracks apply_element_style_steps(DocumentImpl& doc, const Block& block, lxb_dom_element_t* element,
                                     const std::vector<std::uint32_t>* rules, ResolvedStyle& style) {
    apply_pseudo_overlay(doc, block, style);
    GridTracks tracks;
    if (rules != nullptr) {
        apply_extension_rules(doc, *rules, style, &tracks.hints, &tracks.count);
    } else {
        apply_font_family_fills(doc, block.tag, block.id, block.classes, block.parent,
                                doc.styles.style_store.state_bits(block.element), style, &tracks.hints,
                                &tracks.count);
    }
    // Read once for the three scans of the attribute.
    const std::string_view style_text = inline_style_text(element);
    const std::string inline_grid =
        style_text.empty() ? std::string() : find_decl_value(style_text, "grid-template-columns");
    if (!inline_grid.empty()) {
        std::fill(std::begin(tracks.hints), std::end(tracks.hints), GridTrackHint{});
        tracks.count = std::uint8_t(parse_grid_template_columns(inline_grid, tracks.hints));
    }
    if (block.tag == "textarea") apply_user_textarea_size(doc, element, style);
    apply_inline_cursor_and_resize(style_text, style);
    // Tracks belong to a grid container alone: what an element that is none
    // kept would be read by nobody, and would set a restyled block apart
    // from a collected one. No track was written while the count is 0.
    if (tracks.count != 0 && !is_grid(style.computed)) tracks = GridTracks{};
    return tracks;
}

void apply_merged_inline_steps(DocumentImpl& doc, lxb_dom_element_t* element, int parent_block,
                               ResolvedStyle& style) {
    apply_font_family_fills(doc, tag_view(element), attr_view(element, "id"),
                            split_classes(attr_view(element, "class")), parent_block, 0, style, nullptr, nullptr);
}

void store_element_style(DocumentImpl& doc, Block& block, const ResolvedStyle& style, const GridTracks& tracks) {
    StyleStore& store = doc.styles.style_store;
    store.computed(block.element) = style.computed;
    store.set_animated(block.element, style.animated);
    block.custom_props = style.custom_properties;
    block.box_shadows = style.box_shadows;
    block.gradient_stops = style.gradient_stops;
    block.background_layers = style.background_layers;
    block.set_grid_tracks(tracks.hints, tracks.count);
    block.set_animation(style.animation, style.animated);
}

bool same_grid_tracks(const Block& block, const GridTracks& tracks) {
    return same_grid_track_hints(block.grid_tracks(), block.grid_track_count(), tracks.hints, tracks.count);
}

} // namespace orvaneui::detail
