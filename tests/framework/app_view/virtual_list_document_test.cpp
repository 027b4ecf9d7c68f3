// A provider list and a virtual tree served into a Document with UiControls:
// the wheel queues a widget scroll, a rebuild that asks the document where
// the list stands moves its window, and row clicks, row checkboxes and
// chevrons come back through the View's change bindings to the providers.
#include "orvaneui/document.hpp"
#include "orvaneui/view.hpp"
#include "support/widget_attrs.hpp"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace orvaneui {
namespace {

using test::attr_of;

class VirtualListDocument : public ::testing::Test {
protected:
    void SetUp() override {
        list_.on_item_count = [] { return std::size_t(1000); };
        list_.on_item_text = [](std::size_t i) { return "File " + std::to_string(i); };
        list_.checkboxes = true;
        list_.on_activate = [this](std::size_t i, SelectMod m) {
            calls_.push_back("activate " + std::to_string(i) + " " + std::to_string(int(m)));
        };
        list_.on_set_checked = [this](std::size_t i, bool on) {
            calls_.push_back("check " + std::to_string(i) + (on ? " 1" : " 0"));
        };
        tree_.on_item_count = [] { return std::size_t(3); };
        tree_.on_item_text = [](std::size_t i) { return "Node " + std::to_string(i); };
        tree_.on_is_expandable = [](std::size_t i) { return i == 0; };
        tree_.on_depth = [](std::size_t i) { return i == 0 ? 0 : 1; };
        tree_.on_toggle = [this](std::size_t i) { calls_.push_back("toggle " + std::to_string(i)); };

        rebuild();
        ASSERT_EQ(view_.diagnostics(), std::vector<std::string>{});
        document_.set_html(view_.to_html_document());
        document_.attach_script(DocumentScript::UiControls);
        document_.layout(800, 900, nullptr);
    }

    void rebuild() {
        view_.begin(nullptr);
        view_.virtual_list("files", list_, Axis::Vertical, "orv-virtual-host");
        view_.virtual_tree("outline", tree_, "orv-virtual-host");
        view_.end();
    }

    void event(EventType type, int x, int y, float wheel = 0) {
        Event e;
        e.type = type;
        e.pos = Point{x, y};
        e.wheel_dy = wheel;
        e.ctrl = ctrl_;
        document_.dispatch(e);
        document_.layout(800, 900, nullptr);
    }
    Point centre(std::string_view selector) {
        const Rect r = document_.find_element_rect(selector);
        EXPECT_GT(r.w, 0) << selector;
        EXPECT_GT(r.h, 0) << selector;
        return Point{r.x + r.w / 2, r.y + r.h / 2};
    }
    void click(std::string_view selector) {
        const Point p = centre(selector);
        event(EventType::MouseMove, p.x, p.y);
        event(EventType::MouseDown, p.x, p.y);
        event(EventType::MouseUp, p.x, p.y);
    }
    // Hands the document's queued changes to the View's change bindings, as
    // the shell does.
    void deliver() {
        for (const Document::WidgetChange& change : document_.take_widget_changes()) {
            for (auto& [name, handler] : view_.change_bindings())
                if (name == change.name) handler(change.value);
        }
    }

    VirtualListProvider list_;
    VirtualTreeProvider tree_;
    std::vector<std::string> calls_;
    bool ctrl_ = false;
    View view_{ViewTheme::Plain};
    Document document_;
};

TEST_F(VirtualListDocument, RowsCheckboxesAndChevronsReachTheProviders) {
    // The list comes first, so its rows are the first of each index.
    click("[data-index=3]");
    ctrl_ = true;
    click("[data-index=5]");
    ctrl_ = false;
    // The row's checkbox is its first child, at its left edge.
    const Rect row = document_.find_element_rect("[data-index=1]");
    event(EventType::MouseMove, row.x + 6, row.y + row.h / 2);
    event(EventType::MouseDown, row.x + 6, row.y + row.h / 2);
    event(EventType::MouseUp, row.x + 6, row.y + row.h / 2);
    click("[data-orv-chevron=0]");
    deliver();
    EXPECT_EQ(calls_, (std::vector<std::string>{"activate 3 0", "activate 5 1", "check 1 1", "toggle 0"}));
}

TEST_F(VirtualListDocument, TheWheelMovesTheWindowAtTheNextBuild) {
    const Point p = centre("[data-orv-name=files]");
    event(EventType::MouseMove, p.x, p.y);
    event(EventType::MouseWheel, p.x, p.y, -10);
    const std::vector<Document::WidgetChange> scrolls = document_.take_widget_scrolls();
    ASSERT_FALSE(scrolls.empty());
    EXPECT_EQ(scrolls.back().name, "files");
    const View::ScrollGeometry where = document_.virtual_scroll_geometry("files", false);
    ASSERT_TRUE(where.found);
    EXPECT_GT(where.offset, 24);
    EXPECT_DOUBLE_EQ(where.extent, 340); // the host class's height

    view_.set_scroll_provider([this](std::string_view key, Axis axis) {
        return document_.virtual_scroll_geometry(key, axis == Axis::Horizontal);
    });
    rebuild();
    const WidgetNode* list = view_.resolve_widget_ref(view_.find_widget("files"));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(attr_of(*list, "data-first-item"), std::to_string(where.offset / 24));
    const std::string lead = "height:" + std::to_string((where.offset / 24 - 2) * 24) + "px";
    EXPECT_EQ(attr_of(list->children.front(), "style"), lead);
}

} // namespace
} // namespace orvaneui
