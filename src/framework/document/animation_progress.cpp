#include "document/animation_progress.hpp"

#include "document/animation_easing.hpp"

#include <algorithm>
#include <cmath>

namespace orvaneui {
namespace {

constexpr std::uint8_t kReverse = 1;
constexpr std::uint8_t kAlternate = 2;
constexpr std::uint8_t kAlternateReverse = 3;

constexpr std::uint8_t kFillForwards = 1;
constexpr std::uint8_t kFillBackwards = 2;
constexpr std::uint8_t kFillBoth = 3;

// fmod keeps the parity test defined for iteration numbers beyond any integer.
double directed(double position, double iteration, std::uint8_t direction) {
    const bool odd = std::fmod(iteration, 2.0) == 1.0;
    const bool mirror = direction == kReverse || (direction == kAlternate && odd) ||
                        (direction == kAlternateReverse && !odd);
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
    const double local = (running ? seconds : 0.0) - double(animation.delay);
    const std::uint8_t fill = animation.fill_mode;
    const std::uint8_t direction = animation.direction;

    if (local < 0.0) {
        if (fill != kFillBackwards && fill != kFillBoth) return running;
        const bool starts_reversed = direction == kReverse || direction == kAlternateReverse;
        active = true;
        progress = ease_animation_progress(animation.timing, starts_reversed ? 1.0f : 0.0f);
        return running;
    }

    const double count = animation.iteration_count;
    if (count != 0.0 && local >= duration * count) {
        if (fill != kFillForwards && fill != kFillBoth) return false;
        const double n = std::max(count, 0.0);
        const double whole = std::floor(n);
        double position = 1.0;
        double iteration = std::max(whole, 1.0) - 1.0;
        if (n - whole > 1e-6) {
            position = n - whole;
            iteration = whole;
        }
        active = true;
        progress = ease_animation_progress(animation.timing, float(directed(position, iteration, direction)));
        return false;
    }

    const double iteration = std::floor(local / duration);
    const double position = (local - iteration * duration) / duration;
    active = true;
    progress = ease_animation_progress(animation.timing, float(directed(position, iteration, direction)));
    return running;
}

} // namespace orvaneui
