// The HTML a View writes: served documents and shells per personality
// (exact text), the body attributes, the escaper, the node writer, the base
// stylesheet's pieces, and the names that cannot break out of their tags.
#include "view_builder/base_stylesheet.hpp"
#include "view_builder/html_writer.hpp"
#include "orvaneui/view.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace orvaneui {
namespace {

using Attrs = std::vector<WidgetNode::Attribute>;

// Checks the HTML text a View produces, mostly character for character. A test fills a View, often
// through a small builder callback run between begin and end, and then reads the fragment, the
// full document or the shell, which has the same frame but an empty main element. Whole pages are
// compared by a helper that puts the expected text together from this head, an optional stylesheet
// link, the base stylesheet and a tail. Further tests cover the body attributes and their order,
// escaping, void elements, refused names with their diagnostics, and the stylesheet's own pieces.
constexpr std::string_view kHead = "<!doctype html><html><head><meta charset=\"utf-8\">";

// Taking the stylesheet from the library lets the page tests demand an exact match without a copy
// of the CSS here. The wording of single rules is checked in the last test instead.
std::string base_css() {
    std::string css;
    detail::append_base_css(css);
    return css;
}

// Scopes opened in the callback must be closed before end runs. As locals of the callback they
// are, because they are destroyed when it returns.
View built(ViewTheme theme, const std::function<void(View&)>& build) {
    View view(theme);
    view.begin(nullptr);
    build(view);
    view.end();
    return view;
}

std::size_t count_of(std::string_view text, std::string_view what) {
    std::size_t n = 0;
    // The search moves on by one character, not by the length of the match, so overlapping hits
    // count: "aa" is found twice in "aaa".
    for (std::size_t at = text.find(what); at != text.npos; at = text.find(what, at + 1)) ++n;
    return n;
}

// A served page: the head (with the link when given), the base stylesheet
// once, then `tail`.
void expect_page(const std::string& page, std::string_view link, std::string_view tail) {
    const std::string head = std::string(kHead) + std::string(link) + "<style>";
    // The newline belongs to the stylesheet, whose first piece starts with one. A failed ASSERT
    // leaves only this helper, and the calling test carries on with its next line.
    ASSERT_TRUE(page.starts_with(head + "\n")) << page.substr(0, 200);
    // One closing tag also means the CSS text contains none itself, which would end the style
    // element early.
    EXPECT_EQ(count_of(page, "</style>"), 1u);
    // The message shows the page's last characters, 40 more than the tail has. The min keeps the
    // offset from going below zero on a short page, where substr would throw.
    ASSERT_TRUE(page.ends_with(tail)) << page.substr(page.size() - std::min(page.size(), tail.size() + 40));
    // This comparison covers the two above as well; they come first because their messages are
    // short, while this one prints the whole page.
    EXPECT_EQ(page, head + base_css() + "</style>" + std::string(tail));
}

// The default versions are spelled out here, in the body attributes below and in the personality
// tests, so a new default has to be entered in all of them.
constexpr std::string_view kTavrinLink =
    "<link rel=\"stylesheet\" href=\"frameworks/css/tavrin-css-0.6.2.bundle.min.css\">";
constexpr std::string_view kBootstrapLink =
    "<link rel=\"stylesheet\" href=\"frameworks/css/bootstrap-5.3.8.min.css\">";

TEST(HtmlOutput, ServedDocumentPerPersonality) {
    // The second argument sets the flag that selects the primary button classes, and the third
    // becomes "data-orv-name".
    const auto ok = [](View& v) { v.button("OK", true, "ok"); };
    expect_page(built(ViewTheme::Tavrin, ok).to_html_document(), kTavrinLink,
                "</head><body class=\"tvr\" data-orv-size=\"md\" data-orv-style=\"flat\" data-tvr-style=\"flat\" "
                "data-orv-density=\"compact\" data-tvr-density=\"compact\" data-orv-framework=\"tavrin\" "
                "data-orv-framework-version=\"0.6.2\"><main id=\"orv-root\" class=\"orv-root\"><button "
                "data-orv-name=\"ok\" class=\"tvr-btn tvr-btn--primary\" type=\"button\">OK</button></main></body></html>");
    // Plain has no stylesheet path, so no link is written, and neither the body nor the button
    // gets a class or a framework attribute.
    expect_page(built(ViewTheme::Plain, ok).to_html_document(), "",
                "</head><body><main id=\"orv-root\" class=\"orv-root\"><button data-orv-name=\"ok\" "
                "type=\"button\">OK</button></main></body></html>");
    // Shared by two calls, since theme 7 must give the same page as Bootstrap down to the
    // framework name on the body.
    const std::string bootstrap_tail =
        "</head><body data-orv-size=\"md\" data-orv-framework=\"bootstrap\" data-orv-framework-version=\"5.3.8\">"
        "<main id=\"orv-root\" class=\"orv-root\"><button data-orv-name=\"ok\" class=\"btn btn-primary\" "
        "type=\"button\">OK</button></main></body></html>";
    expect_page(built(ViewTheme::Bootstrap, ok).to_html_document(), kBootstrapLink, bootstrap_tail);
    expect_page(built(static_cast<ViewTheme>(7), ok).to_html_document(), kBootstrapLink, bootstrap_tail);
}

TEST(HtmlOutput, ShellsAndTheShellLayout) {
    // An empty View: fragment empty, the document and the shell end alike.
    const View empty = built(ViewTheme::Plain, [](View&) {});
    EXPECT_EQ(empty.to_html_fragment(), "");
    expect_page(empty.to_html_document(), "", "</head><body><main id=\"orv-root\" class=\"orv-root\"></main></body></html>");
    expect_page(empty.to_html_shell(), "", "</head><body><main id=\"orv-root\" class=\"orv-root\"></main></body></html>");

    // The flag is expected only when a toolbar or status bar sits directly at the root. The same
    // row inside a panel or card leaves it clear.
    struct Case {
        const char* what;
        std::function<void(View&)> build;
        bool shell;
    };
    const Case cases[] = {
        {"toolbar at the root", [](View& v) { View::Scope t = v.toolbar("tools"); }, true},
        {"status bar at the root", [](View& v) { View::Scope s = v.status_bar(); }, true},
        {"toolbar in a panel",
         [](View& v) {
             // The order of the two locals matters: the toolbar is opened inside the panel, and,
             // being declared last, it is closed first.
             View::Scope p = v.panel();
             View::Scope t = v.toolbar();
         },
         false},
        {"status bar in a card",
         [](View& v) {
             View::Scope c = v.card("Title");
             View::Scope s = v.status_bar();
         },
         false},
        {"a button", [](View& v) { v.button("B"); }, false},
    };
    for (const Case& c : cases) {
        const View view = built(ViewTheme::Tavrin, c.build);
        EXPECT_EQ(view.shell(), c.shell) << c.what;
        const std::string shell = view.to_html_shell();
        // The main element of the shell stays empty even when the View has content, but its class
        // still follows the flag.
        EXPECT_TRUE(shell.ends_with(c.shell ? "<main id=\"orv-root\" class=\"orv-root orv-root--shell\"></main></body></html>"
                                            : "<main id=\"orv-root\" class=\"orv-root\"></main></body></html>"))
            << c.what;
        const std::string document = view.to_html_document();
        EXPECT_TRUE(document.ends_with(view.to_html_fragment() + "</main></body></html>")) << c.what;
        // The served document carries the same class as the shell, so the layout does not depend
        // on which of the two is sent.
        EXPECT_NE(document.find(c.shell ? "class=\"orv-root orv-root--shell\">" : "class=\"orv-root\">"),
                  std::string::npos)
            << c.what;
    }
    // A pass without the row clears the flag again.
    View view = built(ViewTheme::Tavrin, [](View& v) { View::Scope t = v.toolbar(); });
    // The same View is used again on purpose, as a fresh one could not show that the flag from the
    // previous pass is dropped.
    view.begin(nullptr);
    view.button("B");
    view.end();
    EXPECT_FALSE(view.shell());
}

TEST(HtmlOutput, ResolvedDocumentAttributes) {
    struct Case {
        const char* what;
        ViewTheme theme;
        const char* version;
        std::function<void(View&)> selectors;
        Attrs expected;
    };
    // The expected order is selectors first, then the personality's defaults, then the framework
    // name and version. In the last case the selector already carries the full attribute name: it
    // keeps the first place, but its value "mine" is overwritten with "tavrin", and only the
    // version goes to the end. Plain gets no framework pair, even with a pinned version.
    const Case cases[] = {
        {"plain, pinned", ViewTheme::Plain, "1.0", [](View&) {}, {}},
        {"plain with a selector", ViewTheme::Plain, "", [](View& v) { v.selector("size", "medium"); },
         {{"data-orv-size", "medium"}}},
        {"bootstrap", ViewTheme::Bootstrap, "", [](View&) {},
         {{"data-orv-size", "md"}, {"data-orv-framework", "bootstrap"}, {"data-orv-framework-version", "5.3.8"}}},
        {"bootstrap, pinned, themed", ViewTheme::Bootstrap, "5.0.1", [](View& v) { v.selector("theme", "dark"); },
         {{"data-orv-theme", "dark"},
          {"data-bs-theme", "dark"},
          {"data-orv-size", "md"},
          {"data-orv-framework", "bootstrap"},
          {"data-orv-framework-version", "5.0.1"}}},
        {"tavrin keeps the framework pair's place", ViewTheme::Tavrin, "",
         [](View& v) { v.selector("data-orv-framework", "mine"); },
         {{"data-orv-framework", "tavrin"},
          {"class", "tvr"},
          {"data-orv-size", "md"},
          {"data-orv-style", "flat"},
          {"data-tvr-style", "flat"},
          {"data-orv-density", "compact"},
          {"data-tvr-density", "compact"},
          {"data-orv-framework-version", "0.6.2"}}},
    };
    for (const Case& c : cases) {
        View view(c.theme);
        // No begin or end is needed here: version and selectors are set on the View directly, and
        // an empty version selects the default.
        view.set_framework_version(c.version);
        c.selectors(view);
        EXPECT_EQ(view.resolved_document_attrs(), c.expected) << c.what;
    }
}

TEST(HtmlOutput, PinnedVersionsAndTheEscapedLink) {
    View plain(ViewTheme::Plain);
    plain.set_framework_version("1.0");
    expect_page(plain.to_html_document(), "", "</head><body><main id=\"orv-root\" class=\"orv-root\"></main></body></html>");

    View tavrin(ViewTheme::Tavrin);
    tavrin.set_framework_version("0.7.0");
    const std::string page = tavrin.to_html_document();
    EXPECT_TRUE(page.starts_with(std::string(kHead) +
                                 "<link rel=\"stylesheet\" href=\"frameworks/css/tavrin-css-0.7.0.bundle.min.css\">"));
    // The closing bracket in the search text also proves that the version is the last attribute of
    // the body tag.
    EXPECT_NE(page.find(" data-orv-framework-version=\"0.7.0\">"), std::string::npos);

    // A version from the application cannot end the link or the body tag.
    View hostile(ViewTheme::Bootstrap);
    // The version ends up in two places, the link's href and a body attribute, so both are checked
    // for the escaped form.
    hostile.set_framework_version("1\"><script>x</script>");
    const std::string shell = hostile.to_html_shell();
    EXPECT_TRUE(shell.starts_with(std::string(kHead) +
                                  "<link rel=\"stylesheet\" href=\"frameworks/css/bootstrap-1&quot;&gt;&lt;script&gt;"
                                  "x&lt;/script&gt;.min.css\"><style>"));
    EXPECT_NE(shell.find("data-orv-framework-version=\"1&quot;&gt;&lt;script&gt;x&lt;/script&gt;\">"),
              std::string::npos);
    EXPECT_EQ(shell.find("<script>"), std::string::npos);
}

TEST(HtmlOutput, EscapingTable) {
    // The single quote stays as it is, which is enough because attribute values are written in
    // double quotes. Bytes above 0x7f pass unchanged, even a lone 0xff that is not valid UTF-8.
    const std::pair<const char*, const char*> cases[] = {
        {"x<y", "x&lt;y"},
        {"a&b", "a&amp;b"},
        {"say \"hi\"", "say &quot;hi&quot;"},
        {"it's > that", "it's &gt; that"},
        {"caf\xc3\xa9 \xff", "caf\xc3\xa9 \xff"},
        {"", ""},
    };
    for (const auto& [in, out] : cases) {
        std::string escaped;
        detail::append_html_escaped(escaped, in);
        EXPECT_EQ(escaped, out) << in;
    }
    // Texts, text nodes and values escape; raw HTML does not.
    const View view = built(ViewTheme::Plain, [](View& v) {
        // The second argument is the class list, so this one call covers escaping in an attribute
        // and in element text.
        v.paragraph("x<y", "a&b");
        v.text("\"q\" & 'p'");
        // Markup given to html is written as it stands, so the caller has to escape any plain text
        // inside it.
        v.html("<b>x<y & z</b>");
        v.element_ref("span").attr("title", "a\"b<c>");
    });
    EXPECT_EQ(view.to_html_fragment(), "<p class=\"a&amp;b\">x&lt;y</p>&quot;q&quot; &amp; 'p'<b>x<y & z</b>"
                                       "<span title=\"a&quot;b&lt;c&gt;\"></span>");
}

TEST(HtmlOutput, VoidElementsAndBareAttributes) {
    const View view = built(ViewTheme::Plain, [](View& v) {
        {
            // An input has no closing tag, so its text and the paragraph opened inside it are left
            // out of the output. The attributes remain, and an empty value is written as the bare
            // name: "hidden", not hidden="".
            View::Scope input = v.element("input", "", "in");
            input.text("ignored").attr("hidden", "").attr("value", "v");
            v.paragraph("child of a void element");
        }
        {
            // A textarea is not a void element: its text is written, escaped, and the closing tag
            // follows.
            View::Scope area = v.element("textarea");
            area.text("a < b");
        }
        v.element_ref("br");
        v.element_ref("img").attr("alt", "");
        // With a capital letter the tag is not recognized as void, so it is written with a closing
        // tag.
        v.element_ref("Input").attr("x", "y"); // byte-exact lower case only
    });
    EXPECT_EQ(view.to_html_fragment(), "<input data-orv-name=\"in\" hidden value=\"v\"><textarea>a &lt; b</textarea>"
                                       "<br><img alt><Input x=\"y\"></Input>");
}

TEST(HtmlOutput, NamesThatWouldEndTheirTagAreRefused) {
    View view(ViewTheme::Plain);
    view.begin(nullptr);
    // A tag has to start with a letter, which rules out "1h", "<p" and the leading tab. Later
    // characters may not be spaces, slashes, brackets or control characters.
    const char* bad_tags[] = {"div onclick=alert(1)", "a>b", "x/y", "<p", "1h", "p\n", "\tdiv", "di\x01v"};
    for (const char* tag : bad_tags) view.element_ref(tag);
    // These are std::string and not char pointers because the last name contains a zero byte,
    // which only the explicit length of 3 keeps.
    const std::string bad_names[] = {"",     "on click", "a\"b",    "a'b",         "on>", "a/b",
                                     "a=b",  "a<b",      "a\tb",    "x\x7f",       "\x01", std::string("a\0b", 3)};
    WidgetRef target = view.element_ref("span", "", "target");
    for (const std::string& name : bad_names) target.attr(name, "x");
    // Names the widgets use, and any other byte, pass.
    for (const char* name : {"aria-label", "x:y", "@click", "d\xc3\xa4ta", "_-.9"}) {
        target.attr(name, "1");
    }
    view.end();

    std::vector<std::string> expected;
    // The message names View::element although the calls went through element_ref; only the
    // message for an empty tag tells the two apart. The diagnostics are expected in call order,
    // tags before attribute names.
    for (const char* tag : bad_tags) expected.push_back("View::element requires a valid tag: " + std::string(tag));
    for (const std::string& name : bad_names) expected.push_back("Invalid attribute name: " + name);
    EXPECT_EQ(view.diagnostics(), expected);
    // A refused tag still leaves an element, written as a div, so the eight bad tags give eight
    // divs. A refused attribute is dropped, and the others on the same element stay.
    EXPECT_EQ(view.to_html_fragment(),
              "<div></div><div></div><div></div><div></div><div></div><div></div><div></div><div></div>"
              "<span data-orv-name=\"target\" aria-label=\"1\" x:y=\"1\" @click=\"1\" d\xc3\xa4ta=\"1\" "
              "_-.9=\"1\"></span>");
}

TEST(HtmlOutput, EmptyTagsBecomeDivWithOneDiagnosticPerCall) {
    View view(ViewTheme::Plain);
    // Two passes show what begin resets: the fragment holds only the elements of the last pass,
    // while the diagnostics of both passes pile up to four.
    for (int pass = 0; pass < 2; ++pass) {
        view.begin(nullptr);
        { View::Scope s = view.element("", "x", "k"); }
        view.element_ref("", "y");
        view.end();
    }
    EXPECT_EQ(view.diagnostics(), (std::vector<std::string>{
                                      "View::element requires a non-empty tag",
                                      "View::element_ref requires a non-empty tag",
                                      "View::element requires a non-empty tag",
                                      "View::element_ref requires a non-empty tag",
                                  }));
    EXPECT_EQ(view.to_html_fragment(), "<div data-orv-name=\"k\" class=\"x\"></div><div class=\"y\"></div>");
}

TEST(HtmlOutput, LiteralPiecesAndTheBaseStylesheet) {
    // The fixed pieces as the page writer joins them.
    EXPECT_EQ(kHead.size(), 49u);
    const std::string shell = View(ViewTheme::Plain).to_html_shell();
    // The three numbers add up to the 71 characters of the expected ending. They cut it where a
    // page can vary: body attributes would follow the first 12 characters, and the shell class
    // would stand before the last 23, which begin at the closing quote of the class.
    EXPECT_EQ(shell.substr(shell.size() - 12 - 36 - 23), "</head><body><main id=\"orv-root\" class=\"orv-root\"></main></body></html>");

    const auto pieces = detail::base_css_pieces();
    // An ASSERT, because the checks at the end index into the pieces and must not run with fewer
    // of them.
    ASSERT_EQ(pieces.size(), 4u);
    std::size_t total = 0;
    for (const std::string_view piece : pieces) {
        // A newline at the start of each piece and none at its end means the joined text has
        // exactly one line break at each seam.
        EXPECT_TRUE(piece.starts_with("\n"));
        EXPECT_FALSE(piece.ends_with("\n"));
        total += piece.size();
    }
    EXPECT_EQ(total, detail::base_css_size());
    // Rules the served pages rely on, each on a line of its own.
    const std::string css = base_css() + "\n";
    const char* lines[] = {
        "body{margin:0}",
        ".orv-root{min-height:100vh;padding:24px;box-sizing:border-box;display:flex;flex-direction:column;"
        "align-items:stretch;gap:var(--tvr-s-3,16px)}",
        ".orv-root.orv-root--shell{height:100vh;padding:0;gap:0}",
        ".tvr-dock{display:flex;min-width:0;min-height:0}",
        ".tvr-dock--v{flex-direction:column}",
        "[data-orv-size=sm]{--orv-panel-pad:var(--tvr-s-3);--orv-panel-gap:var(--tvr-s-2)}",
        "[data-orv-size=md]{--orv-panel-pad:var(--tvr-s-5);--orv-panel-gap:var(--tvr-s-3)}",
        "[data-orv-size=lg]{--orv-panel-pad:var(--tvr-s-7);--orv-panel-gap:var(--tvr-s-5)}",
        ".orv-root>.tvr-panel{padding:var(--orv-panel-pad,var(--tvr-s-5));gap:var(--orv-panel-gap,var(--tvr-s-3))}",
        ".orv-bs-field>input[type=number].form-control{cursor:ew-resize}",
        ".orv-select{display:flex;flex-direction:column;min-width:0;width:100%;position:relative}",
        ".orv-select__menu[hidden]{display:none}",
        ".ti-check-circle::before{content:\"\\e01c\"}",
        ".ti-rocket::before{content:\"\\e0a2\"}",
    };
    for (const char* line : lines) EXPECT_NE(css.find("\n" + std::string(line) + "\n"), std::string::npos) << line;
    // These texts are only parts of a line, so they are searched for without the newlines around
    // them.
    for (const char* text : {"--orv-knob-size:64px", "transform:translate(-50%,-100%) rotate(var(--angle,0deg))",
                             "content:\"\\203a\"", "content:\"\\25be\"", "content:\"\\25b8\"",
                             ".ti,[class*=\" ti-\"],[class^=ti-]{", "font-family:\"tavrin-icons\"",
                             "src:url(frameworks/fonts/tavrin-icons.woff2) format(\"woff2\")", "font-display:block",
                             ".tvr-dockpane{display:flex;flex-direction:column", "@media (max-width:760px){"}) {
        EXPECT_NE(css.find(text), std::string::npos) << text;
    }
    // The dock rules come before the personality-specific ones of piece one.
    EXPECT_NE(std::string_view(pieces[0]).find(".tvr-dock{"), std::string_view::npos);
    EXPECT_NE(std::string_view(pieces[2]).find("@font-face{"), std::string_view::npos);
}

} // namespace
} // namespace orvaneui
