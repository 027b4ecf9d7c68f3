// Window events through a running App (headless, one child process per
// run): SDL input pushed from on_frame goes through the window layer and the
// event callback to the App's handlers, where a capture handler notes what
// arrives. Also the overlay box, the devtools shortcut, the cursor and the
// input method, and a few cases the offscreen driver cannot produce (a
// display scale of 2, a lone surrogate) handed to the callback directly.
#include "support/app_window.hpp"

#include "app/shell/window_callbacks.hpp"
#include "orvaneui/tools.hpp"
#include "platform/sdl/layer_state.hpp"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <cstring>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace orvaneui {
namespace {

namespace ap = test::app_probe;
using test::WindowRun;

constexpr Uint16 kSuper = KMOD_LGUI;
constexpr Uint16 kAlt = KMOD_LALT;

// Runs an App on `html`, calling `script` at each frame with the call's
// number (the events it pushes arrive before the next frame) and noting
// every event offered to the App; the run ends after `frames` frames.
std::string script_run(const std::function<void(App&, WindowRun&, int call)>& script, int frames,
                       const std::function<void(App::Config&)>& configure = nullptr,
                       const char* html = "<p>Events</p>") {
    return test::in_window_child([&](WindowRun& run) {
        App::Config config = ap::plain_config();
        if (configure) configure(config);
        App app(config);
        app.load_html(html);
        test::record_events(app, run);
        int call = 0;
        app.on_frame([&](double) {
            script(app, run, call);
            if (++call == frames) app.quit(0);
        });
        const int code = app.run();
        run.note("returned %d", code);
    });
}

TEST(AppEventCallback, KeysTextWheelAndLeaveBecomeDocumentEvents) {
    const std::string log = script_run(
        [](App&, WindowRun&, int call) {
            if (call != 2) return;
            for (const char* text : {"\xe2\x82\xac", "\t", "\r", "\x7f", "a"}) test::push(test::text(text));
            test::push(test::key(SDL_SCANCODE_TAB, 0));
            test::push(test::key(SDL_SCANCODE_TAB, 0, false));
            test::push(test::key(SDL_SCANCODE_SPACE, 0));
            test::push(test::key(SDL_SCANCODE_RIGHTBRACKET, 0));
            test::push(test::key(SDL_SCANCODE_HOME, KMOD_LSHIFT | KMOD_LCTRL));
            test::push(test::key(SDL_SCANCODE_7, 0));
            test::push(test::key(SDL_SCANCODE_F12, 0));
            test::push(test::key(SDL_SCANCODE_I, kSuper));
            test::push(test::motion(30, 40));
            SDL_Event wheel = test::wheel(1.5f, -2.0f);
            wheel.wheel.mouseX = 30;
            wheel.wheel.mouseY = 40;
            test::push(wheel);
            test::push(test::button(SDL_BUTTON_MIDDLE, true, 31, 41));
            test::push(test::button(SDL_BUTTON_MIDDLE, false, 31, 41));
            test::push(test::window_event(SDL_WINDOWEVENT_LEAVE));
            test::push(test::window_event(SDL_WINDOWEVENT_ENTER));
            test::push(test::window_event(SDL_WINDOWEVENT_FOCUS_LOST));
        },
        5, [](App::Config& config) { config.devtools_shortcut = false; });
    EXPECT_EQ(log, "TextInput E2 82 AC cursor=0 clause=0,0\n"
                   "TextInput 61 cursor=0 clause=0,0\n"
                   "KeyDown Tab 258\n"
                   "KeyUp Tab 258\n"
                   "KeyDown Unknown 32\n"
                   "KeyDown Unknown 93\n"
                   "KeyDown Home 268+shift+ctrl\n"
                   "KeyDown Digit7 55\n"
                   "KeyDown Unknown 301\n"
                   "KeyDown I 73+super\n"
                   "MouseMove 30,40\n"
                   // the window layer's x grows to the left; the App passes it on
                   "MouseWheel -1.5,-2 at 30,40\n"
                   "MouseDown Middle 31,41\n"
                   "MouseUp Middle 31,41\n"
                   "MouseMove -1,-1\n"
                   "returned 0\n"
                   "exit 0\n");
}

// F12 and Super+Alt+I open the devtools viewer (here a script that notes
// its arguments) and never reach the document; Super+I without Alt does.
TEST(AppEventCallback, TheDevtoolsShortcutOpensTheViewer) {
    const std::string dir = test::make_temp_dir();
    const std::string viewer = dir + "/viewer.sh";
    std::ofstream(viewer) << "#!/bin/sh\necho \"$@\" > \"" << dir << "/args\"\n";
    chmod(viewer.c_str(), 0700);
    const std::string log = test::in_window_child([&](WindowRun& run) {
        setenv("ORVANEUI_TOOLS_EXE", viewer.c_str(), 1);
        App app(ap::plain_config());
        app.load_html("<p>Events</p>");
        test::record_events(app, run);
        int call = 0;
        app.on_frame([&](double) {
            if (call == 2) {
                test::push(test::key(SDL_SCANCODE_F12, 0));
                test::push(test::key(SDL_SCANCODE_I, kSuper | kAlt));
                test::push(test::key(SDL_SCANCODE_I, kSuper));
            }
            // The viewer starts on its own time.
            if (call > 2 && test::read_file(dir + "/args").empty() && call < 600) {
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
                return;
            }
            if (call > 2) app.quit(0);
            ++call;
        });
        const int code = app.run();
        run.note("returned %d", code);
        tools_shutdown();
    });
    EXPECT_EQ(log, "KeyDown I 73+super\nreturned 0\nexit 0\n");
    const std::string args = test::read_file(dir + "/args");
    EXPECT_EQ(args.rfind("--pid ", 0), 0u) << args;
}

// A resize produces no event at once: the next frame delivers Resize.
TEST(AppEventCallback, AResizeArrivesWithTheNextFrame) {
    const std::string log = script_run(
        [](App& app, WindowRun& run, int call) {
            run.note("frame %d", call);
            if (call == 2) {
                SDL_SetWindowSize(static_cast<SDL_Window*>(sapp_sdl_get_window()), 800, 600);
                run.note("window %dx%d", app.window_size().width, app.window_size().height);
            }
        },
        5);
    EXPECT_EQ(log, "frame 0\nframe 1\nframe 2\nwindow 1024x768\nResize\nframe 3\nframe 4\nreturned 0\nexit 0\n");
}

// On the overlay's box a move and a left press are the shell's: the press
// moves the overlay to the next corner. Other presses pass.
TEST(AppEventCallback, TheOverlayBoxTakesLeftPressesAndMoves) {
    const std::string log = script_run(
        [](App& app, WindowRun& run, int call) {
            if (call == 2) {
                test::push(test::motion(700, 20));
                test::push(test::button(SDL_BUTTON_LEFT, true, 700, 20));
                test::push(test::button(SDL_BUTTON_LEFT, false, 700, 20));
            }
            if (call == 3) {
                run.note("corner %d cursor %d", int(ap::overlay_corner(app)), int(sapp_get_mouse_cursor()));
                test::push(test::button(SDL_BUTTON_RIGHT, true, 700, 700));
                test::push(test::button(SDL_BUTTON_LEFT, true, 700, 700));
                test::push(test::button(SDL_BUTTON_LEFT, false, 700, 700));
                test::push(test::motion(20, 20));
            }
            if (call == 4) run.note("corner %d", int(ap::overlay_corner(app)));
        },
        6, [](App::Config& config) { config.perf_overlay = true; });
    EXPECT_EQ(log, "MouseUp Left 700,20\n"
                   "corner 2 cursor 4\n"
                   "MouseDown Right 700,700\n"
                   "MouseUp Left 700,700\n"
                   "MouseMove 20,20\n"
                   "corner 3\n"
                   "returned 0\n"
                   "exit 0\n");
}

constexpr const char* kFieldPage = "<body style='margin:0'><input id=field value=abc "
                                   "style='position:absolute;left:20px;top:30px;width:200px;height:24px;cursor:text'>"
                                   "<p style='position:absolute;left:20px;top:200px'>Text</p></body>";

// The cursor follows the hovered element and is set only when it changes.
TEST(AppEventCallback, TheCursorIsSetWhenTheHoveredCursorChanges) {
    const std::string log = script_run(
        [](App&, WindowRun& run, int call) {
            const auto cursor = [] { return int(sapp_get_mouse_cursor()); };
            if (call == 2) test::push(test::motion(60, 40));
            if (call == 3) {
                run.note("over the field %d", cursor());
                sapp_set_mouse_cursor(sapp_mouse_cursor::arrow); // as if someone else set it
                test::push(test::motion(70, 40));
            }
            if (call == 4) {
                run.note("still over it %d", cursor());
                test::push(test::motion(600, 500));
            }
            if (call == 5) run.note("off it %d", cursor());
        },
        7, nullptr, kFieldPage);
    EXPECT_EQ(log, "MouseMove 60,40\nover the field 2\nMouseMove 70,40\nstill over it 1\n"
                   "MouseMove 600,500\noff it 0\nreturned 0\nexit 0\n");
}

// Focusing the field switches text input on once and tells the caret's
// place once until it moves.
TEST(AppEventCallback, TheInputMethodFollowsTheFocusedField) {
    const std::string log = test::in_window_child([](WindowRun& run) {
        setenv("ORVANEUI_IME_TRACE", "", 1);
        test::StderrCapture errors;
        App app(ap::plain_config());
        app.load_html(kFieldPage);
        int call = 0;
        const auto told = [] {
            const detail::ImeState& ime = detail::layer().ime;
            return ime.rect_valid ? std::to_string(ime.rect_x) + "," + std::to_string(ime.rect_y) + " " +
                                        std::to_string(ime.rect_w) + "x" + std::to_string(ime.rect_h)
                                  : std::string("none");
        };
        app.on_frame([&](double) {
            if (call == 2) {
                test::push(test::button(SDL_BUTTON_LEFT, true, 100, 40));
                test::push(test::button(SDL_BUTTON_LEFT, false, 100, 40));
            }
            if (call == 3) {
                run.note("focused: caret told at %s", told().c_str());
                detail::layer().ime.rect_valid = false; // forget it, to see whether it is told again
                test::push(test::key(SDL_SCANCODE_LSHIFT, KMOD_LSHIFT));
                test::push(test::button(SDL_BUTTON_LEFT, true, 180, 40));
                test::push(test::button(SDL_BUTTON_LEFT, false, 180, 40));
            }
            if (call == 4) {
                run.note("caret in place: %s", told().c_str());
                test::push(test::text("d"));
            }
            if (call == 5) run.note("after typing: %s", told().c_str());
            if (++call == 7) app.quit(0);
        });
        app.run();
        run.note("switched on %zu times", [&] {
            const std::string text = errors.text();
            std::size_t n = 0;
            for (std::size_t at = text.find("[ime] sapp_ime_set_enabled 0 -> 1"); at != std::string::npos;
                 at = text.find("[ime] sapp_ime_set_enabled 0 -> 1", at + 1))
                ++n;
            return n;
        }());
    });
    // The caret stands after "abc" when the field is clicked right of it;
    // the second click lands there too.
    const std::vector<std::string> lines = [&] {
        std::vector<std::string> out;
        std::size_t from = 0;
        for (std::size_t nl = log.find('\n'); nl != std::string::npos; from = nl + 1, nl = log.find('\n', from))
            out.push_back(log.substr(from, nl - from));
        return out;
    }();
    ASSERT_EQ(lines.size(), 5u) << log;
    EXPECT_NE(lines[0], "focused: caret told at none");
    EXPECT_EQ(lines[1], "caret in place: none");
    EXPECT_NE(lines[2], "after typing: none");
    EXPECT_NE(lines[2].substr(lines[2].find(':')), lines[0].substr(lines[0].find(':')));
    EXPECT_EQ(lines[3], "switched on 1 times");
}

// Cases handed to the callback without a window: the record's scale stands
// in for the display's (2 here), and character codes no window sends.
TEST(AppEventCallback, PositionsAreCssPixelsAndBadCharactersAreDropped) {
    const std::string log = test::in_window_child([](WindowRun& run) {
        App app(ap::plain_config());
        app.load_html("<p>Events</p>");
        test::record_events(app, run);
        detail::AppImpl* record = detail::app_impl(app);
        record->dpi = 2.0f;
        sapp_event e{};
        e.type = sapp_event_type::mouse_move;
        e.mouse_x = 202.9f;
        e.mouse_y = 102.4f;
        detail::app_event_cb(&e, record);
        e.mouse_x = -3.0f; // toward zero, not down
        detail::app_event_cb(&e, record);
        e = sapp_event{};
        e.type = sapp_event_type::character;
        for (std::uint32_t code : {0xD800u, 0xDFFFu, 0x110000u, 0x1F600u}) {
            e.char_code = code;
            detail::app_event_cb(&e, record);
        }
        e = sapp_event{};
        e.type = sapp_event_type::composition;
        std::memset(e.composition_text, 'x', sizeof e.composition_text);
        e.composition_text[2] = '\0';
        e.composition_cursor = 2;
        e.composition_clause_begin = 0;
        e.composition_clause_end = 1;
        detail::app_event_cb(&e, record);
        detail::app_event_cb(nullptr, record);
        run.note("scale %g", double(record->dpi));
    });
    EXPECT_EQ(log, "MouseMove 101,51\n"
                   "MouseMove -1,51\n"
                   "TextInput F0 9F 98 80 cursor=0 clause=0,0\n"
                   "Composition 78 78 cursor=2 clause=0,1\n"
                   "scale 2\n"
                   "exit 0\n");
}

} // namespace
} // namespace orvaneui
