/*
 * Checks the queries that tell how far an attribute change can reach through the attached
 * stylesheets: whether a selector tests the attribute, whether a sibling combinator shares that
 * selector, whether the test sits only in the subject compound, and whether a style, class or
 * generated-content change matters. The sheet tests parse a small page through SheetDocument,
 * attach CSS text with attach_stylesheet and then ask about a name. The first three queries keep
 * their answers in memo maps on the document's styles, which the next attachment empties. The
 * tests therefore attach before they ask, and the table tests build a new document for each case.
 */
#include "document/selector_relevance.hpp"

#include "css/cascade/stylesheet_collection.hpp"
#include "document/document_impl.hpp"
#include "support/css_document_fixture.hpp"
#include "document/document_styles.hpp"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace orvaneui {
namespace {

using detail::attribute_affects_selectors;
using detail::attribute_has_no_sibling_selectors;
using detail::attribute_only_in_subject_compound;
using detail::attribute_referenced_by_sheets;
using test::SheetDocument;

// The tests depend on these exact values: box is a div with the classes card and wide and data-x
// 1, s is a span inside it, and p stands outside. The generated-content tests look up all three by
// id.
constexpr std::string_view kPage =
    R"(<div id="box" class="card wide" data-x="1"><span id="s" class="label">t</span></div><p id="p">x</p>)";

// A name counts by exact match with a fixed set or by its prefix. The bare prefixes data- and
// aria- count with nothing after them, data and aria without the hyphen do not, xdata-a shows that
// the prefix must stand at the start, and ID shows that case is not folded.
TEST(AttributeAffectsSelectors, FixedNamesAndPrefixes) {
    struct Case {
        std::string_view name;
        bool want;
    };
    const Case cases[] = {
        {"id", true},           {"class", true},       {"type", true},   {"role", true},
        {"hidden", true},       {"checked", true},     {"disabled", true}, {"aria-expanded", true},
        {"data-value", true},   {"data-", true},       {"aria-", true},  {"value", false},
        {"style", false},       {"src", false},        {"aria", false},  {"data", false},
        {"ID", false},          {"xdata-a", false},
    };
    for (const Case& c : cases) EXPECT_EQ(attribute_affects_selectors(c.name), c.want) << c.name;
}

// With no selectors at all, nothing refers to the name, so the first query is false and the other
// two are true because no selector can contradict them.
TEST(SelectorRelevance, NoAttachedSheetGivesDefaults) {
    SheetDocument sheet(kPage);
    detail::DocumentImpl& d = sheet.d();
    EXPECT_FALSE(attribute_referenced_by_sheets(d, "class"));
    EXPECT_TRUE(attribute_has_no_sibling_selectors(d, "class"));
    EXPECT_TRUE(attribute_only_in_subject_compound(d, "class"));
}

// A dot selector is a reference to class and a hash selector is one to id, though neither name is
// written in the CSS. The last rule has an empty block, and its href still counts.
TEST(SelectorRelevance, ReferencesFromRealSheets) {
    SheetDocument sheet(kPage);
    detail::DocumentImpl& d = sheet.d();
    detail::attach_stylesheet(d, ".card{color:red} #box span{margin:1px} [data-x=\"1\"]{padding:2px} a[href]{}", {});
    struct Case {
        std::string_view name;
        bool want;
    };
    // The answers depend on the selectors, not on the declarations: style is false although rules
    // set properties. The entry data-x1 guards against a comparison that stops after the length of
    // data-x.
    const Case cases[] = {
        {"class", true},   {"id", true},       {"data-x", true}, {"href", true},
        {"data-y", false}, {"title", false},   {"style", false}, {"data-x1", false},
    };
    for (const Case& c : cases) EXPECT_EQ(attribute_referenced_by_sheets(d, c.name), c.want) << c.name;
}

// A test inside :not(), :is() or :where() is a test of the attribute too.
TEST(SelectorRelevance, ReferencesInsideFunctionalPseudoClasses) {
    struct Case {
        std::string_view css;
        std::string_view name;
        bool want;
    };
    const Case cases[] = {
        {".row:not([hidden]){color:red}", "hidden", true},
        {":is(.a, [data-x]) p{color:red}", "data-x", true},
        {"p:where(:not([data-y=\"1\"])){color:red}", "data-y", true},
        {".row:not([hidden]){color:red}", "data-x", false},
    };
    // A new document for each case keeps earlier sheets out of the answer. With one shared
    // document, the second case's [data-x] would turn the last case true.
    for (const Case& c : cases) {
        SheetDocument sheet(kPage);
        detail::attach_stylesheet(sheet.d(), c.css, {});
        EXPECT_EQ(attribute_referenced_by_sheets(sheet.d(), c.name), c.want) << c.css << " / " << c.name;
    }
}

// Here id and class are tested in brackets instead of with a hash or a dot, and must give the same
// answer. The page has a data-x attribute, but no selector tests it, so it stays unreferenced.
TEST(SelectorRelevance, IdAndClassAlsoReferencedByAttributeSelectors) {
    SheetDocument sheet(kPage);
    detail::DocumentImpl& d = sheet.d();
    detail::attach_stylesheet(d, "[id]{color:red} div[class~=card]{color:blue}", {});
    EXPECT_TRUE(attribute_referenced_by_sheets(d, "id"));
    EXPECT_TRUE(attribute_referenced_by_sheets(d, "class"));
    EXPECT_FALSE(attribute_referenced_by_sheets(d, "data-x"));
}

// The answer is judged for one complex selector at a time: it turns false when the name and a + or
// ~ occur in the same one, wherever each stands. In "p + span, .a" the comma separates them, so
// class stays true; in "p + .a" the id query stays true because id is not tested there at all.
TEST(SelectorRelevance, SiblingCombinatorsAnywhereInTheSelector) {
    struct Case {
        std::string_view css;
        std::string_view name;
        bool want;
    };
    // Functional pseudo-classes are looked into from both sides. In ":not([data-x]) + p" the
    // reference is inside the list and the combinator outside, in "p:is([data-x] + .a)" both are
    // inside, and both answer false. A descendant combinator inside the list does no harm.
    const Case cases[] = {
        {"p + .a{color:red}", "class", false},
        {"p + .a{color:red}", "id", true},
        {".a ~ p{color:red}", "class", false},
        {".a p + span{color:red}", "class", false}, // combinator away from the reference
        {".a > p{color:red}", "class", true},
        {".a p{color:red}", "class", true},
        {"p + span, .a{color:red}", "class", true}, // separate complex selectors
        {"[data-x] + p{color:red}", "data-x", false},
        {":not([data-x]) + p{color:red}", "data-x", false},
        {"p:is([data-x] + .a){color:red}", "data-x", false}, // the sibling inside the list
        {"p:is([data-x] .a){color:red}", "data-x", true},
    };
    // The sheets must not pile up: "p + .a" from the first case would make the later class cases
    // that expect true fail.
    for (const Case& c : cases) {
        SheetDocument sheet(kPage);
        detail::attach_stylesheet(sheet.d(), c.css, {});
        EXPECT_EQ(attribute_has_no_sibling_selectors(sheet.d(), c.name), c.want) << c.css << " / " << c.name;
    }
}

// The subject compound is the rightmost one, whose element takes the style. In "div#box .label"
// the id is tested on an ancestor, so a change of id can restyle other elements, while class is
// tested on the subject alone.
TEST(SelectorRelevance, SubjectCompound) {
    struct Case {
        std::string_view css;
        std::string_view name;
        bool want;
    };
    // One reference outside the subject is enough for false: ".a > p.b" tests class on the subject
    // too, but .a stands on the parent. A list holding a combinator spoils the names in it, so
    // even .a at the right end of "[data-x] .a" gives false, while the plain compounds in ":is(.b,
    // [data-x].a)" give true.
    const Case cases[] = {
        {"div#box .label{color:red}", "id", false},
        {"div#box .label{color:red}", "class", true},
        {"div.card#box{color:red}", "id", true}, // one compound
        {"div.card#box{color:red}", "class", true},
        {".a > p.b{color:red}", "class", false},
        {"p[data-x] span{color:red}", "data-x", false},
        {"p span[data-x]{color:red}", "data-x", true},
        {"#a .b .c{color:red}", "id", false},
        {"p:not([data-x]){color:red}", "data-x", true},
        {":not([data-x]) span{color:red}", "data-x", false},
        {"span:is([data-x] .a){color:red}", "data-x", false}, // the list reaches an ancestor
        {"span:is([data-x] .a){color:red}", "class", false},
        {"span:is(.b, [data-x].a){color:red}", "data-x", true},
    };
    for (const Case& c : cases) {
        SheetDocument sheet(kPage);
        detail::attach_stylesheet(sheet.d(), c.css, {});
        EXPECT_EQ(attribute_only_in_subject_compound(sheet.d(), c.name), c.want) << c.css << " / " << c.name;
    }
}

// The page is 800 wide, so the 5000px query does not hold and the block's selector is left out.
// All three answers are then the defaults for an unreferenced name, although #box and [data-q]
// stand in the attached text.
TEST(SelectorRelevance, RulesNestedInAtRulesAreNotSeen) {
    SheetDocument sheet(kPage, 800);
    detail::DocumentImpl& d = sheet.d();
    detail::attach_stylesheet(d, "p{color:red} @media (min-width: 5000px) { #box + [data-q]{color:blue} }", {});
    ASSERT_EQ(d.styles.stylesheets.size(), 1u); // the media block stays set aside
    EXPECT_FALSE(attribute_referenced_by_sheets(d, "data-q"));
    EXPECT_TRUE(attribute_has_no_sibling_selectors(d, "data-q"));
    EXPECT_TRUE(attribute_only_in_subject_compound(d, "id"));
}

// The same text with a query that holds at 800. The block becomes the second entry in stylesheets
// and its selector counts: [data-q] shares it with a +, and #box stands left of the subject, so
// the last two answers turn false.
TEST(SelectorRelevance, AnAttachedMediaBlockIsASheetOfItsOwn) {
    SheetDocument sheet(kPage, 800);
    detail::DocumentImpl& d = sheet.d();
    detail::attach_stylesheet(d, "p{color:red} @media (min-width: 10px) { #box + [data-q]{color:blue} }", {});
    ASSERT_EQ(d.styles.stylesheets.size(), 2u);
    EXPECT_TRUE(attribute_referenced_by_sheets(d, "data-q"));
    EXPECT_FALSE(attribute_has_no_sibling_selectors(d, "data-q"));
    EXPECT_FALSE(attribute_only_in_subject_compound(d, "id"));
}

TEST(SelectorRelevance, MemoisedUntilTheNextAttachment) {
    SheetDocument sheet(kPage);
    detail::DocumentImpl& d = sheet.d();
    detail::attach_stylesheet(d, "p{color:red}", {});
    EXPECT_FALSE(attribute_referenced_by_sheets(d, "data-x"));
    EXPECT_TRUE(attribute_has_no_sibling_selectors(d, "data-x"));
    EXPECT_TRUE(attribute_only_in_subject_compound(d, "data-x"));
    // Asking three queries about one name leaves one entry in each map. The first answer was
    // false, so negative answers are stored too.
    EXPECT_EQ(d.styles.attr_referenced_memo.size(), 1u);
    EXPECT_EQ(d.styles.attr_sibling_free_memo.size(), 1u);
    EXPECT_EQ(d.styles.attr_subject_only_memo.size(), 1u);

    // A stored answer is used as it stands.
    d.styles.attr_referenced_memo["data-x"] = true;
    // No attached selector tests data-x, so true can only come from the entry planted above: the
    // map is consulted before the sheets.
    EXPECT_TRUE(attribute_referenced_by_sheets(d, "data-x"));

    detail::attach_stylesheet(d, "[data-x] + p{color:red} [data-x] span{color:red}", {});
    // The maps are checked before any new query can fill them again. The planted true happens to
    // agree with the new sheet, so only this check shows that it was dropped; the two other stored
    // answers were true and would now be wrong.
    EXPECT_TRUE(d.styles.attr_referenced_memo.empty());
    EXPECT_TRUE(d.styles.attr_sibling_free_memo.empty());
    EXPECT_TRUE(d.styles.attr_subject_only_memo.empty());
    EXPECT_TRUE(attribute_referenced_by_sheets(d, "data-x"));
    EXPECT_FALSE(attribute_has_no_sibling_selectors(d, "data-x"));
    EXPECT_FALSE(attribute_only_in_subject_compound(d, "data-x"));
}

// The null entry comes first, so both the attachment and the walk over the sheets meet it before
// the real sheet. A walk that ended at null would miss .a and answer false.
TEST(SelectorRelevance, NullSheetEntryIsPassedOver) {
    SheetDocument sheet(kPage);
    detail::DocumentImpl& d = sheet.d();
    d.styles.stylesheets.push_back(nullptr);
    detail::attach_stylesheet(d, ".a{color:red}", {});
    EXPECT_TRUE(attribute_referenced_by_sheets(d, "class"));
}

// The whole style text is judged by its declaration names, and a single name that is not local
// makes it false, as color does after width. Spaces around a name and its case do not matter, and
// empty declarations are skipped.
TEST(StyleChangeIsBlockLocal, DeclarationNames) {
    struct Case {
        std::string_view style;
        bool want;
    };
    // A piece with text but no colon, such as "width 10px", gives false. The first colon ends the
    // name, so "width: color: red" counts as width. Names are compared whole, which is why widths
    // fails.
    const Case cases[] = {
        {"", true},
        {"WIDTH: 10px;;", true},
        {" width : 10px ; height: 4px", true},
        {"; ;", true},
        {"box-shadow: 0 0 1px red; gap: 2px; Border-Radius: 3px", true},
        {"width 10px", false},
        {"color: red", false},
        {"width: 10px; color: red", false},
        {"font-size: 12px", false},
        {"width: color: red", true}, // values are not looked at
        {"Pointer-Events: none; z-index: 3", true}, // no row: the hit test reads it from the attribute
        {"transform: scale(2); TRANSFORM-ORIGIN: 0 0", false}, // rows outside the name hash
        {"transform: scale(2)", true},
        {"--w: 3px", false},     // custom properties are inherited
        {"display: none", false}, // changes the box's kind
        {"visibility: hidden", false},
        {"widths: 1px", false},
        {"inset: 0; margin-top: 1px; flex: 1", true},
    };
    for (const Case& c : cases) EXPECT_EQ(detail::style_change_is_block_local(c.style), c.want) << c.style;
}

// Each test gets its own document and attaches its rules before it asks. The old and new values
// are only passed as arguments: nothing here writes the attribute, so the element keeps the values
// from the page during the query.
class GeneratedContentHits : public ::testing::Test {
protected:
    void attach(std::string_view css) { detail::attach_stylesheet(sheet.d(), css, {}); }
    bool hits(std::string_view element_id, std::string_view name, std::string_view old_value,
              std::string_view new_value) {
        return detail::attribute_change_hits_generated_content(sheet.d(), name, sheet.element(element_id), old_value,
                                                               new_value);
    }

