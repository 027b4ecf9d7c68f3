// The lines through which the shell reports a failure it contains or passes
// on: "OrvaneUI <label> failed: <what>" for a standard exception, "OrvaneUI
// <label> failed" for any other, on standard error.
#pragma once

#include <utility>

namespace orvaneui::detail {

// Prints the line for the exception being handled; call only from inside a
// catch block.
void print_current_failure(const char* label) noexcept;

// Runs `fn`; a failure is printed under `label` and goes no further. True
// when `fn` returned normally.
template <class Fn>
bool call_contained(const char* label, Fn&& fn) {
    try {
        std::forward<Fn>(fn)();
        return true;
    } catch (...) {
        print_current_failure(label);
        return false;
    }
}

} // namespace orvaneui::detail
