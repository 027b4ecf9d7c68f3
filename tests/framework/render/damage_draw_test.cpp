// A recording that visits only the subtrees meeting the viewport or the
// dirty rectangles must hold the very bytes of a whole recording: one
// renderer follows a page through changes, drawing around the damage where
// it may, while another records a twin page whole at every step; the two
// retained lists are compared record for record and payload byte for byte.
#include "orvaneui/document.hpp"
#include "orvaneui/event.hpp"
#include "orvaneui/renderer.hpp"

#include "support/renderer_fixture.hpp"
#include "support/renderer_probe.hpp"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace orvaneui::test {
namespace {

// Rows; a scroller whose last children lie below its box and below the
// viewport; a hidden box in view whose parent lies below the viewport; a
// rotated badge; list markers; and a box far below the viewport.
constexpr const char* kPageHtml = R"(<style>
body { margin: 0; background: #f4f4f8; color: #223; font-size: 13px; }
.row { margin: 2px 6px; padding: 2px 6px; border: 1px solid #99a; border-radius: 5px; }
.hot { background: #ffb347; }
#scroller { height: 60px; overflow: auto; margin: 4px 6px; border: 1px solid #446; }
#scroller div { height: 30px; border-bottom: 1px solid #ccd; }
#holder { height: 4px; }
#ghost { position: absolute; left: 200px; top: -150px; width: 40px; height: 20px; background: #c0c;
         visibility: hidden; }
#badge { position: absolute; left: 240px; top: 8px; width: 30px; height: 14px; background: #36c;
         transform: rotate(10deg); }
#badge.more { transform: rotate(25deg); }
#badge.top { z-index: 3; }
#far { position: absolute; left: 10px; top: 700px; width: 60px; height: 30px; background: #c33; }
li { margin-left: 24px; }
</style><body>
<div class=row id=r1>First row</div>
<div class=row id=r2>Second row</div>
<div id=scroller><div>a</div><div>b</div><div>c</div><div>d</div><div>e</div><div>f</div><div>g</div>
<div>h</div><div>i</div><div>j</div><div>k</div><div id=last>l</div></div>
<ul><li id=l1>one</li><li id=l2>two</li></ul>
<div style="height:150px"></div>
<div id=holder><div id=ghost></div></div>
<div id=badge></div>
<div id=far></div>
</body>)";

constexpr int kWidth = 320, kHeight = 200;

struct Step {
    const char* name;
    std::function<void(Document&, Renderer&)> change;
    bool drawn_around_damage; // the followed renderer may skip the whole recording
};

void wheel(Document& d, Renderer& r, float dy) {
    Event e;
    e.type = EventType::MouseWheel;
    e.pos = Point{40, 110};
    e.wheel_dy = dy;
    r.dispatch(d, e);
}

class DamageDrawTest : public GpuTest {
protected:
    void SetUp() override {
        GpuTest::SetUp();
        if (HasFatalFailure()) return;
        followed.init_gl();
        whole.init_gl();
        ASSERT_TRUE(followed.ready() && whole.ready());
        page.set_html(kPageHtml);
        twin.set_html(kPageHtml);
        target = std::make_unique<TargetFramebuffer>(kWidth, kHeight);
    }
    void TearDown() override {
        target.reset();
        followed.shutdown();
        whole.shutdown();
        GpuTest::TearDown();
    }

    static std::string bytes_of(const detail::DisplayList& list) {
        std::string out(list.commands.size() * sizeof(detail::DisplayCommand), '\0');
        if (!out.empty()) std::memcpy(out.data(), list.commands.data(), out.size());
        return out + "|" + std::string(list.payload.begin(), list.payload.end());
    }

    Renderer followed, whole;
    Document page, twin;
    std::unique_ptr<TargetFramebuffer> target; // made once the GL context is there
};

TEST_F(DamageDrawTest, DrawingAroundTheDamageRecordsWhatAWholeDrawRecords) {
    const std::vector<Step> steps = {
        {"first frame", [](Document&, Renderer&) {}, false},
        {"visible background", [](Document& d, Renderer&) { d.set_attribute_by_id("r2", "class", "row hot"); },
         true},
        {"visible and far below at once",
         [](Document& d, Renderer&) {
             d.set_attribute_by_id("r1", "class", "row hot");
             d.set_attribute_by_id("far", "style", "background:#3c3");
         },
         true},
        {"scrolled: children below come into view", [](Document& d, Renderer& r) { wheel(d, r, -3.0f); }, true},
        {"scrolled further", [](Document& d, Renderer& r) { wheel(d, r, -3.0f); }, true},
        {"hidden box outside its parent shown",
         [](Document& d, Renderer&) { d.set_attribute_by_id("ghost", "style", "visibility:visible"); }, true},
        {"transform changed", [](Document& d, Renderer&) { d.set_attribute_by_id("badge", "class", "more"); },
         true},
        {"list item background", [](Document& d, Renderer&) { d.set_attribute_by_id("l2", "class", "hot"); },
         true},
        {"scrolled back", [](Document& d, Renderer& r) { wheel(d, r, 6.0f); }, true},
        {"background removed", [](Document& d, Renderer&) { d.set_attribute_by_id("r2", "class", "row"); }, true},
        {"z-index alone: the order is no longer the document's",
         [](Document& d, Renderer&) { d.set_attribute_by_id("badge", "class", "more top"); }, false},
        {"changed while layered", [](Document& d, Renderer&) { d.set_attribute_by_id("r1", "class", "row"); },
         false},
        {"z-index with a new position",
         [](Document& d, Renderer&) { d.set_attribute_by_id("r1", "style", "position:relative;z-index:2"); },
         false},
        {"changed under a new position",
         [](Document& d, Renderer&) { d.set_attribute_by_id("r2", "class", "row hot"); }, false},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.change(page, followed);
        step.change(twin, whole);
        const std::uint64_t before = probe::record_of(followed)->damage_draws;
        followed.render_to(page, target->target());
        probe::record_of(whole)->drawn_stamp = 0; // never around the damage
        whole.render_to(twin, target->target());
        EXPECT_EQ(probe::record_of(whole)->damage_draws, 0u);
        if (step.drawn_around_damage) {
            EXPECT_EQ(probe::record_of(followed)->damage_draws, before + 1) << "drawn around the damage";
        } else {
            EXPECT_EQ(probe::record_of(followed)->damage_draws, before);
        }
        const detail::DisplayList& a = probe::record_of(followed)->retained;
        const detail::DisplayList& b = probe::record_of(whole)->retained;
        EXPECT_EQ(a.commands.size(), b.commands.size());
        EXPECT_EQ(a.hash, b.hash);
        EXPECT_TRUE(bytes_of(a) == bytes_of(b)) << "the recorded bytes differ";
    }
}

} // namespace
} // namespace orvaneui::test
