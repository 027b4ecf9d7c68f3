// What a sized provider list (one with on_item_size) asks its provider: the
// row sizes it keeps between builds, when it asks again, counts no layout
// could hold, and an options list whose overscan has no bound.
#include "orvaneui/view.hpp"
#include "support/widget_attrs.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace orvaneui {
namespace {

using test::attr_of;

// A provider of `count` rows, 20 px and 28 px in turn, counting the size
// calls.
struct SizedRows {
    explicit SizedRows(std::size_t count) : count(count) {
        provider.on_item_count = [this] { return this->count; };
        provider.on_item_size = [this](std::size_t i) {
            ++calls;
            return i == wide_row ? 100.0 : i % 2 == 0 ? 20.0 : 28.0;
        };
        provider.on_item_text = [](std::size_t i) { return std::to_string(i); };
    }
    std::size_t count;
    std::size_t wide_row = std::numeric_limits<std::size_t>::max();
    std::uint64_t calls = 0;
    VirtualListProvider provider;
};

struct ListView {
    View view{ViewTheme::Plain};
    std::int64_t offset = 0;
    double extent = 480;

    ListView() {
        view.set_scroll_provider([this](std::string_view, Axis) { return View::ScrollGeometry{offset, extent, true}; });
    }
    const WidgetNode& build(VirtualListProvider& provider) {
        view.begin(nullptr);
        view.virtual_list("rows", provider);
        view.end();
        EXPECT_EQ(view.diagnostics(), std::vector<std::string>{});
        return *view.resolve_widget_ref(view.find_widget("rows"));
    }
};

std::string first_row(const WidgetNode& list) { return attr_of(list.children.at(1), "data-index"); }
std::string lead(const WidgetNode& list) { return attr_of(list.children.front(), "style"); }
std::string trail(const WidgetNode& list) { return attr_of(list.children.back(), "style"); }

// A build asks for the rows of its window (the list builder asks each row's
// size once more for its style) and those no build asked for before,
// whatever the count; 2^63 rows saturate at what the layout range holds.
TEST(VirtualListSizes, ABuildAsksForItsWindowWhateverTheCount) {
    for (const std::size_t count : {std::size_t(1000), std::size_t(1000000000), std::size_t(1) << 63}) {
        SCOPED_TRACE(count);
        SizedRows rows(count);
        ListView lv;
        lv.offset = 2400; // rows 100 onwards: 100 rows of 24 px on average
        const WidgetNode& first = lv.build(rows.provider);
        EXPECT_EQ(attr_of(first, "data-item-count"), std::to_string(count));
        EXPECT_EQ(attr_of(first, "data-first-item"), "100");
        EXPECT_EQ(first_row(first), "98");
        EXPECT_EQ(lead(first), "height:2352px");
        // The first build asks for its first 4,096 rows at once.
        EXPECT_LE(rows.calls, 4096u + 3 * 30) << "first build";

        for (const std::int64_t offset : {2424, 2400, 2448}) {
            rows.calls = 0;
            lv.offset = offset;
            const WidgetNode& list = lv.build(rows.provider);
            // 24 rows in view, two of overscan on each side, asked twice.
            EXPECT_LE(rows.calls, 2u * 30) << offset;
            EXPECT_EQ(attr_of(list, "data-first-item"), std::to_string(offset / 24));
        }
        // Far down, once: only the rows up to there are asked.
        rows.calls = 0;
        lv.offset = 16000000;
        const WidgetNode& far = lv.build(rows.provider);
        EXPECT_LE(rows.calls, 16000000u / 24 + 4096) << "far";
        const std::string trail_style = trail(far);
        ASSERT_TRUE(trail_style.starts_with("height:"));
        const double trail_px = std::stod(trail_style.substr(7));
        const double lead_px = std::stod(lead(far).substr(7));
        EXPECT_LE(lead_px + trail_px, double(1 << 24)) << "inside the layout range";
        if (count == 1000) {
            EXPECT_EQ(trail_style, "height:0px") << "a short list is summed whole";
        }
    }
}

// A short list is summed whole from its first build, as without kept sums.
TEST(VirtualListSizes, AShortListKnowsItsWholeExtent) {
    SizedRows rows(1000);
    ListView lv;
    const WidgetNode& list = lv.build(rows.provider);
    // 500 x 20 + 500 x 28, less the rows built: 21 in view and the overscan
    // of 2 after them, rows 0 to 22.
    EXPECT_EQ(trail(list), "height:" + std::to_string(24000 - (12 * 20 + 11 * 28)) + "px");
    EXPECT_EQ(lead(list), "height:0px");
}

// Kept sums follow what they were taken from: a row in view that answers
// another size, another count, default size or provider.
TEST(VirtualListSizes, WhatMakesTheListAskAgain) {
    SizedRows rows(1000000);
    ListView lv;
    lv.offset = 240;
    lv.build(rows.provider);
    const std::string trail_before = trail(lv.build(rows.provider));

    // A row in view grows: its style and the trail show it at once.
    rows.wide_row = 12;
    const WidgetNode& grown = lv.build(rows.provider);
    EXPECT_EQ(attr_of(grown.children.at(12 - 8 + 1), "style"), "height:100px;flex:0 0 100px");
    EXPECT_EQ(lead(grown), "height:192px");
    EXPECT_NE(trail(grown), trail_before);
    rows.calls = 0;
    lv.build(rows.provider);
    EXPECT_LE(rows.calls, 2u * 30) << "kept again";

    // Another count, default size or provider: asked from the start.
    const auto asks_from_the_start = [&](const char* what, VirtualListProvider& provider, std::uint64_t& calls) {
        calls = 0;
        lv.build(provider);
        EXPECT_GE(calls, 4096u) << what;
    };
    rows.count = 999999;
    asks_from_the_start("count", rows.provider, rows.calls);
    rows.provider.default_item_size = 30;
    asks_from_the_start("default size", rows.provider, rows.calls);
    SizedRows other(1000000);
    asks_from_the_start("provider", other.provider, other.calls);
}

// The overscan of an options list is held to the rows in view.
TEST(VirtualListSizes, AnOptionsListsOverscanIsHeldToTheRowsInView) {
    VirtualListOptions options;
    options.item_count = 200000;
    options.first_item = 100000;
    options.visible_items = 10;
    options.overscan = std::numeric_limits<std::uint64_t>::max();
    View view(ViewTheme::Plain);
    view.begin(nullptr);
    std::size_t built = 0;
    view.virtual_list("opts", options, [&](View&, std::size_t) { ++built; });
    view.end();
    EXPECT_EQ(built, 30u);
    const WidgetNode& list = *view.resolve_widget_ref(view.find_widget("opts"));
    EXPECT_EQ(attr_of(list.children.at(1), "data-index"), "99990");
    EXPECT_EQ(attr_of(list, "data-overscan"), "18446744073709551615");
}

} // namespace
} // namespace orvaneui
