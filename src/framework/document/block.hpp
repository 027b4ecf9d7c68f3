// One entry of a document's flat block list, in document pre-order and
// addressed by index. A block's descendants follow it contiguously and its
// parent index always points backwards.
#pragma once

#include "css/compute/animated_style.hpp"
#include "css/compute/element_id.hpp"
#include "css/compute/resolved_style.hpp"
#include "css/grammar/grid_track_hint.hpp"
#include "document/block_attributes.hpp"
#include "document/boxed_record.hpp"
#include "orvaneui/types.hpp"

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

struct lxb_dom_element;

namespace orvaneui {

// What only replaced elements, form controls and elements with a role carry.
struct BlockControl {
    std::string img_src;
    std::string placeholder;
    std::string value; // text-control value, UTF-8
    // Byte offsets into value; sel_start is the anchor and may follow sel_end.
    std::uint64_t caret = 0;
    std::uint64_t sel_start = 0;
    std::uint64_t sel_end = 0;
    std::string input_type;
    std::string role;
};

// A grid container's column template: only grid containers carry one.
struct BlockGridTracks {
    detail::GridTrackHint hints[detail::kMaxGridTracks] = {};
    std::uint8_t count = 0;
};

// A declared CSS animation and the style its keyframes are sampled against
// (the style store's record holds the sampled frame while it runs).
struct BlockAnimation {
    detail::AnimatedStyle base;
    detail::ResolvedStyle::CssAnimation animation;
};

struct Block {
    // Style-store slot; anonymous and generated blocks hold a synthetic one.
    detail::ElementId element = 0;
    // Lower case; "#text" for anonymous text, "#before"/"#after" for generated
    // content, empty for an anonymous inline run.
    std::string tag;
    std::string id;
    std::vector<std::string> classes;
    // The element's attributes, read from it (document/block_attributes.hpp).
    detail::BlockAttributes attrs;
    std::string text;                                       // UTF-8, as displayed
    // For a "#text" block of an inline element without a block of its own:
    // that element, whose style the text takes. Read only while the element
    // is among the document's merged inline elements, which its destruction
    // leaves; removing it from the DOM collects its parent's blocks again.
    struct lxb_dom_element* text_source = nullptr;
    int parent = -1; // -1 for a top-level block
    // Border box in document coordinates, rounded and unrounded, as last
    // resolved: read through block_rect() and block_rectf()
    // (document/block_rects.hpp); layout and the in-place restyle write them.
    Rect doc_rect;
    RectF doc_rectf;
    int scroll_y = 0;
    int content_h = 0;
    bool anonymous_run = false;
    bool explicit_color = false; // generated text coloured by its rule
    bool text_entry = false;
    bool placeholder_shown = false;
    bool checked = false;
    bool disabled = false;
    // The element has a direct child svg, which its box phase draws. Set
    // where the block is built from its element: a child added or removed
    // later rebuilds the block list.
    bool inline_svg = false;
    // Empty fields for a block without control data; edit_control() adds it.
    const BlockControl& control() const { return control_record.get(); }
    BlockControl& edit_control() { return control_record.edit(); }
    detail::BoxedRecord<BlockControl> control_record;
    // Shared with the resolved style they came from; null when absent.
    std::shared_ptr<const detail::CustomPropertyMap> custom_props;
    std::shared_ptr<const std::vector<detail::BoxShadowLayer>> box_shadows;
    std::shared_ptr<const std::vector<GradientStop>> gradient_stops;
    std::shared_ptr<const std::vector<detail::BackgroundLayer>> background_layers;
    // The template's hints, all zero without one, and its count (0: none).
    const detail::GridTrackHint (&grid_tracks() const)[detail::kMaxGridTracks] { return grid_record.get().hints; }
    std::uint8_t grid_track_count() const { return grid_record.get().count; }
    // Kept only for a count above 0, whose hints past the count are zero.
    void set_grid_tracks(const detail::GridTrackHint (&hints)[detail::kMaxGridTracks], std::uint8_t count) {
        if (count == 0) {
            grid_record.reset();
            return;
        }
        BlockGridTracks& record = grid_record.edit();
        for (int t = 0; t < detail::kMaxGridTracks; ++t) record.hints[t] = hints[t];
        record.count = count;
    }
    detail::BoxedRecord<BlockGridTracks> grid_record;
    // The declared animation; the default one (no animation) when absent.
    const detail::ResolvedStyle::CssAnimation& animation() const { return animation_record.get().animation; }
    // The style the keyframes are sampled against; null for a block without
    // an animation, whose style-store record is that base.
    const detail::AnimatedStyle* animation_base() const {
        return animation_record.present() ? &animation_record.get().base : nullptr;
    }
    // Keeps both only when an animation is declared.
    void set_animation(const detail::ResolvedStyle::CssAnimation& animation, const detail::AnimatedStyle& base) {
        if (animation == detail::ResolvedStyle::CssAnimation{}) {
            animation_record.reset();
            return;
        }
        BlockAnimation& record = animation_record.edit();
        record.animation = animation;
        record.base = base;
    }
    detail::BoxedRecord<BlockAnimation> animation_record;
    std::chrono::steady_clock::time_point animation_start = std::chrono::steady_clock::now();
};

} // namespace orvaneui
