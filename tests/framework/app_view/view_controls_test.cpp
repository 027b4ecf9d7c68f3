// A View-built Tavrin form driven by the built-in controls: the page is
// served into a Document with UiControls, clicked and dragged through
// Document::dispatch, and the change and activation queues carry the
// widget names and values the markup promises. Menus stay hidden until
// opened in the personalities without a stylesheet of their own too.
#include "orvaneui/document.hpp"
#include "orvaneui/tavrin.hpp"
#include "orvaneui/view.hpp"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace orvaneui {
namespace {

void settings_form(View& v) {
    {
        View::Scope bar = v.menu_bar("bar");
        v.menu_button(
            "File",
            [](View& m) {
                m.menu_item("Open", "folder-open", "Ctrl+O", "open");
                m.menu_separator();
                m.submenu(
                    "Recent", [](View& r) { r.menu_item("a.txt", "", "", "recent-a"); }, "", "recent");
            },
            "file");
    }
    View::Scope panel = v.panel("form");
    v.checkbox("Wrap lines", false, "wrap");
    v.slider("Volume", 0.5, 0, 1, "volume");
    // The choice to make comes first: the list's first option row.
    v.dropdown("Mode", {"Slow", "Fast"}, "Fast", "mode");
    v.button_group("Align", {"Left", "Right"}, "Left", "align");
    View::Scope more = v.foldout("Advanced", false, "advanced");
    v.knob("Pan", 0, -1, 1, true, "pan");
}

class ViewControls : public ::testing::Test {
protected:
    void SetUp() override {
        View view(ViewTheme::Tavrin);
        view.begin(nullptr);
        settings_form(view);
        view.end();
        ASSERT_EQ(view.diagnostics(), std::vector<std::string>{});
        // The page links the Tavrin bundle, which the library serves.
        document_.set_resource_loader([](std::string_view url) { return tavrin::load(url); });
        document_.set_html(view.to_html_document());
        document_.attach_script(DocumentScript::UiControls);
        relayout();
    }

    void relayout() { document_.layout(1000, 900, nullptr); }

    Rect rect(std::string_view selector) {
        const Rect r = document_.find_element_rect(selector);
        EXPECT_GT(r.w, 0) << selector;
        EXPECT_GT(r.h, 0) << selector;
        return r;
    }

    void mouse(EventType type, int x, int y) {
        Event e;
        e.type = type;
        e.pos = Point{x, y};
        document_.dispatch(e);
        relayout();
    }
    void click(int x, int y) {
        mouse(EventType::MouseMove, x, y);
        mouse(EventType::MouseDown, x, y);
        mouse(EventType::MouseUp, x, y);
    }
    void click_centre(std::string_view selector) {
        const Rect r = rect(selector);
        click(r.x + r.w / 2, r.y + r.h / 2);
    }

    // The changes that are not live, as "name=value".
    std::vector<std::string> final_changes() {
        std::vector<std::string> out;
        for (const Document::WidgetChange& c : document_.take_widget_changes())
            if (!c.live) out.push_back(c.name + "=" + c.value);
        return out;
    }

    Document document_;
};

TEST_F(ViewControls, ClicksDragsAndChoicesReachTheQueuesUnderTheWidgetNames) {
    // The checkbox: clicked on its box.
    click_centre("[role=checkbox]");
    EXPECT_EQ(final_changes(), std::vector<std::string>{"wrap=true"});
    click_centre("[role=checkbox]");
    EXPECT_EQ(final_changes(), std::vector<std::string>{"wrap=false"});

    // The slider, dragged from the middle of its field to its right end.
    const Rect slider = rect("[data-orv-name=volume]");
    const int y = slider.y + slider.h / 2;
    mouse(EventType::MouseMove, slider.x + slider.w - 60, y);
    mouse(EventType::MouseDown, slider.x + slider.w - 60, y);
    mouse(EventType::MouseMove, slider.x + slider.w + 40, y);
    mouse(EventType::MouseUp, slider.x + slider.w + 40, y);
    const std::vector<Document::WidgetChange> moved = document_.take_widget_changes();
    ASSERT_FALSE(moved.empty());
    EXPECT_EQ(moved.back().name, "volume");
    EXPECT_FALSE(moved.back().live);
    EXPECT_EQ(moved.back().value, "1");
    for (const Document::WidgetChange& c : moved) EXPECT_EQ(c.name, "volume");

    // The dropdown: its select opens the list, whose first row is chosen.
    click_centre("[value=Fast]");
    EXPECT_EQ(final_changes().size(), 0u);
    click_centre("[role=option]");
    EXPECT_EQ(final_changes(), std::vector<std::string>{"mode=Slow"});

    // The button group.
    click_centre("[value=Right]");
    EXPECT_EQ(final_changes(), std::vector<std::string>{"align=Right"});

    // The menu: its button opens it, an item activates and closes it.
    EXPECT_EQ(document_.find_element_rect("[data-orv-name=open]").w, 0); // hidden
    click_centre("[data-orv-name=file]");
    click_centre("[data-orv-name=open]");
    EXPECT_EQ(document_.take_activated_widgets(), std::vector<std::string>{"open"});
    EXPECT_EQ(document_.find_element_rect("[data-orv-name=open]").w, 0);

    // The foldout opens from its header.
    const Rect foldout = rect("[data-orv-name=advanced]");
    EXPECT_EQ(document_.find_element_rect("[data-orv-name=pan]").h, 0); // inside the collapsed body
    click(foldout.x + 20, foldout.y + 6);
    EXPECT_EQ(final_changes(), std::vector<std::string>{"advanced=open"});
    EXPECT_GT(document_.find_element_rect("[data-orv-name=pan]").h, 0);
}

// Closed menus and submenus show nothing in every personality: a menu
// opens from its button, a submenu while its row is hovered.
TEST(ViewMenus, ClosedMenusAndSubmenusStayHidden) {
    for (ViewTheme theme : {ViewTheme::Plain, ViewTheme::Bootstrap, ViewTheme::Tavrin}) {
        SCOPED_TRACE(int(theme));
        View view(theme);
        view.begin(nullptr);
        settings_form(view);
        view.end();
        Document document;
        if (theme == ViewTheme::Tavrin) document.set_resource_loader([](std::string_view url) { return tavrin::load(url); });
        document.set_html(view.to_html_document());
        document.attach_script(DocumentScript::UiControls);
        document.layout(1000, 900, nullptr);
        const auto shown = [&](std::string_view name) {
            const Rect r = document.find_element_rect(name);
            return r.w > 0 && r.h > 0;
        };
        const auto mouse = [&](EventType type, std::string_view name) {
            const Rect r = document.find_element_rect(name);
            Event e;
            e.type = type;
            e.pos = Point{r.x + r.w / 2, r.y + r.h / 2};
            document.dispatch(e);
            document.layout(1000, 900, nullptr);
        };
        EXPECT_FALSE(shown("open"));
        EXPECT_FALSE(shown("recent"));
        EXPECT_FALSE(shown("recent-a"));
        mouse(EventType::MouseMove, "file");
        mouse(EventType::MouseDown, "file");
        mouse(EventType::MouseUp, "file");
        EXPECT_TRUE(shown("open"));
        EXPECT_TRUE(shown("recent"));
        EXPECT_FALSE(shown("recent-a"));
        mouse(EventType::MouseMove, "recent");
        EXPECT_TRUE(shown("recent-a"));
    }
}

} // namespace
} // namespace orvaneui
