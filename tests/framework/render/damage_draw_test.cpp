// A recording that visits only the subtrees meeting the viewport or the
// dirty rectangles must hold the very bytes of a whole recording: one
// renderer follows a page through changes, drawing around the damage where
// it may, while another records a twin page whole at every step; the two
// retained lists are compared record for record and payload byte for byte.
#include "orvaneui/document.hpp"
#include "orvaneui/event.hpp"
#include "orvaneui/renderer.hpp"
#include "orvaneui/view_sink.hpp"

#include "support/renderer_fixture.hpp"
#include "support/renderer_probe.hpp"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <random>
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

// Both renderers draw at this size, so in the first page the box at y 700 starts 500 px below the
// viewport.
constexpr int kWidth = 320, kHeight = 200;

struct Step {
    const char* name;
    // Called twice per step, once with the followed page and its renderer and once with the twin
    // and its own. It must act only through its arguments, or the two pages drift apart.
    std::function<void(Document&, Renderer&)> change;
    // True asks for a damage draw in that frame and false asks for none, so a needless whole
    // recording fails the test just as a wrongly taken shortcut does.
    bool drawn_around_damage; // the followed renderer may skip the whole recording
};

// Over the scroller (its padding box spans y 47..107).
void wheel(Document& d, Renderer& r, float dy) {
    Event e;
    // The event goes through the renderer that draws the document, so each page is scrolled by its
    // own renderer. A negative wheel_dy brings later children into view.
    e.type = EventType::MouseWheel;
    e.pos = Point{40, 80};
    e.wheel_dy = dy;
    r.dispatch(d, e);
}

// Keeps two renderers and two documents in step: whatever is done to page is done to twin, and
// only the way of recording differs. The tests compare the retained lists, not pixels.
class DamageDrawTest : public GpuTest {
protected:
    void SetUp() override {
        GpuTest::SetUp();
        // A fatal assertion in the base SetUp returns only from that function, so it has to be
        // checked here before any GL work starts.
        if (HasFatalFailure()) return;
        followed.init_gl();
        whole.init_gl();
        ASSERT_TRUE(followed.ready() && whole.ready());
        page.set_html(kPageHtml);
        twin.set_html(kPageHtml);
        target = std::make_unique<TargetFramebuffer>(kWidth, kHeight);
    }
    void TearDown() override {
        // The framebuffer and both renderers give up their GL objects while the context still
        // exists, which is why the base TearDown comes last.
        target.reset();
        followed.shutdown();
        whole.shutdown();
        GpuTest::TearDown();
    }

    // Joins the raw bytes of the commands and of the payload into one string for comparison. Since
    // the structs are copied as they lie in memory, any padding between their fields takes part
    // too and must be equal in both lists.
    static std::string bytes_of(const detail::DisplayList& list) {
        std::string out(list.commands.size() * sizeof(detail::DisplayCommand), '\0');
        // An empty vector may return a null data pointer, which memcpy must not be given; two
        // empty lists simply yield "|".
        if (!out.empty()) std::memcpy(out.data(), list.commands.data(), out.size());
        return out + "|" + std::string(list.payload.begin(), list.payload.end());
    }

    // Replaces both documents but keeps the renderers, whose counters and retained state carry on
    // from the earlier page.
    void load(const std::string& html) {
        page.set_html(html);
        twin.set_html(html);
    }

