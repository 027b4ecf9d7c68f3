// The cascade tie-break groups, generated from the property table: shorthands
// over several sides or parts first, one-side border shorthands next, every
// longhand and marker row last.
#include "css/compute/cascade_group.hpp"

#include <gtest/gtest.h>

#include <cstdint>

namespace orvaneui::detail {
namespace {

TEST(CascadeGroup, ShorthandsBeforeOneSideBordersBeforeLonghands) {
    struct Case {
        std::uintptr_t id;
        int group;
    };
    const Case cases[] = {
        {ORV_CSS_PROPERTY_BACKGROUND, 0},   {ORV_CSS_PROPERTY_BORDER, 0},
        {ORV_CSS_PROPERTY_MARGIN, 0},       {ORV_CSS_PROPERTY_FONT, 0},
        {ORV_CSS_PROPERTY_INSET, 0},        {ORV_CSS_PROPERTY_BORDER_WIDTH, 0},
        {ORV_CSS_PROPERTY_BORDER_TOP, 1},   {ORV_CSS_PROPERTY_BORDER_LEFT, 1},
        {ORV_CSS_PROPERTY_MARGIN_TOP, 2},   {ORV_CSS_PROPERTY_BORDER_TOP_COLOR, 2},
        {ORV_CSS_PROPERTY_FLEX_GROW, 2},    {ORV_CSS_PROPERTY_ANIMATION, 2},
        {ORV_CSS_PROPERTY__UNDEF, 2},       {ORV_CSS_PROPERTY__CUSTOM, 2},
        {ORV_CSS_PROPERTY__LAST_ENTRY, 2},
    };
    for (const Case& c : cases) EXPECT_EQ(property_cascade_group(c.id), c.group) << "row " << c.id;
    static_assert(property_cascade_group(ORV_CSS_PROPERTY_PADDING) == 0);
}

} // namespace
} // namespace orvaneui::detail
