// Reading ORVANEUI_ environment switches.
#pragma once

#include <cstdlib>

namespace orvaneui::detail {

// Switches that change behaviour or open files: on when set, non-empty and not
// starting with '0'.
inline bool env_switch_on(const char* name) {
    const char* v = std::getenv(name);
    return v && v[0] != '\0' && v[0] != '0';
}

// Switches where only a value of exactly "0" means off: on when set and
// non-empty and not "0" (so "00" and "false" are on).
inline bool env_on_unless_zero(const char* name) {
    const char* v = std::getenv(name);
    return v && v[0] != '\0' && !(v[0] == '0' && v[1] == '\0');
}

// Trace switches: on when merely set.
inline bool env_is_set(const char* name) { return std::getenv(name) != nullptr; }

// Value-carrying variables: the value when non-empty, else null.
inline const char* env_value(const char* name) {
    const char* v = std::getenv(name);
    return (v && v[0] != '\0') ? v : nullptr;
}

} // namespace orvaneui::detail
