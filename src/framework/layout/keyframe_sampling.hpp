// Sampling a block's CSS keyframes at an eased progress: the style at one
// keyframe, the interpolation between two, and the pick of the pair around
// the progress. Transforms, opacity and translation move smoothly; colours
// and the other fields switch at the keyframe offsets.
#pragma once

#include "css/compute/animated_style.hpp"
#include "css/cascade/keyframes.hpp"

#include <chrono>

namespace orvaneui {

namespace detail {
struct DocumentImpl;
}

// The block's base animated style with the step's declarations applied on
// top of its current computed style; the base style when the step is null or
// empty or the document has no resolver.
detail::AnimatedStyle animated_at_keyframe(detail::DocumentImpl& doc, int block, const detail::KeyframeStep* step);

// `from` with translation, scale, rotation and opacity moved towards `to` by t.
detail::AnimatedStyle interpolate_animated(const detail::AnimatedStyle& from, const detail::AnimatedStyle& to,
                                           float t);

// The block's animated style at the progress (0 to 1) of its animation; its
// base style when the animation names no keyframes.
detail::AnimatedStyle sample_keyframes(detail::DocumentImpl& doc, int block, float progress);

namespace detail {

// The animation tick that runs before a frame is recorded: every block that
// paints (not under display:none, not an anonymous text run) and declares an
// animation gets its style at `now` written into the style store, or its
// base style back once the animation is over. Recording then only reads the
// store. Without a declared animation that runs it does nothing: a restyle
// writes the base into the store whenever it sets a block's animation.
void sample_running_animations(DocumentImpl& doc, std::chrono::steady_clock::time_point now);

} // namespace detail

} // namespace orvaneui
