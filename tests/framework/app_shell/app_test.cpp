// The App's configuration, its state after construction, and the operations
// on content, frames, input and the window that work without a window.
#include "support/app_probe.hpp"
#include "support/child_process.hpp"
#include "support/document_probe.hpp"

#include "orvaneui/app.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>

namespace orvaneui {
namespace {

namespace ap = test::app_probe;

// Most tests here start from this App, which is returned by value, and then plant private state
// through the ap accessors. Those return references into the App's record, so the tests both read
// and assign fields with them.
App plain_app() { return App(ap::plain_config()); }

TEST(AppConfig, Defaults) {
    const App::Config c;
    EXPECT_EQ(c.title, "OrvaneUI");
    EXPECT_EQ(c.width, 1024);
    EXPECT_EQ(c.height, 768);
    EXPECT_EQ(color_word(c.clear_color), 0xff2e1e1eu);
    EXPECT_TRUE(c.high_dpi);
    EXPECT_TRUE(c.vsync);
    EXPECT_EQ(c.default_font_family, "sans-serif");
    EXPECT_EQ(c.default_font_size, 16);
    EXPECT_EQ(c.asset_folders, std::vector<std::string>{"."});
    // An empty loader means that the asset folders above are searched; setting one replaces the
    // folders.
    EXPECT_FALSE(c.resource_loader);
    EXPECT_FALSE(c.perf_overlay);
    EXPECT_EQ(c.perf_overlay_corner, DebugOverlayCorner::TopRight);
    EXPECT_TRUE(c.devtools_shortcut);
    EXPECT_FALSE(c.on_layout_changed);
    EXPECT_FALSE(c.no_bundle_tavrin);
}

TEST(App, DefaultStateAfterConstruction) {
    // The variable can switch the overlay on even when the configuration leaves it off, so a value
    // inherited from the shell would fail the overlay check below.
    unsetenv("ORVANEUI_PERF_OVERLAY");
    App app;
    // The record keeps a pointer back to the App that owns it; moves have to update it.
    EXPECT_EQ(ap::app(app), &app);
    EXPECT_EQ(ap::config(app).title, "OrvaneUI");
    EXPECT_EQ(color_word(ap::renderer(app).clear_color()), 0xff2e1e1eu);
    EXPECT_FALSE(app.perf_overlay_enabled());
    EXPECT_EQ(ap::overlay_corner(app), DebugOverlayCorner::TopRight);
    EXPECT_EQ(app.min_frame_time(), 0.0);
    EXPECT_FALSE(app.pointer_captured());
    // A new App is dirty, so its first frame is due although nothing is settling or animating.
    EXPECT_TRUE(ap::dirty(app));
    EXPECT_EQ(ap::settle_frames(app), 0);
    EXPECT_EQ(ap::exit_code(app), 0);
    const FrameTelemetry& t = app.frame_telemetry();
    EXPECT_EQ(t.v, 1u);
    EXPECT_EQ(t.frame, 0u);
    EXPECT_EQ(t.dpi, 0.0f);
    EXPECT_EQ(t.fb_w, 0);
    EXPECT_EQ(version_string(), std::string("0.4.0"));
    EXPECT_STREQ(version_string(), kVersion);
}

TEST(App, ConfigurationReachesTheRecordAndRenderer) {
    App::Config config;
    config.title = "Mixer";
    // Four different channel values, so that a swapped or dropped channel changes the packed word.
    config.clear_color = Color{1, 2, 3, 4};
    config.perf_overlay = true;
    config.perf_overlay_corner = DebugOverlayCorner::BottomLeft;
    config.no_bundle_tavrin = true;
    App app(config);
    EXPECT_EQ(ap::config(app).title, "Mixer");
    EXPECT_EQ(color_word(ap::renderer(app).clear_color()), color_word(Color{1, 2, 3, 4}));
    EXPECT_TRUE(app.perf_overlay_enabled());
    EXPECT_EQ(ap::overlay_corner(app), DebugOverlayCorner::BottomLeft);
}

// A loader whose copy throws: start-up copies the configuration's loader,
// so construction fails after the record was made.
struct CopyThrows {
    // Each live loader holds one reference, so the use count tells how many are left.
    std::shared_ptr<int> token;
    explicit CopyThrows(std::shared_ptr<int> t) : token(std::move(t)) {}
    // Declaring the copy constructor suppresses the implicit move. Without this line, putting the
    // loader into the configuration would already copy it and throw there, before any App is
    // constructed.
    CopyThrows(CopyThrows&&) = default;
    CopyThrows(const CopyThrows&) { throw std::runtime_error("no copies"); }
    std::string operator()(std::string_view) const { return {}; }
};

TEST(App, AFailedConstructionReleasesTheRecord) {
    const auto token = std::make_shared<int>(0);
    App::Config config;
    config.resource_loader = CopyThrows(token);
    // One reference is the test's own, the other belongs to the loader in the configuration. The
    // temporary gave its reference away when it was moved from.
    EXPECT_EQ(token.use_count(), 2);
    // The configuration is moved in, so a count back at 1 shows that neither the local variable
    // nor the abandoned record still holds the loader.
    EXPECT_THROW(App app(std::move(config)), std::runtime_error);
    EXPECT_EQ(token.use_count(), 1);
}

TEST(App, MovesFollowTheRecordAndDestructionClearsIt) {
    App a = plain_app();
    // Moves hand over the same record, so its address identifies it through all the steps below.
    // Only the App around it changes, and with it the pointer back.
    const detail::AppImpl* record = detail::app_impl(a);
    App b = std::move(a);
    EXPECT_EQ(detail::app_impl(a), nullptr);
    EXPECT_EQ(detail::app_impl(b), record);
    EXPECT_EQ(ap::app(b), &b);

    App c = plain_app();
    // Taken before the assignment, because the handle is the way to ask about the first record
    // once c holds another.
    const AppHandle replaced = c.handle();
    c = std::move(b);
    EXPECT_EQ(detail::app_impl(c), record);
    EXPECT_EQ(ap::app(c), &c);
    EXPECT_FALSE(replaced.is_valid()); // c's first record went with the assignment
    // Self-move through a reference, since compilers warn about the direct form. The assignment
    // must not release the record it is about to take over.
    App& same = c;
    c = std::move(same);
    EXPECT_EQ(detail::app_impl(c), record);
    EXPECT_EQ(ap::app(c), &c);
}

// The first half plants the opposite of what a load should leave behind, so each check afterwards
// proves that the second load_html did the work.
TEST(App, LoadHtmlReplacesContentAndForgetsBindings) {
    App app = plain_app();
    app.load_html("<div id=pop class=tvr-popover>open</div>");
    app.document().attach_script(DocumentScript::UiControls);
    ap::click_bindings(app).emplace_back("b", [] {});
    ap::change_bindings(app).emplace_back("c", [](std::string_view) {});
    ap::commit_bindings(app).emplace_back("d", [](std::string_view) {});
    ap::held_changes(app).push_back(Document::WidgetChange{"c", "1", false});
    ap::view_builder(app) = [](View&) {};
    ap::view_loaded(app) = true;
    ap::dirty(app) = false;
    ap::animating(app) = true;
    // The first load may have left its own count here; from 0, the 3 expected below can only come
    // from the second load.
    ap::settle_frames(app) = 0;

    app.load_html("<div id=pop class=tvr-popover hidden>closed as written</div><p id=after>x</p>");
    // The markup reads back as it was passed in, with hidden still on the popover, while the layer
    // count below says that it is open. The state carried over from the old content is not written
    // into the markup.
    EXPECT_EQ(test::probe::html(app.document()), "<div id=pop class=tvr-popover hidden>closed as written</div>"
                                                 "<p id=after>x</p>");
    EXPECT_EQ(app.document().capture_transient_state().layers.size(), 1u); // the popover stays open
    EXPECT_FALSE(test::probe::ui_controls(app.document()));
    EXPECT_TRUE(ap::click_bindings(app).empty());
    EXPECT_TRUE(ap::change_bindings(app).empty());
    EXPECT_TRUE(ap::commit_bindings(app).empty());
    EXPECT_TRUE(ap::held_changes(app).empty());
    EXPECT_TRUE(ap::dirty(app));
    EXPECT_FALSE(ap::animating(app));
    EXPECT_EQ(ap::settle_frames(app), 3);
    EXPECT_TRUE(ap::view_builder(app)); // the view stays installed
    EXPECT_TRUE(ap::view_loaded(app));
}

TEST(App, LoadHtmlFileReadsNothing) {
    // The file exists and has content, so the false result cannot be put down to a missing path. A
    // refused load also leaves the current document alone.
    const std::string path = test::make_temp_dir() + "/page.html";
    std::FILE* f = std::fopen(path.c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fputs("<p>file</p>", f);
    std::fclose(f);
    App app = plain_app();
    app.load_html("<p>kept</p>");
    EXPECT_FALSE(app.load_html_file(path));
    EXPECT_FALSE(app.load_html_file(""));
    EXPECT_EQ(test::probe::html(app.document()), "<p>kept</p>");
}

TEST(App, SetStylesheetBeforeAndAfterALoadedView) {
    App app = plain_app();
    // Starting values are the reverse of those expected, so that the setter has to change both
    // flags.
    ap::dirty(app) = false;
    ap::animating(app) = true;
    app.set_stylesheet("p{color:red}");
    EXPECT_EQ(test::probe::user_css(app.document()), "p{color:red}");
    EXPECT_EQ(test::probe::user_css_base_url(app.document()), "");
    EXPECT_TRUE(ap::dirty(app));
    EXPECT_FALSE(ap::animating(app));
    EXPECT_FALSE(ap::view_loaded(app));

    // With a loaded view the sheet is set and the view loaded afresh, which
    // (without a builder to run) leaves it unloaded.
    ap::view_loaded(app) = true;
    app.set_stylesheet("q{color:blue}", "styles/");
    EXPECT_EQ(test::probe::user_css(app.document()), "q{color:blue}");
    EXPECT_EQ(test::probe::user_css_base_url(app.document()), "styles/");
    EXPECT_FALSE(ap::view_loaded(app));
}

TEST(App, InvalidateAsksForARebuildOnlyWithABuilder) {
    App app = plain_app();
    ap::dirty(app) = false;
    app.invalidate();
    EXPECT_TRUE(ap::dirty(app));
    EXPECT_FALSE(ap::rebuild_requested(app));

    app.set_view([](View&) {});
    EXPECT_TRUE(ap::view_builder(app));
    // set_view may raise these flags itself; both are cleared so that the checks see what
    // invalidate does.
    ap::dirty(app) = false;
    ap::rebuild_requested(app) = false;
    app.invalidate();
    EXPECT_TRUE(ap::dirty(app));
    EXPECT_TRUE(ap::rebuild_requested(app));
}

TEST(App, SetViewReplacesTheBuilderAndUnloadsTheView) {
    App app = plain_app();
    // The builder captures this pointer, so its use count shows how many copies of the builder are
    // alive: 2 means the test's own reference and one installed builder.
    auto first = std::make_shared<int>(1);
    app.set_view([first](View&) {});
    EXPECT_EQ(first.use_count(), 2);
    // A loaded view is not diffed into: the new builder's view is loaded whole.
    app.load_html("<p id=stale>stale</p>");
    ap::view_loaded(app) = true;
    app.set_view([](View& v) { v.paragraph("fresh", "", "fresh"); });
    EXPECT_EQ(first.use_count(), 1); // the old builder is gone
    EXPECT_TRUE(ap::view_loaded(app));
    // No frame runs here, so the layout is done by hand before element rectangles are read. An
    // element that does not exist reports width 0, which is how the old paragraph is shown to be
    // gone.
    app.document().layout(800, 600, nullptr);
    EXPECT_EQ(app.document().find_element_rect("#stale").w, 0);
    EXPECT_NE(test::probe::html(app.document()).find("orv-root"), std::string::npos);
    EXPECT_GT(app.document().find_element_rect("fresh").w, 0);
}

TEST(App, MountKeepsTheFunctionWithoutCallingIt) {
    App app = plain_app();
    int calls = 0;
    ap::dirty(app) = false;
    ap::animating(app) = true;
    app.mount([&] { ++calls; });
    EXPECT_TRUE(ap::mount_fn(app));
    EXPECT_TRUE(ap::dirty(app));
    EXPECT_FALSE(ap::animating(app));
    EXPECT_EQ(calls, 0);
}

TEST(App, CustomPaintRepaintAndWidgetValues) {
    App app = plain_app();
    app.load_html("<div id=m data-orv-paint=meter></div><input id=t type=text data-orv-name=title value=old>");
    ap::dirty(app) = false;
    app.set_custom_paint("meter", [](Painter&, const Rect&) {});
    EXPECT_EQ(test::probe::custom_paint(app.document()).count("meter"), 1u);
    EXPECT_FALSE(ap::dirty(app)); // registering asks for no frame

    ap::animating(app) = true;
    // No element paints under this name, so the call returns false and asks for no frame.
    EXPECT_FALSE(app.request_custom_repaint("gauge"));
    EXPECT_FALSE(ap::dirty(app));
    EXPECT_TRUE(app.request_custom_repaint("meter"));
    EXPECT_TRUE(ap::dirty(app));
    EXPECT_TRUE(ap::animating(app)); // sets dirty alone

    ap::dirty(app) = false;
    EXPECT_FALSE(app.set_widget_value("nobody", "x"));
    EXPECT_FALSE(ap::dirty(app));
    EXPECT_TRUE(app.set_widget_value("title", "new"));
    EXPECT_TRUE(ap::dirty(app));
    EXPECT_TRUE(ap::animating(app));
}

TEST(App, ImagesNeedTheGpu) {
    App app = plain_app();
    // One valid RGBA pixel, four bytes for 1 x 1, so the invalid handle comes from the absent GPU
    // and not from bad arguments.
    const std::uint8_t pixel[4] = {1, 2, 3, 4};
    EXPECT_FALSE(app.create_image_rgba(1, 1, pixel).is_valid());
}

TEST(App, CallbacksAreAppendedInOrder) {
    App app = plain_app();
    // Registering again adds to a list instead of replacing its entry: two passes leave two in
    // each, and the call after the loop brings the frame callbacks to 3.
    for (int i = 0; i < 2; ++i) {
        app.on_event_capture([](const Event&, const std::vector<Document::HoverInfo>&) { return false; });
        app.on_event([](const Event&, const std::vector<Document::HoverInfo>&) { return false; });
        app.on_frame([](double) {});
    }
    app.on_frame([](double) {});
    EXPECT_EQ(ap::capture_handlers(app).size(), 2u);
    EXPECT_EQ(ap::event_handlers(app).size(), 2u);
    EXPECT_EQ(ap::frame_callbacks(app).size(), 3u);
}

TEST(App, MinFrameTimeStoresNothingBelowZero) {
    App app = plain_app();
    // NaN fails every ordering comparison, so a check written as ms < 0 would let it through; it
    // has to end up as 0 like the negative values.
    const struct {
        double ms;
        double stored;
    } cases[] = {
        {16.5, 16.5}, {0, 0}, {-5, 0}, {-0.0, 0}, {std::nan(""), 0}, {-std::numeric_limits<double>::infinity(), 0},
    };
    for (const auto& c : cases) {
        app.set_min_frame_time(c.ms);
        EXPECT_EQ(app.min_frame_time(), c.stored) << c.ms;
        // -0.0 == 0 holds, so the comparison above cannot tell a stored negative zero from a
        // positive one.
        EXPECT_FALSE(std::signbit(app.min_frame_time())) << c.ms;
    }
}

TEST(App, OverlaySwitchesSettleThreeFrames) {
    App app = plain_app();
    app.set_perf_overlay_enabled(true);
    EXPECT_TRUE(app.perf_overlay_enabled());
    EXPECT_EQ(ap::settle_frames(app), 3);
    // Reset between the calls, so that each 3 is the work of the setter just before it. Switching
    // the overlay off settles frames too.
    ap::settle_frames(app) = 0;
    app.set_perf_overlay_corner(DebugOverlayCorner::BottomLeft);
    EXPECT_EQ(ap::overlay_corner(app), DebugOverlayCorner::BottomLeft);
    EXPECT_EQ(ap::settle_frames(app), 3);
    ap::settle_frames(app) = 0;
    app.set_perf_overlay_enabled(false);
    EXPECT_FALSE(app.perf_overlay_enabled());
    EXPECT_EQ(ap::settle_frames(app), 3);
}

TEST(App, ShouldRender) {
    using namespace std::chrono_literals;
    // A frame is due when at least one of dirty, animating, settle above 0 or overlay holds, and
    // pacing allows it. Pacing holds a frame back only if min_ms is set, a frame was rendered
    // before and too little time has passed: with 100 ms, 10 ms is too soon and 200 ms is enough.
    struct Case {
        const char* name;
        bool dirty, animating;
        int settle;
        bool overlay;
        double min_ms;
        bool has_last;
        std::chrono::milliseconds since;
        bool expected;
    };
    const Case cases[] = {
        {"nothing to show", false, false, 0, false, 0, false, 0ms, false},
        {"dirty", true, false, 0, false, 0, false, 0ms, true},
        {"animating", false, true, 0, false, 0, false, 0ms, true},
        {"settling", false, false, 1, false, 0, false, 0ms, true},
        {"overlay", false, false, 0, true, 0, false, 0ms, true},
        {"paced, too soon", true, false, 0, false, 100, true, 10ms, false},
        {"paced, due", true, false, 0, false, 100, true, 200ms, true},
        {"paced, nothing rendered yet", true, false, 0, false, 100, false, 0ms, true},
        {"paced, due but nothing to show", false, false, 0, false, 100, true, 200ms, false},
    };
    // One App serves all cases, so the loop must write every field of a case or the previous one
    // would leak into it.
    App app = plain_app();
    for (const Case& c : cases) {
        ap::dirty(app) = c.dirty;
        ap::animating(app) = c.animating;
        ap::settle_frames(app) = c.settle;
        app.set_perf_overlay_enabled(c.overlay);
        // Set again because the overlay setter above can leave 3 in the counter, which would make
        // a frame due in the cases that expect none.
        ap::settle_frames(app) = c.settle;
        app.set_min_frame_time(c.min_ms);
        ap::has_last_render(app) = c.has_last;
        // The last render is dated back instead of waiting. The 10 and 200 ms ages lie far from
        // the 100 ms limit, so a slow machine does not tip the result.
        ap::last_render_start(app) = std::chrono::steady_clock::now() - c.since;
        EXPECT_EQ(app.should_render(), c.expected) << c.name;
        EXPECT_EQ(ap::settle_frames(app), c.settle) << c.name; // a query: the counter stays
        EXPECT_EQ(ap::dirty(app), c.dirty) << c.name;
    }
}

// A blinking caret makes a frame due: should_render advances the blink.
TEST(App, ShouldRenderAdvancesTheCaretBlink) {
    App app = plain_app();
    app.load_html("<input id=f type=text value=abc style='width:200px;height:30px'>");
    app.document().layout(800, 600, nullptr);
    const Rect field = app.document().find_element_rect("#f");
    Event press;
    press.type = EventType::MouseDown;
    // Just inside the left edge at half height, so that press and release land in the field and
    // focus it. Without focus there would be no caret to blink.
    press.pos = Point{field.x + 5, field.y + field.h / 2};
    app.dispatch(press);
    press.type = EventType::MouseUp;
    app.dispatch(press);
    ASSERT_TRUE(app.document().text_input_active());

    app.document().set_caret_blink_interval(20);
    bool flipped = false;
    // Each turn sleeps at least 7 ms, so 100 turns give the caret 700 ms or more to flip before
    // the test fails.
    for (int i = 0; i < 100 && !flipped; ++i) {
        // The other reasons for a frame are cleared on each turn, which leaves the blink to make
        // should_render return true.
        ap::dirty(app) = false;
        ap::animating(app) = false;
        ap::settle_frames(app) = 0;
        std::this_thread::sleep_for(std::chrono::milliseconds(7));
        flipped = app.should_render();
    }
    EXPECT_TRUE(flipped);
    // The flag was cleared just before the call, so should_render raised it itself. Unlike in the
    // table above, the query has a side effect when the caret flips.
    EXPECT_TRUE(ap::dirty(app));
}

TEST(App, PointerCaptureAndQuit) {
    App app = plain_app();
    app.capture_pointer();
    EXPECT_TRUE(app.pointer_captured());
    app.release_pointer();
    EXPECT_FALSE(app.pointer_captured());

    // Outside a running loop, quit just records the request and the code. Negative codes are kept
    // as they are, and a later call overwrites the earlier code.
    app.quit(-7);
    EXPECT_TRUE(ap::quit_requested(app));
    EXPECT_EQ(ap::exit_code(app), -7);
    app.quit(3);
    EXPECT_EQ(ap::exit_code(app), 3);
}

TEST(App, WindowQueriesWithoutAWindow) {
    const App app = plain_app();
    // Without a window the sizes are 1 x 1, not 0, but the scale below is 0, so code that divides
    // by the scale has to check it first.
    EXPECT_EQ(app.window_size().width, 1);
    EXPECT_EQ(app.window_size().height, 1);
    EXPECT_EQ(app.framebuffer_size().width, 1);
    EXPECT_EQ(app.framebuffer_size().height, 1);
    EXPECT_EQ(app.dpi_scale(), 0.0f);
    EXPECT_EQ(&app.document(), &const_cast<App&>(app).document());
}

TEST(App, RenderDoesNothing) {
    App app = plain_app();
    // The flag must survive a render that draws nothing, or the pending change would be forgotten.
    ap::dirty(app) = true;
    app.render();
    EXPECT_TRUE(ap::dirty(app));
    EXPECT_EQ(app.frame_telemetry().frame, 0u);
}

} // namespace
} // namespace orvaneui
