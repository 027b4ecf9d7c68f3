// The window layer on a real X11 display (run under xvfb-run; the ctest
// label "xvfb" selects these): resizing, minimising and restoring, focus,
// system and custom cursors, and the clipboard as an X selection.
#include "support/window_harness.hpp"

#include <gtest/gtest.h>
// After gtest: Xlib's macros (None, Bool, ...) would break its headers.
#include <SDL_syswm.h>
#include <X11/Xatom.h>

#include <cstring>
#include <vector>

namespace orvaneui::test {
namespace {

// Each test hands run_window a setup lambda that installs on_frame and on_event callbacks, then
// compares the returned log with one exact string, so the order and number of events count as much
// as their content. The callbacks act at fixed frame numbers, leaving the loop some frames to
// deliver what X sends back, and note what they see. They capture nothing, so state that must
// outlast a frame lives in statics local to the setup lambda. Window changes, focus and cursors
// are driven through SDL or Xlib, while the clipboard test adds a second X connection that is
// polled from the frame callback.
SDL_Window* sdl_window() { return static_cast<SDL_Window*>(sapp_sdl_get_window()); }

// Xvfb runs no window manager, so minimising does what one does when it
// iconifies a window: unmap it; restoring maps it again.
void set_mapped(bool mapped) {
    SDL_SysWMinfo info;
    // SDL_GetWindowWMInfo reads the version from the struct to learn which layout the caller was
    // built with, so it has to be filled in before the call.
    SDL_VERSION(&info.version);
    // Nothing is mapped or unmapped when this returns early, and the calling test then fails
    // because the expected event lines are absent from its log.
    if (!SDL_GetWindowWMInfo(sdl_window(), &info) || info.subsystem != SDL_SYSWM_X11) return;
    if (mapped)
        XMapWindow(info.info.x11.display, info.info.x11.window);
    else
        XUnmapWindow(info.info.x11.display, info.info.x11.window);
    // Xlib buffers requests; without the flush the map or unmap could wait until something else
    // happened to send the buffer.
    XFlush(info.info.x11.display);
}

class XvfbWindow : public ::testing::Test {
protected:
    void SetUp() override {
        // A skip raised in SetUp keeps the test body from running, so no window is opened without
        // a display.
        if (!has_display()) GTEST_SKIP() << "no DISPLAY: run under xvfb-run (ctest -L xvfb)";
    }
};

TEST_F(XvfbWindow, ResizeFromAFrameGivesOneResizedEvent) {
    const std::string log = run_window(
        [](WindowRun& run, sapp_desc&) {
            run.on_frame = [](WindowRun& r, std::uint64_t frame) {
                if (frame == 2) {
                    r.note("driver %s, size %dx%d", SDL_GetCurrentVideoDriver(), sapp_width(), sapp_height());
                    // The request goes out at frame 2 and the run ends at frame 40, which leaves
                    // 38 frames for the event to come back.
                    SDL_SetWindowSize(sdl_window(), 400, 300);
                }
                if (frame == 40) sapp_quit();
            };
            run.on_event = [](WindowRun& r, const sapp_event& e) {
                // Every resized event writes a line, so a second one would break the comparison.
                // The size queries are taken inside the handler, so they must already give the new
                // size when the event is delivered.
                if (e.type == sapp_event_type::resized)
                    r.note("resized %dx%d window %dx%d, queries %dx%d", e.framebuffer_width, e.framebuffer_height,
                           e.window_width, e.window_height, sapp_width(), sapp_height());
            };
        },
        "x11");
    EXPECT_EQ(log, "driver x11, size 320x240\nresized 400x300 window 400x300, queries 400x300\nreturned\nexit 0\n");
}

TEST_F(XvfbWindow, MinimisedWindowKeepsFramesComing) {
    const std::string log = run_window(
        [](WindowRun& run, sapp_desc&) {
            // Zero in minimised_at means that the event has not come yet. minimised_ns holds
            // milliseconds, the unit of SDL_GetTicks64, hence the division by 1000 below.
            static std::uint64_t minimised_at = 0, minimised_ns = 0;
            run.on_frame = [](WindowRun& r, std::uint64_t frame) {
                if (frame == 5) set_mapped(false);
                if (minimised_at && frame == minimised_at + 30) {
                    const double seconds = double(SDL_GetTicks64() - minimised_ns) / 1000.0;
                    const double rate = 30.0 / seconds;
                    // 30 frames in 500 ms give a rate of 60; the bounds accept anything between
                    // about 333 ms and 1000 ms, so a loop that stalls or spins without pacing is
                    // told apart from a loaded machine.
                    r.note("30 frames while minimised at about 60 per second: %d", rate > 30 && rate < 90);
                    set_mapped(true);
                }
                // Normally the restored event ends the run; this limit ends it when an event never
                // arrives.
                if (frame == 200) sapp_quit();
            };
            run.on_event = [](WindowRun& r, const sapp_event& e) {
                if (e.type == sapp_event_type::miniaturised) {
                    minimised_at = r.frames;
                    minimised_ns = SDL_GetTicks64();
                    r.note("event 15");
                }
                if (e.type == sapp_event_type::restored) {
                    r.note("event 16");
                    sapp_quit();
                }
            };
        },
        "x11");
    EXPECT_EQ(log, "event 15\n30 frames while minimised at about 60 per second: 1\nevent 16\nreturned\nexit 0\n");
}

TEST_F(XvfbWindow, FocusEvents) {
    const std::string log = run_window(
        [](WindowRun& run, sapp_desc&) {
            // Xvfb has no window manager to hand focus around: the test moves
            // the input focus to a second window and back. (The focus the
            // window gets at start comes before init, when no events go out.)
            static SDL_Window* other = nullptr;
            run.on_frame = [](WindowRun&, std::uint64_t frame) {
                // This puts the focus in a known place before the switch; the expected log has no
                // line for it.
                if (frame == 2) SDL_SetWindowInputFocus(sdl_window());
                if (frame == 40) SDL_SetWindowInputFocus(sdl_window());
                if (frame == 20) {
                    // The second window gets ten frames before it is given the focus, because X
                    // refuses the input focus to a window that is not yet viewable.
                    other = SDL_CreateWindow("other", 0, 0, 64, 64, 0);
                    SDL_PumpEvents();
                }
                if (frame == 30) SDL_SetWindowInputFocus(other);
                if (frame == 60) {
                    // The focus went back at frame 40, so destroying the other window here takes
                    // it from nobody and adds no event.
                    SDL_DestroyWindow(other);
                    sapp_quit();
                }
            };
            run.on_event = [](WindowRun& r, const sapp_event& e) {
                if (e.type == sapp_event_type::focused || e.type == sapp_event_type::unfocused)
                    r.note("event %u", unsigned(e.type));
            };
        },
        "x11");
    EXPECT_EQ(log, "event 18\nevent 17\nreturned\nexit 0\n");
}

TEST_F(XvfbWindow, SystemAndCustomCursors) {
    const std::string log = run_window(
        [](WindowRun& run, sapp_desc&) {
            run.on_frame = [](WindowRun& r, std::uint64_t frame) {
                if (frame != 2) return;
                sapp_set_mouse_cursor(sapp_mouse_cursor::ibeam);
                // SDL_GetCursor returns the active cursor object, so comparing pointers tells
                // which cursor is shown. The later checks against arrow rely on the layer using
                // the same object for the arrow each time.
                SDL_Cursor* ibeam = SDL_GetCursor();
                sapp_set_mouse_cursor(sapp_mouse_cursor::default_);
                SDL_Cursor* arrow = SDL_GetCursor();
                sapp_set_mouse_cursor(sapp_mouse_cursor::custom_0);
                r.note("custom slot without an image shows the arrow: %d", SDL_GetCursor() == arrow);
                static std::vector<std::uint8_t> pixels(8 * 8 * 4, 0x80);
                sapp_image_desc image{};
                image.width = image.height = 8;
                // SDL accepts a colour cursor only if its hotspot lies inside the image; 4,4 is
                // well within 8x8.
                image.cursor_hotspot_x = image.cursor_hotspot_y = 4;
                image.pixels = {pixels.data(), pixels.size()};
                // custom_0 is already the selected cursor, so this checks that binding alone
                // changes what is shown, with no second sapp_set_mouse_cursor call. The unbinding
                // below is checked the same way.
                sapp_bind_mouse_cursor_image(sapp_mouse_cursor::custom_0, &image);
                SDL_Cursor* custom = SDL_GetCursor();
                r.note("system cursors differ: %d; bound image shows at once: %d", ibeam != arrow && ibeam,
                       custom != arrow && custom != ibeam);
                sapp_unbind_mouse_cursor_image(sapp_mouse_cursor::custom_0);
                r.note("unbound slot back to the arrow: %d", SDL_GetCursor() == arrow);
                sapp_quit();
            };
        },
        "x11");
    EXPECT_EQ(log, "custom slot without an image shows the arrow: 1\n"
                   "system cursors differ: 1; bound image shows at once: 1\n"
                   "unbound slot back to the arrow: 1\nreturned\nexit 0\n");
}

// Another X client (its own connection and window) reads the text the layer
// put on the clipboard, as any application on the desktop would.
struct SelectionReader {
    // Null when the connection could not be opened; the window and atoms then stay 0 and the
    // destructor has nothing to close. request and poll need an open connection.
    Display* display = nullptr;
    Window window = 0;
    Atom clipboard = 0, utf8 = 0, property = 0;

