/*
 * Checks what a Document reports about docking from two independent sources. Pane sizes are read
 * out of the loaded markup, from the name, class and style attributes of the pane elements, so
 * they change with the next set_html. Placement overrides and active tabs live in maps on the
 * document's record, which the tests fill directly through the probe and read back through the
 * public getters. Reloading replaces the first source and keeps the second, while reset_dock_state
 * empties the second and leaves the first alone.
 */
#include "support/loaded_document.hpp"
#include "dock/dock_state.hpp"
#include "support/document_probe.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace orvaneui {
namespace {

using Sizes = std::vector<std::pair<std::string, int>>;

// The style text goes into the attribute unaltered, because the size reader is sensitive to single
// characters such as a space after the colon.
std::string pane(const std::string& name, const std::string& style, const std::string& cls = "tvr-dockpane") {
    return "<section class='" + cls + "' data-orv-name='" + name + "' style='" + style + "'></section>";
}

TEST(DockPaneSizes, ReadsWhatTheSplitterWrote) {
    Document d;
    // The reported name is what follows "pane-", so a bare prefix gives an empty name and still
    // counts. In pane-x the first matching flex declaration wins: 64 is reported, not the later 99
    // that CSS would apply.
    d.set_html(pane("pane-left", "flex:0 0 240px;min-width:0;min-height:0") +
               pane("pane-right", "flex:0 0 17px") +
               pane("pane-", "flex:0 0 5px") +
               pane("pane-x", "color:red;flex:0 0 64px;flex:0 0 99px"));
    EXPECT_EQ(d.dock_pane_sizes(), (Sizes{{"left", 240}, {"right", 17}, {"", 5}, {"x", 64}}));
}

TEST(DockPaneSizes, SkipsWhatIsNotASplitterSize) {
    // The size is matched as literal text, "flex:0 0 " followed directly by digits, and not as
    // parsed CSS. Several of these rows are valid CSS and are still skipped.
    const std::pair<const char*, const char*> skipped[] = {
        {"pane-a", "flex: 0 0 240px"},          // space after the colon
        {"pane-a", "flex:0 0 auto"},            // no number
        {"pane-a", "flex-basis:240px"},         // another declaration
        {"pane-a", "flex:0 0 0px"},             // zero
        {"pane-a", "flex:0 0 -20px"},           // negative
        {"pane-a", "flex:0 0  20px"},           // no white space is skipped
        {"pane-a", "flex:0 0 +20px"},           // only a minus sign may lead
        {"pane-a", "flex:0 0 -"},               // a sign without digits
        {"pane-a", "flex:0 0 99999999999px"},   // beyond an int
        {"pane-a", "flex:0 0"},                 // too short
        {"left", "flex:0 0 240px"},             // not a pane name
        {"Pane-a", "flex:0 0 240px"},           // the prefix is case-sensitive
        {"", "flex:0 0 240px"},                 // no name
    };
    for (const auto& [name, style] : skipped) {
        // A new document for each row, so a size found in one cannot hide behind another.
        Document d;
        d.set_html(pane(name, style));
        EXPECT_TRUE(d.dock_pane_sizes().empty()) << name << " / " << style;
    }
    Document d;
    // The class must match as a whole word in the list: "tvr-dockpane-x" does not count and "x
    // tvr-dockpane" does. The third pane has the right class and name but no style, so just b is
    // left.
    d.set_html(pane("pane-a", "flex:0 0 240px", "tvr-dockpane-x") + pane("pane-b", "flex:0 0 240px", "x tvr-dockpane") +
               "<section class=tvr-dockpane data-orv-name=pane-c></section>");
    EXPECT_EQ(d.dock_pane_sizes(), (Sizes{{"b", 240}}));
}

TEST(DockPaneSizes, LastOfARepeatedAttributeCounts) {
    Document d;
    d.set_html(pane("pane-a", "flex:0 0 10px"));
    // The duplicates are pushed onto the block because an HTML parser drops a repeated attribute,
    // so markup could not produce this case. With both lists read from the back, name and size
    // come from the same later pair: b with 20, not pane-a with 10.
    Block& b = probe::blocks(d)[0];
    b.attrs.push_back({"data-orv-name", "pane-b"});
    b.attrs.push_back({"style", "flex:0 0 20px"});
    EXPECT_EQ(d.dock_pane_sizes(), (Sizes{{"b", 20}}));
}

TEST(DockState, OverridesAndActiveTabs) {
    Document d;
    EXPECT_FALSE(d.dock_override("never-moved").present);
    // An unknown panel yields a default placement with present false and zeroed numbers, so
    // callers test present and need no separate lookup.
    const Document::DockPlacement none = d.dock_override("never-moved");
    EXPECT_FALSE(none.floating);
    EXPECT_TRUE(none.parent.empty());
    EXPECT_EQ(none.side + none.size + none.x + none.y + none.w + none.h, 0);
    EXPECT_TRUE(d.dock_overrides().empty());
    EXPECT_EQ(d.dock_active_tab("pane"), "");

    Document::DockPlacement moved;
    moved.present = true;
    moved.floating = true;
    moved.x = 10;
    moved.y = 20;
    moved.w = 300;
    moved.h = 200;
    // Written straight into the record's map, so the getters are tested without having to play a
    // drag gesture.
    detail::dock_state(*probe::record_of(d)).dock_overrides["inspector"] = moved;
    Document::DockPlacement docked;
    docked.present = true;
    docked.parent = "__document__";
    docked.side = 1;
    docked.size = 240;
    detail::dock_state(*probe::record_of(d)).dock_overrides["console"] = docked;
    detail::dock_state(*probe::record_of(d)).dock_active_tabs["main"] = "console";

    const Document::DockPlacement got = d.dock_override("inspector");
    EXPECT_TRUE(got.present && got.floating);
    EXPECT_EQ(got.x, 10);
    EXPECT_EQ(got.h, 200);
    EXPECT_EQ(d.dock_override("console").parent, "__document__");
    auto all = d.dock_overrides();
    // Sorted here so the checks by index do not depend on the order in which dock_overrides
    // returns its entries.
    std::sort(all.begin(), all.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].first, "console");
    EXPECT_EQ(all[0].second.size, 240);
    EXPECT_EQ(all[1].first, "inspector");
    EXPECT_EQ(d.dock_active_tab("main"), "console");
    EXPECT_EQ(d.dock_active_tab("other"), "");
}

