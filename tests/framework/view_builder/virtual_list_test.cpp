// Virtual lists and trees as the View builds them: the window over both
// size regimes, the spacers and lengths, recycled row slots, tree rows, the
// options list, and the change strings that reach the provider.
#include "view_builder/virtual_window.hpp"
#include "orvaneui/view.hpp"
#include "support/widget_attrs.hpp"
#include "support/recording_view_sink.hpp"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace orvaneui {
namespace {

using test::attr_of;

// The list node of the widget `name`.
const WidgetNode& list_node(View& view, std::string_view name) {
    // The widget is looked up by name after a build. The result is a reference into the view's own
    // nodes, so the helpers below take a fresh one after each build instead of keeping an old one.
    const WidgetNode* node = view.resolve_widget_ref(view.find_widget(name));
    // EXPECT_NE records the miss but lets the caller go on, so there must still be something to
    // return.
    EXPECT_NE(node, nullptr) << name;
    // Static, because the function returns a reference: a local node would be gone by the time the
    // caller read it.
    static const WidgetNode empty;
    return node != nullptr ? *node : empty;
}

// The rows of a list node: its children between the two spacers.
std::vector<const WidgetNode*> rows_of(const WidgetNode& list) {
    std::vector<const WidgetNode*> out;
    // Written as i + 1 < size() because size() - 1 would wrap around for a node without children.
    // With 28 children this yields 1 to 26, which leaves out the spacers at 0 and 27. The pointers
    // refer into the list's children and hold no copy.
    for (std::size_t i = 1; i + 1 < list.children.size(); ++i) out.push_back(&list.children[i]);
    return out;
}

// A provider without on_item_size, which puts it in the uniform regime: each row takes
// default_item_size, left here at its initial value, which the expected styles show to be 24 px.
// The count is captured by value, so a list of another length needs another provider.
VirtualListProvider uniform_rows(std::size_t count) {
    VirtualListProvider p;
    p.on_item_count = [count] { return count; };
    p.on_item_text = [](std::size_t i) { return "Row " + std::to_string(i); };
    return p;
}

// Gives the same geometry for whatever name and axis the view asks about. Offset and extent are
// captured by value, so a test scrolls by calling this again before its next build.
void answer_scroll(View& view, std::int64_t offset, double extent) {
    view.set_scroll_provider([offset, extent](std::string_view, Axis) {
        return View::ScrollGeometry{offset, extent, true};
    });
}

// One whole build: begin, the widgets, end. The diagnostics are read after end and must be empty,
// so a test that uses this helper also checks that its widgets raised no complaint. With no sink
// given, begin receives null and the test reads the resulting nodes alone.
void build(View& view, const std::function<void(View&)>& body, ViewSink* sink = nullptr) {
    view.begin(sink);
    body(view);
    view.end();
    EXPECT_EQ(view.diagnostics(), std::vector<std::string>{});
}

// Offset 240 at 24 px a row makes row 10 the first visible, and two rows of overscan move the
// start to 8. The 480 px hold 20 rows and the window ends at 34, so 26 rows are built. The spacers
// stand for the rest: 8 x 24 = 192 before and (1000 - 34) x 24 = 23184 after.
TEST(VirtualList, ProviderListBuildsItsWindowBetweenSpacers) {
    VirtualListProvider p = uniform_rows(1000);
    View view(ViewTheme::Plain);
    answer_scroll(view, 240, 480);
    build(view, [&](View& v) { v.virtual_list("files", p); });

    const WidgetNode& list = list_node(view, "files");
    EXPECT_EQ(attr_of(list, "class"), "orv-virtual-list orv-virtual-list--vertical");
    EXPECT_EQ(attr_of(list, "data-orv-virtual"), "list");
    EXPECT_EQ(attr_of(list, "data-tvr-select"), "multi");
    EXPECT_EQ(attr_of(list, "role"), "list");
    EXPECT_EQ(attr_of(list, "data-item-count"), "1000");
    EXPECT_EQ(attr_of(list, "data-first-item"), "10");
    // 26 rows and the two spacers. It is an ASSERT because the lines below take front() and
    // back(), which need a list that has children.
    ASSERT_EQ(list.children.size(), 28u);
    EXPECT_EQ(attr_of(list.children.front(), "style"), "height:192px");
    EXPECT_EQ(attr_of(list.children.back(), "style"), "height:23184px");
    const std::vector<const WidgetNode*> rows = rows_of(list);
    for (std::size_t k = 0; k < rows.size(); ++k) {
        const WidgetNode& row = *rows[k];
        EXPECT_EQ(attr_of(row, "data-index"), std::to_string(k + 8));
        EXPECT_EQ(attr_of(row, "style"), "height:24px;flex:0 0 24px");
        EXPECT_EQ(attr_of(row, "class"), "orv-virtual-list__row tvr-list__item");
        EXPECT_EQ(attr_of(row, "aria-selected"), "false");
        EXPECT_EQ(attr_of(row, "data-orv-name"), "<none>"); // slots stay out of the names
        ASSERT_EQ(row.children.size(), 1u);
        EXPECT_EQ(row.children[0].text, "Row " + std::to_string(k + 8));
    }
}

// No scroll provider is set, so the extent is unknown and a fixed 96 rows plus two of overscan are
// built from the top. The other 902 rows of 24 px make up the trailing 21648 px.
TEST(VirtualList, WithoutScrollGeometryTheFirst98RowsAreBuilt) {
    VirtualListProvider p = uniform_rows(1000);
    View view(ViewTheme::Plain);
    build(view, [&](View& v) { v.virtual_list("files", p); });
    const WidgetNode& list = list_node(view, "files");
    const std::vector<const WidgetNode*> rows = rows_of(list);
    ASSERT_EQ(rows.size(), 98u);
    EXPECT_EQ(attr_of(*rows.front(), "data-index"), "0");
    EXPECT_EQ(attr_of(*rows.back(), "data-index"), "97");
    EXPECT_EQ(attr_of(list.children.front(), "style"), "height:0px");
    EXPECT_EQ(attr_of(list.children.back(), "style"), "height:21648px");
}

// Both scroll positions must need the same number of rows, or the second build would have to add
// or drop nodes. Offset 240 gives rows 8 to 33 and offset 432 gives rows 16 to 41, 26 each time.
TEST(VirtualList, ScrollingRecyclesSlotsAndClampsPastTheEnd) {
    VirtualListProvider p = uniform_rows(1000);
    View view(ViewTheme::Plain);
    test::RecordingViewSink sink;
    answer_scroll(view, 240, 480);
    build(view, [&](View& v) { v.virtual_list("files", p); }, &sink);
    // Throws away the calls of the first build, which had to create the nodes, so that the next
    // take() holds the second build's calls alone.
    sink.take();

    answer_scroll(view, 432, 480); // rows 16 to 41: the same number of slots
    build(view, [&](View& v) { v.virtual_list("files", p); }, &sink);
    const std::vector<std::string> calls = sink.take();
    EXPECT_FALSE(calls.empty());
    // Recycling means that the existing nodes are rewritten in place. A call that creates, moves
    // or removes a node has another prefix and fails here.
    for (const std::string& call : calls) {
        EXPECT_TRUE(call.starts_with("set_attribute ") || call.starts_with("set_text ")) << call;
    }
    EXPECT_EQ(attr_of(*rows_of(list_node(view, "files")).front(), "data-index"), "16");

    // 100 rows of 24 (total 2400) in 480: offset 5000 is 1920.
    VirtualListProvider short_list = uniform_rows(100);
    answer_scroll(view, 5000, 480);
    build(view, [&](View& v) { v.virtual_list("short", short_list); });
    const WidgetNode& list = list_node(view, "short");
    // The clamped offset 1920 / 24 gives row 80, and the overscan starts at 78, with 78 x 24 =
    // 1872 px before it. The end is held to the count of 100, so nothing is left for the trailing
    // spacer.
    EXPECT_EQ(attr_of(list, "data-first-item"), "80");
    EXPECT_EQ(attr_of(*rows_of(list).front(), "data-index"), "78");
    EXPECT_EQ(attr_of(*rows_of(list).back(), "data-index"), "99");
    EXPECT_EQ(attr_of(list.children.front(), "style"), "height:1872px");
    EXPECT_EQ(attr_of(list.children.back(), "style"), "height:0px");
}

// Calls compute_virtual_window directly, without a View, so that odd offsets, extents and sizes
// reach the arithmetic unchanged. The expected numbers are tied together: lead, the sizes of the
// rows from first up to but not including last, and trail add up to total.
TEST(VirtualList, WindowOverBothSizeRegimes) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        const char* what;
        std::size_t count;
        std::function<double(std::size_t)> size; // empty: uniform
        double default_size;
        std::int64_t offset;
        double extent;
        detail::VirtualWindow want; // first, last, first_visible, lead, trail, total
    };
    const auto alternating = [](std::size_t i) { return i % 2 == 0 ? 10.0 : 30.0; };
    // In the alternating case rows start at 0, 10, 40 and 50, so offset 45 falls in row 2, and the
    // overscan reaches back to row 0. Rows 0 to 10 take 6 x 10 + 5 x 30 = 210 of the 2000 px,
    // which leaves a trail of 1790. In the case of four sized rows the total is 80, so offset 900
    // is held to 80 - 10 = 70, inside row 3, and the window starts at row 1, after 10 px.
    const Case cases[] = {
        {"uniform, scrolled", 1000, {}, 24, 240, 480, {8, 34, 10, 192, 23184, 24000}},
        {"uniform, no extent", 1000, {}, 24, 0, 0, {0, 98, 0, 0, 21648, 24000}},
        {"uniform, past the end", 100, {}, 24, 5000, 480, {78, 100, 80, 1872, 0, 2400}},
        {"uniform, negative offset", 100, {}, 24, -50, 480, {0, 24, 0, 0, 1824, 2400}},
        {"uniform, NaN extent", 200, {}, 24, 0, nan, {0, 98, 0, 0, 2448, 4800}},
        {"uniform, negative extent", 200, {}, 24, 0, -5, {0, 98, 0, 0, 2448, 4800}},
        {"uniform, size 0", 1000, {}, 0, 0, 100, {0, 104, 0, 0, 0, 0}},
        {"sized, alternating", 100, alternating, 24, 45, 100, {0, 11, 2, 0, 1790, 2000}},
        {"sized, past the end", 4, alternating, 24, 900, 10, {1, 4, 3, 10, 0, 80}},
        {"sized, zero is the default", 10, [](std::size_t) { return 0.0; }, 24, 0, 48, {0, 5, 0, 0, 120, 240}},
        {"sized, negative is the default", 10, [](std::size_t) { return -5.0; }, 24, 0, 48, {0, 5, 0, 0, 120, 240}},
        {"sized, NaN is the default", 10, [nan](std::size_t) { return nan; }, 24, 0, 48, {0, 5, 0, 0, 120, 240}},
        {"sized, infinity is the default", 10, [inf](std::size_t) { return inf; }, 24, 0, 48, {0, 5, 0, 0, 120, 240}},
        {"no rows", 0, {}, 24, 100, 480, {0, 0, 0, 0, 0, 0}},
        // An unbounded extent builds what an unknown one does, and rows that
        // would start past the layout's coordinate range (2^24 px) are not
        // laid out: 699,051 of 24 px; of 10 and 30 px, the first 4,096 and
        // then as many as fit at the default size, 695,638.
        {"uniform, infinite extent", 1000000, {}, 24, 0, inf, {0, 98, 0, 0, 16774872, 16777224}},
        {"uniform, huge extent", 100, {}, 24, 0, 1e300, {0, 100, 0, 0, 0, 2400}},
        {"uniform, beyond the range, at the end", 1000000, {}, 24, 1000000000, 480,
         {699029, 699051, 699031, 16776696, 0, 16777224}},
        {"sized, infinite extent beyond the range", 1000000, alternating, 24, 0, inf,
         {0, 98, 0, 0, 16775272, 16777232}},
    };
    for (const Case& c : cases) {
        VirtualListProvider p;
        p.on_item_count = [&c] { return c.count; };
        // An empty function leaves the provider without sizes and so selects the uniform regime; a
        // set one selects the sized regime. Both run through the same call below.
        p.on_item_size = c.size;
        p.default_item_size = c.default_size;
        // 2 is the overscan and 96 the number of rows taken when the extent is unusable. That is
        // why the zero, negative, NaN and infinite extents end at row 98.
        const detail::VirtualWindow w = detail::compute_virtual_window(p, c.offset, 2, 96, c.extent);
        EXPECT_EQ(w.first, c.want.first) << c.what;
        EXPECT_EQ(w.last, c.want.last) << c.what;
        EXPECT_EQ(w.first_visible, c.want.first_visible) << c.what;
        EXPECT_DOUBLE_EQ(w.lead, c.want.lead) << c.what;
        EXPECT_DOUBLE_EQ(w.trail, c.want.trail) << c.what;
        EXPECT_DOUBLE_EQ(w.total, c.want.total) << c.what;
    }
    // A provider with no callbacks set counts as having no rows; the missing count function must
    // not be called.
    const VirtualListProvider no_callbacks;
    const detail::VirtualWindow none = detail::compute_virtual_window(no_callbacks, 100, 2, 96, 480);
    EXPECT_EQ(none.last, 0u);
    EXPECT_EQ(none.total, 0.0);
}

