// IndexSelection and the string list: the three selection modes, the
// state a View keeps per list key, and row clicks and checkboxes arriving
// as change strings.
#include "orvaneui/index_selection.hpp"
#include "orvaneui/view.hpp"
#include "support/widget_attrs.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace orvaneui {
namespace {

using test::attr_of;

using Indices = std::vector<std::size_t>;

// Each case starts from a fresh selection, applies its steps in order and then compares the end
// state. The part after the loop covers clear() apart from the table, on a selection that was
// never used and on one that holds an index.
TEST(IndexSelection, ModesAnchorAndChangeCalls) {
    struct Step {
        std::size_t index;
        SelectMod mode;
        // The number of rows a Range step may reach, with 0 meaning no bound. From anchor 5, a
        // range to 12 with count 10 keeps 5 to 9, while a range from 3 to 1 with count 0 still
        // gives 1, 2, 3.
        std::size_t count;
    };
    struct Case {
        const char* what;
        std::vector<Step> steps;
        // Compared in order, not as a set: toggling 4, 1, 7 and then 1 again must leave {4, 7},
        // the order in which the remaining rows were added.
        Indices selected;
        // Replace and Toggle move the anchor to their row, even when the toggle removes it. Range
        // leaves it alone, which is why a second range to 8 starts again from 5 and drops rows 2
        // to 4.
        std::size_t anchor;
    };
    // Two rows are easy to misread. With the anchor at 12 and a bound of 10, both 11 and 12 lie
    // outside, so the range selects nothing, yet the anchor stays at 12. A mode value that matches
    // no named mode acts as Replace.
    const Case cases[] = {
        {"nothing", {}, {}, 0},
        {"replace", {{5, SelectMod::Replace, 0}}, {5}, 5},
        {"range down", {{5, SelectMod::Replace, 0}, {2, SelectMod::Range, 10}}, {2, 3, 4, 5}, 5},
        {"range again from the anchor",
         {{5, SelectMod::Replace, 0}, {2, SelectMod::Range, 10}, {8, SelectMod::Range, 10}},
         {5, 6, 7, 8},
         5},
        {"range cut at the last row", {{5, SelectMod::Replace, 0}, {12, SelectMod::Range, 10}}, {5, 6, 7, 8, 9}, 5},
        {"range past the last row", {{12, SelectMod::Replace, 0}, {11, SelectMod::Range, 10}}, {}, 12},
        {"range without a bound", {{3, SelectMod::Replace, 0}, {1, SelectMod::Range, 0}}, {1, 2, 3}, 3},
        {"toggle twice", {{3, SelectMod::Toggle, 0}, {3, SelectMod::Toggle, 0}}, {}, 3},
        {"toggles keep their order",
         {{4, SelectMod::Toggle, 0}, {1, SelectMod::Toggle, 0}, {7, SelectMod::Toggle, 0}, {1, SelectMod::Toggle, 0}},
         {4, 7},
         1},
        {"another mode replaces", {{2, SelectMod::Toggle, 0}, {6, static_cast<SelectMod>(9), 0}}, {6}, 6},
    };
    for (const Case& c : cases) {
        IndexSelection s;
        int changes = 0;
        s.on_change = [&] { ++changes; };
        for (const Step& step : c.steps) s.apply(step.index, step.mode, step.count);
        EXPECT_EQ(s.indices(), c.selected) << c.what;
        EXPECT_EQ(s.size(), c.selected.size()) << c.what;
        EXPECT_EQ(s.anchor(), c.anchor) << c.what;
        // One call per step, including a step that ends with nothing selected.
        EXPECT_EQ(changes, int(c.steps.size())) << c.what;
        for (const std::size_t i : c.selected) EXPECT_TRUE(s.contains(i)) << c.what;
    }
    IndexSelection empty;
    int changes = 0;
    empty.on_change = [&] { ++changes; };
    EXPECT_FALSE(empty.contains(0));
    // clear() reports a change even when there was nothing to remove.
    empty.clear();
    EXPECT_EQ(changes, 1);
    empty.apply(4, SelectMod::Replace);
    empty.clear();
    EXPECT_EQ(empty.size(), 0u);
    // clear() drops the indices but not the anchor, which stays on the row last applied.
    EXPECT_EQ(empty.anchor(), 4u);
}

// One View serves all the builds of a test, so what it keeps under the key "files" carries over
// from one show() to the next.
class StringList : public ::testing::Test {
protected:
    void show(const View::StringListOptions& options) {
        view_.begin(nullptr);
        view_.virtual_list("files", items_, options);
        view_.end();
        // A fatal assertion in a helper returns only from the helper, so the calling test goes on
        // after a failure here.
        ASSERT_EQ(view_.diagnostics(), std::vector<std::string>{});
    }
    void send(std::string_view change) {
        // The bindings are fetched anew for each string, so the handler is the one the View holds
        // at that moment. Without a binding for "files" the test is marked failed but continues.
        for (auto& [name, handler] : view_.change_bindings())
            if (name == "files") return handler(change);
        ADD_FAILURE() << "no change binding";
    }
    std::vector<const WidgetNode*> rows() {
        const WidgetNode* list = view_.resolve_widget_ref(view_.find_widget("files"));
        std::vector<const WidgetNode*> out;
        if (list == nullptr) return out;
        // The first and last children of the list are not rows, so ten strings give twelve
        // children. Writing the bound as i + 1 < size avoids the unsigned wraparound that size - 1
        // would have on an empty list. The pointers lead into the View's own tree, so the tests
        // call rows() again after each show().
        for (std::size_t i = 1; i + 1 < list->children.size(); ++i) out.push_back(&list->children[i]);
        return out;
    }
    // The data-index of the rows whose checkbox shows checked.
    Indices checked_rows() {
        Indices out;
        for (const WidgetNode* row : rows()) {
            EXPECT_FALSE(row->children.empty());
            // The checkbox, when there is one, is the row's first child. The empty check must come
            // first, since the expectation above does not stop the loop.
            if (!row->children.empty() && attr_of(row->children[0], "aria-checked") == "true")
                out.push_back(std::stoul(attr_of(*row, "data-index")));
        }
        return out;
    }