    SheetDocument sheet{kPage};
};

TEST_F(GeneratedContentHits, ClassReorderChangesNothing) {
    attach(".card::before{content:'x'}");
    // Without a collected rule the two checks below would be false for the wrong reason, so the
    // rule is confirmed first.
    ASSERT_FALSE(sheet.d().styles.generated_content_rules.empty());
    EXPECT_FALSE(hits("box", "class", "card wide", "wide card"));
    // Double spaces and a tab separate tokens just as one space does. Both values still hold card
    // and wide, so no token is added or dropped.
    EXPECT_FALSE(hits("box", "class", "card  wide", "wide\tcard"));
}

// Only the tokens in which the two values differ count: "on" is added in the first call and
// dropped in the second, while a to b swaps two tokens that the selector does not name.
TEST_F(GeneratedContentHits, SingleClassSubjectHitsOnAddAndRemove) {
    attach(".on::after{content:'x'}");
    EXPECT_TRUE(hits("box", "class", "card", "card on"));
    EXPECT_TRUE(hits("p", "class", "on", ""));
    EXPECT_FALSE(hits("p", "class", "a", "b"));
}

// The same token is added both times, but box is a div and s is a span, so span.on can match only
// s.
TEST_F(GeneratedContentHits, TagPartMustMatchTheElement) {
    attach("span.on::before{content:'x'}");
    EXPECT_FALSE(hits("box", "class", "", "on"));
    EXPECT_TRUE(hits("s", "class", "", "on"));
}

// A hit needs a rule that tests the changed name and a compound whose other parts fit the element.
// For id, the old value box is the one the rule names, so losing it counts; data-z is in no rule.
TEST_F(GeneratedContentHits, IdAndAttributeChanges) {
    attach("#box::before{content:'a'} p[data-k=\"1\"]::after{content:'b'}");
    EXPECT_TRUE(hits("box", "id", "box", "other"));
    EXPECT_TRUE(hits("p", "data-k", "", "1"));
    EXPECT_FALSE(hits("box", "data-k", "", "1")); // tag differs
    EXPECT_FALSE(hits("p", "data-z", "", "1"));
}

// The pseudo-element belongs to .label, yet the change is on its ancestor: box gaining card makes
// the rule apply to the span inside it. Testing only the last compound would miss this. The token
// other is named by no compound.
TEST_F(GeneratedContentHits, AncestorCompoundsAreTested) {
    attach(".card .label::before{content:'x'}");
    EXPECT_TRUE(hits("box", "class", "wide", "card wide"));
    EXPECT_FALSE(hits("box", "class", "wide", "wide other"));
}

TEST_F(GeneratedContentHits, NoRulesNoHit) { EXPECT_FALSE(hits("box", "class", "", "on")); }

TEST(CompoundHelpers, ReferencesAndMatchesIgnoringTheChangedName) {
    using Kind = CompoundSelector::Part::Kind;
    CompoundSelector c;
    // Stands for div.card#zzz. Its tag and class fit box but its id does not, so the match results
    // below show which part was left out.
    c.parts = {{Kind::Tag, "div", "", false}, {Kind::Class, "card", "", false}, {Kind::Id, "zzz", "", false}};
    // The last argument holds the class tokens in question: card is named by the class part, wide
    // is not. For id the list is empty and the presence of an id part is enough. A compound
    // without parts refers to nothing.
    EXPECT_FALSE(detail::compound_references_attribute({}, "class", {"card"}));
    EXPECT_TRUE(detail::compound_references_attribute(c.parts, "class", {"card"}));
    EXPECT_FALSE(detail::compound_references_attribute(c.parts, "class", {"wide"}));
    EXPECT_TRUE(detail::compound_references_attribute(c.parts, "id", {}));
    EXPECT_FALSE(detail::compound_references_attribute(c.parts, "data-x", {}));

    SheetDocument sheet(kPage);
    lxb_dom_element_t* box = sheet.element("box");
    EXPECT_TRUE(detail::compound_matches_element_ignoring(box, c, "id"));     // id part ignored
    EXPECT_FALSE(detail::compound_matches_element_ignoring(box, c, "class")); // id zzz fails
    CompoundSelector star;
    star.parts = {{Kind::Tag, "*", "", false}};
    // This helper gives a * tag part no wildcard meaning: box is a div, and the answer is false.
    EXPECT_FALSE(detail::compound_matches_element_ignoring(box, star, "class"));
    CompoundSelector attr;
    attr.parts = {{Kind::Attribute, "data-x", "2", true}};
    // The data-x of box is 1, so the wanted 2 fails while class is the ignored name, and passes
    // once data-x itself is ignored. With the wanted value set to 1 below, the part matches
    // without being skipped.
    EXPECT_FALSE(detail::compound_matches_element_ignoring(box, attr, "class"));
    EXPECT_TRUE(detail::compound_matches_element_ignoring(box, attr, "data-x"));
    attr.parts[0].value = "1";
    EXPECT_TRUE(detail::compound_matches_element_ignoring(box, attr, "class"));
}

} // namespace
} // namespace orvaneui

