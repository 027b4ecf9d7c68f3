// Tie-break of equal cascade priorities: a shorthand applies before the
// longhands it covers, so a longhand of equal priority overrides it.
#pragma once

#include "css/grammar/property_ids.hpp"

#include <cstdint>

namespace orvaneui::detail {

// 0 for the shorthands over several sides or parts, 1 for the one-side border
// shorthands, 2 for everything else (the groups are a column of the property
// table, tools/css_property_names.py).
constexpr int property_cascade_group(std::uintptr_t id) {
#define ORV_CSS_SHORTHAND_GROUP_CASE(enum_name, group) \
    case enum_name: return group;
    switch (id) {
        ORV_CSS_PROPERTY_SHORTHAND_GROUPS(ORV_CSS_SHORTHAND_GROUP_CASE)
    default: return 2;
    }
#undef ORV_CSS_SHORTHAND_GROUP_CASE
}

} // namespace orvaneui::detail
