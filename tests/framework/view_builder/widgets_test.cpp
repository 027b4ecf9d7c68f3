// The container, text and button widgets: the markup each personality gives
// them (as written HTML), their handles, identities and diagnostics.
#include "orvaneui/view.hpp"
#include "support/recording_view_sink.hpp"
#include "support/view_fragment.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace orvaneui {
namespace {

// The page both nests and closes by C++ scope. The panel and the card each stand in a block of
// their own, so the card comes out beside the panel and not inside it. The status bar's scope
// lives until the function returns, which is why "Ready" lands in it.
void sample_page(View& v) {
    {
        View::Scope p = v.panel("main");
        // Levels 0 and 9 lie outside h1 to h6 on purpose: the expected markup has them as h1 and
        // h6.
        v.heading(0, "Title");
        v.heading(9, "Small", "muted");
        v.paragraph("Body text", "lead");
        // Neither this text nor the raw HTML gets an element around it. Both stand directly in the
        // panel after the paragraph, and the em tag must come through unescaped.
        v.text("plain ");
        v.html("<em>raw</em>");
        // Declared after the panel's scope in the same block, so the toolbar nests in the panel,
        // takes the next three widgets and is closed before the panel.
        View::Scope t = v.toolbar();
        v.button("Save", true, "save");
        v.toolbar_separator();
        v.icon_button("cog", "settings");
    }
    {
        View::Scope c = v.card("Card", "wide", "card");
        v.button("Go");
    }
    // No key is given: the paint name serves as the widget's name too, so "scope" appears in both
    // attributes.
    v.canvas("scope");
    View::Scope s = v.status_bar();
    v.text("Ready");
}

using test::fragment;

// One builder runs under every theme, so a difference between the expected strings comes from the
// theme alone.
TEST(Widgets, OnePagePerPersonality) {
    struct Case {
        ViewTheme theme;
        // Compared as a whole string, so attribute order counts (name, class, then the rest), and
        // so does leaving out an empty class, as on the Plain buttons.
        const char* html;
    };
    const Case cases[] = {
        {ViewTheme::Plain,
         "<div data-orv-name=\"main\"><h1>Title</h1><h6 class=\"muted\">Small</h6><p class=\"lead\">Body text</p>"
         "plain <em>raw</em><div><button data-orv-name=\"save\" type=\"button\">Save</button><div></div>"
         "<div data-orv-name=\"settings\" type=\"button\"><i class=\"ti ti-cog\"></i></div></div></div>"
         "<section data-orv-name=\"card\" class=\"wide\"><h3>Card</h3><button type=\"button\">Go</button></section>"
         "<div data-orv-name=\"scope\" data-orv-paint=\"scope\"></div><div>Ready</div>"},
        {ViewTheme::Bootstrap,
         "<section data-orv-name=\"main\" class=\"card shadow-sm p-4 orv-bs-form\"><h1>Title</h1>"
         "<h6 class=\"muted\">Small</h6><p class=\"lead\">Body text</p>plain <em>raw</em>"
         "<div class=\"btn-toolbar gap-2 align-items-center\"><button data-orv-name=\"save\" class=\"btn btn-primary\" "
         "type=\"button\">Save</button><div class=\"vr\"></div><button data-orv-name=\"settings\" "
         "class=\"btn btn-light btn-sm\" type=\"button\"><i class=\"ti ti-cog\"></i></button></div></section>"
         "<section data-orv-name=\"card\" class=\"card shadow-sm wide\"><h3 class=\"card-header h6 mb-0\">Card</h3>"
         "<button class=\"btn btn-outline-secondary\" type=\"button\">Go</button></section>"
         "<div data-orv-name=\"scope\" data-orv-paint=\"scope\"></div>"
         "<div class=\"d-flex align-items-center gap-2 small text-body-secondary\">Ready</div>"},
        {ViewTheme::Tavrin,
         "<section data-orv-name=\"main\" class=\"tvr-panel tvr-panel--bordered tvr-panel--raised tvr-form\">"
         "<h1>Title</h1><h6 class=\"muted\">Small</h6><p class=\"lead\">Body text</p>plain <em>raw</em>"
         "<div class=\"tvr-toolbar\"><button data-orv-name=\"save\" class=\"tvr-btn tvr-btn--primary\" "
         "type=\"button\">Save</button><span class=\"tvr-toolbar__sep\"></span><button data-orv-name=\"settings\" "
         "class=\"tvr-btn tvr-btn--icon tvr-btn--ghost\" type=\"button\"><i class=\"ti ti-cog\"></i></button></div>"
         "</section><section data-orv-name=\"card\" class=\"tvr-panel tvr-panel--bordered wide\">"
         "<h3 class=\"tvr-panel__header\">Card</h3><button class=\"tvr-btn\" type=\"button\">Go</button></section>"
         "<div data-orv-name=\"scope\" data-orv-paint=\"scope\"></div><div class=\"tvr-statusbar\">Ready</div>"},
    };
    for (const Case& c : cases) EXPECT_EQ(fragment(c.theme, sample_page), c.html) << int(c.theme);
}

// Each case isolates one option or edge that the full page leaves out, such as a missing title, an
// empty paint name or the calls that return a ref.
TEST(Widgets, SmallCasesAsHtml) {
    struct Case {
        const char* what;
        ViewTheme theme;
        std::function<void(View&)> build;
        const char* html;
    };
    const Case cases[] = {
        {"plain card without title or classes", ViewTheme::Plain, [](View& v) { View::Scope c = v.card(); },
         "<section></section>"},
        {"tavrin card without title", ViewTheme::Tavrin, [](View& v) { View::Scope c = v.card("", "x"); },
         "<section class=\"tvr-panel tvr-panel--bordered x\"></section>"},
        {"plain card title", ViewTheme::Plain, [](View& v) { View::Scope c = v.card("T"); },
         "<section><h3>T</h3></section>"},
        {"heading levels", ViewTheme::Plain,
         [](View& v) {
             // The text is the level asked for, so the output shows how each was clamped: -5 and 0
             // give h1, 7 and 9 give h6, and 1 to 6 stay as they are.
             for (int level : {-5, 0, 1, 2, 3, 4, 5, 6, 7, 9}) v.heading(level, std::to_string(level));
         },
         "<h1>-5</h1><h1>0</h1><h1>1</h1><h2>2</h2><h3>3</h3><h4>4</h4><h5>5</h5><h6>6</h6><h6>7</h6><h6>9</h6>"},
        {"canvas without paint name", ViewTheme::Plain, [](View& v) { v.canvas("", "c"); },
         "<div class=\"c\"></div>"},
        {"canvas with its own key", ViewTheme::Plain, [](View& v) { v.canvas("scope", "", "__plot"); },
         "<div data-orv-paint=\"scope\"></div>"},
        {"element and containers", ViewTheme::Plain,
         [](View& v) {
             {
                 View::Scope e = v.element("ul", "list", "items");
                 // Added while the list's scope is open, so the item becomes its child. The inner
                 // block then closes the list before the box is made.
                 v.element_ref("li").text("one");
             }
             // The calls that return a ref leave nothing open: "side" comes out beside "box", not
             // in it.
             v.container_ref("box", "box");
             v.panel_ref("side");
         },
         "<ul data-orv-name=\"items\" class=\"list\"><li>one</li></ul><div data-orv-name=\"box\" class=\"box\"></div>"
         "<div data-orv-name=\"side\"></div>"},
        {"bootstrap buttons", ViewTheme::Bootstrap,
         [](View& v) {
             // The second argument picks the primary look; without it Bootstrap gives the outlined
             // button.
             v.button("A", true);
             v.button("B", false);
             v.icon_button("cog");
         },
         "<button class=\"btn btn-primary\" type=\"button\">A</button><button class=\"btn btn-outline-secondary\" "
         "type=\"button\">B</button><button class=\"btn btn-light btn-sm\" type=\"button\"><i class=\"ti ti-cog\"></i>"
         "</button>"},
    };
    for (const Case& c : cases) EXPECT_EQ(fragment(c.theme, c.build), c.html) << c.what;
}

TEST(Widgets, HandlesAndIdentities) {
    View view(ViewTheme::Tavrin);
    test::RecordingViewSink sink;
    // Declared outside the builder and assigned anew in each pass, so the checks below see the
    // refs of the second pass.
    WidgetRef in_card, in_panel, icon, canvas;
    const auto build = [&](View& v) {
        {
            View::Scope c = v.card("Title", "", "card");
            in_card = v.button("In card", false, "a");
        }
        {
            View::Scope p = v.panel();
            in_panel = v.button("In panel", false, "b");
            icon = v.icon_button("cog", "icon");
        }
        canvas = v.canvas("scope");
        v.button("After", false, "c");
    };
    for (int pass = 0; pass < 2; ++pass) {
        view.begin(&sink);
        build(view);
        view.end();
        // Drops what the first pass sent while creating the tree, so that whatever the sink holds
        // afterwards came from the second.
        if (pass == 0) sink.calls.clear();
    }
    // The second pass sends nothing: the title heading and the icon keep
    // their identities through their fixed keys.
    EXPECT_EQ(sink.calls, std::vector<std::string>{});
    const WidgetNode& card = view.root().children[0];
    // Title heading and button. An ASSERT, since the next lines index into the children.
    ASSERT_EQ(card.children.size(), 2u);
    EXPECT_EQ(card.children[0].tag, "h3");
    EXPECT_EQ(card.children[0].name, "");
    // The heading's fixed key is for identity only: it gives the node no name, and a lookup by it
    // finds nothing.
    EXPECT_FALSE(view.find_widget("__title"));
    // Refs are owned by the innermost open Root, Container or Card.
    EXPECT_EQ(in_card.owner(), card.id);
    EXPECT_EQ(in_panel.owner(), kRootStableId); // a Panel is no owner
    EXPECT_EQ(icon.owner(), kRootStableId);
    EXPECT_EQ(icon.attr_value("type"), "button");
    ASSERT_EQ(icon.node()->children.size(), 1u);
    EXPECT_EQ(icon.node()->children[0].tag, "i");
    EXPECT_EQ(canvas.name(), "scope");
    EXPECT_EQ(canvas.attr_value("data-orv-paint"), "scope");
    // The scopes closed their containers: "c" follows the canvas at the root.
    EXPECT_EQ(view.root().children.size(), 4u);
    // Card, panel and canvas take positions 0 to 2. Had the panel stayed open, "c" would be among
    // its children.
    EXPECT_EQ(view.root().children[3].name, "c");
    // Neither the repeated pass nor the failed lookup of "__title" may leave a diagnostic.
    EXPECT_EQ(view.diagnostics(), std::vector<std::string>{});
}

TEST(Widgets, ScopesCloseTheirContainersAtAnyDepth) {
    View view(ViewTheme::Plain);
    view.begin(nullptr);
    {
        // Three scopes share one block and are destroyed in reverse order, toolbar first and
        // "outer" last, so each closes while its parent is still open.
        View::Scope outer = view.element("div", "", "outer");
        View::Scope inner = view.element("div", "", "inner");
        View::Scope row = view.toolbar();
        view.text("x");
    }
    // Shows where the view stands after the block: with any of the three still open, this text
    // would land inside a div instead of after them.
    view.text("after");
    view.end();
    EXPECT_EQ(view.to_html_fragment(),
              "<div data-orv-name=\"outer\"><div data-orv-name=\"inner\"><div>x</div></div></div>after");
    EXPECT_FALSE(view.shell()); // the toolbar was not at the root
}

} // namespace
} // namespace orvaneui
