// The id map answers every by-id lookup: after any mix of loads, id changes,
// insertions (parsed, built by the view sink, raw fragments) and removals it
// must name the same element as a plain pre-order scan from the body, the
// first in tree order when ids repeat.
#include "document/dom_queries.hpp"
#include "document/live_mutation.hpp"
#include "support/document_fixture.hpp"
#include "support/loaded_document.hpp"
#include "support/view_mutation_walk.hpp"

#include "orvaneui/document.hpp"
#include "orvaneui/view_sink.hpp"
#include "support/document_probe.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace orvaneui {
namespace {

using test::by_id_in;

const std::vector<std::string> kIds = {"a", "b", "c", "d", "e", "orv-root", "t", "none"};

// The reference: pre-order from the body, the body included.
lxb_dom_element_t* scanned(Document& document, std::string_view id) {
    lxb_html_body_element_t* body = lxb_html_document_body_element(probe::record_of(document)->html_document);
    return detail::find_dom_element_by_id(lxb_dom_interface_node(body), id);
}

void expect_map_matches_scan(Document& document, const std::string& step) {
    for (const std::string& id : kIds) {
        EXPECT_EQ(detail::find_dom_element_by_id(*probe::record_of(document), id), scanned(document, id))
            << "id " << id << " after " << step;
    }
}

std::string class_of(lxb_dom_element_t* element) {
    return element != nullptr ? test::attr_of(element, "class") : std::string("(none)");
}

std::string class_by_id(Document& document, std::string_view id) {
    return class_of(detail::find_dom_element_by_id(*probe::record_of(document), id));
}

WidgetNode view_element(std::string dom_id, std::string id, std::string cls) {
    WidgetNode n;
    n.kind = WidgetKind::Container;
    n.tag = "div";
    n.dom_id = std::move(dom_id);
    if (!id.empty()) n.attrs.push_back({"id", std::move(id)});
    n.attrs.push_back({"class", std::move(cls)});
    return n;
}

constexpr const char* kDuplicates = "<head><title id=t>x</title></head><body>"
                                    "<div id=a class=first><p id=a class=nested></p></div>"
                                    "<div id=hidden style='display:none'><i id=b class=hidden-b></i></div>"
                                    "<span id=b class=shown-b></span><span id=a class=third></span>"
                                    "</body>";

TEST(IdMap, RepeatedIdsAnswerTheFirstInTreeOrder) {
    Document document;
    document.set_html(kDuplicates);
    expect_map_matches_scan(document, "load");
    EXPECT_EQ(class_by_id(document, "a"), "first");
    // An element without a box still counts, as in getElementById.
    EXPECT_EQ(class_by_id(document, "b"), "hidden-b");
    // Only the body's subtree is searched.
    EXPECT_EQ(class_by_id(document, "t"), "(none)");

    // The winner loses its id: the next in tree order answers, then an earlier
    // element that takes the id wins again.
    ASSERT_TRUE(document.remove_attribute_by_id("a", "id"));
    EXPECT_EQ(class_by_id(document, "a"), "nested");
    ASSERT_TRUE(document.set_attribute_by_id("a", "id", "c"));
    EXPECT_EQ(class_by_id(document, "a"), "third");
    EXPECT_EQ(class_by_id(document, "c"), "nested");
    ASSERT_TRUE(document.set_attribute_by_id("b", "id", "a"));
    EXPECT_EQ(class_by_id(document, "a"), "hidden-b");
    EXPECT_EQ(class_by_id(document, "b"), "shown-b");
    expect_map_matches_scan(document, "id changes");

    // A new load forgets the old elements.
    document.set_html("<body><em id=d class=fresh></em></body>");
    EXPECT_EQ(class_by_id(document, "a"), "(none)");
    EXPECT_EQ(class_by_id(document, "d"), "fresh");
    expect_map_matches_scan(document, "reload");
}

TEST(IdMap, FollowsTheViewSinkAndRawFragments) {
    Document document;
    document.set_html("<body><div id=orv-root></div><b id=c class=old></b></body>");
    ViewSink* sink = document.begin_view_mutations();
    ASSERT_NE(sink, nullptr);
    const WidgetNode early = view_element("orv-1", "c", "early");
    const WidgetNode late = view_element("orv-2", "d", "late");
    sink->create_element(early, nullptr, 0); // before the parsed #c
    sink->create_element(late, nullptr, 9);
    // Known while the batch is still open.
    EXPECT_EQ(class_by_id(document, "c"), "early");
    EXPECT_EQ(class_by_id(document, "d"), "late");
    WidgetNode raw;
    raw.kind = WidgetKind::RawHtml;
    raw.tag = "#html";
    raw.dom_id = "orv-3";
    sink->create_raw_html(raw, &early, 0);
    sink->set_raw_html(raw, "<span id=e class=raw-1><i id=d class=raw-2></i></span>");
    document.end_view_mutations();
    EXPECT_EQ(class_by_id(document, "e"), "raw-1");
    EXPECT_EQ(class_by_id(document, "d"), "raw-2"); // inside #c, before the late #d
    expect_map_matches_scan(document, "creation");

    sink = document.begin_view_mutations();
    sink->set_attribute(late, "id", "a");
    sink->remove(early);
    document.end_view_mutations();
    EXPECT_EQ(class_by_id(document, "c"), "old");
    EXPECT_EQ(class_by_id(document, "e"), "(none)");
    EXPECT_EQ(class_by_id(document, "d"), "(none)");
    EXPECT_EQ(class_by_id(document, "a"), "late");
    expect_map_matches_scan(document, "removal");
}

// Random id changes, removals and insertions on one page, checked against the
// scan after every step.
TEST(IdMap, AgreesWithAScanThroughRandomMutations) {
    Document document;
    std::string html = "<body><div id=orv-root>";
    for (int i = 0; i < 40; ++i) {
        html += "<div id=" + kIds[std::size_t(i) % 5] + "><span id=" + kIds[std::size_t(i * 3) % 5] + "></span></div>";
    }
    document.set_html(html + "</div></body>");
    expect_map_matches_scan(document, "load");

    test::ViewMutationWalk walk(document, 12345);
    for (int step = 0; step < 300; ++step) {
        const std::vector<lxb_dom_element_t*> elements = walk.elements();
        const std::uint32_t op = walk.next(5);
        std::string what;
        if (op == 0 && !elements.empty()) {
            detail::set_attribute_on_element(*probe::record_of(document), walk.pick(elements), "id", kIds[walk.next(5)]);
            what = "set id";
        } else if (op == 1 && !elements.empty()) {
            detail::remove_attribute_on_element(*probe::record_of(document), walk.pick(elements), "id");
            what = "remove id";
        } else if (op == 2 || !walk.has_made()) {
            const std::string id = kIds[walk.next(6)];
            walk.create(view_element("orv-m" + std::to_string(step), id, "made"));
            what = "create";
        } else if (op == 3) {
            walk.remove_made();
            what = "remove";
        } else {
            walk.settle();
            what = "settle";
        }
        expect_map_matches_scan(document, "step " + std::to_string(step) + " (" + what + ")");
        if (::testing::Test::HasFailure()) break;
    }
}

} // namespace
} // namespace orvaneui
