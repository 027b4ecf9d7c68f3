// A virtual list builds only the rows that can be seen: the document reports
// the part of the list inside the viewport and its clipping ancestors, a
// scroll of any box around a list names it for the next build, and the
// README's string list fills its panel or dock pane instead of growing as
// tall as all its rows.
#include "orvaneui/document.hpp"
#include "orvaneui/tavrin.hpp"
#include "orvaneui/view.hpp"
#include "support/widget_attrs.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orvaneui {
namespace {

using test::attr_of;

void wheel(Document& document, Point at, float dy) {
    Event e;
    e.type = EventType::MouseWheel;
    e.pos = at;
    e.wheel_dy = dy;
    document.dispatch(e);
    document.layout(800, 600, nullptr);
}

TEST(VirtualListBounds, TheGeometryIsThePartThatCanBeSeen) {
    const std::string style = "<style>body{margin:0}#pane{position:absolute;left:0;top:50px;width:300px;"
                              "height:200px;overflow:auto}</style>";
    struct Case {
        const char* what;
        std::string body;
        float wheel_dy; // at (100, 100)
        std::int64_t offset;
        double extent;
    };
    const Case cases[] = {
        {"unbounded list in a clipping pane", "<div id=pane><div data-orv-name=files style='height:100000px'></div></div>",
         0, 0, 200},
        {"the pane scrolled", "<div id=pane><div data-orv-name=files style='height:100000px'></div></div>", -10, 240,
         200},
        {"below a header in the pane",
         "<div id=pane><div style='height:80px'></div><div data-orv-name=files style='height:100000px'></div></div>", 0,
         0, 120},
        {"the header scrolled away",
         "<div id=pane><div style='height:80px'></div><div data-orv-name=files style='height:100000px'></div></div>",
         -10, 160, 200},
        {"taller than the viewport", "<div style='height:100px'></div><div data-orv-name=files style='height:100000px'>"
                                     "</div>",
         0, 0, 500},
        {"its own scroll box", "<div data-orv-name=files style='margin-top:50px;height:300px;overflow:auto'>"
                               "<div style='height:100000px'></div></div>",
         -10, 240, 300},
        {"clipped away entirely", "<div id=pane><div style='height:400px'></div><div data-orv-name=files "
                                  "style='height:1000px'></div></div>",
         0, 0, 0},
    };
    for (const Case& c : cases) {
        Document document;
        document.set_html(style + c.body);
        document.layout(800, 600, nullptr);
        if (c.wheel_dy != 0) wheel(document, {100, 100}, c.wheel_dy);
        const View::ScrollGeometry g = document.virtual_scroll_geometry("files", false);
        EXPECT_TRUE(g.found) << c.what;
        EXPECT_EQ(g.offset, c.offset) << c.what;
        EXPECT_DOUBLE_EQ(g.extent, c.extent) << c.what;
    }
}

TEST(VirtualListBounds, AScrollAroundAListNamesIt) {
    Document document;
    document.set_html("<style>body{margin:0}#pane{height:200px;overflow:auto}</style><div id=pane>"
                      "<div data-orv-virtual=list data-orv-name=files style='height:5000px'></div>"
                      "<div data-orv-name=other style='height:10px'></div></div>");
    document.layout(800, 600, nullptr);
    wheel(document, {100, 100}, -2);
    const std::vector<Document::WidgetChange> scrolls = document.take_widget_scrolls();
    ASSERT_EQ(scrolls.size(), 1u);
    EXPECT_EQ(scrolls[0].name, "files");
    EXPECT_EQ(document.virtual_scroll_geometry("files", false).offset, 48);
}

// The rows a View built for the list "files".
std::size_t built_rows(View& view) {
    const WidgetNode* list = view.resolve_widget_ref(view.find_widget("files"));
    std::size_t rows = 0;
    if (list != nullptr) {
        for (const WidgetNode& child : list->children) rows += attr_of(child, "role") == "listitem";
    }
    return rows;
}

// The README's string list of 100,000 names, alone in a panel, in a dock
// panel, or in a panel inside a dock panel, in a 1000 x 700 document. In a
// dock panel its own box fills the pane, whatever the personality.
TEST(VirtualListBounds, TheReadmeListBuildsOnlyWhatCanBeSeen) {
    std::vector<std::string> names;
    for (int i = 0; i < 100000; ++i) names.push_back("file-" + std::to_string(i));
    enum class Place { Panel, DockPanel, PanelInDockPanel };
    for (ViewTheme theme : {ViewTheme::Plain, ViewTheme::Bootstrap, ViewTheme::Tavrin}) {
        for (Place place : {Place::Panel, Place::DockPanel, Place::PanelInDockPanel}) {
            SCOPED_TRACE(testing::Message() << "theme " << int(theme) << " place " << int(place));
            View view(theme);
            View::StringListOptions options;
            const auto files = [&](View& v) {
                if (place == Place::PanelInDockPanel) {
                    View::Scope panel = v.panel("fp");
                    v.virtual_list("files", names, options);
                } else {
                    v.virtual_list("files", names, options);
                }
            };
            const auto build = [&] {
                view.begin(nullptr);
                if (place == Place::Panel) {
                    View::Scope panel = view.panel("main");
                    view.heading(2, "Files");
                    view.virtual_list("files", names, options);
                } else {
                    view.document_view("ws", [&](View& w) {
                        w.document([](View& d) { d.canvas("scene"); }, "Scene");
                        w.dockpanel("Files", DockLocation::docked(Dock::Left, 240), files, "folder");
                    });
                }
                view.end();
            };
            Document document;
            if (theme == ViewTheme::Tavrin) tavrin::apply(document);
            view.set_scroll_provider([&](std::string_view key, Axis axis) {
                return document.virtual_scroll_geometry(key, axis == Axis::Horizontal);
            });
            build();
            document.set_html(view.to_html_document());
            document.layout(1000, 700, nullptr);
            build();
            // 700 px of 24 px rows, two partly shown and two of overscan on
            // each side.
            EXPECT_LE(built_rows(view), 700u / 24 + 2 + 4);
            EXPECT_GE(built_rows(view), 10u);
            if (place == Place::DockPanel) {
                const Rect box = document.find_element_rect("files");
                EXPECT_GT(box.h, 100);
                EXPECT_LE(box.y + box.h, 700) << "the list fills its pane";
            }
        }
    }
}

} // namespace
} // namespace orvaneui