    // Renders both pages, the twin always whole, and compares the lists;
    // whether the followed one was drawn around the damage.
    bool render_and_compare() {
        // damage_draws only ever serves as a running count here, so the answer for this frame is
        // whether it differs after the render.
        const std::uint64_t before = probe::record_of(followed)->damage_draws;
        followed.render_to(page, target->target());
        probe::record_of(whole)->drawn_stamp = 0; // never around the damage
        whole.render_to(twin, target->target());
        // The count runs over the renderer's whole life, so zero here also vouches for the frames
        // before this one.
        EXPECT_EQ(probe::record_of(whole)->damage_draws, 0u);
        const detail::DisplayList& a = probe::record_of(followed)->retained;
        const detail::DisplayList& b = probe::record_of(whole)->retained;
        EXPECT_EQ(a.commands.size(), b.commands.size());
        // The hash is kept beside the list, so it is checked on its own: right bytes with a stale
        // hash would fail here.
        EXPECT_EQ(a.hash, b.hash);
        // Comparing inside EXPECT_TRUE prints the short message on a mismatch instead of two long
        // binary strings.
        EXPECT_TRUE(bytes_of(a) == bytes_of(b)) << "the recorded bytes differ";
        return probe::record_of(followed)->damage_draws != before;
    }

    // They draw into the same target one after the other, which does no harm because only their
    // recorded lists are read afterwards.
    Renderer followed, whole;
    Document page, twin;
    std::unique_ptr<TargetFramebuffer> target; // made once the GL context is there
};

