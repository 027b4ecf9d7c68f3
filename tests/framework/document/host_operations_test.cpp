// The host's operations on a live document: queues, changes by id, queries,
// custom painters and the immediate-mode view.
#include "support/loaded_document.hpp"
#include "support/fresh_load_blocks.hpp"

#include "css/cascade/style_text.hpp"
#include "orvaneui/imm_runtime.hpp"
#include "orvaneui/view_sink.hpp"
#include "orvaneui/widget_node.hpp"
#include "support/document_probe.hpp"

#include <lexbor/dom/interfaces/element.h>
#include <lexbor/dom/interfaces/node.h>
#include <lexbor/html/interfaces/document.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <limits>
#include <string>

namespace orvaneui {
namespace {

using test::block_index;
using test::by_id_in;
using test::computed_of;

// The id must have a block: block_index gives -1 for one without, as the immediate-mode test below
// shows, and the cast would turn that into a huge index. The reference points into the document's
// own list, so take it anew after a change that may rebuild the blocks.
const Block& block_of(Document& document, std::string_view id) {
    return probe::blocks(document)[std::size_t(block_index(document, id))];
}

// The text shown by the first "#text" block after the element's block.
std::string shown_text(Document& document, std::string_view id) {
    const auto& blocks = probe::blocks(document);
    // The scan runs to the end of the list, not to the end of the element, so for an element
    // without text it yields the text of a later one. For an id without a block, -1 wraps in the
    // cast and the +1 brings it back to 0, so the scan starts at the document's first block.
    for (std::size_t i = std::size_t(block_index(document, id)) + 1; i < blocks.size(); ++i) {
        if (blocks[i].tag == "#text") return blocks[i].text;
    }
    // Distinct from an empty string, so a missing text block cannot pass for one that shows
    // nothing.
    return "<none>";
}

TEST(HostOperations, EachQueueIsMovedOutAndLeftEmpty) {
    Document document;
    // The queues are filled straight through the record, so the test depends on no input event,
    // layout or paint to produce entries.
    auto& d = *probe::record_of(document);
    d.activated_widgets = {"a", "b"};
    d.widget_changes = {{"n", "1", true}};
    d.widget_scrolls = {{"list", "40", false}};
    d.dirty_rects = {{1, 2, 3, 4}};
    // A flag rather than a list: taking it returns the old value and resets it, hence true and
    // then false below.
    d.paint_dirty = true;
    EXPECT_EQ(document.take_activated_widgets(), (std::vector<std::string>{"a", "b"}));
    EXPECT_TRUE(document.take_activated_widgets().empty());
    const auto changes = document.take_widget_changes();
    // Stops the test here on a wrong count, because the next lines index the first entry.
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0].name, "n");
    EXPECT_TRUE(changes[0].live);
    EXPECT_TRUE(document.take_widget_changes().empty());
    EXPECT_EQ(document.take_widget_scrolls().size(), 1u);
    EXPECT_TRUE(document.take_widget_scrolls().empty());
    ASSERT_EQ(document.take_dirty_rects().size(), 1u);
    EXPECT_TRUE(document.take_dirty_rects().empty());
    EXPECT_TRUE(document.take_paint_dirty());
    EXPECT_FALSE(document.take_paint_dirty());
}

TEST(HostOperations, AttributesByIdAndOnTheBody) {
    Document document;
    // Nothing is loaded yet, so there is neither an element nor a body to write to; the calls
    // report false instead of failing.
    EXPECT_FALSE(document.set_attribute_by_id("a", "class", "x"));
    EXPECT_FALSE(document.remove_attribute_by_id("a", "class"));
    EXPECT_FALSE(document.set_body_attribute("class", "dark"));

    document.set_html("<style>.wide{width:70px}body.dark #a{height:5px}</style><div id=a>x</div>");
    EXPECT_FALSE(document.set_attribute_by_id("a", "", "x"));
    EXPECT_FALSE(document.set_attribute_by_id("nobody", "class", "wide"));
    // The result tells whether the document changed. The first write gives true and restyles at
    // once (width 70), the same write again gives false, and so does removing an attribute that is
    // already gone.
    EXPECT_TRUE(document.set_attribute_by_id("a", "class", "wide"));
    EXPECT_EQ(computed_of(document, "a").width, 70);
    EXPECT_FALSE(document.set_attribute_by_id("a", "class", "wide")); // unchanged
    EXPECT_TRUE(document.remove_attribute_by_id("a", "class"));
    EXPECT_NE(computed_of(document, "a").width, 70);
    EXPECT_FALSE(document.remove_attribute_by_id("a", "class"));

    // The rule is body.dark #a, so a write on the body has to restyle a descendant that was not
    // itself touched.
    EXPECT_TRUE(document.set_body_attribute("class", "dark"));
    EXPECT_EQ(computed_of(document, "a").height, 5);
}

