// The element-major apply through the rule index records what lexbor's
// rule-major apply records: for varied pages, every element's matched
// declarations (with specificity, in walk order, weak ones included) and its
// computed style are compared after a load and after re-applying every sheet
// rule-major; the indexed single-element rematch is compared with the one
// that tests every rule.
#include "css/cascade/style_resolver.hpp"
#include "document/document_impl.hpp"
#include "document/dom_walk.hpp"
#include "document/element_styles_rematch.hpp"
#include "document/html_load.hpp"
#include "orvaneui/document.hpp"
#include "support/document_probe.hpp"

#include <lexbor/style/dom/interfaces/element.h>
#include <lexbor/style/html/interfaces/document.h>

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

namespace orvaneui {
namespace {

using detail::DocumentImpl;

// What one element ends up with. Equality compares the walk as a sequence, so the same
// declarations in another order count as a difference. Declarations are compared by address, which
// works because both ways of applying use the same parsed sheets.
struct ElementRecord {
    std::vector<std::tuple<const void*, std::uint32_t, bool>> walk; // declaration, specificity, weak
    detail::ComputedStyle computed;
    detail::AnimatedStyle animated;
    bool operator==(const ElementRecord&) const = default;
};

// Called by lexbor once for each declaration it walks; ctx has to point to an ElementRecord.
// Returning OK lets the walk go on to the next declaration.
lxb_status_t record_declaration(lxb_dom_element_t*, const lxb_css_rule_declaration_t* declaration, void* ctx,
                                lxb_css_selector_specificity_t spec, bool weak) {
    static_cast<ElementRecord*>(ctx)->walk.emplace_back(declaration, spec, weak);
    return LXB_STATUS_OK;
}

// Collects elements in tree order, so a parent comes before its children. record_elements depends
// on that to find a parent's style already resolved.
std::vector<lxb_dom_element_t*> all_elements(DocumentImpl& doc) {
    std::vector<lxb_dom_element_t*> out;
    lxb_dom_node_t* root = lxb_dom_interface_node(doc.html_document);
    for (lxb_dom_node_t* n = root; n != nullptr; n = detail::next_in_subtree(n, root)) {
        if (n->type == LXB_DOM_NODE_TYPE_ELEMENT) out.push_back(lxb_dom_interface_element(n));
    }
    return out;
}

// Each element's walk and its style resolved from its parent's (fresh cache).
std::vector<ElementRecord> record_elements(DocumentImpl& doc) {
    // A style cached from an earlier recording could otherwise be returned after the matches were
    // replaced, and the comparison would then hide a real difference.
    doc.styles.resolver->clear_cache();
    const std::vector<lxb_dom_element_t*> elements = all_elements(doc);
    std::vector<ElementRecord> records(elements.size());
    std::vector<detail::ResolvedStyle> styles(elements.size());
    for (std::size_t i = 0; i < elements.size(); ++i) {
        // The final true includes the weak declarations, those that lost to a stronger one, so the
        // losers and their order are compared too.
        lxb_dom_element_style_walk(elements[i], record_declaration, &records[i], true);
        const lxb_dom_node_t* parent = elements[i]->node.parent;
        // Kept when no earlier element is the parent, as for the html element, whose parent is the
        // document node.
        detail::ResolvedStyle parent_style = detail::root_style_start();
        // A plain search over the earlier elements: quadratic in the page's size, but it needs no
        // map from node to index, and the pages are small.
        for (std::size_t j = 0; j < i; ++j) {
            if (lxb_dom_interface_node(elements[j]) == parent) parent_style = styles[j];
        }
        styles[i] = doc.styles.resolver->resolve(elements[i], parent_style);
        records[i].computed = styles[i].computed;
        records[i].animated = styles[i].animated;
    }
    return records;
}

// Each removal can put another entry at the root of the element's style tree, so the root is read
// again every time until none is left.
void remove_all_styles(lxb_dom_element_t* element) {
    while (element->style != nullptr) lxb_dom_element_style_remove_by_id(element, element->style->type);
}

// Drops every element's matches and applies inline declarations and then every
// attached sheet through lexbor's own rule-major apply, as a load did before.
void reapply_rule_major(DocumentImpl& doc) {
    for (lxb_dom_element_t* element : all_elements(doc)) {
        remove_all_styles(element);
        // The list holds the declarations of the style attribute and is null for an element
        // without one.
        if (element->list != nullptr) {
            lxb_dom_element_style_list_append(element, static_cast<lxb_css_rule_declaration_list_t*>(element->list),
                                              0x8000000);
        }
    }
    // Sheets go in by list order, which settles ties between rules of equal specificity. The
    // ASSERT leaves only this function on failure; the calling test goes on.
    for (lxb_css_stylesheet_t* sheet : doc.styles.stylesheets) {
        ASSERT_EQ(lxb_html_document_stylesheet_apply(doc.html_document, sheet), LXB_STATUS_OK);
    }
}

// Writes 60 rules in six shapes chosen by i % 6, and rows whose classes and ids repeat with
// different periods. Row 10, for example, is div.c10 with id e10, and its span has class (10 * 7)
// % 60 = c10, so rule 10, which is 10 % 6 = 4, reaches the div by class and by id and the span by
// class.
std::string generated_page(int rows) {
    std::string css = ":root{--gap:4px}\n";
    for (int i = 0; i < 60; ++i) {
        const std::string n = std::to_string(i);
        switch (i % 6) {
        // The numbers run from 100 to 154, so each makes a valid three-digit hex colour.
        case 0: css += ".c" + n + "{padding:calc(var(--gap) * 2);color:#" + std::to_string(100 + i) + "}\n"; break;
        case 1: css += "#e" + n + "{margin:" + std::to_string(i % 9) + "px 2px}\n"; break;
        case 2: css += ".row .c" + n + "{display:flex;gap:4px 8px}\n"; break;
        case 3: css += "main > .c" + n + " span{font-weight:600}\n"; break;
        case 4: css += "div.c" + n + ", span.c" + n + ", #e" + n + "{color:red;margin-left:3px}\n"; break;
        default: css += ".c" + n + ":hover{color:blue}\n"; break;
        }
    }
    std::string html = "<style>" + css + "</style><main class=panel>";
    for (int i = 0; i < rows; ++i) {
        const std::string n = std::to_string(i);
        html += "<div class='row c" + std::to_string(i % 60) + "' id=e" + std::to_string(i % 90) + "><label>L" + n +
                "</label><span class=c" + std::to_string((i * 7) % 60) + ">v" + n + "</span><input value=" + n +
                "></div>";
    }
    return html + "</main>";
}

// Pages that exercise every kind of key and its fall-backs: selector lists
// mixing keys, compounds keyed by id over class over tag, universal and
// attribute-only subjects, pseudo-classes and -elements, equal-specificity
// ties, inline styles, case differences (quirks and no-quirks), user sheets
// and media blocks; and subjects keyed by attribute names.
const std::vector<std::string>& pages() {
    // The tests pick a page by its position here. A new page also needs the range in
    // INSTANTIATE_TEST_SUITE_P to grow, or it is never run.
    static const std::vector<std::string> list = {
        generated_page(40),
        "<style>*{margin:1px} div{padding:2px} .a{color:red} .A{color:green} #X{color:blue} #x{margin:5px}"
        "p.a.b{padding:7px} [data-k]{padding:9px} [data-k=v] span{color:#123}"
        ":not(.a){border-width:1px} :is(.a,.b) > span{font-weight:700} li:nth-child(2n){color:#321}"
        "p::before{color:#0f0} ul > li + li{margin-top:3px} h1 ~ p{margin-bottom:4px}"
        ".a{color:purple} .b.a{color:olive}</style>"
        "<div class='A b' id=X><p class='a b' data-k=v><span>s</span></p><h1 class=B>h</h1><p id=x>p</p>"
        "<ul><li>1</li><li class=a>2</li><li style='color:#abc'>3</li></ul></div>",
        "<!doctype html><style>.Up{color:red} .up{color:green} #Id{margin:3px} DIV{padding:1px}"
        "svg rect{fill:red} @media (min-width: 100px){.up{padding:4px} div{margin:2px}}"
        "section{color:#010203} section section{color:#040506}</style>"
        "<div class=Up id=Id><div class=up id=id style='padding:8px'>x</div></div>"
        "<section><section><section class='up Up'>deep</section></section></section>"
        "<svg><rect class=up /></svg>",
        "<style>[data-k]{padding:1px} [DATA-UP]{margin:2px} [lang|=en] span{color:#111} a[href$='.pdf']{color:#222}"
        "[hidden]{margin-top:3px} [data-k][data-j]{padding:5px} .x[data-k]{padding:6px} [class~=y]{margin:7px}"
        "[class*=' ti-'], [class^='ti-'], .ti{color:#333} div > [data-tab]{color:#444}"
        "[data-v='1'], [data-v='2']{margin:8px} svg [viewBox]{color:#555} [id]{margin-left:9px} p[hidden]{color:#666}"
        "</style>"
        "<div data-k data-j class='x y' lang=en-GB id=d><span data-UP=1>a</span><a href=f.pdf data-tab>p</a>"
        "<p hidden class='ti-a z'>h</p><i class='b ti-c'>i</i><b data-v=2 class=ti>b</b><b data-v=3>c</b>"
        "<svg viewBox='0 0 1 1'><rect viewBox='0 0 2 2'/></svg></div>",
        // Repeated widgets whose elements are alike but for what a rule tests:
        // attribute values, position among siblings, sibling combinators,
        // ids, style and disabled attributes, :is/:not/:where.
        "<style>.f{padding:1px} .f > .l{margin:1px} .f[data-k=a] .l{color:#101} .f:first-child .l{color:#202}"
        ".f:nth-child(3n) > .l{color:#303} .f + .f .b{margin:2px} .f ~ .g .l{color:#404} .b:disabled{color:#505}"
        ".l:is(.x, [data-j]){padding:3px} .f:not([data-k=b]) .b{margin:4px} :where(.f) .l::before{color:#606}"
        ":root .b{padding:5px} .b:hover{color:#707} #only .l{color:#808}</style>"
        "<main><div class=f data-k=a><span class=l>a</span><button class=b>b</button></div>"
        "<div class=f data-k=b><span class=l>a</span><button class=b>b</button></div>"
        "<div class=f data-k=a><span class=l data-j>a</span><button class=b disabled>b</button></div>"
        "<div class=g><span class=l>a</span></div>"
        "<div class=f data-k=a id=only><span class=l>a</span><button class=b style='color:#909'>b</button></div>"
        "<div class=f data-k=a><span class=l>a</span><button class=b>b</button></div>"
        "<div class=f data-k=a><span class=l>a</span><button class=b>b</button></div></main>",
    };
    return list;
}

// The parameter is an index into pages().
class ElementMajorMatching : public ::testing::TestWithParam<std::size_t> {};

TEST_P(ElementMajorMatching, LoadRecordsWhatRuleMajorApplyRecords) {
    Document document;
    // The viewport and the user sheet are set before the load, so that the media block with
    // min-width 100px is judged against a width of 800 and the user sheet takes part in the
    // matching.
    probe::viewport_width(document) = 800;
    probe::viewport_height(document) = 600;
    document.set_user_stylesheet("label{color:#777} .row > label{margin:1px} input{padding:3px}");
    document.set_html(pages()[GetParam()]);
    DocumentImpl& doc = *probe::record_of(document);
    ASSERT_NE(doc.styles.resolver, nullptr);
    ASSERT_GE(doc.styles.stylesheets.size(), 3u);

    // Recorded before reapply_rule_major, which throws away the matches the load made.
    const std::vector<ElementRecord> element_major = record_elements(doc);
    reapply_rule_major(doc);
    const std::vector<ElementRecord> rule_major = record_elements(doc);

    ASSERT_EQ(element_major.size(), rule_major.size());
    std::size_t matched = 0;
    for (std::size_t i = 0; i < rule_major.size(); ++i) {
        EXPECT_EQ(element_major[i], rule_major[i]) << "element " << i;
        matched += rule_major[i].walk.size();
    }
    // Two recordings without any match would also be equal. Asking for more matched declarations
    // than there are elements keeps the comparison from passing on empty walks.
    EXPECT_GT(matched, element_major.size()); // the pages do match rules
}

TEST_P(ElementMajorMatching, IndexedRematchEqualsFullRematch) {
    Document document;
    probe::viewport_width(document) = 800;
    document.set_html(pages()[GetParam()]);
    DocumentImpl& doc = *probe::record_of(document);
    for (lxb_dom_element_t* element : all_elements(doc)) {
        // Both rematches write to the same element, so the result of the full one is copied into a
        // record before the indexed one replaces it.
        ASSERT_EQ(lxb_html_document_element_styles_rematch(element), LXB_STATUS_OK);
        ElementRecord full;
        lxb_dom_element_style_walk(element, record_declaration, &full, true);
        ASSERT_EQ(detail::rematch_element_styles(element, doc.styles.rule_index), LXB_STATUS_OK);
        ElementRecord indexed;
        lxb_dom_element_style_walk(element, record_declaration, &indexed, true);
        // Only the walks are filled in here; computed and animated stay at their defaults in both
        // records.
        EXPECT_EQ(indexed.walk, full.walk);
    }
}

// Indices 0 to 4, one for each of the five pages.
INSTANTIATE_TEST_SUITE_P(Pages, ElementMajorMatching, ::testing::Range<std::size_t>(0, 5));

} // namespace
} // namespace orvaneui
