// Icon names: which names the icon font has, the one warning per unknown
// name whichever widget carries it, and the example views naming only icons
// that exist.
#include "view_builder/icon_names.hpp"
#include "orvaneui/log.hpp"
#include "orvaneui/view.hpp"

#include "docking_view.hpp"
#include "settings_view.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace orvaneui {
namespace {

// Collects the warnings logged while it lives.
class WarningLog {
public:
    WarningLog() {
        // The lambda holds this, so the object must stay where it was built for as long as the
        // handler is set. Records of other levels are dropped.
        set_log_handler([this](const LogRecord& r) {
            if (r.level == LogLevel::Warn) texts_.emplace_back(r.text);
        });
    }
    // Takes the handler out again, since the lambda would otherwise point at a dead object. It
    // sets an empty handler and not the one from before, so two of these cannot be nested.
    ~WarningLog() { set_log_handler({}); }
    const std::vector<std::string>& texts() const { return texts_; }

private:
    std::vector<std::string> texts_;
};

std::string unknown_icon_warning(const std::string& name) {
    return "[orvaneui] unknown icon name \"" + name + "\": the tavrin-icons font has no such glyph";
}

TEST(IconNames, KnownNamesAreExactlyTheFontsNames) {
    const std::span<const std::string_view> names = detail::icon_names();
    // The count is pinned: adding an icon to the table or dropping one means changing it here.
    EXPECT_EQ(names.size(), 225u);
    EXPECT_TRUE(std::is_sorted(names.begin(), names.end())) << "the lookup searches them by halves";
    // The match is exact: another case, a trailing blank, the ti- prefix that the HTML class
    // carries, and the empty name are all unknown.
    struct Case { const char* name; bool known; } cases[] = {
        {"adsr", true},   {"zoom-out", true},    {"folder-open", true}, {"check", true}, {"loop", true},
        {"photo", false}, {"file-text", false},  {"refresh", false},    {"Check", false},
        {"check ", false}, {"ti-check", false},  {"", false},
    };
    for (const Case& c : cases) EXPECT_EQ(detail::is_icon_name(c.name), c.known) << '"' << c.name << '"';
}

TEST(IconNames, AnUnknownNameIsLoggedOnceWhicheverWidgetCarriesIt) {
    WarningLog log;
    View view(ViewTheme::Tavrin);
    // Both unknown names come up by two routes: the first in a button and a row's icon, the second
    // in a row's meta icon and a menu item. The empty icon of the last item must not warn.
    const auto build = [](View& v) {
        v.icon_button("no-such-icon-a", "tool");
        v.icon_button("folder-open", "open");
        TreeRowOptions row;
        row.icon = "no-such-icon-a";
        row.meta_icon = "no-such-icon-b";
        v.tree_row("Mesh", row, "mesh");
        v.menu_item("Open", "no-such-icon-b", "", "menu-open");
        v.menu_item("Plain", "", "", "menu-plain");
    };
    for (int pass = 0; pass < 2; ++pass) {
        view.begin(nullptr);
        build(view);
        view.end();
    }
    // Four uses in each of two passes come down to two records, in the order the names were first
    // used.
    EXPECT_EQ(log.texts(), (std::vector<std::string>{unknown_icon_warning("no-such-icon-a"),
                                                     unknown_icon_warning("no-such-icon-b")}));
    // The element is written all the same.
    EXPECT_NE(view.to_html_fragment().find("ti ti-no-such-icon-a"), std::string::npos);
}

TEST(IconNames, TheExampleViewsNameOnlyIconsThatExist) {
    WarningLog log;
    View view(ViewTheme::Tavrin);
    view.begin(nullptr);
    demo::settings_page(view, demo::SettingsState{});
    demo::docking_workspace(view);
    view.end();
    EXPECT_EQ(log.texts(), std::vector<std::string>{});
}

} // namespace
} // namespace orvaneui
