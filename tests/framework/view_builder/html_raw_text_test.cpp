// The text of raw-text elements (style, script) in the HTML output: written
// as the View holds it, since the parser decodes nothing there, unless it
// could end its element early; then the element is written empty and
// reported once. Each page is also parsed by lexbor: the element holds the
// View's text, and nothing of the text becomes markup.
#include "orvaneui/view.hpp"

#include <lexbor/html/interfaces/document.h>
#include <lexbor/html/parser.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace orvaneui {
namespace {

// What lexbor makes of a fragment in a page's body: the elements below
// <html> in document order but head and body, each as its lower-case name,
// and the text of the first of them.
struct Parsed {
    std::vector<std::string> elements;
    std::string first_text;
};

Parsed parse_body(const std::string& fragment) {
    Parsed out;
    lxb_html_document_t* document = lxb_html_document_create();
    const std::string page = "<!doctype html><html><head></head><body>" + fragment + "</body></html>";
    EXPECT_EQ(lxb_html_document_parse(document, reinterpret_cast<const lxb_char_t*>(page.data()), page.size()),
              LXB_STATUS_OK);
    // Elements may land in the head (a style before any body content), so
    // the walk covers the whole document below <html>.
    lxb_dom_node_t* root = lxb_dom_interface_node(document)->first_child;
    while (root != nullptr && root->type != LXB_DOM_NODE_TYPE_ELEMENT) root = root->next;
    std::vector<lxb_dom_node_t*> stack;
    if (root != nullptr) stack.push_back(root->first_child);
    while (!stack.empty()) {
        lxb_dom_node_t* node = stack.back();
        stack.pop_back();
        if (node == nullptr) continue;
        stack.push_back(node->next);
        if (node->type != LXB_DOM_NODE_TYPE_ELEMENT) continue;
        std::size_t length = 0;
        const lxb_char_t* name = lxb_dom_element_local_name(lxb_dom_interface_element(node), &length);
        const std::string tag(reinterpret_cast<const char*>(name), length);
        if (tag != "head" && tag != "body") {
            if (out.elements.empty()) {
                std::size_t text_length = 0;
                lxb_char_t* text = lxb_dom_node_text_content(node, &text_length);
                if (text != nullptr) out.first_text.assign(reinterpret_cast<const char*>(text), text_length);
                lxb_dom_document_destroy_text(node->owner_document, text);
            }
            out.elements.push_back(tag);
        }
        stack.push_back(node->first_child);
    }
    lxb_html_document_destroy(document);
    return out;
}

struct Case {
    const char* what;
    std::function<void(View&)> build;
    std::string html;                  // the fragment, exactly
    std::vector<std::string> elements; // as lexbor parses it
    std::string text;                  // the first element's text there
};

TEST(HtmlRawText, TextsAreWrittenAsTheyAre) {
    const Case cases[] = {
        {"a child combinator", [](View& v) { v.element("style").text("p > b{}"); },
         "<style>p > b{}</style>", {"style"}, "p > b{}"},
        {"a quoted family and an ampersand",
         [](View& v) { v.element("style").text("p{font-family:\"A & B\"}"); },
         "<style>p{font-family:\"A & B\"}</style>", {"style"}, "p{font-family:\"A & B\"}"},
        {"a script with comparisons and a reference that stays a text",
         [](View& v) { v.element("script").text("if (a < b && c > d) x = '&amp;';"); },
         "<script>if (a < b && c > d) x = '&amp;';</script>", {"script"}, "if (a < b && c > d) x = '&amp;';"},
        {"text children of a style, in any case of its name",
         [](View& v) {
             View::Scope style = v.element("STYLE");
             v.text("a>b{}");
             v.text("c~d{}");
         },
         "<STYLE>a>b{}c~d{}</STYLE>", {"style"}, "a>b{}c~d{}"},
        {"another element's end tag does not end a script",
         [](View& v) { v.element("script").text("s = '</style><b>';"); },
         "<script>s = '</style><b>';</script>", {"script"}, "s = '</style><b>';"},
        {"a textarea still escapes: the parser decodes references there",
         [](View& v) { v.element("textarea").text("a < b & c"); },
         "<textarea>a &lt; b &amp; c</textarea>", {"textarea"}, "a < b & c"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        View view(ViewTheme::Plain);
        view.begin(nullptr);
        c.build(view);
        view.end();
        EXPECT_EQ(view.to_html_fragment(), c.html);
        EXPECT_EQ(view.diagnostics(), std::vector<std::string>{});
        const Parsed parsed = parse_body(view.to_html_fragment());
        EXPECT_EQ(parsed.elements, c.elements);
        EXPECT_EQ(parsed.first_text, c.text);
    }
}

TEST(HtmlRawText, TextsThatCouldEndTheirElementLeaveItEmpty) {
    const Case cases[] = {
        {"an end tag and an image", [](View& v) { v.element("style").text("</style><img src=x onerror=f()>"); },
         "<style></style>", {"style"}, ""},
        {"an end tag in another case with a blank",
         [](View& v) { v.element("script").text("x</SCRIPT ><img src=x onerror=f()>"); }, "<script></script>",
         {"script"}, ""},
        {"an end tag split over two text children",
         [](View& v) {
             View::Scope style = v.element("style");
             v.text("</sty");
             v.text("le><img src=x onerror=f()>");
         },
         "<style></style>", {"style"}, ""},
        {"a style nested in a style",
         [](View& v) {
             View::Scope outer = v.element("style");
             v.element("style").text("x");
             v.text("<img src=x onerror=f()>");
         },
         "<style></style>", {"style"}, ""},
        {"a comment opener, after which a nested script keeps the end tag from ending it",
         [](View& v) { v.element("script").text("<!--<script>"); }, "<script></script>", {"script"}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        View view(ViewTheme::Plain);
        view.begin(nullptr);
        c.build(view);
        view.element("p").text("after");
        view.end();
        const std::string html = view.to_html_fragment();
        EXPECT_EQ(html, c.html + "<p>after</p>");
        std::vector<std::string> elements = c.elements;
        elements.push_back("p");
        EXPECT_EQ(parse_body(html).elements, elements);
        // Reported once, however often the page is written.
        (void)view.to_html_document();
        (void)view.to_html_fragment();
        ASSERT_EQ(view.diagnostics().size(), 1u);
        EXPECT_TRUE(view.diagnostics()[0].starts_with("HTML output: the text of <")) << view.diagnostics()[0];
        EXPECT_TRUE(view.diagnostics()[0].ends_with(" could end its element; written empty"))
            << view.diagnostics()[0];
    }
}

} // namespace
} // namespace orvaneui
