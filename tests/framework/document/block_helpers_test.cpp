/*
 * Checks the small helpers that the rest of the document code leans on: class token matching,
 * number parsing and printing, attribute lookup on blocks and on DOM elements, and walks over the
 * block list. The pure helpers are called on literals or hand-filled Block values. The element
 * helpers need a parsed page, and the scroll and stacking walks run on block lists put together by
 * hand, where a block's parent is an index into the same list. Snapshot and restore of scroll
 * positions are tested as a pair, because the restore has to find its blocks again in a rebuilt
 * list.
 */
#include "document/block_helpers.hpp"

#include "document/control_attributes.hpp"

#include "support/child_process.hpp"
#include "support/document_fixture.hpp"
#include "support/loaded_document.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <clocale>
#include <string>
#include <vector>

namespace orvaneui::test {
namespace {

using Strings = std::vector<std::string>;

TEST(ClassTokens, SplitAndContain) {
    EXPECT_EQ(detail::split_classes(" a\tb\n  c"), (Strings{"a", "b", "c"}));
    // Tab, newline and space separate tokens, but carriage return and form feed do not, so this
    // text stays one token of five characters.
    EXPECT_EQ(detail::split_classes("a\rb\fc"), (Strings{"a\rb\fc"}));
    EXPECT_EQ(detail::split_classes(""), Strings{});
    // The searched text occurs at the start of the second token only, so a plain substring search
    // would wrongly answer true.
    EXPECT_FALSE(detail::class_tokens_contain("btn btn-primary", "btn-"));
    EXPECT_TRUE(detail::class_tokens_contain("btn btn-primary", "btn-primary"));
    EXPECT_TRUE(detail::class_tokens_contain("\tx\n", "x"));
    EXPECT_FALSE(detail::class_tokens_contain("", "x"));
    // An empty token is never contained, although an empty string can be found at any position of
    // any text.
    EXPECT_FALSE(detail::class_tokens_contain("x", ""));
    EXPECT_FALSE(detail::class_tokens_contain("a\rb", "a"));
}

// Containment answers as a lookup in the split list, where the token also
// occurs inside longer tokens before its whole occurrence.
TEST(ClassTokens, ContainAgreesWithSplit) {
    struct Case {
        const char* classes;
        const char* token;
    };
    // The inputs aim at the search going on after a partial hit. In "ab a" the first "a" is
    // followed by "b", so the answer comes from the one at offset 3; in "x-a a-x" both hits touch
    // a dash and the answer is false. A searched token with a separator inside, such as "a b", can
    // never equal an entry of the split list.
    const Case cases[] = {{"ab a", "a"},        {"aa\ta", "a"},       {"x-a a-x", "a"},    {"a-x x-a", "x"},
                          {"row row--open", "row"}, {"row--open", "row"}, {"a b", "a b"},     {"a\nb", "a\nb"},
                          {"ab", "b"},          {"  b  ", "b"},        {"b\rb", "b"},       {"bb b\rb", "b\rb"},
                          {"x", "x"},           {"xx", "x"},           {"x xx", "xx"},      {"xxx xx", "xx"},
                          {"ab", "abc"},        {"abc ab", "ab"},      {"ab abc", "abc"},   {"t-a t-a--b", "t-a--b"},
                          {"t-a t-a--b", "t-a--c"}, {"x a\tb y", "a\tb"}, {"a  a", " a"}};
    for (const Case& c : cases) {
        const Strings tokens = detail::split_classes(c.classes);
        // The expected answer is computed from split_classes, so the two functions are held to the
        // same set of separators and the table needs no answers of its own.
        const bool expected = std::find(tokens.begin(), tokens.end(), c.token) != tokens.end();
        EXPECT_EQ(detail::class_tokens_contain(c.classes, c.token), expected) << c.classes << " / " << c.token;
    }
}

// The class text read through the element's class link is the attribute
// looked up by name, through writes that set, replace and remove it, on HTML
// and foreign elements.
TEST(ClassTokens, ClassTextFollowsTheAttribute) {
    Document document;
    document.set_html("<div id=a class='x y'></div><div id=b></div><svg><g id=g class=s></g></svg>");
    // Run after each write, because the class link and the lookup by name are two routes to one
    // attribute and a write could update one without the other.
    auto same = [](lxb_dom_element_t* e) {
        EXPECT_EQ(detail::class_attr_view(e), detail::attr_view(e, "class"));
        EXPECT_EQ(detail::class_list_contains(e, "y"), detail::class_tokens_contain(detail::attr_view(e, "class"), "y"));
    };
    for (const char* id : {"a", "b", "g"}) {
        lxb_dom_element_t* e = by_id_in(document, id);
        ASSERT_NE(e, nullptr) << id;
        same(e);
        // The numbers are the byte lengths of the name and the value, 5 for "class" and 3 for "y
        // z", and have to change together with the strings.
        ASSERT_NE(lxb_dom_element_set_attribute(e, detail::as_lxb("class"), 5, detail::as_lxb("y z"), 3), nullptr);
        same(e);
        EXPECT_TRUE(detail::class_list_contains(e, "y")) << id;
        // After the removal the class link must read as empty; a link left on the old attribute
        // would still report "y".
        ASSERT_EQ(lxb_dom_element_remove_attribute(e, detail::as_lxb("class"), 5), LXB_STATUS_OK);
        same(e);
        EXPECT_FALSE(detail::class_list_contains(e, "y")) << id;
        EXPECT_EQ(detail::class_attr_view(e), "") << id;
        // An attribute that is present with empty text is a different DOM state from a removed
        // one, and the two reads have to agree on it as well.
        ASSERT_NE(lxb_dom_element_set_attribute(e, detail::as_lxb("class"), 5, detail::as_lxb(""), 0), nullptr);
        same(e);
    }
}

// An empty type counts as a text field. The names are compared exactly, so upper case and a
// leading space are both refused.
TEST(TextHelpers, InputTypesAndDisplayValues) {
    for (const char* t : {"", "text", "url", "tel", "email", "search", "number", "password"}) {
        EXPECT_TRUE(detail::input_type_accepts_text(t)) << t;
    }
    for (const char* t : {"TEXT", "date", "checkbox", " text"}) EXPECT_FALSE(detail::input_type_accepts_text(t)) << t;
    Block pw;
    pw.tag = "input";
    pw.edit_control().input_type = "password";
    // The value has five characters in six bytes, since the accented letter takes two. Five
    // bullets of three bytes each are expected, so the mask counts characters and not bytes.
    EXPECT_EQ(detail::text_control_display_value(pw, "h\xC3\xA9llo"),
              "\xE2\x80\xA2\xE2\x80\xA2\xE2\x80\xA2\xE2\x80\xA2\xE2\x80\xA2");
    EXPECT_EQ(detail::text_control_display_value(pw, ""), "");
    Block text = pw;
    text.edit_control().input_type = "text";
    EXPECT_EQ(detail::text_control_display_value(text, "abc"), "abc");
    Block area = pw;
    // The tag is the one field written after the copy, so the unmasked result shows that masking
    // depends on the tag being input and not on the type alone.
    area.tag = "textarea";
    EXPECT_EQ(detail::text_control_display_value(area, "abc"), "abc");
}

TEST(NumberFormatting, CompactAndPercent) {
    // Zeros are trimmed only behind a decimal point: 1.50 becomes "1.5", while 120 with no
    // decimals keeps its last zero. A small negative value rounds to zero and keeps its sign, and
    // the tie -2.5 goes to the even -2. The last case is a whole number of 70 digits, which has to
    // come out in full.
    struct Case {
        double v;
        int decimals;
        std::string out;
    } cases[] = {{1.50, 2, "1.5"}, {2.0, 2, "2"}, {0, 2, "0"}, {120, 0, "120"}, {-0.001, 2, "-0"}, {0.125, 1, "0.1"},
                 {1e6, 3, "1000000"}, {-2.5, 0, "-2"}, {0x1p230, 2, "1725436586697640946858688965569256363112777243042596638790631055949824"}};
    for (const auto& c : cases) EXPECT_EQ(detail::compact_number(c.v, c.decimals), c.out) << c.v;
    EXPECT_EQ(detail::percent_string(0.5), "50%");
    // The fraction is held to the range 0 to 1 before printing, so 1.2 gives "100%" and -1 gives
    // "0%". In between, up to two decimals remain, as in 12.35.
    EXPECT_EQ(detail::percent_string(1.2), "100%");
    EXPECT_EQ(detail::percent_string(0.12345), "12.35%");
    EXPECT_EQ(detail::percent_string(-1), "0%");
    // The arguments are value, minimum and maximum. Here both ends are 10, and the answer is 0
    // instead of a division by a zero range. Otherwise the result is the position in the range,
    // held to 0 to 1: 15 between 10 and 20 is 0.5, and 30 is 1.
    EXPECT_EQ(detail::normalized_control_value(5, 10, 10), 0);
    EXPECT_EQ(detail::normalized_control_value(15, 10, 20), 0.5);
    EXPECT_EQ(detail::normalized_control_value(30, 10, 20), 1);
    EXPECT_EQ(detail::normalized_control_value(0, 10, 20), 0);
}

TEST(NumberFormatting, IndependentOfTheCLocale) {
    const std::string locpath = test::comma_locale_dir();
    ASSERT_FALSE(locpath.empty()) << "localedef could not build de_DE";
    // The environment and the C locale belong to the whole process, so they are changed in a child
    // to leave the other tests alone. The return codes 2, 3 and 4 tell which step failed.
    int rc = test::run_in_child([&] {
        // Has to be set before setlocale, which looks in this directory for the locale data.
        setenv("LOCPATH", locpath.c_str(), 1);
        if (std::setlocale(LC_NUMERIC, "de_DE.UTF-8") == nullptr) return 2;
        // In this locale the decimal sign is a comma: printf would write "1,5", and strtod would
        // stop at the point of "2.5" and return 2.
        if (detail::compact_number(1.5, 2) != "1.5") return 3;
        Block b;
        b.attrs = {{"v", "2.5"}};
        return detail::block_attr_double(b, "v", 0) == 2.5 ? 0 : 4;
    });
    EXPECT_EQ(rc, 0);
}

TEST(BlockAttributes, IntDoubleAndLookup) {
    Block b;
    // The name "n" is listed twice on purpose; the lookups below must answer with the first entry,
    // "7abc".
    b.attrs = {{"n", "7abc"}, {"e", ""}, {"a", "abc"}, {"big", "5000"}, {"neg", "-3"}, {"n", "9"},
               {"ws", "  +12"}, {"huge", "99999999999999999999999"}, {"d", " 3.5e2x"}};
    // Arguments after the name are the fallback, the minimum and the maximum. Leading digits are
    // enough, so "7abc" reads as 7, while text without a leading number, an empty value and a
    // missing name give the fallback 2.
    EXPECT_EQ(detail::block_attr_int(b, "n", 2, 1, 1000), 7);
    EXPECT_EQ(detail::block_attr_int(b, "e", 2, 1, 1000), 2);
    EXPECT_EQ(detail::block_attr_int(b, "a", 2, 1, 1000), 2);
    // A number that was read is clamped into 1 to 1000: 5000 becomes 1000 and -3 becomes 1. A
    // value too large for the integer type also ends at the maximum and does not wrap or fall
    // back.
    EXPECT_EQ(detail::block_attr_int(b, "big", 2, 1, 1000), 1000);
    EXPECT_EQ(detail::block_attr_int(b, "neg", 2, 1, 1000), 1);
    EXPECT_EQ(detail::block_attr_int(b, "ws", 2, 1, 1000), 12);
    EXPECT_EQ(detail::block_attr_int(b, "huge", 2, 1, 1000), 1000);
    EXPECT_EQ(detail::block_attr_int(b, "missing", 2, 1, 1000), 2);
    EXPECT_EQ(detail::block_attr_double(b, "d", 1), 350);
    EXPECT_EQ(detail::block_attr_double(b, "a", 1), 1);
    ASSERT_TRUE(detail::block_attr_value(b, "n").has_value());
    EXPECT_EQ(*detail::block_attr_value(b, "n"), "7abc");
    EXPECT_FALSE(detail::block_attr_value(b, "x").has_value());
    // Presence does not depend on the value, so an empty attribute counts, and names are compared
    // with their case.
    EXPECT_TRUE(detail::block_has_attr(b, "e"));
    EXPECT_FALSE(detail::block_has_attr(b, "E"));
    b.classes = {"a", "bb"};
    EXPECT_TRUE(detail::block_has_class(b, "bb"));
    EXPECT_FALSE(detail::block_has_class(b, "b"));
}

TEST(BlockTags, ExactNames) {
    for (const char* t : {"h1", "h6", "p", "div", "figcaption", "button", "span", "a", "img", "caption", "tfoot"}) {
        EXPECT_TRUE(detail::is_block_tag(t)) << t;
    }
    // Near misses: other case, a heading level past h6, the empty name, and a known name with a
    // letter added.
    for (const char* t : {"H1", "h7", "b", "", "svg", "divx"}) EXPECT_FALSE(detail::is_block_tag(t)) << t;
}

TEST(ElementHelpers, ReadAttributesOfParsedElements) {
    detail::DocumentImpl doc;
    load_test_html(doc, R"(<div id=x data-n="  3.5e2" data-p="px" data-e="" data-w="12px" class="a b"
        data-long="12345678901234567890123456789012345678901234567890.5">t</div>
        <select id=s><optgroup><option selected>in group</option></optgroup><option>first</option>
        <option selected>  chosen  one </option></select><select id=e></select>
        <select id=f><option>only</option></select>)");
    lxb_dom_element_t* x = by_id(doc, "x");
    EXPECT_EQ(detail::tag_name(x), "div");
    EXPECT_EQ(detail::tag_view(x), "div");
    EXPECT_EQ(detail::attr_string(x, "class"), "a b");
    EXPECT_EQ(detail::attr_view(x, "missing"), "");
    EXPECT_TRUE(detail::has_attr(x, "data-e"));
    EXPECT_FALSE(detail::has_attr(x, "data-z"));
    // Leading blanks and an exponent are accepted, giving 350, and a unit behind the digits is
    // ignored, so "12px" is 12. Text without a leading number and an empty value both give the
    // fallback -1.
    EXPECT_EQ(detail::elem_attr_num(x, "data-n", -1), 350);
    EXPECT_EQ(detail::elem_attr_num(x, "data-p", -1), -1);
    EXPECT_EQ(detail::elem_attr_num(x, "data-e", -1), -1);
    EXPECT_EQ(detail::elem_attr_num(x, "data-w", -1), 12);
    // Only the first 47 bytes are read.
    EXPECT_EQ(detail::elem_attr_num(x, "data-long", -1), 12345678901234567890123456789012345678901234567.0);
    const auto attrs = detail::element_attrs(x);
    // The list keeps source order: id is first, and the empty data-e is fourth and is not dropped.
    ASSERT_EQ(attrs.size(), 7u);
    EXPECT_EQ(attrs[0], (std::pair<std::string, std::string>{"id", "x"}));
    EXPECT_EQ(attrs[3].second, "");
    EXPECT_TRUE(detail::element_attrs(nullptr).empty());
    // Two options carry the selected attribute, and the one inside the optgroup is not the answer.
    // Blanks at the ends of the label are cut and inner ones shrink to a single space. A select
    // without a selected option shows its first, and one without options shows nothing.
    EXPECT_EQ(detail::select_display_text(by_id(doc, "s")), "chosen one");
    EXPECT_EQ(detail::select_display_text(by_id(doc, "e")), "");
    EXPECT_EQ(detail::select_display_text(by_id(doc, "f")), "only");
}

// A block list with stored styles for the scroll and stacking helpers.
struct ScrollDoc {
    detail::DocumentImpl doc;
    // Returns the index of the new block, which later calls pass as parent, so a parent has to be
    // added before its children. Overflow and position are the raw values of the style enums.
    int add(int parent, std::uint8_t overflow, std::uint8_t position, int scroll_y, std::int16_t z = 0) {
        Block b;
        // A synthetic slot gives the block a style record without a DOM element behind it.
        b.element = doc.styles.style_store.acquire_synthetic();
        doc.styles.style_store.computed(b.element).overflow = detail::ComputedStyle::Overflow(overflow);
        doc.styles.style_store.computed(b.element).position = detail::ComputedStyle::Position(position);
        doc.styles.style_store.computed(b.element).z_index = z;
        b.parent = parent;
        b.scroll_y = scroll_y;
        doc.blocks.push_back(b);
        return int(doc.blocks.size()) - 1;
    }
};

TEST(ScrollOffset, AncestorsAndFixedPositions) {
    ScrollDoc s;
    const int outer = s.add(-1, 3, 0, 100);
    const int inner = s.add(outer, 4, 0, 20);
    const int leaf = s.add(inner, 0, 0, 0);
    const int fixed_leaf = s.add(inner, 0, 3, 0);
    const int fixed_inner = s.add(outer, 3, 3, 7);
    const int under_fixed = s.add(fixed_inner, 0, 0, 0);
    const int hidden = s.add(outer, 1, 0, 50);
    const int under_hidden = s.add(hidden, 0, 0, 0);
    const auto& store = s.doc.styles.style_store;
    // The leaf adds up its scrolling ancestors, 20 + 100. A block with position 3 ends the walk:
    // fixed_leaf gets 0, and under_fixed gets the 7 of fixed_inner but not the 100 of outer. The
    // 50 of the block with overflow 1 is not counted, so under_hidden gets 100.
    EXPECT_EQ(detail::scroll_offset_y_for(s.doc.blocks, store, leaf), 120);
    EXPECT_EQ(detail::scroll_offset_y_for(s.doc.blocks, store, fixed_leaf), 0);
    EXPECT_EQ(detail::scroll_offset_y_for(s.doc.blocks, store, under_fixed), 7);
    EXPECT_EQ(detail::scroll_offset_y_for(s.doc.blocks, store, under_hidden), 100);
    // An index outside the list, below or above, gives 0.
    EXPECT_EQ(detail::scroll_offset_y_for(s.doc.blocks, store, -1), 0);
    EXPECT_EQ(detail::scroll_offset_y_for(s.doc.blocks, store, 99), 0);
}

TEST(StackingAndTags, ZIndexAndNearestTag) {
    ScrollDoc s;
    const int a = s.add(-1, 0, 0, 0, 5);
    const int b = s.add(a, 0, 0, 0, -3);
    const int c = s.add(b, 0, 0, 0, 2);
    const int d = s.add(-1, 0, 0, 0, -9);
    // The chain holds 2, -3 and 5, and the expected value is the largest of them, neither the sum
    // nor the block's own. A lone block with -9 gives 0.
    EXPECT_EQ(detail::effective_z_index(s.doc, c), 5);
    EXPECT_EQ(detail::effective_z_index(s.doc, d), 0);
    EXPECT_EQ(detail::effective_z_index(s.doc, -1), 0);
    s.doc.blocks[std::size_t(a)].tag = "ul";
    s.doc.blocks[std::size_t(c)].tag = "li";
    // The search starts at the block itself and then goes up through the parents, giving -1 when
    // none has the tag.
    EXPECT_EQ(detail::nearest_block_with_tag(s.doc.blocks, c, "li"), c);
    EXPECT_EQ(detail::nearest_block_with_tag(s.doc.blocks, c, "ul"), a);
    EXPECT_EQ(detail::nearest_block_with_tag(s.doc.blocks, d, "ul"), -1);
    EXPECT_EQ(detail::nearest_block_with_tag(s.doc.blocks, -1, "ul"), -1);
    // The list has four blocks, so 4 is the first index past its end.
    EXPECT_EQ(detail::nearest_block_with_tag(s.doc.blocks, 4, "ul"), -1);
}

TEST(Keyframes, FirstRuleWithTheName) {
    detail::DocumentImpl doc;
    doc.styles.keyframes.resize(3);
    doc.styles.keyframes[0].name_id = 7;
    doc.styles.keyframes[1].name_id = 9;
    doc.styles.keyframes[2].name_id = 9;
    EXPECT_EQ(detail::find_keyframes(doc, 9), &doc.styles.keyframes[1]);
    EXPECT_EQ(detail::find_keyframes(doc, 8), nullptr);
    // An id of 0 is never found, even when a rule carries it, so an unset name cannot pick up an
    // unnamed rule.
    doc.styles.keyframes[0].name_id = 0;
    EXPECT_EQ(detail::find_keyframes(doc, 0), nullptr);
}

TEST(ScrollState, SnapshotAndRestoreByElementNameAndId) {
    detail::DocumentImpl doc;
    load_test_html(doc, "<ul id=a></ul><ul id=b></ul>");
    auto add = [&](lxb_dom_element_t* el, std::string tag, std::string id, std::string name, int scroll) {
        Block b;
        b.element = el != nullptr ? doc.styles.style_store.acquire(el) : doc.styles.style_store.acquire_synthetic();
        b.tag = std::move(tag);
        b.id = std::move(id);
        // The second entry repeats the attribute name with another value; the snapshot is expected
        // to hold "list", the first one.
        if (!name.empty()) b.attrs = {{"data-orv-name", name}, {"data-orv-name", "second"}};
        b.scroll_y = scroll;
        doc.blocks.push_back(b);
    };
    add(by_id(doc, "a"), "ul", "a", "list", 30);
    add(nullptr, "div", "", "", 0);
    add(by_id(doc, "b"), "ul", "b", "list", 40);
    add(nullptr, "div", "plain", "", 9);
    auto plain = detail::snapshot_scroll_state(doc, false);
    // Four blocks went in, but the one at scroll position 0 leaves no entry, so entry 1 belongs to
    // block 2 and entry 2 to block 3.
    ASSERT_EQ(plain.size(), 3u);
    // With false the snapshot holds no element pointers, and blocks can be found again by name,
    // tag and id only.
    EXPECT_EQ(plain[0].element, nullptr);
    EXPECT_EQ(plain[0].name, "list");
    EXPECT_EQ(plain[0].tag, "ul");
    EXPECT_EQ(plain[2].name, "");
    EXPECT_EQ(plain[2].id, "plain");
    auto kept = detail::snapshot_scroll_state(doc, true);
    EXPECT_EQ(kept[0].element, by_id(doc, "a"));

    // Rebuilt list: ids changed, names kept; two entries for one name go to
    // the first two matching blocks in order.
    for (Block& b : doc.blocks) b.scroll_y = 0;
    // With new ids the two lists can be told apart by their order alone: the first entry must use
    // up block 0 so that the second one, 40, lands on block 2.
    doc.blocks[0].id = "a2";
    doc.blocks[2].id = "b2";
    detail::restore_scroll_state(doc, plain);
    EXPECT_EQ(doc.blocks[0].scroll_y, 30);
    EXPECT_EQ(doc.blocks[2].scroll_y, 40);
    EXPECT_EQ(doc.blocks[3].scroll_y, 9);
    EXPECT_EQ(doc.blocks[1].scroll_y, 0);

    // With elements kept, the block of the same element wins over the name.
    for (Block& b : doc.blocks) b.scroll_y = 0;
    // In swapped order a match by name alone would give 40 to block 0, so the values below show
    // that the element decides.
    std::swap(kept[0], kept[1]);
    detail::restore_scroll_state(doc, kept);
    EXPECT_EQ(doc.blocks[0].scroll_y, 30);
    EXPECT_EQ(doc.blocks[2].scroll_y, 40);

    for (Block& b : doc.blocks) b.scroll_y = 5;
    // An empty snapshot changes nothing; positions without an entry are not reset to 0.
    detail::restore_scroll_state(doc, {});
    EXPECT_EQ(doc.blocks[0].scroll_y, 5);
}

} // namespace
} // namespace orvaneui::test
