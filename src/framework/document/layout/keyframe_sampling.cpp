// Keyframe sampling for CSS animations.
#include "document/layout/keyframe_sampling.hpp"

#include "css/cascade/style_resolver.hpp"
#include "document/block_helpers.hpp"
#include "document/document_impl.hpp"

#include <algorithm>
#include <cmath>

namespace orvaneui {

namespace {

// Offsets this close count as equal.
constexpr float kOffsetTolerance = 1e-6f;

float lerp(float a, float b, float t) { return a + (b - a) * t; }

} // namespace

// Starts from the block's base animated values and applies the step's declarations over them. A
// null step therefore stands for the base style itself, which sample_keyframes uses for the
// stretch before the first step.
detail::AnimatedStyle animated_at_keyframe(detail::DocumentImpl& doc, int block, const detail::KeyframeStep* step) {
    const Block& b = doc.blocks[static_cast<std::size_t>(block)];
    const detail::AnimatedStyle& base = detail::base_animated(doc, b);
    if (step == nullptr || step->declarations == nullptr || !doc.styles.resolver) return base;
    detail::ResolvedStyle style;
    // Only the animated part leaves this function; the computed part is there for the declarations
    // to be applied against.
    style.computed = doc.styles.style_store.computed(b.element);
    style.animated = base;
    doc.styles.resolver->apply_declarations(step->declarations, style);
    return style.animated;
}

detail::AnimatedStyle interpolate_animated(const detail::AnimatedStyle& from, const detail::AnimatedStyle& to,
                                           float t) {
    // Fields not interpolated below keep the value of `from`, whatever t is.
    detail::AnimatedStyle out = from;
    out.translate_x = lerp(from.translate_x, to.translate_x, t);
    out.translate_y = lerp(from.translate_y, to.translate_y, t);
    out.translate_x_percent = lerp(from.translate_x_percent, to.translate_x_percent, t);
    out.translate_y_percent = lerp(from.translate_y_percent, to.translate_y_percent, t);
    out.scale_x = lerp(from.scale_x, to.scale_x, t);
    out.scale_y = lerp(from.scale_y, to.scale_y, t);
    out.rotate = lerp(from.rotate, to.rotate, t);
    out.opacity = lerp(from.opacity, to.opacity, t);
    return out;
}

detail::AnimatedStyle sample_keyframes(detail::DocumentImpl& doc, int block, float progress) {
    const Block& b = doc.blocks[static_cast<std::size_t>(block)];
    const detail::KeyframesRule* rule = detail::find_keyframes(doc, b.animation().name_hash);
    if (rule == nullptr || rule->steps.empty()) return detail::base_animated(doc, b);
    const detail::KeyframeStep* lower = nullptr;
    const detail::KeyframeStep* upper = nullptr;
    // Needs the steps in ascending offset: lower ends as the last step at or before progress,
    // upper as the first at or after it. With steps at 0, 0.5 and 1, progress 0.6 gives 0.5 and 1.
    for (const detail::KeyframeStep& step : rule->steps) {
        if (step.offset <= progress + kOffsetTolerance) lower = &step;
        if (upper == nullptr && step.offset >= progress - kOffsetTolerance) upper = &step;
    }
    const float lower_offset = lower != nullptr ? lower->offset : 0.0f;
    if (upper == nullptr) return animated_at_keyframe(doc, block, lower);
    // On a step, both pointers name the same offset, and the division below would be by zero.
    if (std::fabs(upper->offset - lower_offset) < kOffsetTolerance) return animated_at_keyframe(doc, block, lower);
    const detail::AnimatedStyle from = animated_at_keyframe(doc, block, lower);
    const detail::AnimatedStyle to = animated_at_keyframe(doc, block, upper);
    // With a first step at 0.4 and progress 0.1, lower is null, so t is 0.25 between the base
    // style and that step.
    const float t = std::clamp((progress - lower_offset) / (upper->offset - lower_offset), 0.0f, 1.0f);
    return interpolate_animated(from, to, t);
}

} // namespace orvaneui