TEST(DockState, OutlivesAReloadUntilReset) {
    Document d;
    d.set_html(pane("pane-left", "flex:0 0 240px"));
    Document::DockPlacement p;
    p.present = true;
    detail::dock_state(*probe::record_of(d)).dock_overrides["a"] = p;
    detail::dock_state(*probe::record_of(d)).dock_active_tabs["left"] = "a";

    d.set_html(pane("pane-left", "flex:0 0 120px") + pane("pane-right", "flex:0 0 80px"));
    EXPECT_TRUE(d.dock_override("a").present);
    EXPECT_EQ(d.dock_active_tab("left"), "a");
    EXPECT_EQ(d.dock_pane_sizes(), (Sizes{{"left", 120}, {"right", 80}})); // follows the new DOM

    // Counted before the reset to show that clearing the records neither adds nor removes blocks.
    const std::size_t blocks = probe::blocks(d).size();
    d.reset_dock_state();
    EXPECT_TRUE(d.dock_overrides().empty());
    EXPECT_FALSE(d.dock_override("a").present);
    EXPECT_EQ(d.dock_active_tab("left"), "");
    EXPECT_EQ(probe::blocks(d).size(), blocks);
    EXPECT_EQ(d.dock_pane_sizes(), (Sizes{{"left", 120}, {"right", 80}})); // the DOM is unchanged
}

} // namespace
} // namespace orvaneui
