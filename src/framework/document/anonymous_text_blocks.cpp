// The anonymous blocks that carry inline content.
#include "document/anonymous_text_blocks.hpp"

#include "css/cascade/style_text.hpp"
#include "document/document_impl.hpp"

#include <chrono>
#include <utility>

namespace orvaneui::detail {

int ensure_inline_run(DocumentImpl& doc, const ResolvedStyle& parent, int parent_index, int& run) {
    if (run >= 0) return run;
    const ElementId slot = doc.styles.style_store.acquire_synthetic();
    ComputedStyle& c = doc.styles.style_store.computed(slot);
    // The same text fields a restyle gives the run, so that restyling it
    // (on every hover change) finds no layout change.
    inherit_text_fields(c, parent.computed);
    c.display = ComputedStyle::Display::Flex;
    c.flex_direction = ComputedStyle::FlexDirection::Row;
    c.flex_wrap = ComputedStyle::FlexWrap::Wrap;
    c.align_items = ComputedStyle::AlignItems::Baseline;
    c.justify_content = justify_for_text_align(parent.computed.text_align);
    // The parent's text colours too, as a restyle gives them: a run made by a
    // load or a rebuild then holds what one restyled holds.
    AnimatedStyle a = doc.styles.style_store.animated(slot);
    a.color = parent.animated.color;
    a.text_decoration_color = parent.animated.text_decoration_color;
    doc.styles.style_store.set_animated(slot, a);
    Block b;
    b.element = slot;
    b.parent = parent_index;
    b.anonymous_run = true;
    b.custom_props = parent.custom_properties;
    b.animation_start = std::chrono::steady_clock::now();
    doc.blocks.push_back(std::move(b));
    run = int(doc.blocks.size()) - 1;
    return run;
}

void append_anonymous_inline_text(DocumentImpl& doc, const ResolvedStyle& parent, int parent_index,
                                  std::string text) {
    if (text.empty()) return;
    const ElementId slot = doc.styles.style_store.acquire_synthetic();
    ResolvedStyle style = anonymous_text_style(parent);
    doc.styles.style_store.computed(slot) = style.computed;
    doc.styles.style_store.set_animated(slot, style.animated);
    doc.styles.style_store.dirty(slot) &= std::uint8_t(~StyleStore::kDirtyUnfilled);
    Block b;
    b.element = slot;
    b.tag = "#text";
    b.text = std::move(text);
    b.parent = parent_index;
    b.custom_props = std::move(style.custom_properties);
    b.set_animation(style.animation, style.animated);
    b.animation_start = doc.animation_epoch;
    doc.blocks.push_back(std::move(b));
}

} // namespace orvaneui::detail
