#include "document/restyle.hpp"

#include "document/block_rects.hpp"

#include "core/layout_limits.hpp"
#include "css/cascade/style_resolver.hpp"
#include "css/cascade/style_text.hpp"
#include "css/compute/style_field_classes.hpp"
#include "document/block_helpers.hpp"
#include "document/block_style_steps.hpp"
#include "document/document_impl.hpp"
#include "document/extension_rule_fills.hpp"

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>

namespace orvaneui::detail {

namespace {

using Display = ComputedStyle::Display;

constexpr unsigned kTop = 1u, kRight = 2u, kBottom = 4u, kLeft = 8u;

lxb_dom_element_t* live_element(const DocumentImpl& doc, const Block& block) {
    return doc.styles.style_store.element_of(block.element);
}

// Width of a border side that is drawn, else 0.
int side_width(const ComputedStyle& c, unsigned side, int width) {
    return (c.border_style != ComputedStyle::BorderStyle::None && (c.border_style_sides & side) != 0) ? width : 0;
}

// The record with everything the in-place move recomputes set back to defaults.
ComputedStyle without_size_and_insets(ComputedStyle c) {
    const ComputedStyle d;
    c.width = d.width;
    c.height = d.height;
    c.width_percent = d.width_percent;
    c.height_percent = d.height_percent;
    c.inset_top = d.inset_top;
    c.inset_right = d.inset_right;
    c.inset_bottom = d.inset_bottom;
    c.inset_left = d.inset_left;
    c.inset_set = d.inset_set;
    c.inset_percent = d.inset_percent;
    return c;
}

// Whether hit testing sees the change: stacking, scrolling, fixed position
// and the element's own transform.
bool hit_geometry_changed(const ComputedStyle& a, const AnimatedStyle& at, const ComputedStyle& b,
                          const AnimatedStyle& bt) {
    return a.position != b.position || a.overflow != b.overflow || a.z_index != b.z_index ||
           at.translate_x != bt.translate_x || at.translate_y != bt.translate_y ||
           at.translate_x_percent != bt.translate_x_percent || at.translate_y_percent != bt.translate_y_percent ||
           at.scale_x != bt.scale_x || at.scale_y != bt.scale_y || at.rotate != bt.rotate ||
           at.origin_x != bt.origin_x || at.origin_y != bt.origin_y || at.origin_x_percent != bt.origin_x_percent ||
           at.origin_y_percent != bt.origin_y_percent;
}

constexpr unsigned kAcross = kLeft | kRight, kDown = kTop | kBottom;

bool width_from_styles(const ComputedStyle& s) {
    return s.width_percent >= 0 || s.width >= 0 || (s.inset_set & kAcross) == kAcross;
}

bool height_from_styles(const ComputedStyle& s) {
    return s.height_percent != 255 || s.height >= 0 || (s.inset_set & kDown) == kDown;
}

// Whether the box's new width and height can be had without laying out its
// content. A size from the content stays only where it came from the content
// before too, and a width only from the same room between the insets (a
// height needs the same width, which move_in_place checks once it has it).
// A box that loses the insets of an axis goes back to where it would sit in
// flow, which only a layout finds.
bool size_kept_in_place(const ComputedStyle& old_c, const ComputedStyle& c) {
    if ((c.inset_set & kAcross) == 0 && (old_c.inset_set & kAcross) != 0) return false;
    if ((c.inset_set & kDown) == 0 && (old_c.inset_set & kDown) != 0) return false;
    if (!width_from_styles(c)) {
        const bool same_room = ((old_c.inset_set ^ c.inset_set) & kAcross) == 0 &&
                               ((old_c.inset_percent ^ c.inset_percent) & kAcross) == 0 &&
                               old_c.inset_left == c.inset_left && old_c.inset_right == c.inset_right;
        if (width_from_styles(old_c) || !same_room) return false;
    }
    return height_from_styles(c) || !height_from_styles(old_c);
}

// Moves block i's rects and its subtree's by (dx, dy) and gives it the size
// w x h, where no layout gave places to compose them from.
void shift_rects_in_place(DocumentImpl& doc, std::size_t index, int dx, int dy, int w, int h) {
    const std::size_t end = subtree_end(doc.blocks, int(index));
    for (std::size_t i = index; i < end; ++i) {
        Block& b = doc.blocks[i];
        b.doc_rect.x += dx;
        b.doc_rect.y += dy;
        b.doc_rectf.x += float(dx);
        b.doc_rectf.y += float(dy);
    }
    Block& block = doc.blocks[index];
    block.doc_rect.w = w;
    block.doc_rect.h = h;
    block.doc_rectf.w = float(w);
    block.doc_rectf.h = float(h);
}

// An inset as the layout engine is given it: px, or a percentage of the
// containing block.
struct InsetLength {
    float value;
    bool percent;
};

InsetLength inset_length(const ComputedStyle& c, unsigned side, std::int16_t value) {
    if ((c.inset_percent & side) != 0) return {float(value) / 100.0f, true};
    return {float(value), false};
}

// The borders of the containing box and the margins of the box on one axis.
struct AxisEdges {
    int border_start;
    int border_end;
    int margin_start;
    int margin_end;
};

// Where the layout engine puts an absolutely positioned box on one axis,
// from the start of its containing box's border box `outer` long, in the
// same float steps; `kept` without an inset on the axis.
float engine_offset(float kept, float outer, float size, const AxisEdges& e, bool has_start, bool has_end,
                    InsetLength start, InsetLength end) {
    const float room = outer - (float(e.border_start) + float(e.border_end));
    const auto resolve = [room](InsetLength l) { return l.percent ? l.value * room * 0.01f : l.value; };
    if (has_start) return resolve(start) + float(e.border_start) + float(e.margin_start);
    if (has_end) return outer - size - float(e.border_end) - float(e.margin_end) - resolve(end);
    return kept;
}

// Moves and resizes an absolutely or fixed positioned block whose change is
// confined to its size and insets. False when a layout pass is needed instead.
bool move_in_place(DocumentImpl& doc, int index, const ComputedStyle& old_c, const ComputedStyle& c) {
    using Position = ComputedStyle::Position;
    if (old_c.position != c.position || (c.position != Position::Absolute && c.position != Position::Fixed)) return false;
    // A float sits where the layout's float rules put it, not at its insets.
    if (c.float_side != ComputedStyle::FloatSide::None) return false;
    if (index < 0 || std::size_t(index) >= doc.blocks.size()) return false;
    if (layout_style_changed(without_size_and_insets(old_c), without_size_and_insets(c))) return false;
    Block& block = doc.blocks[std::size_t(index)];
    if (block.parent < 0 || std::size_t(block.parent) >= doc.blocks.size()) return false;
    const Block& parent = doc.blocks[std::size_t(block.parent)];
    // A box in a line finds its insets against the line's container, which
    // only the layout pass places it in; and the block flow may merge a
    // vertical margin with the parent's, which only the layout pass works out.
    if (parent.anonymous_run || c.margin_top != 0 || c.margin_bottom != 0) return false;
    const ComputedStyle& pc = doc.styles.style_store.computed(parent.element);
    const Rect parent_rect = block_rect(doc, parent);
    const Rect rect = block_rect(doc, block);

    int cx = parent_rect.x, cy = parent_rect.y, cw = parent_rect.w, ch = parent_rect.h;
    if (pc.border_style != ComputedStyle::BorderStyle::None) {
        const int left = side_width(pc, kLeft, pc.border_left_width);
        const int right = side_width(pc, kRight, pc.border_right_width);
        const int top = side_width(pc, kTop, pc.border_top_width);
        const int bottom = side_width(pc, kBottom, pc.border_bottom_width);
        cx += left;
        cy += top;
        cw = std::max(0, cw - left - right);
        ch = std::max(0, ch - top - bottom);
    }
    if (c.position == Position::Fixed && doc.viewport_width > 0) {
        cx = 0;
        cy = 0;
        cw = doc.viewport_width;
        ch = doc.viewport_height >= 1 ? doc.viewport_height : std::max(laid_out_size(doc).height, parent_rect.h);
    }

    const bool width_given = c.width_percent >= 0 || c.width >= 0;
    const bool height_given = c.height_percent != 255 || c.height >= 0;
    if (!size_kept_in_place(old_c, c)) return false;
    int w = rect.w;
    if (c.width_percent >= 0) {
        w = int(std::lround(double(c.width_percent) / 10000.0 * cw));
    } else if (c.width >= 0) {
        w = c.width;
    }
    if (width_given && c.border_box == 0) {
        w += c.padding_left + c.padding_right + side_width(c, kLeft, c.border_left_width) +
             side_width(c, kRight, c.border_right_width);
    }
    w = std::max(0, w);
    int h = rect.h;
    if (c.height_percent != 255) {
        h = int(std::lround(double(c.height_percent) * 100.0 / 10000.0 * ch));
    } else if (c.height >= 0) {
        h = c.height;
    }
    if (height_given && c.border_box == 0) {
        h += c.padding_top + c.padding_bottom + side_width(c, kTop, c.border_top_width) +
             side_width(c, kBottom, c.border_bottom_width);
    }
    h = std::max(0, h);

    const auto inset = [&](unsigned bit, int value, int extent) {
        return (c.inset_percent & bit) != 0 ? int(std::lround(double(value) / 10000.0 * extent)) : value;
    };
    const bool has_left = (c.inset_set & kLeft) != 0, has_right = (c.inset_set & kRight) != 0;
    const bool has_top = (c.inset_set & kTop) != 0, has_bottom = (c.inset_set & kBottom) != 0;
    const int left = inset(kLeft, c.inset_left, cw), right = inset(kRight, c.inset_right, cw);
    const int top = inset(kTop, c.inset_top, ch), bottom = inset(kBottom, c.inset_bottom, ch);
    // A text field or an image is as large as its own content, not as the
    // room between its insets: only the layout pass measures that.
    const bool own_size = block.text_entry || (block.control_record.present() && !block.control().img_src.empty());
    const bool width_between = has_left && has_right && !width_given;
    const bool height_between = has_top && has_bottom && !height_given;
    if (own_size && (width_between || height_between)) return false;
    if (width_between) w = std::max(0, cw - left - right);
    if (height_between) h = std::max(0, ch - top - bottom);
    // A height from the content follows the width it is laid out in.
    if (!height_from_styles(c) && w != rect.w) return false;

    // An inset places the margin box: the margin on that side moves the box.
    int x = rect.x;
    if (has_left) {
        x = cx + left + c.margin_left;
    } else if (has_right) {
        x = cx + cw - right - c.margin_right - w;
    }
    int y = rect.y;
    if (has_top) {
        y = cy + top + c.margin_top;
    } else if (has_bottom) {
        y = cy + ch - bottom - c.margin_bottom - h;
    }

    // Min and max limits are met by the layout pass alone.
    const bool limited = c.min_width >= 0 || c.max_width >= 0 || c.min_height > 0 || c.max_height >= 0;
    if (limited && (w != rect.w || h != rect.h)) return false;

    // What lies inside the box is laid out against its size.
    const bool has_content = std::size_t(index) + 1 < doc.blocks.size() && doc.blocks[std::size_t(index) + 1].parent == index;
    if (has_content && (w != rect.w || h != rect.h)) return false;

    const int dx = x - rect.x, dy = y - rect.y;
    BlockPositions& pos = doc.positions;
    if (!pos.sized_for(doc.blocks.size())) {
        // No layout gave places (rects set by hand): the rects move as they are.
        shift_rects_in_place(doc, std::size_t(index), dx, dy, w, h);
        return true;
    }
    // Its subtree moves with it when its rects are composed again, but for
    // a fixed box inside, which counts from the body: a layout places it.
    const std::size_t i = std::size_t(index);
    const std::size_t end = subtree_end(doc.blocks, index);
    for (std::size_t k = i + 1; k < end && (dx != 0 || dy != 0); ++k) {
        if ((pos.origin[k] & block_origin::kBody) != 0) return false;
    }
    LocalRect place = pos.place(i);
    place.px = Rect{place.px.x + dx, place.px.y + dy, w, h};
    place.exact = RectF{place.exact.x + float(dx), place.exact.y + float(dy), float(w), float(h)};
    if ((pos.origin[i] & block_origin::kBody) == 0 && c.position == Position::Absolute) {
        // Counted from the parent's border box as the layout engine counts
        // it, unrounded, so the box lands where a fresh layout puts it.
        const RectF outer = pos.place(std::size_t(block.parent)).exact;
        // A size its style keeps stays as the engine gave it.
        if (!width_between && old_c.width == c.width && old_c.width_percent == c.width_percent) {
            place.exact.w = pos.place(i).exact.w;
        }
        if (!height_between && old_c.height == c.height && old_c.height_percent == c.height_percent) {
            place.exact.h = pos.place(i).exact.h;
        }
        const AxisEdges across{side_width(pc, kLeft, pc.border_left_width), side_width(pc, kRight, pc.border_right_width),
                               c.margin_left, c.margin_right};
        const AxisEdges down{side_width(pc, kTop, pc.border_top_width), side_width(pc, kBottom, pc.border_bottom_width),
                             c.margin_top, c.margin_bottom};
        place.exact.x = engine_offset(place.exact.x, outer.w, place.exact.w, across, has_left, has_right,
                                      inset_length(c, kLeft, c.inset_left), inset_length(c, kRight, c.inset_right));
        place.exact.y = engine_offset(place.exact.y, outer.h, place.exact.h, down, has_top, has_bottom,
                                      inset_length(c, kTop, c.inset_top), inset_length(c, kBottom, c.inset_bottom));
        place.px.x = layout_px(place.exact.x);
        place.px.y = layout_px(place.exact.y);
    }
    pos.placed[index] = place;
    pos.origin[i] |= block_origin::kPlaced;
    pos.pending.push_back(index);
    return true;
}

bool same_custom_properties(const std::shared_ptr<const CustomPropertyMap>& a,
                            const std::shared_ptr<const CustomPropertyMap>& b) {
    if (a == b) return true;
    const bool a_empty = a == nullptr || a->empty();
    const bool b_empty = b == nullptr || b->empty();
    if (a_empty || b_empty) return a_empty && b_empty;
    return *a == *b;
}

// Whether a child's restyle can come out different: what it reads of its
// parent is the inherited fields, the text fields and colours an anonymous
// run or text copies, the border colours `border-color: inherit` copies, and
// the custom properties.
bool context_for_children_differs(const ComputedStyle& old_c, const AnimatedStyle& old_a,
                                  const std::shared_ptr<const CustomPropertyMap>& old_props,
                                  const ComputedStyle& new_c, const AnimatedStyle& new_a,
                                  const std::shared_ptr<const CustomPropertyMap>& new_props) {
    if (inherited_fields_differ(old_c, new_c) || inherited_fields_differ(old_a, new_a)) return true;
    if (text_fields_differ(old_c, new_c)) return true;
    if (old_a.color != new_a.color || old_a.text_decoration_color != new_a.text_decoration_color ||
        old_a.border_color != new_a.border_color || old_a.border_top_color != new_a.border_top_color ||
        old_a.border_right_color != new_a.border_right_color ||
        old_a.border_bottom_color != new_a.border_bottom_color ||
        old_a.border_left_color != new_a.border_left_color || old_a.border_side_colors != new_a.border_side_colors) {
        return true;
    }
    return !same_custom_properties(old_props, new_props);
}

template <class T>
bool same_shared_list(const std::shared_ptr<const std::vector<T>>& a, const std::shared_ptr<const std::vector<T>>& b) {
    if (a == b) return true;
    const bool a_empty = a == nullptr || a->empty();
    const bool b_empty = b == nullptr || b->empty();
    if (a_empty || b_empty) return a_empty && b_empty;
    return *a == *b;
}

// Records copied from one another are equal byte for byte, which is cheaper
// to see than field by field; only records that differ in some byte (a
// padding byte, a -0) are compared by field. (A NaN copied along counts as
// no change.)
template <class T>
bool same_record(const T& a, const T& b) {
    static_assert(std::is_trivially_copyable_v<T>);
    return std::memcmp(&a, &b, sizeof(T)) == 0 || a == b;
}

// How a restyle changes the block's style, for the changed-blocks record:
// `layout` is what the restyle found already (its layout fields or grid
// tracks differ); only without it are the fields that change the drawing
// alone compared (none of them when the computed records are byte-equal).
// `block` still holds the old lists.
BlockChange style_change(bool layout, bool same_computed, const ComputedStyle& old_c, const AnimatedStyle& old_a,
                         const Block& block, const ResolvedStyle& style) {
    if (layout) return BlockChange::LayoutStyle;
    const bool paint = !same_record(old_a, style.animated) ||
                       (!same_computed && paint_fields_differ(old_c, style.computed)) ||
                       !same_shared_list(block.box_shadows, style.box_shadows) ||
                       !same_shared_list(block.gradient_stops, style.gradient_stops) ||
                       !same_shared_list(block.background_layers, style.background_layers) ||
                       !(block.animation() == style.animation);
    return paint ? BlockChange::PaintStyle : BlockChange::None;
}

void count_animation_change(DocumentImpl& doc, Block& block, const ResolvedStyle::CssAnimation& old_anim,
                            const ResolvedStyle::CssAnimation& new_anim) {
    if (old_anim == new_anim) return;
    const bool old_running = old_anim.runs();
    const bool new_running = new_anim.runs();
    if (old_running && !new_running) {
        if (doc.active_animation_count > 0) --doc.active_animation_count;
    } else if (new_running && !old_running) {
        ++doc.active_animation_count;
    }
    // A changed animation starts over from its delay.
    block.animation_start = std::chrono::steady_clock::now();
}

// The block whose style a block's inherits (parent_style_context), -1 for
// the root style.
int style_context_block(const DocumentImpl& doc, int index) {
    for (int i = doc.blocks[std::size_t(index)].parent, below = index; i >= 0 && i < below;
         below = i, i = doc.blocks[std::size_t(i)].parent) {
        if (live_element(doc, doc.blocks[std::size_t(i)]) != nullptr) return i;
    }
    return -1;
}

bool restyle_element_block(DocumentImpl& doc, int index, lxb_dom_element_t* element, bool* children_see_change,
                           RestyleShare* share = nullptr) {
    Block& block = doc.blocks[std::size_t(index)];
    const int context = share != nullptr ? style_context_block(doc, index) : -1;
    // Made only without a share, which holds the parent style itself.
    std::optional<ResolvedStyle> own_parent;
    if (share == nullptr) own_parent.emplace(parent_style_context(doc, index));
    const ResolvedStyle& parent = share != nullptr ? share->parent_style(doc, index, context) : *own_parent;
    ResolvedStyle style = share != nullptr ? share->resolve(doc, element, context, parent)
                                           : doc.styles.resolver->resolve(element, parent);
    const std::uint8_t state = doc.styles.style_store.state_bits(block.element);
    const std::vector<std::uint32_t>* rules = share != nullptr ? &share->extension_rules(doc, index, state) : nullptr;
    const GridTracks tracks = apply_element_style_steps(doc, block, element, rules, style);

    const ResolvedStyle::CssAnimation old_anim = block.animation();
    const ComputedStyle old_c = doc.styles.style_store.computed(block.element);
    const AnimatedStyle old_a = doc.styles.style_store.animated(block.element);
    if (hit_geometry_changed(old_c, old_a, style.computed, style.animated)) doc.hit_index.invalidate();
    const bool same_grid = same_grid_tracks(block, tracks);
    // Byte-equal records spare both field scans. A block restyled below a
    // change (children_see_change asked) mostly comes out different, and
    // its layout fields are scanned first; one of a subtree restyled whole
    // mostly comes out the same, and byte equality is asked first.
    bool same_computed = false;
    bool changed = false;
    if (children_see_change != nullptr) {
        changed = layout_style_changed(old_c, style.computed);
        same_computed = !changed && std::memcmp(&old_c, &style.computed, sizeof(ComputedStyle)) == 0;
    } else {
        same_computed = std::memcmp(&old_c, &style.computed, sizeof(ComputedStyle)) == 0;
        changed = !same_computed && layout_style_changed(old_c, style.computed);
    }
    const BlockChange kinds = style_change(changed || !same_grid, same_computed, old_c, old_a, block, style);
    if (children_see_change != nullptr) {
        // Records found equal field by field leave the custom properties
        // alone to tell.
        *children_see_change = kinds == BlockChange::None
                                   ? !same_custom_properties(block.custom_props, style.custom_properties)
                                   : context_for_children_differs(old_c, old_a, block.custom_props, style.computed,
                                                                  style.animated, style.custom_properties);
    }

    if (old_c.white_space != style.computed.white_space || old_c.text_transform != style.computed.text_transform) {
        doc.collected_text_stale = true;
    }
    if (kinds != BlockChange::None) doc.changed_blocks().note(index, kinds);
    store_element_style(doc, block, style, tracks);
    // Layout keeps a scroll offset only where overflow scrolls: drop one it
    // no longer does.
    if (!overflow_scrolls(style.computed.overflow)) block.scroll_y = 0;

    bool relayout = !same_grid || changed;
    if (relayout && move_in_place(doc, index, old_c, style.computed)) {
        relayout = false;
        doc.hit_index.invalidate();
    }
    // Overflow moves no box, but whether a box clips or scrolls decides what
    // its content adds to the content heights and the document's size.
    if (old_c.overflow != style.computed.overflow) relayout = true;
    count_animation_change(doc, doc.blocks[std::size_t(index)], old_anim, style.animation);
    return relayout;
}

bool restyle_anonymous_block(DocumentImpl& doc, int index) {
    Block& block = doc.blocks[std::size_t(index)];
    const bool generated = block.tag == "#before" || block.tag == "#after";
    if (!block.anonymous_run && block.tag != "#text" && !(generated && !block.text.empty())) return false;

    const ResolvedStyle parent = parent_style_context(doc, index);
    const ComputedStyle old_c = doc.styles.style_store.computed(block.element);
    ComputedStyle& stored_c = doc.styles.style_store.computed(block.element);
    if (block.anonymous_run) {
        const ComputedStyle& p = parent.computed;
        ComputedStyle c = old_c;
        inherit_text_fields(c, p);
        c.justify_content = justify_for_text_align(p.text_align);
        stored_c = c;
        AnimatedStyle a = doc.styles.style_store.animated(block.element);
        const bool recoloured = a.color != parent.animated.color ||
                                a.text_decoration_color != parent.animated.text_decoration_color;
        a.color = parent.animated.color;
        a.text_decoration_color = parent.animated.text_decoration_color;
        doc.styles.style_store.set_animated(block.element, a);
        block.custom_props = parent.custom_properties;
        block.set_animation(block.animation(), a);
        // Mostly the copy it was: byte-equal records spare both field scans.
        const bool same = std::memcmp(&old_c, &c, sizeof(ComputedStyle)) == 0;
        const bool relayout = !same && layout_style_changed(old_c, c);
        const bool repaint = recoloured || (!same && paint_fields_differ(old_c, c));
        if (relayout || repaint) {
            doc.changed_blocks().note(index, relayout ? BlockChange::LayoutStyle : BlockChange::PaintStyle);
        }
        return relayout;
    }

    ResolvedStyle style = anonymous_text_style(parent);
    if (block.text_source != nullptr && doc.styles.resolver != nullptr &&
        doc.merged_inline_elements.count(block.text_source) != 0) {
        // Resolved as collection resolves the inline element it came from.
        lxb_dom_element_t* source = block.text_source;
        ResolvedStyle own = doc.styles.resolver->resolve(source, parent);
        apply_merged_inline_steps(doc, source, style_context_block(doc, index), own);
        style = anonymous_text_style(own);
    }
    const AnimatedStyle& old_a = doc.styles.style_store.animated(block.element);
    if (block.tag == "#text") {
        const bool same = std::memcmp(&old_c, &style.computed, sizeof(ComputedStyle)) == 0;
        const bool relayout = !same && layout_style_changed(old_c, style.computed);
        const bool repaint = !same_record(old_a, style.animated) || (!same && paint_fields_differ(old_c, style.computed)) ||
                             !same_shared_list(block.box_shadows, style.box_shadows) ||
                             !(block.animation() == style.animation);
        if (relayout || repaint) {
            doc.changed_blocks().note(index, relayout ? BlockChange::LayoutStyle : BlockChange::PaintStyle);
        }
        stored_c = style.computed;
        doc.styles.style_store.set_animated(block.element, style.animated);
        block.custom_props = style.custom_properties;
        block.box_shadows = style.box_shadows;
        block.set_animation(style.animation, style.animated);
        return relayout;
    }
    // Generated content: its rule set the side paddings and maybe the colour.
    style.computed.padding_left = old_c.padding_left;
    style.computed.padding_right = old_c.padding_right;
    if (block.explicit_color) style.animated.color = doc.styles.style_store.animated(block.element).color;
    const bool relayout = layout_style_changed(old_c, style.computed);
    const bool repaint = !same_record(old_a, style.animated) || paint_fields_differ(old_c, style.computed);
    if (relayout || repaint) {
        doc.changed_blocks().note(index, relayout ? BlockChange::LayoutStyle : BlockChange::PaintStyle);
    }
    stored_c = style.computed;
    doc.styles.style_store.set_animated(block.element, style.animated);
    block.custom_props = style.custom_properties;
    block.set_animation(block.animation(), style.animated);
    return relayout;
}

} // namespace

std::vector<int> build_hover_chain(const std::vector<Block>& blocks, int index) {
    std::vector<int> chain;
    for (int i = index; i >= 0 && std::size_t(i) < blocks.size(); i = blocks[std::size_t(i)].parent) {
        chain.push_back(i);
        // Parents always point backwards; anything else would loop.
        if (blocks[std::size_t(i)].parent >= i) break;
    }
    return chain;
}

ResolvedStyle parent_style_context(DocumentImpl& doc, int index) {
    if (index >= 0 && std::size_t(index) < doc.blocks.size()) {
        for (int i = doc.blocks[std::size_t(index)].parent, below = index; i >= 0 && i < below;
             below = i, i = doc.blocks[std::size_t(i)].parent) {
            const Block& b = doc.blocks[std::size_t(i)];
            if (live_element(doc, b) == nullptr) continue;
            ResolvedStyle parent;
            parent.computed = doc.styles.style_store.computed(b.element);
            parent.animated = doc.styles.style_store.animated(b.element);
            parent.custom_properties = b.custom_props;
            return parent;
        }
    }
    return doc.styles.root_style;
}

bool layout_style_changed(const ComputedStyle& a, const ComputedStyle& b) { return layout_fields_differ(a, b); }

bool positioned_size_from_styles(const ComputedStyle& c) {
    using Position = ComputedStyle::Position;
    return (c.position == Position::Absolute || c.position == Position::Fixed) && width_from_styles(c) &&
           height_from_styles(c);
}

bool is_descendant_of_or_self(const std::vector<Block>& blocks, int index, int ancestor) {
    if (index < 0 || ancestor < 0) return false;
    if (index == ancestor) return true;
    for (int i = index; i >= 0 && std::size_t(i) < blocks.size(); i = blocks[std::size_t(i)].parent) {
        if (i == ancestor) return true;
        if (blocks[std::size_t(i)].parent >= i) break;
    }
    return false;
}

std::size_t subtree_end(const std::vector<Block>& blocks, int root) {
    if (root < 0 || std::size_t(root) >= blocks.size()) return std::size_t(root < 0 ? 0 : root);
    // Every block before `end` is inside, so a parent inside [root, end) is
    // enough; parents that do not point backwards end the run.
    std::size_t end = std::size_t(root) + 1;
    while (end < blocks.size()) {
        const int p = blocks[end].parent;
        if (p < root || std::size_t(p) >= end) break;
        ++end;
    }
    return end;
}

bool restyle_block(DocumentImpl& doc, int index) {
    if (index < 0 || std::size_t(index) >= doc.blocks.size()) return false;
    lxb_dom_element_t* element = live_element(doc, doc.blocks[std::size_t(index)]);
    if (element != nullptr && doc.styles.resolver != nullptr) {
        return restyle_element_block(doc, index, element, nullptr);
    }
    if (element != nullptr) return false;
    return restyle_anonymous_block(doc, index);
}

bool restyle_block(DocumentImpl& doc, int index, bool& children_see_change) {
    children_see_change = false;
    if (index < 0 || std::size_t(index) >= doc.blocks.size()) return false;
    lxb_dom_element_t* element = live_element(doc, doc.blocks[std::size_t(index)]);
    if (element != nullptr && doc.styles.resolver != nullptr) {
        return restyle_element_block(doc, index, element, &children_see_change);
    }
    if (element != nullptr) return false;
    return restyle_anonymous_block(doc, index);
}

bool restyle_subtree(DocumentImpl& doc, int index) {
    if (index < 0 || std::size_t(index) >= doc.blocks.size()) return false;
    bool relayout = restyle_block(doc, index);
    const std::size_t end = subtree_end(doc.blocks, index);
    for (std::size_t i = std::size_t(index) + 1; i < end; ++i) relayout = restyle_block(doc, int(i)) || relayout;
    return relayout;
}

namespace {

// What a block's drawn area is computed from, besides what layout sets.
struct VisualInputs {
    Rect rect;
    RectF rectf;
    int scroll_y = 0;
    ComputedStyle::Position position{};
    ComputedStyle::Overflow overflow{};
    AnimatedStyle animated;
    std::shared_ptr<const std::vector<BoxShadowLayer>> box_shadows;