// A style write on the body reaches what inherits from it, as a class
// write does, set at once or inside a batch of view mutations.
TEST(HostOperations, BodyStyleWritesRestyleWhatInheritsFromIt) {
    struct Case {
        const char* name;
        bool batch;
        const char* attribute;
        const char* value;
    };
    const Case cases[] = {
        {"style, at once", false, "style", "font-size: 30px"},
        {"style, in a batch", true, "style", "font-size: 30px"},
        {"class, at once", false, "class", "big"},
        {"class, in a batch", true, "class", "big"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new document for each case, so that no case starts from a body already at 30px.
        Document document;
        document.set_html("<style>.big{font-size:30px}</style><p id=a>x</p>");
        // Shows that 30 is not the size the paragraph has anyway; otherwise the last check would
        // prove nothing.
        EXPECT_NE(computed_of(document, "a").font_size, 30);
        if (c.batch) {
            ASSERT_NE(document.begin_view_mutations(), nullptr);
        }
        // Reports true in a batch too, before the batch has settled. The computed style is read
        // only after end_view_mutations.
        EXPECT_TRUE(document.set_body_attribute(c.attribute, c.value));
        if (c.batch) document.end_view_mutations();
        EXPECT_EQ(computed_of(document, "a").font_size, 30);
    }
}

// Names in any ASCII case are the lower-case attribute lexbor stores, and
// restyle as such, on setting and on removal.
TEST(HostOperations, AttributeNamesInAnyCase) {
    // Each case reaches a width of its own (41 to 44) by another road: class rule, inline style,
    // id rule and attribute selector. A restyle missed for one kind of name therefore shows up as
    // that case's failure.
    struct Case {
        const char* name;
        const char* value;
        const char* id_after; // the element's id once set
        int width;
    };
    const Case cases[] = {
        {"CLASS", "on", "x", 41},
        {"Style", "width:42px", "x", 42},
        {"ID", "renamed", "renamed", 43},
        {"DATA-K", "v", "x", 44},
    };
    for (const Case& c : cases) {
        Document document;
        document.set_html("<style>.on{width:41px}#renamed{width:43px}[data-k=v]{width:44px}</style>"
                          "<div id=x>t</div><p id=y>u</p>");
        // The width without the attribute, which removal has to bring back.
        const int before = computed_of(document, "x").width;
        ASSERT_TRUE(document.set_attribute_by_id("x", c.name, c.value)) << c.name;
        // Looked up by id_after because the ID case renames the element: from here on it is found
        // as "renamed", no longer as "x".
        EXPECT_EQ(computed_of(document, c.id_after).width, c.width) << c.name;
        // The upper-case name has to find the lower-case attribute already stored, with the same
        // value. Were it stored as a second attribute, this would count as a change and give true.
        EXPECT_FALSE(document.set_attribute_by_id(c.id_after, c.name, c.value)) << c.name; // unchanged
        ASSERT_TRUE(document.remove_attribute_by_id(c.id_after, c.name)) << c.name;
        // Once its id is removed the element cannot be found by any id, so there is no width to
        // compare in that case.
        if (std::string_view(c.name) != "ID") {
            EXPECT_EQ(computed_of(document, "x").width, before) << c.name;
        }
    }
    Document document;
    document.set_html("<style>body.dark #a{height:5px}</style><div id=a>x</div>");
    EXPECT_TRUE(document.set_body_attribute("CLASS", "dark"));
    EXPECT_EQ(computed_of(document, "a").height, 5);
}

// Names with characters that end or split a name in markup would read as
// other markup once serialized: refused, nothing changed.
TEST(HostOperations, InvalidAttributeNamesAreRefused) {
    Document document;
    document.set_html("<div id=x class=c>t</div>");
    // The first name would close the div and open another with the id "dock" if it were written
    // out as markup. The others hold a space, tab, equals sign, slash, quote or angle bracket, and
    // the last is empty.
    const char* const names[] = {"u</div><div id=dock", "a b", "x=y", "a/b", "\"q", "'q", "a>", "<a", "\tx", ""};
    for (const char* name : names) {
        EXPECT_FALSE(document.set_attribute_by_id("x", name, "1")) << name;
        EXPECT_FALSE(document.remove_attribute_by_id("x", name)) << name;
        EXPECT_FALSE(document.set_body_attribute(name, "1")) << name;
    }
    // Counted on the DOM element itself, so a refused name that was stored all the same would be
    // seen even if no style depended on it. Only id and class may remain, hence 2.
    std::size_t count = 0;
    for (lxb_dom_attr_t* a = lxb_dom_element_first_attribute(by_id_in(document, "x")); a != nullptr;
         a = lxb_dom_element_next_attribute(a)) {
        ++count;
    }
    EXPECT_EQ(count, 2u);
    EXPECT_EQ(document.weak_handle_for_id("dock"), DomHandle{});
    // The two bytes are one non-ASCII letter in UTF-8. This comes after the count because it does
    // add an attribute.
    EXPECT_TRUE(document.set_attribute_by_id("x", "data-\xc3\xa9", "1")); // non-ASCII is a name
}

TEST(HostOperations, SetTextByIdReplacesPlainTextOnly) {
    Document document;
    document.set_html("<style>#up{text-transform:uppercase}#gen::before{content:'>'}</style>"
                      "<p id=t>one</p><p id=up>low</p><div id=box><span id=in>s</span></div>"
                      "<p id=gen>g</p><div id=empty></div>");
    EXPECT_FALSE(document.set_text_by_id("nobody", "x"));
    EXPECT_FALSE(document.set_text_by_id("box", "x")); // has an element child
    EXPECT_FALSE(document.set_text_by_id("gen", "x")); // generated content beside the text
    // A refusal has to leave the DOM text alone as well, not just report false.
    EXPECT_EQ(detail::node_text(lxb_dom_interface_node(by_id_in(document, "gen")),
                                detail::ComputedStyle::WhiteSpace::Normal),
              "g");

    // Already shown: true, and nothing to repaint.
    probe::dirty_rects(document).clear();
    // Stands in for a finished layout. A width still at 100 means that the call asked for no new
    // layout, while a width of 0 means that it did.
    probe::set_laid_out(document, {100, 100});
    EXPECT_TRUE(document.set_text_by_id("t", "one"));
    EXPECT_TRUE(probe::dirty_rects(document).empty());
    EXPECT_EQ(probe::content_size(document).width, 100);

    EXPECT_TRUE(document.set_text_by_id("t", "two"));
    EXPECT_EQ(shown_text(document, "t"), "two");
    EXPECT_EQ(probe::content_size(document).width, 0); // asks for layout

    EXPECT_TRUE(document.set_text_by_id("up", "shout"));
    // The text is stored as given and the style's transform is applied to what the block shows.
    EXPECT_EQ(shown_text(document, "up"), "SHOUT");

    // Text coming into an empty element takes the blocks a load gives it.
    EXPECT_TRUE(document.set_text_by_id("empty", "now"));
    EXPECT_EQ(shown_text(document, "empty"), "now");
    // The text sits in a "#text" block after the element's block; the element's own block holds
    // none.
    EXPECT_EQ(block_of(document, "empty").text, "");
    EXPECT_EQ(probe::content_size(document).width, 0); // asks for layout
}

// Text set into an empty element lays out as a load of the same markup: in a
// narrow wrapping row it wraps.
TEST(HostOperations, TextIntoAnEmptyElementLaysOutAsALoad) {
    const std::string sheet = "<style>body{margin:0}.r{display:flex;flex-wrap:wrap;width:120px}</style>";
    const std::string text = "a somewhat longer line of text to wrap";
    Document changed;
    changed.set_html(sheet + "<div class=r><div id=x></div></div>");
    // Laid out once while still empty, so the second layout has to drop what the first one worked
    // out for the element.
    changed.layout(300, 200, nullptr);
    ASSERT_TRUE(changed.set_text_by_id("x", text));
    changed.layout(300, 200, nullptr);
    Document fresh;
    fresh.set_html(sheet + "<div class=r><div id=x>" + text + "</div></div>");
    fresh.layout(300, 200, nullptr);
    const Rect got = changed.find_element_rect("#x");
    const Rect want = fresh.find_element_rect("#x");
    EXPECT_EQ(got.w, want.w);
    EXPECT_EQ(got.h, want.h);
    // Equality alone would also hold if both documents let the line run past the row, so the 120px
    // limit is checked by itself.
    EXPECT_LE(got.w, 120);
}

// Inside a view batch, text set by id waits for the batch's settle with the
// batch's other writes, and the document ends as a load of the markup they
// leave: text coming into an empty element (new blocks) before a class
// written on a later element, which a descendant's rule reads, and a text
// set and set back.
TEST(HostOperations, TextByIdInsideABatchEndsAsALoad) {
    const std::string sheet = "<style>.on{padding:3px}.on span{padding-top:5px}</style>";
    Document changed;
    changed.set_html(sheet + "<div id=orv-root><p id=e></p><p id=t>old</p><p id=later>x<span id=s>y</span></p></div>");
    changed.begin_view_mutations();
    // Adds blocks ahead of those of "later", so positions in the block list shift before the class
    // write below is settled. That write must still land on the right element.
    ASSERT_TRUE(changed.set_text_by_id("e", "now"));
    ASSERT_TRUE(changed.set_attribute_by_id("later", "class", "on"));
    ASSERT_TRUE(changed.set_text_by_id("t", "new"));
    // Differs from the "new" written just before, so it counts as a change even though it restores
    // the loaded text.
    ASSERT_TRUE(changed.set_text_by_id("t", "old"));
    changed.end_view_mutations();

    Document fresh;
    fresh.set_html(sheet + "<div id=orv-root><p id=e>now</p><p id=t>old</p><p id=later class=on>x<span id=s>y</span></p></div>");
    // An empty result means that no difference was found, with attributes compared too. The checks
    // after it name the expected values, so two documents wrong in the same way would not pass.
    EXPECT_EQ(test::first_block_difference(changed, fresh, {.attributes = true}), "");
    EXPECT_EQ(shown_text(changed, "e"), "now");
    EXPECT_EQ(shown_text(changed, "t"), "old");
    EXPECT_EQ(computed_of(changed, "later").padding_top, 3);
    EXPECT_EQ(computed_of(changed, "s").padding_top, 5);
}

// Text from the host or a view is stored as the HTML parser stores text: NUL
// dropped, ill-formed UTF-8 as U+FFFD, on every road.
TEST(HostOperations, TextIsStoredAsValidUtf8) {
    // The length is given because a NUL inside would end the string early: a, NUL, b, FF, c, C3
    // make 6 bytes. The literal is split before "c" because c is a hex digit and would be read as
    // part of the escape.
    const std::string given("a\0b\xff" "c\xc3", 6);
    // The NUL leaves no trace, the stray FF becomes one U+FFFD (EF BF BD), and the lead byte C3
    // with nothing after it becomes another.
    const std::string want = "ab\xef\xbf\xbd" "c\xef\xbf\xbd";
    Document document;
    document.set_html("<div id=orv-root><p id=t>old</p></div>");
    ASSERT_TRUE(document.set_text_by_id("t", given));
    EXPECT_EQ(shown_text(document, "t"), want);

    auto node = [](WidgetKind kind, std::string tag, std::string dom_id, std::string id, std::string text) {
        WidgetNode n;
        n.kind = kind;
        n.tag = std::move(tag);
        n.dom_id = std::move(dom_id);
        // An empty id leaves the node without attributes, as the text node below needs.
        if (!id.empty()) n.attrs = {{"id", std::move(id)}};
        n.text = std::move(text);
        return n;
    };
    // Two roads for the same bytes: text carried by the element itself, and a separate text node
    // created under an element that has none.
    const WidgetNode with_text = node(WidgetKind::Container, "p", "orv-e", "e", given);
    const WidgetNode holder = node(WidgetKind::Container, "p", "orv-h", "h", "");
    const WidgetNode text = node(WidgetKind::Text, "#text", "orv-x", "", given);
    ViewSink* sink = document.begin_view_mutations();
    sink->create_element(with_text, nullptr, 9);
    sink->create_element(holder, nullptr, 9);
    sink->create_text(text, &holder, 0);
    document.end_view_mutations();
    EXPECT_EQ(shown_text(document, "e"), want);
    EXPECT_EQ(shown_text(document, "h"), want);

    const std::string again("z\0\xfe", 3);
    // Each batch takes its sink from its own begin call; the nodes made in the first batch are
    // addressed again by the same WidgetNode objects.
    sink = document.begin_view_mutations();
    sink->set_text(with_text, again);
    sink->set_text(text, again);
    document.end_view_mutations();
    EXPECT_EQ(shown_text(document, "e"), "z\xef\xbf\xbd");
    EXPECT_EQ(shown_text(document, "h"), "z\xef\xbf\xbd");
}

TEST(HostOperations, VirtualScrollGeometryOfTheFirstNamedBlock) {
    Document document;
    document.set_html("<div id=a data-orv-name=list></div><div id=b data-orv-name=list></div>");
    // Scroll and rect are written straight into the first block and no layout is run. The second
    // block of the same name keeps its own values, so an answer taken from it would not give 120
    // and 80.
    auto& a = probe::blocks(document)[std::size_t(block_index(document, "a"))];
    a.scroll_y = 120;
    a.doc_rect = {0, 0, 300, 80};
    const auto v = document.virtual_scroll_geometry("list", false);
    EXPECT_TRUE(v.found);
    EXPECT_EQ(v.offset, 120);
    EXPECT_EQ(v.extent, 80);
    // The flag picks the axis: false reads scroll_y and the height, true the horizontal offset,
    // still 0 here, and the width of 300.
    const auto h = document.virtual_scroll_geometry("list", true);
    EXPECT_EQ(h.offset, 0);
    EXPECT_EQ(h.extent, 300);
    const auto none = document.virtual_scroll_geometry("other", false);
    EXPECT_FALSE(none.found);
    EXPECT_EQ(none.offset, 0);
    EXPECT_EQ(none.extent, 0);
}

TEST(HostOperations, PinnedAnimationTimeIsClamped) {
    Document document;
    document.set_html("<div id=a>x</div>");
    struct Case {
        double seconds;
        double expected;
    };
    const double inf = std::numeric_limits<double>::infinity();
    // Negative values and NaN become 0 and large ones stop at 1e9 seconds. In nanoseconds that is
    // 1e18, which fits a signed 64-bit count, while 1e300 would overflow it.
    for (const Case& c : {Case{5, 5}, Case{-3, 0}, Case{std::nan(""), 0}, Case{1e300, 1e9}, Case{inf, 1e9},
                          Case{-inf, 0}}) {
        document.set_animation_time_for_testing(c.seconds);
        const auto now = std::chrono::steady_clock::now();
        // The time is set by moving the epoch back from the present, so the age is measured
        // against the running clock. The tolerance of one second covers what passes between the
        // call and this reading.
        const double age = std::chrono::duration<double>(now - probe::animation_epoch(document)).count();
        EXPECT_NEAR(age, c.expected, 1.0) << c.seconds;
        // The block's own start has to move with the epoch, or its animation would keep running
        // from the old time.
        EXPECT_EQ(block_of(document, "a").animation_start, probe::animation_epoch(document));
    }
}

TEST(HostOperations, ActiveAnimationsFollowTheClock) {
    Document document;
    // No element here has the id c, so its endless animation does not keep this document active;
    // only the two seconds of #a count.
    document.set_html("<style>@keyframes pulse{from{opacity:0}to{opacity:1}}"
                      "#a{animation:pulse 2s}#b{animation:missing 2s}#c{animation:pulse 1s infinite}</style>"
                      "<div id=a>x</div><div id=b>y</div>");
    EXPECT_TRUE(document.has_active_animations());
    document.set_animation_time_for_testing(1.0);
    EXPECT_TRUE(document.has_active_animations());
    document.set_animation_time_for_testing(5.0);
    EXPECT_FALSE(document.has_active_animations()); // finished; #b names no keyframes

    Document none;
    none.set_html("<div id=a>x</div>");
    EXPECT_EQ(probe::active_animation_count(none), 0);
    EXPECT_FALSE(none.has_active_animations());

    Document forever;
    forever.set_html("<style>@keyframes pulse{to{opacity:1}}#c{animation:pulse 1s infinite}</style><div id=c>z</div>");
    // The largest time the clamp allows: an infinite animation is still active there, whereas a
    // finite one would be long finished.
    forever.set_animation_time_for_testing(1e9);
    EXPECT_TRUE(forever.has_active_animations());
}

TEST(HostOperations, CustomPaintersAndTheirRepaint) {
    Document document;
    document.set_html("<div id=a data-orv-paint=meter></div><div id=b data-orv-paint=meter></div>");
    // An empty name registers nothing, and a null painter further down removes the one registered.
    document.set_custom_paint("", [](Painter&, const Rect&) {});
    EXPECT_TRUE(probe::custom_paint(document).empty());
    document.set_custom_paint("meter", [](Painter&, const Rect&) {});
    EXPECT_EQ(probe::custom_paint(document).count("meter"), 1u);
    document.set_custom_paint("meter", nullptr);
    EXPECT_TRUE(probe::custom_paint(document).empty());

    // Cleared so that the checks below see only what the repaint requests add.
    probe::paint_dirty(document) = false;
    probe::dirty_rects(document).clear();
    EXPECT_FALSE(document.request_custom_repaint("unused"));
    EXPECT_FALSE(document.request_custom_repaint(""));
    EXPECT_FALSE(probe::paint_dirty(document));
    probe::blocks(document)[std::size_t(block_index(document, "a"))].doc_rect = {0, 0, 10, 10};
    probe::blocks(document)[std::size_t(block_index(document, "b"))].doc_rect = {0, 20, 10, 10};
    // The painter was removed above, yet this gives true: the request goes by the blocks that
    // carry the name, not by a registered painter. Each of the two blocks adds its own rect.
    EXPECT_TRUE(document.request_custom_repaint("meter"));
    EXPECT_TRUE(probe::paint_dirty(document));
    EXPECT_EQ(probe::dirty_rects(document).size(), 2u);
}

TEST(HostOperations, ImmediateModeViewRunsWhenDirty) {
    Document document;
    EXPECT_FALSE(document.imm_dirty());
    document.invalidate_imm(); // no runtime: nothing
    EXPECT_FALSE(document.invoke_imm_click("orv-imm-0000000000000001"));

    int runs = 0;
    // Every run makes the same element; what a run does not make again goes.
    document.set_imm_view([&] {
        ++runs;
        // The runtime is taken while the view function runs, which is when it is the active one;
        // each open_element needs its close_element.
        detail::ImmRuntime& ui = *detail::imm_active_runtime();
        ui.open_element("p", 1);
        ui.close_element();
    });
    ASSERT_NE(probe::html_document(document), nullptr); // an empty document was made
    // Setting the view only marks it dirty. The function first runs in tick_imm, so the element
    // has no block yet and its index is -1.
    EXPECT_TRUE(document.imm_dirty());
    EXPECT_EQ(block_index(document, "orv-imm-0000000000000001"), -1);
    document.tick_imm();
    EXPECT_EQ(runs, 1);
    EXPECT_FALSE(document.imm_dirty());
    // A tick on a clean view does not run the function, so the count stays at 1 until
    // invalidate_imm marks it dirty again.
    document.tick_imm();
    EXPECT_EQ(runs, 1);
    document.invalidate_imm();
    EXPECT_TRUE(document.imm_dirty());
    document.tick_imm();
    EXPECT_EQ(runs, 2);
    // The blocks were rebuilt from what the view function made.
    EXPECT_GE(block_index(document, "orv-imm-0000000000000001"), 0);
    // The element exists now, but the view gave it no click handler, so there is still nothing to
    // invoke.
    EXPECT_FALSE(document.invoke_imm_click("orv-imm-0000000000000001"));
}

} // namespace
} // namespace orvaneui
