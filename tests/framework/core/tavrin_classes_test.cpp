// The Tavrin class vocabulary's joins: class lists and selectors made at
// compile time, and the run-time append, against golden strings.
#include "core/tavrin_classes.hpp"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace orvaneui {
namespace {

constexpr std::string_view kOther = "orv-row";

// Made at compile time, so a wrong join fails the build.
static_assert(tvr::class_list<tvr::kDock> == "tvr-dock");
static_assert(tvr::class_list<tvr::kDock, tvr::kDockV> == "tvr-dock tvr-dock--v");
static_assert(tvr::class_selector<tvr::kDockFloathost> == ".tvr-dock--floathost");

TEST(TavrinClasses, JoinsAreGolden) {
    struct Case {
        const char* name;
        std::string_view text;
        std::string_view expected;
    };
    const Case cases[] = {
        {"one", tvr::class_list<tvr::kDockpane>, "tvr-dockpane"},
        {"three", tvr::class_list<tvr::kDockpane, tvr::kDockpaneSingleTab, tvr::kDockpaneTitleOnly>,
         "tvr-dockpane tvr-dockpane--single-tab tvr-dockpane--title-only"},
        {"another prefix first", tvr::class_list<kOther, tvr::kListItem>, "orv-row tvr-list__item"},
        {"selector", tvr::class_selector<tvr::kDockFloathost>, ".tvr-dock--floathost"},
        {"compound selector", tvr::class_selector<tvr::kVec, tvr::kVecStacked>, ".tvr-vec.tvr-vec--stacked"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.text, c.expected) << c.name;
        // The text ends in a NUL, so its data() reads as a C string too.
        EXPECT_EQ(c.text.data()[c.text.size()], '\0') << c.name;
    }
}

TEST(TavrinClasses, AppendPutsASpaceBetweenClassesOnly) {
    std::string classes;
    tvr::append_class(classes, tvr::kToolbar);
    EXPECT_EQ(classes, "tvr-toolbar");
    tvr::append_class(classes, tvr::kToolbarFloating);
    EXPECT_EQ(classes, "tvr-toolbar tvr-toolbar--floating");
}

} // namespace
} // namespace orvaneui