    std::vector<std::string> items_ = {"a", "b", "c", "d", "e", "f", "g", "h", "i", "j"};
    View view_{ViewTheme::Plain};
};

TEST_F(StringList, ClicksSelectThroughTheChangeBinding) {
    IndexSelection selection;
    View::StringListOptions options;
    options.selection = &selection;
    show(options);
    ASSERT_EQ(rows().size(), 10u);
    EXPECT_EQ(rows()[3]->children.at(0).text, "d");

    // The string carries the row index and the mode. This click sets the anchor to 5, which both
    // ranges below start from.
    send("activate:5:replace");
    send("activate:2:range");
    EXPECT_EQ(selection.indices(), (Indices{2, 3, 4, 5}));
    send("activate:8:range");
    EXPECT_EQ(selection.indices(), (Indices{5, 6, 7, 8}));
    // Mode names are case sensitive, and an unknown one replaces. Read as a range from anchor 5
    // this would give 5, 6, 7. Instead only 7 is selected and the anchor moves there, as the next
    // range shows.
    send("activate:7:Range");
    EXPECT_EQ(selection.indices(), Indices{7});
    send("activate:30:range"); // the range stops at the last string
    EXPECT_EQ(selection.indices(), (Indices{7, 8, 9}));
    send("activate:7:replace");
    show(options);
    for (const WidgetNode* row : rows())
        EXPECT_EQ(attr_of(*row, "aria-selected"), attr_of(*row, "data-index") == "7" ? "true" : "false");

    // The strings are read at every build.
    items_[7] = "changed";
    show(options);
    EXPECT_EQ(rows()[7]->children.at(0).text, "changed");
}

TEST_F(StringList, TheFirstItemSizeStays) {
    View::StringListOptions options;
    options.item_size = 30;
    show(options);
    // The size given at the first build under a key is kept, so 40 has no effect on the second
    // build.
    options.item_size = 40;
    show(options);
    EXPECT_EQ(attr_of(*rows()[0], "style"), "height:30px;flex:0 0 30px");
    // The state is handed out by reference, and repeated lookups must reach the same object.
    EXPECT_EQ(&view_.string_list_state("files"), &view_.string_list_state("files"));
    view_.clear();
    EXPECT_EQ(view_.string_list_state("files").default_item_size, 30.0); // clear keeps the state
}

TEST_F(StringList, CheckboxesFollowTheReportedState) {
    View::StringListOptions options;
    show(options);
    EXPECT_TRUE(rows()[0]->children.size() == 1u && rows()[0]->children[0].tag == "#text"); // no checkbox

    IndexSelection checked;
    int changes = 0;
    checked.on_change = [&] { ++changes; };
    options.checked = &checked;
    // Unlike the item size, the checked selection is taken up by a later build of the same list.
    show(options);
    EXPECT_EQ(checked_rows(), Indices{});

    // A repeated report leaves the row checked.
    send("check:4:1");
    // The string states the new value rather than asking for a flip. Treated as a toggle, the
    // second report would uncheck row 4. It also raises no second change call, so the count stays
    // at 1.
    send("check:4:1");
    EXPECT_EQ(checked.indices(), Indices{4});
    EXPECT_EQ(changes, 1);
    show(options);
    EXPECT_EQ(checked_rows(), Indices{4});
    send("check:4:0");
    send("check:4:0");
    EXPECT_EQ(checked.indices(), Indices{});
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(checked.anchor(), 4u);
}

TEST_F(StringList, DeadSelectionsDisableTheirBehaviour) {
    // Held on the heap so that they can be destroyed while the bindings of the last build are
    // still in place.
    auto selection = std::make_unique<IndexSelection>();
    auto checked = std::make_unique<IndexSelection>();
    selection->apply(1, SelectMod::Replace);
    checked->apply(2, SelectMod::Replace);
    View::StringListOptions options;
    options.selection = selection.get();
    options.checked = checked.get();
    show(options);
    EXPECT_EQ(attr_of(*rows()[1], "aria-selected"), "true");
    EXPECT_EQ(checked_rows(), Indices{2});

    selection.reset();
    checked.reset();
    send("activate:3:replace"); // nothing to call
    send("check:3:1");
    // The options hold plain pointers that now dangle, so they must be nulled before the next
    // build reads them.
    options.selection = nullptr;
    options.checked = nullptr;
    show(options);
    for (const WidgetNode* row : rows()) {
        EXPECT_EQ(attr_of(*row, "aria-selected"), "false");
        EXPECT_EQ(row->children.size(), 1u); // checkboxes gone
    }
}

// Strings read on request: only the rows in view ask, each once a pass, and
// a read that throws ends the build with no strings left behind.
struct CountedStrings {
    std::size_t count;
    std::size_t reads = 0;
    // No row has this index, so by default no read throws.
    std::size_t throw_at = SIZE_MAX;
    static std::string read(const void* strings, std::size_t i) {
        // source() is const and hands out a pointer to const, but the counter has to change.
        // Casting const away is defined only because the tests declare their CountedStrings
        // objects non-const.
        auto& self = *const_cast<CountedStrings*>(static_cast<const CountedStrings*>(strings));
        ++self.reads;
        if (i == self.throw_at) throw std::runtime_error("unreadable");
        return "name " + std::to_string(i);
    }
    // The source borrows this object, so it must outlive each build that reads from it.
    View::StringSource source() const { return {this, count, &CountedStrings::read}; }
};

TEST(StringSource, OnlyTheRowsInViewAreRead) {
    View view(ViewTheme::Plain);
    // The reported geometry puts the view deep in the list, around row 10000, so a low read count
    // also shows that the rows before it are skipped.
    view.set_scroll_provider([](std::string_view, Axis) { return View::ScrollGeometry{240000, 480.0, true}; });
    CountedStrings names{1'000'000};
    for (int pass = 0; pass < 2; ++pass) {
        names.reads = 0;
        view.begin(nullptr);
        view.virtual_list("files", names.source(), View::StringListOptions{});
        view.end();
        EXPECT_GT(names.reads, 0u);
        EXPECT_LT(names.reads, 100u);
    }
    const WidgetNode* list = view.resolve_widget_ref(view.find_widget("files"));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(attr_of(*list, "data-item-count"), "1000000");
    // The closing bracket ends the match at the full number. Without it, "name 100005" would match
    // too.
    EXPECT_NE(view.to_html_fragment().find("name 10000<"), std::string::npos);

    // A read that throws leaves the list without strings: outside a build
    // the row text is empty, and the next build reads again.
    names.throw_at = 10001;
    view.begin(nullptr);
    EXPECT_THROW(view.virtual_list("files", names.source(), View::StringListOptions{}), std::runtime_error);
    // The exception leaves virtual_list partway through, so the depth is put back to 1 before
    // end() closes the pass.
    view.set_pass_depth(1);
    view.end();
    View::StringListState& state = view.string_list_state("files");
    EXPECT_EQ(state.items.read, nullptr);
    // With no reader in place the text falls back to an empty string instead of calling a null
    // function pointer.
    EXPECT_EQ(state.on_item_text(3), "");
    names.throw_at = SIZE_MAX;
    view.begin(nullptr);
    view.virtual_list("files", names.source(), View::StringListOptions{});
    view.end();
    EXPECT_NE(view.to_html_fragment().find("name 10001<"), std::string::npos);
}

} // namespace
} // namespace orvaneui
