// Hover and press in a View-built dock workspace repaint what paints
// differently: the boxes whose style changed, not the panes and splits
// around them that the pointer state also reaches.
#include "support/dispatch_page.hpp"
#include "support/tavrin_page.hpp"

#include "orvaneui/document.hpp"
#include "orvaneui/event.hpp"
#include "orvaneui/view.hpp"

#include <gtest/gtest.h>

#include <string>

namespace orvaneui {
namespace {

constexpr int kWidth = 1000;
constexpr int kHeight = 700;

void workspace(View& view) {
    view.document_view("workspace", [](View& v) {
        v.document([](View& d) { d.paragraph("Doc", {}, "doc-text"); }, "Scene", "photo");
        v.dockpanel("Files", DockLocation::docked(Dock::Left, 240), [](View& p) { p.button("Open", false, "open"); },
                    "folder", "files");
        v.dockpanel("Inspector", DockLocation::docked(Dock::Right, 300),
                    [](View& p) { p.checkbox("Visible", true, "visible"); }, "adjustments", "inspector");
    });
}

class DockPointerDirty : public ::testing::Test {
protected:
    DockPointerDirty() {
        document.set_resource_loader([](std::string_view url) { return test::embedded_asset(url); });
        View view{ViewTheme::Tavrin};
        view.begin(nullptr);
        workspace(view);
        view.end();
        document.set_html(view.to_html_shell());
        view.clear();
        view.begin(document.begin_view_mutations());
        workspace(view);
        view.end();
        document.end_view_mutations();
        document.attach_script(DocumentScript::UiControls);
        document.layout(kWidth, kHeight, nullptr);
        document.take_dirty_rects();
    }
    // The event dispatched and laid out; the share of the window it dirtied
    // and whether the dirty rectangles hold `must_cover`.
    double dirtied(const Event& e, const Rect& must_cover = {}, bool* covered = nullptr) {
        document.dispatch(e);
        document.layout(kWidth, kHeight, nullptr);
        long long area = 0;
        bool holds = false;
        for (const Rect& r : document.take_dirty_rects()) {
            area += (long long)r.w * r.h;
            holds = holds || (r.x <= must_cover.x && r.y <= must_cover.y && must_cover.x + must_cover.w <= r.x + r.w &&
                              must_cover.y + must_cover.h <= r.y + r.h);
        }
        if (covered != nullptr) *covered = holds;
        return double(area) / (double(kWidth) * kHeight);
    }

    Document document;
};

TEST_F(DockPointerDirty, HoverAndPressRepaintOnlyTheBoxesThatChange) {
    using test::mouse;
    // The document pane's empty background: nothing there paints differently
    // under the pointer or a press.
    EXPECT_LT(dirtied(mouse(EventType::MouseMove, 500, 400)), 0.03);
    EXPECT_EQ(dirtied(mouse(EventType::MouseMove, 510, 410)), 0.0);
    EXPECT_EQ(dirtied(mouse(EventType::MouseDown, 510, 410)), 0.0);
    EXPECT_EQ(dirtied(mouse(EventType::MouseUp, 510, 410)), 0.0);
    // A button takes its hover and active looks: its own box is repainted.
    const Rect open = document.find_element_rect("[data-orv-name=open]");
    ASSERT_GT(open.w, 0);
    const int x = open.x + open.w / 2, y = open.y + open.h / 2;
    bool covered = false;
    EXPECT_LT(dirtied(mouse(EventType::MouseMove, x, y), open, &covered), 0.03);
    EXPECT_TRUE(covered);
    EXPECT_LT(dirtied(mouse(EventType::MouseDown, x, y), open, &covered), 0.03);
    EXPECT_TRUE(covered);
}

} // namespace
} // namespace orvaneui