// The lengths go into CSS, which needs a point as its decimal separator, while the C library's
// number formatting follows the locale and would write 12,5 under de_DE. The same table is
// therefore checked under both locales.
TEST(VirtualList, LengthsAreTheSameInEveryLocale) {
    struct Case {
        double size;
        const char* text;
    };
    // Three decimals at most, with trailing zeros dropped: 0.125 keeps its three, and 0.0004
    // rounds to nothing and gives 0px. Negative, NaN, infinite and enormous sizes also give 0px,
    // so the style stays a valid length.
    const Case cases[] = {
        {24, "24px"},   {12.5, "12.5px"}, {0.0004, "0px"}, {-3, "0px"},  {1.25, "1.25px"}, {100, "100px"},
        {0.125, "0.125px"}, {std::nan(""), "0px"}, {std::numeric_limits<double>::infinity(), "0px"}, {1e70, "0px"},
    };
    const auto check = [&](const char* where) {
        for (const Case& c : cases) EXPECT_EQ(detail::format_fixed3(c.size), c.text) << c.size << " " << where;
        // A horizontal spacer also carries a flex part, a vertical one just its height. An axis
        // value outside the enumeration, such as 7, is treated as vertical.
        EXPECT_EQ(detail::virtual_spacer_style(Axis::Horizontal, 24), "width:24px;flex:0 0 auto") << where;
        EXPECT_EQ(detail::virtual_spacer_style(static_cast<Axis>(7), 2.5), "height:2.5px") << where;
    };
    check("C");
    // Copied into a string because the pointer setlocale returns may refer to storage that the
    // next setlocale call overwrites.
    const std::string saved = std::setlocale(LC_ALL, nullptr);
    // A failed setlocale leaves the locale as it was, so the skip has nothing to restore. The
    // check under the C locale has already run by then.
    if (std::setlocale(LC_ALL, "de_DE.UTF-8") == nullptr) GTEST_SKIP() << "de_DE.UTF-8 is not installed";
    check("de_DE");
    // The locale belongs to the whole process, so it is put back for the tests that run after this
    // one.
    std::setlocale(LC_ALL, saved.c_str());
}

