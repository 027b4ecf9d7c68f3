// The pages a View serves, loaded into real documents: the served document
// and the shell filled by replay give the same body, and the base
// stylesheet goes through the style engine without losing a rule.
#include "view_builder/base_stylesheet.hpp"
#include "view_builder/replay_view_node.hpp"
#include "css/cascade/font_faces.hpp"
#include "css/cascade/generated_content_rules.hpp"
#include "document/document_impl.hpp"
#include "orvaneui/document.hpp"
#include "orvaneui/view.hpp"
#include "support/css_sheet_census.hpp"
#include "support/document_probe.hpp"

#include <lexbor/html/interfaces/document.h>
#include <lexbor/html/serialize.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace orvaneui {
namespace {

// The body element with everything in it.
std::string body_markup(Document& document) {
    lxb_html_document_t* html = probe::html_document(document);
    lxb_dom_node_t* body = lxb_dom_interface_node(lxb_html_document_body_element(html));
    lexbor_str_t str{};
    EXPECT_EQ(lxb_html_serialize_tree_str(body, &str), LXB_STATUS_OK);
    std::string out(reinterpret_cast<const char*>(str.data), str.length);
    lexbor_str_destroy(&str, body->owner_document->text, false);
    return out;
}

void load(Document& document, const std::string& html) {
    // The personality stylesheets are not served here: their links stay
    // unresolved, as in a host without the assets.
    document.set_resource_loader([](std::string_view) { return std::string(); });
    document.set_html(html);
}

void page(View& v) {
    {
        View::Scope bar = v.toolbar("tools");
        v.icon_button("menu", "menu");
        v.toolbar_separator();
        v.button("Save", true, "save");
    }
    {
        View::Scope panel = v.panel("main");
        v.heading(2, "Settings & more");
        v.paragraph("Values \"quoted\" <here>");
        {
            View::Scope card = v.card("Audio", "wide", "audio");
            v.text("Gain: ");
            v.html("<b>loud</b> &amp; <i>clear</i>");
            v.element_ref("input", "", "gain").attr("value", "3").attr("disabled", "");
            v.canvas("scope", "plot");
        }
    }
    View::Scope status = v.status_bar();
    v.text("Ready");
}

TEST(ServedPage, DocumentAndReplayedShellGiveTheSameBody) {
    for (const ViewTheme theme : {ViewTheme::Plain, ViewTheme::Bootstrap, ViewTheme::Tavrin}) {
        View view(theme);
        view.begin(nullptr);
        page(view);
        view.end();
        ASSERT_EQ(view.diagnostics(), std::vector<std::string>{});

        Document served;
        load(served, view.to_html_document());

        Document shell;
        load(shell, view.to_html_shell());
        ViewSink* sink = shell.begin_view_mutations();
        ASSERT_NE(sink, nullptr);
        const auto& children = view.root().children;
        for (std::size_t i = 0; i < children.size(); ++i) detail::replay_view_node(*sink, children[i], nullptr, i);
        shell.end_view_mutations();

        const std::string body = body_markup(served);
        EXPECT_EQ(body, body_markup(shell)) << int(theme);
        EXPECT_NE(body.find("<main id=\"orv-root\" class=\"orv-root orv-root--shell\">"), std::string::npos);
        EXPECT_NE(body.find("<p>Values \"quoted\" &lt;here&gt;</p>"), std::string::npos) << body;
        EXPECT_NE(body.find("<b>loud</b> &amp; <i>clear</i>"), std::string::npos) << body;
    }
}

// What a host builds from: a state the page is a function of.
struct Notes {
    std::string file = "notes.txt";
    bool primary = true;
    int extra = 0; // paragraphs after the first
};

void notes_page(View& v, const Notes& s) {
    View::Scope panel = v.panel("main");
    v.heading(2, "Files");
    v.paragraph(s.file);
    for (int i = 0; i < s.extra; ++i) v.paragraph("more " + std::to_string(i), "", "more-" + std::to_string(i));
    v.button("Save", s.primary, "save");
}

// The page a View serves whole for the state, for comparison.
std::string served_body(const Notes& s) {
    View view(ViewTheme::Tavrin);
    view.begin(nullptr);
    notes_page(view, s);
    view.end();
    Document document;
    load(document, view.to_html_document());
    return body_markup(document);
}

// The host flow of the README: the shell served, the tree forgotten, then
// passes into the document's sink; the first makes the page, a later one
// must reach the document.
TEST(ServedPage, PassesAfterTheServedShellReachTheDocument) {
    struct Case {
        const char* what;
        Notes before, after;
    };
    const Case cases[] = {
        {"text", {}, {.file = "todo.txt"}},
        {"attribute", {}, {.primary = false}},
        {"added nodes", {}, {.extra = 2}},
        {"removed nodes", {.extra = 2}, {}},
    };
    for (const Case& c : cases) {
        Notes state = c.before;
        View view(ViewTheme::Tavrin);
        Document document;
        const auto pass = [&] {
            view.begin(document.begin_view_mutations());
            notes_page(view, state);
            view.end();
            document.end_view_mutations();
        };
        view.begin(nullptr);
        notes_page(view, state);
        view.end();
        load(document, view.to_html_shell());
        view.clear();
        pass();
        EXPECT_EQ(body_markup(document), served_body(state)) << c.what;

        state = c.after;
        pass();
        const std::string body = body_markup(document);
        EXPECT_NE(body, served_body(c.before)) << c.what;
        EXPECT_EQ(body, served_body(c.after)) << c.what;
    }
}

// Dock surgery leaves a split only its flex and minimum sizes inline; the
// base stylesheet must still make it a flex box in its direction, and a
// pane a column whose body takes the room below the tab bar.
TEST(ServedPage, DockSplitsKeepTheirLayoutWithOnlyFlexInline) {
    const auto split = [](View& v, const char* key, const char* classes) {
        View::Scope ws = v.element("div", classes, key);
        ws.attr("style", "flex:1 1 0px;min-width:0;min-height:0");
        for (const char* pane : {"a", "b"}) {
            View::Scope p = v.element("section", "tvr-dockpane", std::string(key) + pane);
            p.attr("style", "flex:1 1 0px;min-width:0;min-height:0");
            v.element_ref("div", "tvr-dockpane__tabbar").attr("style", "height:20px");
            v.element_ref("div", "tvr-dockpane__body", std::string(key) + pane + "-body");
        }
    };
    for (const ViewTheme theme : {ViewTheme::Plain, ViewTheme::Bootstrap, ViewTheme::Tavrin}) {
        View view(theme);
        view.begin(nullptr);
        split(view, "h", "tvr-dock");
        split(view, "v", "tvr-dock tvr-dock--v");
        view.end();
        Document document;
        load(document, view.to_html_document());
        document.layout(800, 1200, nullptr);
        const Rect ha = document.find_element_rect("ha"), hb = document.find_element_rect("hb");
        const Rect va = document.find_element_rect("va"), vb = document.find_element_rect("vb");
        const Rect body = document.find_element_rect("va-body");
        const Rect h = document.find_element_rect("h"), v = document.find_element_rect("v");
        ASSERT_GT(v.h, 200) << int(theme);
        // Side by side, each half the width, both the full height.
        EXPECT_EQ(ha.y, hb.y) << int(theme);
        EXPECT_GT(hb.x, ha.x) << int(theme);
        EXPECT_NEAR(ha.w, hb.w, 1.0f) << int(theme);
        EXPECT_EQ(ha.h, h.h) << int(theme);
        // Stacked, sharing the height.
        EXPECT_EQ(va.x, vb.x) << int(theme);
        EXPECT_NEAR(va.h, v.h / 2.0f, 1.0f) << int(theme);
        EXPECT_NEAR(vb.y, va.y + va.h, 1.0f) << int(theme);
        // The body takes what the tab bar leaves.
        EXPECT_NEAR(body.h, va.h - 20.0f, 1.0f) << int(theme);
    }
}

// The rules of the base stylesheet: one per line, @media blocks whole.
std::vector<std::string> base_rules() {
    std::string css;
    for (const std::string_view piece : detail::base_css_pieces()) css += piece;
    std::vector<std::string> rules;
    std::size_t start = 0;
    while (start < css.size()) {
        std::size_t end = css.find('\n', start);
        if (end == std::string::npos) end = css.size();
        if (end > start) rules.push_back(css.substr(start, end - start));
        start = end + 1;
    }
    return rules;
}

TEST(ServedPage, BaseStylesheetLosesNoRuleInTheStyleEngine) {
    const std::vector<std::string> rules = base_rules();
    int style_rules = 0, pseudo_rules = 0, font_faces = 0;
    for (const std::string& rule : rules) {
        if (rule.starts_with("@media")) {
            // Attached on their own as media blocks: their inner rules must
            // all parse.
            const std::string inner = rule.substr(rule.find('{') + 1, rule.size() - rule.find('{') - 2);
            const test::SheetCensus census = test::parse_census(inner);
            EXPECT_EQ(census.bad_rules, std::vector<std::string>{}) << rule;
            EXPECT_EQ(census.failed_values, std::vector<std::string>{}) << rule;
            EXPECT_EQ(census.style_rules, int(std::count(inner.begin(), inner.end(), '}'))) << rule;
            continue;
        }
        if (rule.starts_with("@font-face")) {
            ++font_faces;
            continue;
        }
        if (rule.find("::before") != std::string::npos) {
            ++pseudo_rules;
            continue;
        }
        ++style_rules;
    }
    std::string css;
    for (const std::string& rule : rules) css += rule + "\n";
    const test::SheetCensus census = test::parse_census(css);
    // Every style rule parses; the ::before rules are the generated-content
    // pass's, which reads them from the raw text; the font face is scanned
    // from the raw text too.
    EXPECT_EQ(census.style_rules, style_rules);
    EXPECT_GT(style_rules, 80);
    EXPECT_GT(pseudo_rules, 10);
    EXPECT_EQ(census.failed_values, std::vector<std::string>{});
    for (const std::string& name : census.unknown_properties) {
        EXPECT_TRUE(name == "cursor" || name == "resize") << name;
    }
    std::vector<GeneratedContentRule> generated;
    detail::extract_generated_content_rules(nullptr, nullptr, css, generated);
    EXPECT_EQ(int(generated.size()), pseudo_rules);
    EXPECT_EQ(int(census.bad_rules.size()), pseudo_rules);
    std::vector<detail::FontFaceRule> faces;
    detail::scan_font_face_rules(css, "", faces);
    ASSERT_EQ(int(faces.size()), font_faces);
    ASSERT_EQ(faces.size(), 1u);
    EXPECT_EQ(faces[0].family, "tavrin-icons");
    ASSERT_EQ(faces[0].sources.size(), 1u);
    EXPECT_EQ(faces[0].sources[0].url, "frameworks/fonts/tavrin-icons.woff2");
    EXPECT_EQ(faces[0].sources[0].format, "woff2");
}

} // namespace
} // namespace orvaneui
