/*
 * Checks two scanners that take a property's value straight from the text of an element's style
 * attribute. For the tables, run_cases builds one document with a <div> per row and compares the
 * scan of each <div> with the row at the same index. The keyword scanner reads a single word after
 * the first place where the name occurs, while the declaration scanner reads the whole value of a
 * properly delimited declaration. The remaining tests cover a null element and an attribute that
 * changes after the parse.
 */
#include "css/text/inline_style_scan.hpp"

#include <lexbor/dom/interfaces/element.h>
#include <lexbor/dom/interfaces/node.h>
#include <lexbor/html/interfaces/document.h>

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace orvaneui::detail {
namespace {

// The style attribute of each case reaches the scanners the way a document's
// does: written into HTML and parsed by lexbor.
class InlineStyleDocument {
public:
    // One <div> per entry; a null entry gets no style attribute at all.
    explicit InlineStyleDocument(const std::vector<const char*>& styles) {
        std::string html = "<html><body>";
        for (const char* style : styles) {
            html += "<div";
            if (style != nullptr) {
                html += " style=\"";
                for (const char* p = style; *p != '\0'; ++p) {
                    // The value is written between double quotes, so '"' and '&' must be escaped
                    // or the attribute would end early or be decoded differently. The parser turns
                    // them back: "A;B" with its quotes is written as &quot;A;B&quot; and reaches
                    // the scanner as the original bytes.
                    if (*p == '&') html += "&amp;";
                    else if (*p == '"') html += "&quot;";
                    else html += *p;
                }
                html += '"';
            }
            html += "></div>";
        }
        html += "</body></html>";
        doc_ = lxb_html_document_create();
        // On a failed set-up elements_ stays empty, and the size checks in the tests report it.
        if (doc_ == nullptr) return;
        if (lxb_html_document_parse(doc_, reinterpret_cast<const lxb_char_t*>(html.data()), html.size()) !=
            LXB_STATUS_OK) {
            return;
        }
        auto* body = lxb_dom_interface_node(lxb_html_document_body_element(doc_));
        // Only the body's direct children are visited, in order, so elements_[i] belongs to
        // styles[i].
        for (auto* n = body != nullptr ? lxb_dom_node_first_child(body) : nullptr; n != nullptr;
             n = lxb_dom_node_next(n)) {
            if (n->type == LXB_DOM_NODE_TYPE_ELEMENT) elements_.push_back(lxb_dom_interface_element(n));
        }
    }
    // The pointers in elements_ belong to doc_ and must not be used after this.
    ~InlineStyleDocument() {
        if (doc_ != nullptr) lxb_html_document_destroy(doc_);
    }
    // A copy would hold the same doc_ and destroy it again.
    InlineStyleDocument(const InlineStyleDocument&) = delete;
    InlineStyleDocument& operator=(const InlineStyleDocument&) = delete;

    const std::vector<lxb_dom_element_t*>& elements() const { return elements_; }

private:
    lxb_html_document_t* doc_ = nullptr;
    std::vector<lxb_dom_element_t*> elements_;
};

// An empty value is the expected answer whenever the scanner finds nothing.
struct ScanCase {
    const char* what;
    const char* style; // null: no style attribute
    std::string_view name;
    std::string_view value;
};

// Both scanners have the same signature, so one runner serves both tables through a function
// pointer.
void run_cases(const std::vector<ScanCase>& cases,
               std::string (*scan)(lxb_dom_element_t*, std::string_view)) {
    std::vector<const char*> styles;
    for (const ScanCase& c : cases) styles.push_back(c.style);
    InlineStyleDocument doc(styles);
    // Fatal on purpose: the loop below indexes the elements by row, so a short list must stop the
    // run here.
    ASSERT_EQ(doc.elements().size(), cases.size());
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].what);
        EXPECT_EQ(scan(doc.elements()[i], cases[i].name), cases[i].value);
    }
}

