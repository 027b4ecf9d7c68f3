// Hover in an App after a virtual list scrolled under the pointer: the wheel,
// the rebuild the frame makes for it and the move it dispatches after, then
// a move onto a form. The rows hovered before keep neither the hover bit
// nor the hover colour.
#include "support/call_log_painter.hpp"
#include "support/view_app.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orvaneui {
namespace {

namespace probe = test::probe;

constexpr const char* kHoverFill = "#323744ff";

struct ListPage {
    std::vector<std::string> names;
    ListPage() {
        for (int i = 0; i < 1000; ++i) names.push_back("Item " + std::to_string(i));
    }
    void build(View& v) {
        View::Scope row = v.container("", "split");
        row.attr("style", "display:flex;flex-direction:row;height:400px");
        {
            View::Scope list = v.container("", "list-box");
            list.attr("style", "height:300px;width:300px;display:flex;flex-direction:column");
            v.virtual_list("rows", names);
        }
        View::Scope form = v.panel("form");
        v.paragraph("A form", "", "formtext");
    }
};

class HoverAfterScroll : public test::ViewApp {
public:
    // The rows whose element holds the hover bit, by their text.
    std::vector<std::string> hovered_rows() {
        layout();
        std::vector<std::string> out;
        const std::vector<Block>& blocks = probe::blocks(document());
        const auto& store = probe::record_of(document())->styles.style_store;
        for (std::size_t i = 0; i + 1 < blocks.size(); ++i) {
            bool row = false;
            for (const std::string& c : blocks[i].classes) row = row || c == "tvr-list__item";
            if (!row || (store.state_bits(blocks[i].element) & 1) == 0) continue;
            std::size_t text = i + 1;
            while (text < blocks.size() && blocks[text].tag != "#text") ++text;
            out.push_back(text < blocks.size() ? blocks[text].text : std::string());
        }
        return out;
    }
    int hover_fills() {
        layout();
        test::CallLogPainter painter;
        document().draw(painter);
        int n = 0;
        for (const std::string& call : painter.calls) n += call.find(kHoverFill) != std::string::npos;
        return n;
    }
    Point row_centre(const std::string& text) {
        layout();
        const std::vector<Block>& blocks = probe::blocks(document());
        for (std::size_t i = 0; i < blocks.size(); ++i) {
            if (blocks[i].text != text) continue;
            int b = int(i);
            while (blocks[std::size_t(b)].tag == "#text" || blocks[std::size_t(b)].anonymous_run) {
                b = blocks[std::size_t(b)].parent;
            }
            const Rect r = probe::block_rect(document(), std::size_t(b));
            return {r.x + r.w / 2, r.y + r.h / 2};
        }
        ADD_FAILURE() << text;
        return {};
    }
};

TEST_F(HoverAfterScroll, HoverFollowsThePointerAndLeavesTheRowsItLeft) {
    ListPage page;
    app.set_view([&](View& v) { page.build(v); });
    const Point at = row_centre("Item 1");
    mouse_at(EventType::MouseMove, at);
    EXPECT_EQ(hovered_rows(), std::vector<std::string>{"Item 1"});
    EXPECT_EQ(hover_fills(), 1);

    // 200 rows down; the frame rebuilds and moves the pointer where it is.
    const Rect row = rect("rows");
    ASSERT_GT(row.h, 0);
    const int row_height = row_centre("Item 2").y - at.y;
    ASSERT_GT(row_height, 0);
    dispatch(test::wheel(at.x, at.y, -float(200 * row_height) / 24.f));
    ASSERT_TRUE(test::app_probe::scroll_rebuild(app));
    app.rebuild_view();
    mouse_at(EventType::MouseMove, at);
    const std::vector<std::string> under = hovered_rows();
    ASSERT_EQ(under.size(), 1u);
    EXPECT_NE(under[0], "Item 1");
    EXPECT_EQ(hover_fills(), 1);

    // Onto the form: no row is hovered, none painted in the hover colour.
    mouse_at(EventType::MouseMove, centre("formtext"));
    EXPECT_EQ(hovered_rows(), std::vector<std::string>{});
    EXPECT_EQ(hover_fills(), 0);
    bool on_form = false;
    for (const Document::HoverInfo& info : document().hovered_info_chain()) {
        for (const auto& a : info.attrs) on_form = on_form || (a.first == "data-orv-name" && a.second == "form");
    }
    EXPECT_TRUE(on_form);
}

} // namespace
} // namespace orvaneui