    static VisualInputs of(const DocumentImpl& doc, const Block& b) {
        const ComputedStyle& c = doc.styles.style_store.computed(b.element);
        return {block_rect(doc, b), block_rectf(doc, b), b.scroll_y, c.position, c.overflow, doc.styles.style_store.animated(b.element),
                b.box_shadows};
    }
    // Exact: a NaN anywhere counts as a change.
    bool operator==(const VisualInputs& o) const {
        auto same_layer = [](const BoxShadowLayer& a, const BoxShadowLayer& b) {
            return a.color == b.color && a.x == b.x && a.y == b.y && a.blur == b.blur && a.spread == b.spread &&
                   a.inset == b.inset;
        };
        const bool same_shadows =
            box_shadows == o.box_shadows ||
            (box_shadows && o.box_shadows &&
             std::equal(box_shadows->begin(), box_shadows->end(), o.box_shadows->begin(), o.box_shadows->end(),
                        same_layer));
        return rect.x == o.rect.x && rect.y == o.rect.y && rect.w == o.rect.w && rect.h == o.rect.h && rectf.x == o.rectf.x && rectf.y == o.rectf.y && rectf.w == o.rectf.w &&
               rectf.h == o.rectf.h && scroll_y == o.scroll_y && position == o.position && overflow == o.overflow &&
               animated == o.animated && same_shadows;
    }
};

} // namespace

bool restyle_changed_below(DocumentImpl& doc, int root, const std::vector<BlockRange>& rematched,
                           bool& children_restyled, bool* drawn_area_changed) {
    if (root < 0 || std::size_t(root) >= doc.blocks.size()) return false;
    return restyle_changed_below(doc, BlockRange{std::size_t(root), subtree_end(doc.blocks, root)}, rematched,
                                 children_restyled, drawn_area_changed);
}

bool restyle_changed_below(DocumentImpl& doc, const BlockRange& subtree, const std::vector<BlockRange>& rematched,
                           bool& children_restyled, bool* drawn_area_changed, RestyleShare* share) {
    if (subtree.begin >= subtree.end || subtree.end > doc.blocks.size()) return false;
    const std::size_t first = subtree.begin;
    const std::size_t end = subtree.end;
    // Per block of the subtree: whether its children see a changed parent.
    // Most subtrees restyled are a row or an item: no allocation for those.
    std::array<char, 64> small_passes_on{};
    std::vector<char> large_passes_on;
    if (end - first > small_passes_on.size()) large_passes_on.assign(end - first, 0);
    char* const passes_on = large_passes_on.empty() ? small_passes_on.data() : large_passes_on.data();
    auto range = std::lower_bound(rematched.begin(), rematched.end(), first,
                                  [](const BlockRange& r, std::size_t i) { return r.end <= i; });
    bool relayout = false;
    bool passing = false; // some block so far passes a change on
    for (std::size_t i = first; i < end; ++i) {
        while (range != rematched.end() && range->end <= i) ++range;
        // Nothing passed on and no rematched block ahead: no later block can
        // be restyled, so a written row leaves its own children unread.
        if (i != first && !passing && (range == rematched.end() || range->begin >= end)) break;
        const bool matches_changed = range != rematched.end() && range->begin <= i;
        const int parent = doc.blocks[i].parent;
        const bool parent_changed = i != first && passes_on[std::size_t(parent) - first] != 0;
        if (i != first && !matches_changed && !parent_changed) continue;
        if (i != first) children_restyled = true;
        lxb_dom_element_t* element = live_element(doc, doc.blocks[i]);
        bool changed = false;
        // The drawn area is only asked about while no layout is due.
        const bool measure = drawn_area_changed != nullptr && !*drawn_area_changed && !relayout;
        VisualInputs before;
        if (measure) before = VisualInputs::of(doc, doc.blocks[i]);
        if (element != nullptr && doc.styles.resolver != nullptr) {
            relayout = restyle_element_block(doc, int(i), element, &changed, share) || relayout;
        } else if (element == nullptr) {
            // Blocks without an element take their style from the nearest
            // element above them, so they pass its change on.
            relayout = restyle_anonymous_block(doc, int(i)) || relayout;
            changed = parent_changed;
        }
        if (measure) *drawn_area_changed = !(VisualInputs::of(doc, doc.blocks[i]) == before);
        passes_on[i - first] = changed ? 1 : 0;
        passing = passing || changed;
    }
    return relayout;
}

ResolvedStyle RestyleShare::resolve(DocumentImpl& doc, lxb_dom_element_t* element, int context,
                                    const ResolvedStyle& parent) {
    if (!budget_.worth_trying()) return doc.styles.resolver->resolve(element, parent);
    const auto [at, fresh] = tokens_.try_emplace(context, 0);
    if (fresh) at->second = share_.fresh_token();
    const std::uint32_t entry = share_.find(at->second, element);
    if (entry != StyleShare::kNone) {
        budget_.hit();
        return share_.resolved(entry);
    }
    budget_.miss();
    ResolvedStyle style = doc.styles.resolver->resolve(element, parent);
    share_.remember(at->second, element, style);
    return style;
}

const ResolvedStyle& RestyleShare::parent_style(DocumentImpl& doc, int index, int context) {
    if (context != parent_context_) {
        parent_ = parent_style_context(doc, index);
        parent_context_ = context;
    }
    return parent_;
}

const std::vector<std::uint32_t>& RestyleShare::extension_rules(DocumentImpl& doc, int index, std::uint8_t state) {
    const Block& block = doc.blocks[std::size_t(index)];
    if (rules_key_.parent == block.parent && rules_key_.state == state && rules_key_.tag == block.tag &&
        rules_key_.id == block.id && rules_key_.classes == block.classes) {
        return rules_;
    }
    matching_extension_rules(doc, block.tag, block.id, block.classes, block.parent, state, rules_);
    rules_key_.parent = block.parent;
    rules_key_.state = state;
    rules_key_.tag = block.tag;
    rules_key_.id = block.id;
    rules_key_.classes = block.classes;
    return rules_;
}

bool restyle_all_blocks(DocumentImpl& doc) {
    bool relayout = false;
    for (std::size_t i = 0; i < doc.blocks.size(); ++i) relayout = restyle_block(doc, int(i)) || relayout;
    return relayout;
}

} // namespace orvaneui::detail
