// AppHandle: usable exactly while its App exists, wherever the App moved.
#include "support/app_probe.hpp"
#include "support/document_probe.hpp"
#include "support/window_harness.hpp"

#include "orvaneui/app.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace orvaneui {
namespace {

namespace ap = test::app_probe;

using ap::plain_config;

// Follows handles through an App's life: one that never had an App, one whose App is moved by
// construction and by assignment, and ones whose App is destroyed, from outside or from its own
// paint function. A shared helper tries the operations and expects the "gone" answers. The page's
// box has a fixed size and a paint name, which gives the live cases something to measure and
// repaint.
constexpr const char* kPage = "<div id=box data-orv-paint=meter style='width:40px;height:20px'></div>";

// Every operation of a handle that must do nothing: nothing changes and the
// answers are the "gone" ones.
void expect_gone(const AppHandle& handle) {
    EXPECT_FALSE(handle.is_valid());
    // This call and the pointer calls below return nothing to check; the test only shows that they
    // can be made.
    handle.set_custom_paint("meter", [](Painter&, const Rect&) {});
    EXPECT_FALSE(handle.request_custom_repaint("meter"));
    const Rect r = handle.find_element_rect("#box");
    EXPECT_TRUE(r.x == 0 && r.y == 0 && r.w == 0 && r.h == 0);
    // Four bytes are exactly one RGBA pixel, so the refusal comes from the handle and not from a
    // bad size.
    const std::uint8_t pixel[4] = {};
    EXPECT_FALSE(handle.create_image_rgba(1, 1, pixel).is_valid());
    handle.capture_pointer();
    handle.release_pointer();
}

TEST(AppHandle, AnEmptyHandleIsNeverUsable) { expect_gone(AppHandle{}); }

TEST(AppHandle, FollowsTheAppThroughMoves) {
    App a(plain_config());
    a.load_html(kPage);
    // The box has no measured rectangle until a layout has run, and the width is checked below.
    a.document().layout(800, 600, nullptr);
    const AppHandle handle = a.handle();
    App b = std::move(a);
    EXPECT_TRUE(handle.is_valid());
    EXPECT_EQ(handle.find_element_rect("#box").w, 40);
    handle.capture_pointer();
    EXPECT_TRUE(b.pointer_captured());
    handle.release_pointer();
    EXPECT_FALSE(b.pointer_captured());

    App c(plain_config());
    // Here the target already had an App's state of its own; the handle must follow the moved one
    // into it.
    c = std::move(b);
    EXPECT_TRUE(handle.is_valid());
    EXPECT_TRUE(c.handle().is_valid());
}

TEST(AppHandle, GoneWithItsApp) {
    std::optional<App> app(std::in_place, plain_config());
    app->load_html(kPage);
    const AppHandle handle = app->handle();
    const AppHandle copy = handle;
    app.reset();
    expect_gone(handle);
    expect_gone(copy);
}

TEST(AppHandle, CustomPaintAsksForAFrameOnlyThroughAHandle) {
    App app(plain_config());
    app.load_html(kPage);
    // Cleared so that a later true can only come from the call being tested.
    ap::dirty(app) = false;
    app.set_custom_paint("meter", [](Painter&, const Rect&) {});
    EXPECT_FALSE(ap::dirty(app));

    // Set beforehand, so that finding it false afterwards shows that the handle's call cleared it.
    ap::animating(app) = true;
    app.handle().set_custom_paint("gauge", [](Painter&, const Rect&) {});
    EXPECT_EQ(test::probe::custom_paint(app.document()).count("gauge"), 1u);
    EXPECT_TRUE(ap::dirty(app));
    EXPECT_FALSE(ap::animating(app));

    ap::dirty(app) = false;
    EXPECT_FALSE(app.handle().request_custom_repaint("gauge")); // no element names it
    EXPECT_FALSE(ap::dirty(app));
    EXPECT_TRUE(app.handle().request_custom_repaint("meter"));
    EXPECT_TRUE(ap::dirty(app));
}

// The App is destroyed from a paint function during its own run: the run
// keeps the record, but the handle no longer counts it.
TEST(AppHandle, GoneWhileTheRecordIsStillHeld) {
    const std::string log = test::in_window_child([](test::WindowRun& run) {
        std::optional<App> app(std::in_place, plain_config());
        const AppHandle handle = app->handle();
        app->load_html(kPage);
        app->set_custom_paint("meter", [&](Painter&, const Rect&) {
            // The function captures the optional by reference and may be called again after the
            // reset, when there is no App left to destroy.
            if (!app) return;
            run.note("painting: valid=%d", handle.is_valid());
            app.reset();
            const Rect r = handle.find_element_rect("#box");
            run.note("destroyed: valid=%d rect=%d", handle.is_valid(), r.w);
            // The App is gone, so the quit goes straight to the window layer.
            sapp_quit();
        });
        const int code = app->run();
        // Only the handle and the returned code are used here, because `app` is empty by now.
        run.note("run returned %d; valid=%d", code, handle.is_valid());
    });
    // The closing "exit 0" is not noted by the test body; it comes from the child window harness.
    EXPECT_EQ(log, "painting: valid=1\ndestroyed: valid=0 rect=0\nrun returned 0; valid=0\nexit 0\n");
}

} // namespace
} // namespace orvaneui