// The horizontal list uses width where a vertical one uses height, for its rows and its spacers
// alike. Its three rows fit in one window, so the trailing spacer is 0px.
TEST(VirtualList, HorizontalAndEmptyProviders) {
    VirtualListProvider across = uniform_rows(3);
    VirtualListProvider empty;
    Axis asked = Axis::Vertical;
    View view(ViewTheme::Plain);
    view.set_scroll_provider([&](std::string_view, Axis axis) {
        asked = axis;
        return View::ScrollGeometry{};
    });
    build(view, [&](View& v) {
        v.virtual_list("across", across, Axis::Horizontal, "wide");
        v.virtual_list("empty", empty);
    });
    EXPECT_EQ(asked, Axis::Vertical); // the last list asked
    const WidgetNode& list = list_node(view, "across");
    EXPECT_EQ(attr_of(list, "class"), "orv-virtual-list orv-virtual-list--horizontal wide");
    EXPECT_EQ(attr_of(*rows_of(list).front(), "style"), "width:24px;flex:0 0 24px");
    EXPECT_EQ(attr_of(list.children.back(), "style"), "width:0px;flex:0 0 auto");

    const WidgetNode& none = list_node(view, "empty");
    EXPECT_EQ(attr_of(none, "data-item-count"), "0");
    EXPECT_EQ(attr_of(none, "data-first-item"), "0");
    // An empty list still has both spacers, each of zero height, so code that takes the first and
    // last child needs no special case.
    ASSERT_EQ(none.children.size(), 2u);
    EXPECT_EQ(attr_of(none.children[0], "style"), "height:0px");
    EXPECT_EQ(attr_of(none.children[1], "style"), "height:0px");
}

