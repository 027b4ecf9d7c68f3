/*
 * Turns elapsed seconds into an animation's eased progress. Time is counted from the end of the
 * delay and falls before the start, past the last iteration or inside one. The direction is
 * applied before the easing, so a mirrored iteration runs back along the same timing curve.
 */
#include "document/animation_progress.hpp"

#include "document/animation_easing.hpp"

#include <algorithm>
#include <cmath>

namespace orvaneui {
namespace {

using Direction = detail::ResolvedStyle::CssAnimation::Direction;
using FillMode = detail::ResolvedStyle::CssAnimation::FillMode;

// fmod keeps the parity test defined for iteration numbers beyond any integer.
double directed(double position, double iteration, Direction direction) {
    // Iterations count from 0: Alternate mirrors 1, 3, 5 and AlternateReverse mirrors 0, 2, 4.
    const bool odd = std::fmod(iteration, 2.0) == 1.0;
    const bool mirror = direction == Direction::Reverse || (direction == Direction::Alternate && odd) ||
                        (direction == Direction::AlternateReverse && !odd);
    return mirror ? 1.0 - position : position;
}

} // namespace

bool animation_progress_at(const detail::ResolvedStyle::CssAnimation& animation, double seconds, float& progress,
                           bool& active) {
    progress = 0.0f;
    active = false;
    if (animation.has_name == 0 || !(animation.duration > 0.0f) || animation.name_hash == 0) return false;
    const bool running = animation.paused == 0;
    const double duration = animation.duration;
    // While paused only the delay counts: a delay of -1 over a duration of 4 holds position 0.25.
    const double local = (running ? seconds : 0.0) - double(animation.delay);
    const FillMode fill = animation.fill_mode;
    const Direction direction = animation.direction;
    const auto timing = std::uint8_t(animation.timing);

    if (local < 0.0) {
        // Nothing shows during the delay, yet an unpaused animation still answers true, as its
        // start is to come.
        if (fill != FillMode::Backwards && fill != FillMode::Both) return running;
        const bool starts_reversed = direction == Direction::Reverse || direction == Direction::AlternateReverse;
        active = true;
        progress = ease_animation_progress(timing, starts_reversed ? 1.0f : 0.0f);
        return running;
    }

    const double count = animation.iteration_count;
    // A count of 0 repeats without end.
    if (count != 0.0 && local >= duration * count) {
        if (fill != FillMode::Forwards && fill != FillMode::Both) return false;
        const double n = std::max(count, 0.0);
        const double whole = std::floor(n);
        double position = 1.0;
        double iteration = std::max(whole, 1.0) - 1.0;
        // A count of 2.5 ends at position 0.5 of iteration 2; a count of 2 ends at position 1 of
        // iteration 1, not at position 0 of iteration 2.
        if (n - whole > 1e-6) {
            position = n - whole;
            iteration = whole;
        }
        active = true;
        progress = ease_animation_progress(timing, float(directed(position, iteration, direction)));
        return false;
    }

    const double iteration = std::floor(local / duration);
    const double position = (local - iteration * duration) / duration;
    active = true;
    progress = ease_animation_progress(timing, float(directed(position, iteration, direction)));
    return running;
}

} // namespace orvaneui
