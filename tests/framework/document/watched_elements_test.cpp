// The document's list of watched elements (the controls' layers, parts and
// triggers): after any mix of loads, class and attribute writes, insertions
// (parsed, built by the view sink, raw fragments) and removals, every element
// below the body that carries a watched class token or attribute now is a
// candidate; a parsed page lists them in tree order.
#include "document/block_helpers.hpp"
#include "document/control_attributes.hpp"
#include "document/dom_queries.hpp"
#include "document/dom_walk.hpp"
#include "document/live_mutation.hpp"
#include "support/document_fixture.hpp"
#include "support/loaded_document.hpp"
#include "support/view_mutation_walk.hpp"

#include "orvaneui/document.hpp"
#include "orvaneui/view_sink.hpp"
#include "support/document_probe.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace orvaneui {
namespace {

using test::by_id_in;

// Dereferences the probe's pointer unchecked, so the document passed in must have a record.
detail::DocumentImpl& record(Document& document) { return *probe::record_of(document); }

// Asks the document for the bit of each name and ORs them into one mask for candidates(). The four
// names must stay the same as in carries_watched: one missing here could make the scan demand
// elements the list was not asked for.
std::uint32_t all_bits(Document& document) {
    const detail::WatchedElements& w = record(document).watched;
    return w.class_bit("tvr-menu") | w.class_bit("tvr-popover") | w.class_bit("orv-select__menu") |
           w.attribute_bit("data-tvr-toggle");
}

// The reference answer: it reads the element's present class and attributes and takes nothing from
// the watch list. A name added to all_bits but not here would go unchecked.
bool carries_watched(lxb_dom_element_t* e) {
    return detail::class_list_contains(e, "tvr-menu") || detail::class_list_contains(e, "tvr-popover") ||
           detail::class_list_contains(e, "orv-select__menu") || detail::has_attr(e, "data-tvr-toggle");
}

// Every element below the body that carries a watched name, in pre-order.
std::vector<lxb_dom_element_t*> scanned(Document& document) {
    std::vector<lxb_dom_element_t*> out;
    lxb_dom_node_t* body = lxb_dom_interface_node(lxb_html_document_body_element(record(document).html_document));
    // The walk starts at the body itself and ends when the body's subtree is used up.
    for (lxb_dom_node_t* n = body; n != nullptr; n = detail::next_in_subtree(n, body)) {
        if (detail::is_element_node(n) && carries_watched(lxb_dom_interface_element(n))) {
            out.push_back(lxb_dom_interface_element(n));
        }
    }
    return out;
}

// Compares in one direction only. An element the scan finds must be listed, but a listed element
// that no longer carries a name does not fail here.
void expect_listed(Document& document, const std::string& step) {
    const std::vector<lxb_dom_element_t*> listed = record(document).watched.candidates(all_bits(document));
    for (lxb_dom_element_t* e : scanned(document)) {
        // Compares element pointers, and EXPECT lets one step report more than one missing
        // element.
        EXPECT_NE(std::find(listed.begin(), listed.end(), e), listed.end())
            << "#" << test::attr_of(e, "id") << " after " << step;
    }
}

// The class attribute is added even when cls is empty, so the sink also gets elements with an
// empty class.
WidgetNode view_element(std::string dom_id, std::string cls, bool trigger) {
    WidgetNode n;
    n.kind = WidgetKind::Container;
    n.tag = "div";
    n.dom_id = std::move(dom_id);
    n.attrs.push_back({"class", std::move(cls)});
    if (trigger) n.attrs.push_back({"data-tvr-toggle", "menu"});
    return n;
}

TEST(WatchedElements, AParsedPageListsItsLayersAndTriggersInTreeOrder) {
    Document document;
    ASSERT_NE(all_bits(document), 0u) << "the controls' extension names them";
    // Holds near misses beside the hits: tvr-menuish and data-tvr-togglex only begin with a
    // watched name, while in e a tab separates the tokens. So c and f must stay out, and the
    // hidden d must be in.
    document.set_html("<body><div id=a class='x tvr-menu'><b id=b data-tvr-toggle=popover></b></div>"
                      "<p id=c class=tvr-menuish>no</p><div id=d class=orv-select__menu hidden></div>"
                      "<i id=e class='tvr-popover\ty'></i><i id=f data-tvr-togglex=menu></i></body>");
    std::vector<std::string> ids;
    for (lxb_dom_element_t* e : record(document).watched.candidates(all_bits(document))) {
        ids.push_back(test::attr_of(e, "id"));
    }
    EXPECT_EQ(ids, (std::vector<std::string>{"a", "b", "d", "e"}));
    // With a single bit only e is left. On b the word popover is the value of the trigger
    // attribute, not a class.
    EXPECT_EQ(record(document).watched.candidates(record(document).watched.class_bit("tvr-popover")).size(), 1u);
    document.set_html("<body><div id=g></div></body>");
    EXPECT_TRUE(record(document).watched.candidates(all_bits(document)).empty()) << "a new load forgets the old";
}

// Random class and trigger writes, removals and insertions on one page,
// checked against the scan after every step.
TEST(WatchedElements, HoldsEveryWatchedElementThroughRandomMutations) {
    // Two of the five entries, "plain" and the empty one, carry no watched name, so a random class
    // write can also take a name away.
    const std::vector<std::string> classes = {"plain", "tvr-menu", "x tvr-popover", "orv-select__menu", ""};
    Document document;
    std::string html = "<body><div id=orv-root>";
    for (int i = 0; i < 30; ++i) {
        // Each class lands on 6 of the 30 divs and every third span is a trigger, so 18 divs and
        // 10 spans are watched at load.
        html += "<div id=p" + std::to_string(i) + " class='" + classes[std::size_t(i) % 5] + "'><span" +
                (i % 3 == 0 ? " data-tvr-toggle=menu" : "") + "></span></div>";
    }
    document.set_html(html + "</div></body>");
    expect_listed(document, "load");

    test::ViewMutationWalk walk(document, 777);
    for (int step = 0; step < 300; ++step) {
        // Read again in each step, because the step before may have added or removed elements.
        const std::vector<lxb_dom_element_t*> elements = walk.elements();
        const std::uint32_t op = walk.next(6);
        std::string what;
        // With no elements to pick from, op 0 or 1 falls through: to a create if nothing was made
        // yet, otherwise to the settle at the end.
        if (op == 0 && !elements.empty()) {
            detail::set_attribute_on_element(record(document), walk.pick(elements), "class", classes[walk.next(5)]);
            what = "set class";
        } else if (op == 1 && !elements.empty()) {
            lxb_dom_element_t* e = walk.pick(elements);
            if (walk.next(2) == 0) {
                detail::set_attribute_on_element(record(document), e, "data-tvr-toggle", "popover");
            } else {
                // The picked element may not have the attribute, so removing an absent trigger is
                // covered too.
                detail::remove_attribute_on_element(record(document), e, "data-tvr-toggle");
            }
            what = "trigger";
        } else if (op == 2 || !walk.has_made()) {
            // Also taken for ops 3 to 5 while has_made() is false, so there is something to remove
            // before the remove branch can run.
            const std::string cls = classes[walk.next(5)];
            walk.create(view_element("orv-m" + std::to_string(step), cls, walk.next(3) == 0));
            what = "create";
        } else if (op == 3) {
            WidgetNode raw;
            raw.kind = WidgetKind::RawHtml;
            raw.tag = "#html";
            raw.dom_id = "orv-r" + std::to_string(step);
            walk.sink().create_raw_html(raw, nullptr, walk.next(4));
            // The node is created first and gets its markup in a second call, so the watched span
            // and trigger arrive as a fragment inside an existing element.
            walk.sink().set_raw_html(raw, "<span class=tvr-popover><i data-tvr-toggle=menu></i></span>");
            what = "raw";
        } else if (op == 4) {
            walk.remove_made();
            what = "remove";
        } else {
            walk.settle();
            what = "settle";
        }
        // Checked after each operation and not just after a settle, so the list has to be right
        // while work is still pending.
        expect_listed(document, "step " + std::to_string(step) + " (" + what + ")");
        // Stops at the first bad step, as the same missing element would likely be reported again
        // in the steps after it.
        if (::testing::Test::HasFailure()) break;
    }
}

} // namespace
} // namespace orvaneui