// The calls a provider received, one line each.
struct CallLog {
    // The callbacks set by attach hold a pointer to this log, so the log must stay where it is for
    // as long as the provider can be called.
    std::vector<std::string> calls;
    // A template, so that list and tree providers, which share these two callbacks by name, can
    // use the same log.
    template <class Provider>
    void attach(Provider& p) {
        p.on_activate = [this](std::size_t i, SelectMod m) {
            // The modifier is logged as its number. The cases below show 0 for replace, 1 for
            // toggle and 2 for range.
            calls.push_back("activate " + std::to_string(i) + " " + std::to_string(int(m)));
        };
        p.on_set_checked = [this](std::size_t i, bool on) {
            calls.push_back("check " + std::to_string(i) + (on ? " 1" : " 0"));
        };
    }
};

// Finds the change handler that the last build bound to the widget and returns it by value. A
// missing name is recorded as a failure and gives an empty handler, which the caller must test
// before calling it if it wants to go on.
View::ValueHandler change_handler(View& view, std::string_view name) {
    for (auto& [n, handler] : view.change_bindings())
        if (n == name) return handler;
    ADD_FAILURE() << "no change binding " << name;
    return {};
}

TEST(VirtualList, ChangeStringsReachTheProvider) {
    struct Case {
        const char* change;
        const char* list;  // the list's call, "" for none
        const char* tree;  // the tree's
    };
    // The prefix must match exactly, including case. The index is read up to the first character
    // that is not a digit, so 0007 and 7x both give 7; no digits, or a value above
    // 18446744073709551615, drops the change. Activate and check need a second colon after the
    // index. An unknown modifier means replace, and anything but exactly 1 after check means off.
    // Toggle reaches the tree alone.
    const Case cases[] = {
        {"activate:0007:range", "activate 7 2", "activate 7 2"},
        {"activate:7:toggle", "activate 7 1", "activate 7 1"},
        {"activate:7:replace", "activate 7 0", "activate 7 0"},
        {"activate:7:Range", "activate 7 0", "activate 7 0"},
        {"activate:7:", "activate 7 0", "activate 7 0"},
        {"activate:7x:range", "activate 7 2", "activate 7 2"},
        {"activate:18446744073709551615:range", "activate 18446744073709551615 2",
         "activate 18446744073709551615 2"},
        {"activate:18446744073709551616:range", "", ""},
        {"activate:7", "", ""},
        {"activate::toggle", "", ""},
        {"activate:x7:range", "", ""},
        {"Activate:7:range", "", ""},
        {"check:2:1", "check 2 1", "check 2 1"},
        {"check:2:true", "check 2 0", "check 2 0"},
        {"check:3:10", "check 3 0", "check 3 0"},
        {"check:3:", "check 3 0", "check 3 0"},
        {"check:2", "", ""},
        {"check:", "", ""},
        {"chec", "", ""},
        {"toggle:12", "", "toggle 12"},
        {"toggle:12abc", "", "toggle 12"},
        {"toggle:0", "", "toggle 0"},
        {"toggle:", "", ""},
        {"toggle:x", "", ""},
        {"toggle:18446744073709551616", "", ""},
        {"select:1:range", "", ""},
    };
    // Both handlers receive each string, so every case also shows what the other kind of provider
    // makes of it. The logs are declared before the providers that point to them and are therefore
    // destroyed after them.
    CallLog list_log, tree_log;
    VirtualListProvider list = uniform_rows(10);
    VirtualTreeProvider tree;
    tree.on_item_count = [] { return std::size_t(10); };
    list_log.attach(list);
    tree_log.attach(tree);
    // Set apart from attach, which covers just the callbacks that both kinds of provider have.
    tree.on_toggle = [&](std::size_t i) { tree_log.calls.push_back("toggle " + std::to_string(i)); };
    View view(ViewTheme::Plain);
    build(view, [&](View& v) {
        v.virtual_list("files", list);
        v.virtual_tree("outline", tree);
    });
    const View::ValueHandler to_list = change_handler(view, "files");
    const View::ValueHandler to_tree = change_handler(view, "outline");
    // Must stop the test on failure, since the loop below calls both handlers without checking
    // them again.
    ASSERT_TRUE(to_list && to_tree);
    for (const Case& c : cases) {
        to_list(c.change);
        to_tree(c.change);
        // Turns the empty string of a case into an empty log, so that a change expected to do
        // nothing is compared in the same way as one that makes a single call.
        const auto one = [](const char* call) {
            return *call ? std::vector<std::string>{call} : std::vector<std::string>{};
        };
        EXPECT_EQ(list_log.calls, one(c.list)) << c.change;
        EXPECT_EQ(tree_log.calls, one(c.tree)) << c.change;
        // Cleared after each case, so that a stray call is reported against the string that caused
        // it.
        list_log.calls.clear();
        tree_log.calls.clear();
    }
}