    SelectionReader() {
        display = XOpenDisplay(nullptr);
        if (!display) return;
        // The window is never mapped: it only serves as the requestor and carries the property
        // into which the owner writes the text.
        window = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0);
        clipboard = XInternAtom(display, "CLIPBOARD", False);
        utf8 = XInternAtom(display, "UTF8_STRING", False);
        property = XInternAtom(display, "ORVANEUI_TEST", False);
    }
    ~SelectionReader() {
        if (display) XCloseDisplay(display);
    }
    void request() {
        // The answer comes later as a SelectionNotify event. The selection owner lives in this
        // same process and answers from its event loop, so waiting here would block the very loop
        // that has to reply; poll is called once a frame instead.
        XConvertSelection(display, clipboard, utf8, property, window, CurrentTime);
        XFlush(display);
    }
    // The text once the owner has answered; false while it has not.
    bool poll(std::string& text) {
        // XNextEvent blocks on an empty queue, so it is called only while XPending reports an
        // event.
        while (XPending(display)) {
            XEvent event;
            XNextEvent(display, &event);
            // A property of 0 means the owner refused the conversion; such an event is dropped and
            // poll keeps returning false.
            if (event.type != SelectionNotify || event.xselection.property == 0) continue;
            Atom type = 0;
            int format = 0;
            unsigned long items = 0, rest = 0;
            unsigned char* data = nullptr;
            // The length is counted in 32-bit units, so 1 << 20 allows 4 MiB. For 8-bit data items
            // is the number of bytes, which is what assign needs.
            XGetWindowProperty(display, window, property, 0, 1 << 20, False, AnyPropertyType, &type, &format, &items,
                               &rest, &data);
            text.assign(reinterpret_cast<const char*>(data), items);
            XFree(data);
            return true;
        }
        return false;
    }
};

TEST_F(XvfbWindow, ClipboardIsTheXSelection) {
    const std::string log = run_window(
        [](WindowRun& run, sapp_desc& desc) {
            desc.enable_clipboard = true;
            static SelectionReader* reader = nullptr;
            run.on_frame = [](WindowRun& r, std::uint64_t frame) {
                if (frame == 2) {
                    // The two escaped bytes are one accented letter in UTF-8, so the text would
                    // show a conversion that only handles ASCII. The hex escape ends at the l,
                    // which is not a hex digit.
                    sapp_set_clipboard_string("h\xc3\xa9llo from the window");
                    r.note("read back: %s", sapp_get_clipboard_string());
                    reader = new SelectionReader;
                    reader->request();
                }
                std::string text;
                // Polling starts a frame after the request, and a non-null reader marks a request
                // still waiting for its answer.
                if (frame > 2 && reader && reader->poll(text)) {
                    r.note("another client reads: %s", text.c_str());
                    delete reader;
                    reader = nullptr;
                    sapp_quit();
                }
                if (frame == 200) r.note("no answer from the selection owner");
            };
        },
        "x11");
    EXPECT_EQ(log, "read back: h\xc3\xa9llo from the window\n"
                   "another client reads: h\xc3\xa9llo from the window\nreturned\nexit 0\n");
}

} // namespace
} // namespace orvaneui::test
