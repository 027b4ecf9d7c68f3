// Box shadows, background gradients, transforms and animations: the values
// with more than one part, handed to their converters.
#include "css/compute/declaration_apply_groups.hpp"

namespace orvaneui::detail {

// Unpacks the length context for the converters that take font size and viewport separately.
// Gradients and animations get no length context. Transforms write to style.animated and
// animations to style.animation, while shadows and gradients receive the whole style.
bool apply_layer_declaration(std::uintptr_t id, const void* record, DeclarationApply& apply) {
    const LengthContext& ctx = apply.length;
    switch (id) {
    case ORV_CSS_PROPERTY_BOX_SHADOW:
        apply_box_shadow(as<lxb_css_property_box_shadow_t>(record), apply.style, ctx.font_size, ctx.viewport_width,
                         ctx.viewport_height, ctx.viewport_use);
        break;
    case ORV_CSS_PROPERTY_BACKGROUND_IMAGE:
        apply_background_gradients(as<lxb_css_property_background_image_t>(record), apply.style);
        break;
    case ORV_CSS_PROPERTY_TRANSFORM:
        apply_transform(as<lxb_css_property_transform_t>(record), apply.style.animated, ctx.font_size,
                        ctx.viewport_width, ctx.viewport_height, ctx.viewport_use);
        break;
    case ORV_CSS_PROPERTY_TRANSFORM_ORIGIN:
        apply_transform_origin(as<lxb_css_property_transform_origin_t>(record), apply.style.animated, ctx.font_size,
                               ctx.viewport_width, ctx.viewport_height, ctx.viewport_use);
        break;
    default:
        // The animation ids are tested as a range, so they must stay contiguous from ANIMATION to
        // ANIMATION_PLAY_STATE, with no unrelated id between them. All of them are read through
        // the one animation record type.
        if (id < ORV_CSS_PROPERTY_ANIMATION || id > ORV_CSS_PROPERTY_ANIMATION_PLAY_STATE) return false;
        apply_animation_property(id, as<lxb_css_property_animation_t>(record), apply.style.animation);
        break;
    }
    return true;
}

} // namespace orvaneui::detail