// The handler outlives the provider it was bound to. It must notice that the provider is gone and
// do nothing, even when another provider has been created since.
TEST(VirtualList, AChangeAfterTheProviderWentCallsNothing) {
    int calls = 0;
    // Held by pointer so that the provider can be destroyed in the middle of the test while the
    // view and the handler live on.
    auto provider = std::make_unique<VirtualListProvider>(uniform_rows(5));
    provider->on_activate = [&](std::size_t, SelectMod) { ++calls; };
    View view(ViewTheme::Plain);
    build(view, [&](View& v) { v.virtual_list("files", *provider); });
    const View::ValueHandler handler = change_handler(view, "files");
    // Shows first that the binding works; otherwise the silence after the reset would prove
    // nothing.
    handler("activate:1:replace");
    EXPECT_EQ(calls, 1);
    provider.reset();
    VirtualListProvider other = uniform_rows(5); // may take the freed registry slot
    // Adds 100 rather than 1, so that a change delivered to the wrong provider shows up as 101 and
    // can be told from a second call to the old one.
    other.on_activate = [&](std::size_t, SelectMod) { calls += 100; };
    handler("activate:1:replace");
    EXPECT_EQ(calls, 1);
}

TEST(VirtualTree, RowsCarryDepthExpansionAndChevrons) {
    struct Line {
        int depth;
        bool expandable;
        bool expanded;
    };
    // The callbacks read this vector by reference, so erasing a line changes what the next build
    // shows. The three lines cover an open row, a leaf, and a closed row with a negative depth.
    std::vector<Line> lines = {{2, true, true}, {0, false, false}, {-1, true, false}};
    VirtualTreeProvider tree;
    tree.on_item_count = [&] { return lines.size(); };
    tree.on_item_text = [](std::size_t i) { return "Line " + std::to_string(i); };
    tree.on_depth = [&](std::size_t i) { return lines[i].depth; };
    tree.on_is_expandable = [&](std::size_t i) { return lines[i].expandable; };
    tree.on_is_expanded = [&](std::size_t i) { return lines[i].expanded; };
    View view(ViewTheme::Plain);
    test::RecordingViewSink sink;
    build(view, [&](View& v) { v.virtual_tree("outline", tree, "side"); }, &sink);

    const WidgetNode& node = list_node(view, "outline");
    EXPECT_EQ(attr_of(node, "class"), "orv-virtual-list orv-virtual-tree side");
    EXPECT_EQ(attr_of(node, "data-orv-virtual"), "tree");
    EXPECT_EQ(attr_of(node, "role"), "tree");
    EXPECT_EQ(attr_of(node, "data-tvr-select"), "single");
    std::vector<const WidgetNode*> rows = rows_of(node);
    ASSERT_EQ(rows.size(), 3u);
    const WidgetNode& open = *rows[0];
    EXPECT_EQ(attr_of(open, "role"), "treeitem");
    // The indent is 8 px plus 14 px a level: depth 2 gives 36 and depth 0 gives 8. Depth -1 would
    // give -6 and is held to 0px, while --depth and data-depth keep the -1.
    EXPECT_EQ(attr_of(open, "style"), "height:24px;flex:0 0 24px;padding-left:36px;--depth:2");
    EXPECT_EQ(attr_of(open, "data-depth"), "2");
    EXPECT_EQ(attr_of(open, "aria-expanded"), "true");
    ASSERT_EQ(open.children.size(), 2u); // chevron, content
    EXPECT_EQ(attr_of(open.children[0], "data-state"), "open");
    // The chevron's mark carries the row's index. A leaf has no mark at all, as the check on the
    // second row shows.
    EXPECT_EQ(attr_of(open.children[0], "data-orv-chevron"), "0");
    EXPECT_EQ(attr_of(open.children[1], "class"), "orv-virtual-tree__content");
    EXPECT_EQ(open.children[1].children.at(0).text, "Line 0");

    EXPECT_EQ(attr_of(*rows[1], "aria-expanded"), "");
    EXPECT_EQ(attr_of(rows[1]->children[0], "data-state"), "leaf");
    EXPECT_EQ(attr_of(rows[1]->children[0], "data-orv-chevron"), "<none>");
    EXPECT_EQ(attr_of(*rows[1], "style"), "height:24px;flex:0 0 24px;padding-left:8px;--depth:0");

    EXPECT_EQ(attr_of(*rows[2], "style"), "height:24px;flex:0 0 24px;padding-left:0px;--depth:-1");
    EXPECT_EQ(attr_of(*rows[2], "data-depth"), "-1");
    EXPECT_EQ(attr_of(rows[2]->children[0], "data-state"), "closed");
    EXPECT_EQ(attr_of(*rows[2], "aria-expanded"), "false");

    // The first slot now shows a leaf: its chevron loses the mark.
    lines.erase(lines.begin());
    sink.take();
    build(view, [&](View& v) { v.virtual_tree("outline", tree, "side"); }, &sink);
    // Looked up again after the build, because the earlier pointers were taken from the previous
    // state of the list.
    rows = rows_of(list_node(view, "outline"));
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(attr_of(rows[0]->children[0], "data-state"), "leaf");
    EXPECT_EQ(attr_of(rows[0]->children[0], "data-orv-chevron"), "<none>");
    // Checks the sink as well as the node: the recycled element must be told to drop the
    // attribute, or it would still carry the mark of the row it showed before.
    EXPECT_NE(sink.log().find("remove_attribute " + rows[0]->children[0].dom_id + " data-orv-chevron"),
              std::string::npos);

    // Expandable without an expanded callback shows closed.
    tree.on_is_expanded = nullptr;
    build(view, [&](View& v) { v.virtual_tree("outline", tree, "side"); });
    rows = rows_of(list_node(view, "outline"));
    EXPECT_EQ(attr_of(rows[1]->children[0], "data-state"), "closed");
    EXPECT_EQ(attr_of(*rows[1], "aria-expanded"), "false");
}

