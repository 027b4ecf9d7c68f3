// Keyframe sampling for CSS animations.
#include "layout/keyframe_sampling.hpp"

#include "css/cascade/style_resolver.hpp"
#include "document/animation_progress.hpp"
#include "document/block_helpers.hpp"
#include "document/document_impl.hpp"

#include <algorithm>
#include <cmath>

namespace orvaneui {

namespace {

// Offsets this close count as equal.
constexpr float kOffsetTolerance = 1e-6f;

// Unclamped: a t outside 0 to 1 runs past the ends, so sample_keyframes clamps it beforehand.
float lerp(float a, float b, float t) { return a + (b - a) * t; }

} // namespace

detail::AnimatedStyle animated_at_keyframe(detail::DocumentImpl& doc, int block, const detail::KeyframeStep* step) {
    const Block& b = doc.blocks[static_cast<std::size_t>(block)];
    const detail::AnimatedStyle& base = detail::base_animated(doc, b);
    if (step == nullptr || step->declarations == nullptr || !doc.styles.resolver) return base;
    detail::ResolvedStyle style;
    style.computed = doc.styles.style_store.computed(b.element);
    // Starting from the base leaves properties the step doesn't declare at their base value. The
    // result is a local copy: only its animated part is returned, and computed values the
    // declarations may set are dropped.
    style.animated = base;
    doc.styles.resolver->apply_declarations(step->declarations, style);
    return style.animated;
}

detail::AnimatedStyle interpolate_animated(const detail::AnimatedStyle& from, const detail::AnimatedStyle& to,
                                           float t) {
    // Fields not blended below keep the value of `from`, so they hold until sampling picks the
    // next keyframe as the lower one.
    detail::AnimatedStyle out = from;
    out.translate_x = lerp(from.translate_x, to.translate_x, t);
    out.translate_y = lerp(from.translate_y, to.translate_y, t);
    // Pixels and percentages blend separately: from 10px to 50% at t = 0.5 gives 5px and 25% side
    // by side.
    out.translate_x_percent = lerp(from.translate_x_percent, to.translate_x_percent, t);
    out.translate_y_percent = lerp(from.translate_y_percent, to.translate_y_percent, t);
    out.scale_x = lerp(from.scale_x, to.scale_x, t);
    out.scale_y = lerp(from.scale_y, to.scale_y, t);
    // A plain numeric blend that doesn't look for the shorter turn: 350 to 10 degrees passes
    // through 180.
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
    // The last match wins for `lower`, the first for `upper`, which relies on steps in ascending
    // offset order. With steps at 0, 0.5 and 1, progress 0.6 picks 0.5 and 1, and t becomes 0.2.
    for (const detail::KeyframeStep& step : rule->steps) {
        if (step.offset <= progress + kOffsetTolerance) lower = &step;
        if (upper == nullptr && step.offset >= progress - kOffsetTolerance) upper = &step;
    }
    // With no step at or before the progress, the base style stands in as a keyframe at 0, since
    // animated_at_keyframe returns it for null.
    const float lower_offset = lower != nullptr ? lower->offset : 0.0f;
    if (upper == nullptr) return animated_at_keyframe(doc, block, lower);
    // On a keyframe both picks share an offset; returning here avoids dividing by zero below. Of
    // several steps at that offset, the last one applies.
    if (std::fabs(upper->offset - lower_offset) < kOffsetTolerance) return animated_at_keyframe(doc, block, lower);
    const detail::AnimatedStyle from = animated_at_keyframe(doc, block, lower);
    const detail::AnimatedStyle to = animated_at_keyframe(doc, block, upper);
    // A negative progress must not extrapolate: -0.1 with the first step at 0.5 gives -0.2, held
    // at 0.
    const float t = std::clamp((progress - lower_offset) / (upper->offset - lower_offset), 0.0f, 1.0f);
    return interpolate_animated(from, to, t);
}

namespace detail {

namespace {

// Whether the block or an ancestor is display:none (parents point backwards;
// anything else ends the chain), as painting skips such blocks.
bool under_display_none(const DocumentImpl& doc, std::size_t i) {
    const StyleStore& store = doc.styles.style_store;
    for (std::size_t k = i;;) {
        if (store.computed(doc.blocks[k].element).display == ComputedStyle::Display::None) return true;
        const int p = doc.blocks[k].parent;
        // The index falls with each step, so the walk ends even if a parent index is malformed.
        if (p < 0 || std::size_t(p) >= k) return false;
        k = std::size_t(p);
    }
}

} // namespace

void sample_running_animations(DocumentImpl& doc, std::chrono::steady_clock::time_point now) {
    // A walk over every block costs milliseconds on a large page.
    if (doc.active_animation_count == 0) return;
    for (std::size_t i = 0; i < doc.blocks.size(); ++i) {
        const Block& b = doc.blocks[i];
        // Without an animation the store already holds the base.
        const AnimatedStyle* base = b.animation_base();
        // A block whose animation no longer runs still passes while it has a separate base, which
        // has to be put back. The ancestor walk is tested last, as it costs the most.
        if ((!b.animation().runs() && base == nullptr) || b.anonymous_run || under_display_none(doc, i)) continue;
        float progress = 0;
        bool active = false;
        if (b.animation().runs()) {
            const auto nanos = std::chrono::duration_cast<std::chrono::nanoseconds>(now - b.animation_start).count();
            animation_progress_at(b.animation(), double(nanos) / 1e9, progress, active);
        }
        if (!active && base == nullptr) continue;
        StyleStore& store = doc.styles.style_store;
        // `base` is non-null when inactive, because the check above skipped the other case.
        const AnimatedStyle next = active ? sample_keyframes(doc, int(i), progress) : *base;
        // A frame that moved the style is a change the next layout hears of.
        if (!(store.animated(b.element) == next)) doc.changed_blocks().note(int(i), BlockChange::PaintStyle);
        // Written after the comparison: the other way round, the style would equal itself and no
        // change would be noted.
        store.set_animated(b.element, next);
    }
}

} // namespace detail

} // namespace orvaneui
