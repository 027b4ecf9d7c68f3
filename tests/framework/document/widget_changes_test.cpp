/*
 * Checks how a control's change gets its name and reaches the document's queue. Each test loads a
 * small page, calls emit_widget_change directly with an element, a value and the live flag, and
 * compares the whole queue with the expected entries. The name comes from the element or an
 * ancestor, and without one nothing is queued.
 */
#include "support/interaction_page.hpp"

#include "document/widget_changes.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orvaneui {
namespace {

using Change = Document::WidgetChange;
using test::InteractionPage;

// The nearest named element wins: a's own id beats the name b on its parent. On one element a
// data-orv-name beats the id, as in "both", but an empty one does not count, so x is named by its
// id and not by outer's.
TEST(EmitWidgetChange, NamedByTheNearestDataOrvNameOrIdGoingUp) {
    InteractionPage page("<div data-orv-name=volume><span><input class=unnamed></span></div>"
                         "<div data-orv-name=b><input id=a></div>"
                         "<div id=outer><span data-orv-name='' id=x></span></div>"
                         "<div data-orv-name=both id=ignored><i class=both-probe></i></div>");
    detail::DocumentImpl& doc = page.doc();
    detail::emit_widget_change(doc, page.by_class("unnamed"), "0.5", true);
    detail::emit_widget_change(doc, page.el("a"), "2", false);
    detail::emit_widget_change(doc, page.el("x"), "3", false);
    detail::emit_widget_change(doc, page.by_class("both-probe"), "4", false);
    EXPECT_EQ(
        page.changes(),
        (std::vector<Change>{{"volume", "0.5", true}, {"a", "2", false}, {"x", "3", false}, {"both", "4", false}}));
}

TEST(EmitWidgetChange, UnnamedOrNullQueuesNothing) {
    InteractionPage page("<p><b class=probe></b></p>");
    detail::emit_widget_change(page.doc(), page.by_class("probe"), "1", false);
    detail::emit_widget_change(page.doc(), nullptr, "1", false);
    EXPECT_TRUE(page.changes().empty());
}

// Equal neighbours are not merged: "10" sent twice gives two entries.
TEST(EmitWidgetChange, RepeatedChangesStaySeparateAndInOrder) {
    InteractionPage page("<div id=slider></div>");
    detail::emit_widget_change(page.doc(), page.el("slider"), "10", true);
    detail::emit_widget_change(page.doc(), page.el("slider"), "10", true);
    detail::emit_widget_change(page.doc(), page.el("slider"), "20", false);
    EXPECT_EQ(page.changes(),
              (std::vector<Change>{{"slider", "10", true}, {"slider", "10", true}, {"slider", "20", false}}));
}

// Hostile input: the name walk goes up 100,000 unnamed levels without recursion.
TEST(EmitWidgetChange, NameFoundFarAboveADeepElement) {
    constexpr int kDepth = 100000;
    std::string html = "<div data-orv-name=top>";
    for (int i = 0; i < kDepth; ++i)
        html += "<span>";
    // The spans are left open, so the leaf becomes the innermost element, 100,001 parents below
    // the name.
    html += "<i class=leaf></i>";
    InteractionPage page(html);
    detail::emit_widget_change(page.doc(), page.by_class("leaf"), "1", false);
    EXPECT_EQ(page.changes(), (std::vector<Change>{{"top", "1", false}}));
}

} // namespace
} // namespace orvaneui