// The name is matched as plain text anywhere in the attribute, so "x-cursor:crosshair" answers for
// "cursor". Only the first occurrence counts: in "content:'cursor';cursor:move" it is followed by
// a quote and not by ':', so the result is empty and the later declaration is not tried.
TEST(ScanInlineKeyword, Table) {
    // Spaces and tabs around the ':' are skipped but a line feed is not, so "cursor:\npointer"
    // gives nothing. After the word has begun, a line feed ends it just as a space or tab does.
    // Quotes have no meaning here: "cursor:'a b'" gives "'a".
    run_cases(
        {
            {"cursor", "cursor:pointer;resize: both", "cursor", "pointer"},
            {"resize", "cursor:pointer;resize: both", "resize", "both"},
            {"space before ':'", "cursor :pointer;resize: both", "cursor", "pointer"},
            {"tab around ':'", "cursor\t:\tmove", "cursor", "move"},
            {"line feed before ':'", "cursor\n:pointer", "cursor", ""},
            {"line feed after ':'", "cursor:\npointer", "cursor", ""},
            {"word ends at a space", "cursor: text ;", "cursor", "text"},
            {"word ends at a tab", "cursor:text\tx", "cursor", "text"},
            {"word ends at a line feed", "cursor:text\nx", "cursor", "text"},
            {"word runs to the end", "resize:vertical", "resize", "vertical"},
            {"!important stays on the word", "cursor:pointer!important", "cursor", "pointer!important"},
            {"longer name ending in the name counts", "x-cursor:crosshair", "cursor", "crosshair"},
            {"first occurrence only", "content:'cursor';cursor:move", "cursor", ""},
            {"nothing after ':'", "cursor:", "cursor", ""},
            {"name at the very end", "a:b;cursor", "cursor", ""},
            {"not present", "color:red", "cursor", ""},
            {"empty style attribute", "", "cursor", ""},
            {"no style attribute", nullptr, "cursor", ""},
            {"case-sensitive", "Cursor:pointer", "cursor", ""},
            {"quotes are plain bytes", "cursor:'a b'", "cursor", "'a"},
            {"empty name", "cursor:pointer", "", ""},
        },
        scan_inline_keyword);
}

// Unlike the keyword scan, the name has to be a whole property name, so "color" is not found in
// "background-color". The value is trimmed at its ends only: "1fr  2fr" keeps both inner spaces,
// and a ';' inside quotes does not end it.
TEST(ScanInlineDeclValue, Table) {
    run_cases(
        {
            {"grid columns", "display:grid; grid-template-columns: 1fr  2fr ;cursor:pointer",
             "grid-template-columns", "1fr  2fr"},
            {"repeat() with a ';' in quotes", "grid-template-columns:repeat(2, 10px) 'a;b'", "grid-template-columns",
             "repeat(2, 10px) 'a;b'"},
            {"quoted family through an entity", "font-family: \"A;B\", serif", "font-family", "\"A;B\", serif"},
            {"not the tail of a longer name", "background-color: red; color : blue", "color", "blue"},
            {"empty value", "color:;x:1", "color", ""},
            {"not declared", "width:1px", "grid-template-columns", ""},
            {"empty style attribute", "", "color", ""},
            {"no style attribute", nullptr, "color", ""},
        },
        scan_inline_decl_value);
}

// A null element is valid input and gives the same empty result as an element without the
// attribute.
TEST(InlineStyleScan, NullElementGivesEmpty) {
    EXPECT_EQ(scan_inline_keyword(nullptr, "cursor"), "");
    EXPECT_EQ(scan_inline_decl_value(nullptr, "cursor"), "");
}

// The scanners read the attribute as it is now, not as it was parsed.
TEST(InlineStyleScan, FollowsAttributeChanges) {
    InlineStyleDocument doc({"cursor:pointer"});
    ASSERT_EQ(doc.elements().size(), 1u);
    // The same element pointer serves all three steps, so a result remembered per element would
    // fail the later checks.
    lxb_dom_element_t* el = doc.elements()[0];
    EXPECT_EQ(scan_inline_keyword(el, "cursor"), "pointer");

    const std::string_view style = "cursor: ns-resize; grid-template-columns: 40px 1fr";
    // The 5 is the length of "style". The call returns null on failure, and the test then stops,
    // since the checks below would only read the old text.
    ASSERT_NE(lxb_dom_element_set_attribute(el, reinterpret_cast<const lxb_char_t*>("style"), 5,
                                            reinterpret_cast<const lxb_char_t*>(style.data()), style.size()),
              nullptr);
    EXPECT_EQ(scan_inline_keyword(el, "cursor"), "ns-resize");
    // This property was not in the attribute when the document was parsed, so it can only come
    // from the new text.
    EXPECT_EQ(scan_inline_decl_value(el, "grid-template-columns"), "40px 1fr");

    // Once removed, the attribute must read like one that was never there: both scanners give an
    // empty string.
    ASSERT_EQ(lxb_dom_element_remove_attribute(el, reinterpret_cast<const lxb_char_t*>("style"), 5),
              LXB_STATUS_OK);
    EXPECT_EQ(scan_inline_keyword(el, "cursor"), "");
    EXPECT_EQ(scan_inline_decl_value(el, "grid-template-columns"), "");
}

} // namespace
} // namespace orvaneui::detail