// Here the caller gives the window itself, with no provider and no scroll geometry. Rows 3 to 6
// are visible, and the default overscan of two on each side makes it rows 1 to 8.
TEST(VirtualList, OptionsListBuildsTheVisibleRowsAndTheOverscan) {
    VirtualListOptions options;
    options.item_count = 10;
    options.first_item = 3;
    options.visible_items = 4;
    // Sizes for the first three rows only; the rows after them take the default of 24 px. The
    // negative one is there to be held to 0.
    options.item_sizes = {5, -2, 10};
    View view(ViewTheme::Plain);
    std::vector<std::size_t> built;
    build(view, [&](View& v) {
        v.virtual_list("opts", options, [&](View&, std::size_t i) { built.push_back(i); }, "mine");
    });
    const WidgetNode& list = list_node(view, "opts");
    EXPECT_EQ(attr_of(list, "class"), "orv-virtual-list mine");
    EXPECT_EQ(attr_of(list, "data-orv-virtual"), "<none>");
    EXPECT_EQ(attr_of(list, "data-visible-items"), "4");
    EXPECT_EQ(attr_of(list, "data-item-size"), "24");
    EXPECT_EQ(attr_of(list, "style"), "height:96px"); // rows 3 to 6
    EXPECT_EQ(built, (std::vector<std::size_t>{1, 2, 3, 4, 5, 6, 7, 8}));
    // Rows 0 and 1: 5 and 0 (clamped).
    EXPECT_EQ(attr_of(list.children.front(), "style"), "height:5px");
    // Child 0 is the spacer, so child 1 is row 1, whose size of -2 becomes 0, and child 2 is row 2
    // with its 10 px.
    EXPECT_EQ(attr_of(list.children[1], "style"), "min-height:0px");
    EXPECT_EQ(attr_of(list.children[2], "style"), "min-height:10px");
    EXPECT_EQ(attr_of(list.children.back(), "style"), "height:24px"); // row 9

    // First item beyond the count: only the last overscan rows, no style.
    options.first_item = 20;
    built.clear();
    build(view, [&](View& v) {
        v.virtual_list("opts", options, [&](View&, std::size_t i) { built.push_back(i); }, "mine");
    });
    // The first item is held to the count of 10, and two rows of overscan before it leave 8 and 9.
    // With no row in view there is no height to set, hence no style attribute.
    EXPECT_EQ(built, (std::vector<std::size_t>{8, 9}));
    EXPECT_EQ(attr_of(list_node(view, "opts"), "style"), "<none>");
}

} // namespace
} // namespace orvaneui