namespace orvaneui {
namespace {

// A class change matters to the sheets only through the tokens it adds or
// drops, found anywhere in a selector (inside :not(), :is(), :has() and
// nth-child's "of" too), or through a selector on the class attribute.
TEST(ClassChangeRelevance, OnlyTokensSomeSelectorNamesCount) {
    struct Case {
        const char* css;
        const char* old_value;
        const char* new_value;
        bool want;
    };
    // "a  b" to "b a" holds the same tokens, so nothing is added or dropped. "on" to "on more"
    // adds only more, which :not(.off) does not name. With [class~=x] the change from a to b
    // counts although neither is x, because a selector on the attribute itself is not narrowed by
    // tokens.
    const Case cases[] = {
        {".card{color:red}", "card", "card extra", false},
        {".card{color:red}", "card", "", true},
        {".card{color:red}", "", "card", true},
        {".card{color:red}", "a  b", "b a", false},
        {".card{color:red}", "x", "CARD", true}, // quirks mode folds case
        {"div .card > span{margin:1px}", "x", "x card", true},
        {"div:not(.off){margin:1px}", "on", "off", true},
        {"p:is(.a, :where(.deep)){margin:1px}", "", "deep", true},
        {"li:nth-child(2n of .pick){margin:1px}", "", "pick", true},
        {"div:has(> .kid){margin:1px}", "", "kid", true},
        {"div:not(.off){margin:1px}", "on", "on more", false},
        {"[class~=x]{margin:1px}", "a", "b", true},
        {"#box{margin:1px} div{padding:1px}", "a", "b", false},
    };
    for (const Case& c : cases) {
        // The page has no doctype, which is what puts it in quirks mode; the CARD case depends on
        // that.
        test::SheetDocument sheet(kPage);
        detail::DocumentImpl& d = sheet.d();
        detail::attach_stylesheet(d, c.css, {});
        EXPECT_EQ(detail::class_change_referenced_by_sheets(d, c.old_value, c.new_value), c.want)
            << c.css << " '" << c.old_value << "' -> '" << c.new_value << "'";
    }
}

} // namespace
} // namespace orvaneui