TEST_F(DamageDrawTest, DrawingAroundTheDamageRecordsWhatAWholeDrawRecords) {
    // The steps build on each other and cannot be reordered freely: the two scrolls of -3 are
    // undone by the later 6, and once the badge gets its z-index the remaining steps all expect a
    // whole recording, since that class is never taken off again.
    const std::vector<Step> steps = {
        {"first frame", [](Document&, Renderer&) {}, false},
        {"visible background", [](Document& d, Renderer&) { d.set_attribute_by_id("r2", "class", "row hot"); },
         true},
        {"visible and far below at once",
         [](Document& d, Renderer&) {
             // One change inside the viewport and one far below it fall into the same frame, so
             // the recording has to take up the first while the second adds nothing visible.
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
        // Both documents are changed before either is rendered, so the two recordings describe the
        // same state.
        step.change(page, followed);
        step.change(twin, whole);
        const std::uint64_t before = probe::record_of(followed)->damage_draws;
        followed.render_to(page, target->target());
        probe::record_of(whole)->drawn_stamp = 0; // never around the damage
        whole.render_to(twin, target->target());
        EXPECT_EQ(probe::record_of(whole)->damage_draws, 0u);
        if (step.drawn_around_damage) {
            // Exactly one more is asked for, which is stricter than the plain yes or no that
            // render_and_compare returns.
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

// Rows well past the viewport in sections, a scroller, a fixed box, a
// rotated row, a box of wrapping text and the root a view batch writes to.
std::string layout_page() {
    std::string html = R"(<style>
body { margin: 0; background: #f4f4f8; color: #223; font-size: 13px; }
.row { margin: 2px 6px; padding: 2px 6px; border: 1px solid #99a; }
.pad { padding: 12px 6px; }
.tall { height: 120px; }
.hot { background: #ffb347; }
.spin { transform: rotate(8deg); background: #9cf; }
.shadow { box-shadow: 0 6px 10px #000a; }
#scroller { height: 60px; overflow: auto; margin: 4px 6px; border: 1px solid #446; }
#scroller div { height: 24px; border-bottom: 1px solid #ccd; }
#fixed { position: fixed; right: 4px; top: 4px; width: 30px; height: 20px; background: #c0c; }
#text { width: 150px; border: 1px solid #484; }
#text.narrow { width: 70px; }
</style><body><div id=fixed></div><div id=orv-root><div id=first>view</div></div>
<div id=text>Some words that wrap over a few lines in a narrow box</div>
<div id=scroller><div>a</div><div>b</div><div id=s3>c</div><div>d</div></div>)";
    // Four sections of eight rows get the ids r0 to r31; row 4 of section 2, for example, is 2 * 8
    // + 4, so r20. The random test draws its row numbers from the same range, so a change of these
    // counts has to be made there too.
    for (int section = 0; section < 4; ++section) {
        html += "<section>";
        for (int row = 0; row < 8; ++row) {
            const std::string n = std::to_string(section * 8 + row);
            html += "<div class=row id=r" + n + ">Row " + n + "<span> cell</span></div>";
        }
        html += "</section>";
    }
    return html + "</body>";
}

void set(Document& d, const char* id, const char* name, const char* value) { d.set_attribute_by_id(id, name, value); }

// A view batch puts a block before the rows: the block list changes, which
// the damage draw declines, and the whole draw after it must still agree.
void insert_by_view_batch(Document& d) {
    // Without a sink the page stays as it is, and end_view_mutations is called only for a batch
    // that was begun.
    ViewSink* sink = d.begin_view_mutations();
    if (sink == nullptr) return;
    WidgetNode n;
    n.kind = WidgetKind::Container;
    n.tag = "div";
    n.dom_id = "orv-0000000000000009";
    // The root the batch writes to stands above the text box, the scroller and the sections in
    // layout_page, so a block 30 px high in it pushes all of them down.
    n.attrs = {{"id", "inserted"}, {"style", "height:30px;background:#3c3"}};
    sink->create_element(n, nullptr, 0);
    d.end_view_mutations();
}

TEST_F(DamageDrawTest, DrawingAroundTheDamageAfterALayoutRecordsWhatAWholeDrawRecords) {
    // Replaces the page that SetUp loaded, before the first frame is drawn.
    load(layout_page());
    // Each step starts from the layout the former ones left. Setting class replaces the whole
    // value, so "row tall" also drops an earlier "pad". Going from "row" to "row pad" raises the
    // vertical padding from 2 to 12 px on both sides, which moves the later rows by 20 px. Hiding
    // the text box and showing it again each cost a whole recording, and the step after them
    // checks that damage draws resume.
    const std::vector<Step> steps = {
        {"first frame", [](Document&, Renderer&) {}, false},
        {"padding moves the later rows", [](Document& d, Renderer&) { set(d, "r1", "class", "row pad"); }, true},
        {"below the viewport: nothing visible moves",
         [](Document& d, Renderer&) { set(d, "r28", "class", "row pad"); }, true},
        {"rows pushed out of the viewport", [](Document& d, Renderer&) { set(d, "r0", "class", "row tall"); }, true},
        {"rows back into the viewport", [](Document& d, Renderer&) { set(d, "r0", "class", "row"); }, true},
        {"a rotated row that moves", [](Document& d, Renderer&) { set(d, "r3", "class", "row spin"); }, true},
        {"the rows above it grow", [](Document& d, Renderer&) { set(d, "r1", "class", "row tall"); }, true},
        {"and shrink", [](Document& d, Renderer&) { set(d, "r1", "class", "row"); }, true},
        {"a shadow on a row below: nothing to record", [](Document& d, Renderer&) { set(d, "r20", "class", "row shadow"); },
         false},
        {"the shadowed row moves up into view",
         [](Document& d, Renderer&) { set(d, "r0", "style", "margin-top:-400px"); }, true},
        {"and down out of it", [](Document& d, Renderer&) { set(d, "r0", "style", ""); }, true},
        {"a box hidden: the kept paint list no longer holds",
         [](Document& d, Renderer&) { set(d, "text", "style", "display:none"); }, false},
        {"shown again", [](Document& d, Renderer&) { set(d, "text", "style", ""); }, false},
        {"moved after being shown", [](Document& d, Renderer&) { set(d, "r1", "class", "row pad"); }, true},
        {"a scroller's content grows", [](Document& d, Renderer&) { set(d, "s3", "style", "height:90px"); }, true},
        {"scrolled in it", [](Document& d, Renderer& r) { wheel(d, r, -3.0f); }, true},
        {"its content shrinks under the offset", [](Document& d, Renderer&) { set(d, "s3", "style", "height:4px"); }, true},
        {"text reflows", [](Document& d, Renderer&) { set(d, "text", "class", "narrow"); }, true},
        {"text reflows back", [](Document& d, Renderer&) { set(d, "text", "class", ""); }, true},
        {"the fixed box moves", [](Document& d, Renderer&) { set(d, "fixed", "style", "top:40px"); }, true},
        {"rows move under the fixed box", [](Document& d, Renderer&) { set(d, "r2", "class", "row pad"); }, true},
        {"a row offset far out of its section, below the viewport both ways",
         [](Document& d, Renderer&) { set(d, "r30", "style", "position:relative;top:-300px"); }, true},
        {"its section shifts up with it: the row comes into view",
         [](Document& d, Renderer&) { set(d, "r0", "style", "margin-top:-250px"); }, true},
        {"a view batch inserts a block", [](Document& d, Renderer&) { insert_by_view_batch(d); }, false},
        {"rows move after the insert", [](Document& d, Renderer&) { set(d, "r2", "class", "row"); }, true},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.change(page, followed);
        step.change(twin, whole);
        // The lists are compared inside the call; this line adds the check on which way the frame
        // was recorded.
        EXPECT_EQ(render_and_compare(), step.drawn_around_damage);
    }
}

// Random geometry changes on a few pages, each frame compared with a whole
// recording of a twin that went through the same changes.
TEST_F(DamageDrawTest, RandomGeometryChangesRecordWhatAWholeDrawRecords) {
    // The plain "row" and the empty style are among the choices, so a run also undoes earlier
    // changes instead of only piling them up.
    const std::vector<const char*> classes = {"row", "row pad", "row tall", "row spin", "row hot", "row shadow",
                                              "row pad spin"};
    const std::vector<const char*> styles = {"", "height:3px", "display:none", "margin-top:40px", "width:90px",
                                             "position:relative;top:-30px", "transform:translate(0,20px)"};
    // Each seed also picks a page: 1 uses the plain layout, 2 clips the sections at 140 px, and 3
    // gives them borders and margins.
    for (const unsigned seed : {1u, 2u, 3u}) {
        SCOPED_TRACE(seed);
        std::string html = layout_page();
        if (seed == 2) html += "<style>section { overflow: hidden; max-height: 140px; }</style>";
        if (seed == 3) html += "<style>section { border: 2px solid #000; margin: 6px; }</style>";
        load(html);
        // The standard fixes the sequence of mt19937, and the values are reduced with % rather
        // than by a distribution, whose results differ between libraries. A failing seed therefore
        // replays the same steps everywhere.
        std::mt19937 random(seed);
        int around = 0;
        for (int step = 0; step < 60; ++step) {
            const std::string id = "r" + std::to_string(random() % 32);
            // 0 to 5 change a class, 6 to 8 a style, and 9 turns the wheel, so about six, three
            // and one in ten.
            const unsigned pick = random() % 10;
            std::string what;
            if (pick < 6) {
                // Drawn once and applied to both pages; a separate draw for the twin would give it
                // a different change and shift the rest of the sequence.
                const char* c = classes[random() % classes.size()];
                page.set_attribute_by_id(id, "class", c);
                twin.set_attribute_by_id(id, "class", c);
                what = id + " class " + c;
            } else if (pick < 9) {
                const char* st = styles[random() % styles.size()];
                page.set_attribute_by_id(id, "style", st);
                twin.set_attribute_by_id(id, "style", st);
                what = id + " style " + st;
            } else {
                // Both directions are equally likely, so the scroller moves back as well as
                // forward, and may be pushed against either end.
                const float dy = random() % 2 == 0 ? -3.0f : 3.0f;
                wheel(page, followed, dy);
                wheel(twin, whole, dy);
                what = "wheel";
            }
            // Together with the seed above, this names the failing change in the test output.
            SCOPED_TRACE(what);
            // The call does the rendering and comparing, so it has to run at every step, even when
            // the random change sets a value the row already had. Which way a frame is recorded is
            // only counted here, because a random change such as display:none may rule the damage
            // draw out.
            around += render_and_compare() ? 1 : 0;
        }
        EXPECT_GT(around, 0); // the pages did go down the damage draw
    }
}

} // namespace
} // namespace orvaneui::test
