// Window events from SDL input on the offscreen driver, each run in a child
// process: a frame callback pushes SDL events, a recording event callback
// notes what the layer makes of them. One table per family.
#include "support/sdl_input.hpp"
#include "support/window_harness.hpp"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <vector>

namespace orvaneui::test {
namespace {

// The long form SDL uses with extended IME text: the text is the receiver's to free.
SDL_Event editing(const std::string& utf8, int start, int length) {
    SDL_Event e{};
    e.type = SDL_TEXTEDITING_EXT;
    // SDL_strdup takes the copy from SDL's own allocator, which is what a receiver calling
    // SDL_free needs. Since the event owns this one copy, an event made here must be pushed once
    // and not again.
    e.editExt.text = SDL_strdup(utf8.c_str());
    // Both count characters, not bytes; the composition tests see them come back as byte offsets.
    e.editExt.start = start;
    e.editExt.length = length;
    return e;
}

SDL_Event drop(Uint32 type, const char* file = nullptr) {
    SDL_Event e{};
    e.type = type;
    // The file and text events own a copy that the receiver frees. The begin and complete events
    // carry no string, hence the null default.
    e.drop.file = file ? SDL_strdup(file) : nullptr;
    return e;
}

// Each line starts with the number of the event type, and the expected strings of the whole file
// are written in this format, so a change here means changing them too. Modifiers are in hex
// because they are bits: 0x1 shift, 0x2 control, 0x100, 0x200 and 0x400 the left, right and middle
// buttons. A button of 256 means none.
void note_event(WindowRun& r, const sapp_event& e) {
    switch (e.type) {
    case sapp_event_type::key_down:
    case sapp_event_type::key_up:
        r.note("%u key=%d mods=0x%x button=%d repeat=%d", unsigned(e.type), int(e.key_code), e.modifiers,
               int(e.mouse_button), e.key_repeat);
        break;
    case sapp_event_type::character: r.note("3 char=%u mods=0x%x", e.char_code, e.modifiers); break;
    case sapp_event_type::mouse_down:
    case sapp_event_type::mouse_up:
    case sapp_event_type::mouse_move:
    case sapp_event_type::mouse_enter:
    case sapp_event_type::mouse_leave:
        r.note("%u at %g,%g d=%g,%g button=%d mods=0x%x", unsigned(e.type), e.mouse_x, e.mouse_y, e.mouse_dx,
               e.mouse_dy, int(e.mouse_button), e.modifiers);
        break;
    case sapp_event_type::mouse_scroll: r.note("6 scroll=%g,%g", e.scroll_x, e.scroll_y); break;
    case sapp_event_type::clipboard_pasted: r.note("22"); break;
    case sapp_event_type::composition: {
        // Texts of 40 bytes or more are noted by length alone, which keeps the 600-byte case
        // readable; the 32 bytes of a full short event are still written out.
        const std::size_t bytes = std::strlen(e.composition_text);
        r.note("24 text=%s bytes=%zu cursor=%d clause=%d,%d mods=0x%x", bytes < 40 ? e.composition_text : "(long)",
               bytes, e.composition_cursor, e.composition_clause_begin, e.composition_clause_end, e.modifiers);
        break;
    }
    case sapp_event_type::files_dropped: {
        // The count is noted even when it is 0, since a drop with dropping disabled still sends
        // the event.
        r.note("23 files=%d", sapp_get_num_dropped_files());
        for (int i = 0; i < sapp_get_num_dropped_files(); ++i) r.note("  %s", sapp_get_dropped_file_path(i));
        break;
    }
    default: break; // window events depend on the driver
    }
}

// Runs the frame script (by frame) and notes every input event; quits after
// the last scripted frame.
std::string run_input(const std::function<void(WindowRun&, std::uint64_t)>& script, int frames = 4,
                      const std::function<void(sapp_desc&)>& configure = {}) {
    // The lambdas hold script and configure by reference, which works because run_window has
    // finished the run by the time it returns the log.
    return run_window([&](WindowRun& run, sapp_desc& desc) {
        desc.enable_clipboard = true;
        // Runs after the clipboard is switched on, so that a test can switch it off again.
        if (configure) configure(desc);
        run.on_frame = [&, frames](WindowRun& r, std::uint64_t frame) {
            script(r, frame);
            // The script comes first, so it still runs in the frame that quits. With 4 frames that
            // is frame 3, which leaves frame 2 to see what came of events pushed in frame 1.
            // Events pushed in the last frame are not waited for.
            if (frame + 1 >= std::uint64_t(frames)) sapp_quit();
        };
        run.on_event = note_event;
    });
}

struct Case {
    const char* name;
    std::vector<SDL_Event> events;
    // The lines note_event writes, without the closing lines that run_cases adds. An empty string
    // means the events must leave no trace.
    const char* expected;
};

void run_cases(const std::vector<Case>& cases) {
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a run of its own, so held buttons, modifiers and the last mouse position
        // do not carry over into the next case.
        const std::string log = run_input([&](WindowRun&, std::uint64_t frame) {
            if (frame == 1)
                for (const SDL_Event& e : c.events) push(e);
        });
        // The two closing lines belong to the comparison: a run that noted the right events but
        // then failed to return or to exit with 0 fails the case too.
        EXPECT_EQ(log, std::string(c.expected) + "returned\nexit 0\n");
    }
}

// A held right shift shows that repeats of a modifier key are dropped, while those of B are
// reported. Caps lock gives no event, but a key without a code still arrives, as key 0. Control
// with V adds a paste event (22) after the key, from either control key; with shift or a mouse
// button also down the paste is left out.
TEST(WindowInput, Keys) {
    run_cases({
        {"A with Ctrl", {key(SDL_SCANCODE_A, KMOD_LCTRL)}, "1 key=65 mods=0x2 button=256 repeat=0\n"},
        {"left arrow", {key(SDL_SCANCODE_LEFT, 0)}, "1 key=263 mods=0x0 button=256 repeat=0\n"},
        {"right shift down and up",
         {key(SDL_SCANCODE_RSHIFT, KMOD_RSHIFT), key(SDL_SCANCODE_RSHIFT, KMOD_RSHIFT, true, true),
          key(SDL_SCANCODE_RSHIFT, 0, false)},
         "1 key=340 mods=0x1 button=256 repeat=0\n2 key=340 mods=0x0 button=256 repeat=0\n"},
        {"caps lock", {key(SDL_SCANCODE_CAPSLOCK, KMOD_CAPS), key(SDL_SCANCODE_CAPSLOCK, 0, false)}, ""},
        {"unknown keys", {key(SDL_SCANCODE_PRINTSCREEN, 0), key(SDL_Scancode(600), 0)},
         "1 key=0 mods=0x0 button=256 repeat=0\n1 key=0 mods=0x0 button=256 repeat=0\n"},
        {"repeat", {key(SDL_SCANCODE_B, KMOD_LSHIFT, true, true)}, "1 key=66 mods=0x1 button=256 repeat=1\n"},
        {"Ctrl-V", {key(SDL_SCANCODE_V, KMOD_RCTRL)}, "1 key=86 mods=0x2 button=256 repeat=0\n22\n"},
        {"Ctrl-Shift-V", {key(SDL_SCANCODE_V, KMOD_LCTRL | KMOD_LSHIFT)}, "1 key=86 mods=0x3 button=256 repeat=0\n"},
        {"Ctrl-V with a button held",
         {button(SDL_BUTTON_LEFT, true, 1, 1), key(SDL_SCANCODE_V, KMOD_LCTRL), button(SDL_BUTTON_LEFT, false, 1, 1)},
         "4 at 1,1 d=0,0 button=0 mods=0x100\n1 key=86 mods=0x102 button=256 repeat=0\n"
         "5 at 1,1 d=0,0 button=0 mods=0x0\n"},
    });
}

// One SDL text event becomes one character event per code point, with 65533 for each bad byte.
// SDL's text events carry no modifiers, so the 0x1 of the shifted case comes from the key event
// before it.
TEST(WindowInput, Text) {
    run_cases({
        {"a", {key(SDL_SCANCODE_A, 0), text("a")}, "1 key=65 mods=0x0 button=256 repeat=0\n3 char=97 mods=0x0\n"},
        {"two characters", {text("\xc3\xa9\xf0\x9f\x98\x80")}, "3 char=233 mods=0x0\n3 char=128512 mods=0x0\n"},
        {"invalid bytes", {text("x\xff\xc3")}, "3 char=120 mods=0x0\n3 char=65533 mods=0x0\n3 char=65533 mods=0x0\n"},
        {"shifted", {key(SDL_SCANCODE_A, KMOD_LSHIFT), text("A")},
         "1 key=65 mods=0x1 button=256 repeat=0\n3 char=65 mods=0x1\n"},
    });
}

// A press already has its own button in the modifiers and a release no longer does: the middle
// button goes from 0x600 to 0x200 while the right one is held. The extra button X1 gives no event.
// Leaving with a button down is not reported, nor made up for on release; the 9 in the log comes
// from the second leave. For the wheel, x changes sign (-2 arrives as 2), the third argument turns
// both signs once more, and a movement of 0,0 is dropped.
TEST(WindowInput, Mouse) {
    run_cases({
        {"first movement is 0", {motion(10, 20), motion(15, 27)},
         "7 at 10,20 d=0,0 button=256 mods=0x0\n7 at 15,27 d=5,7 button=256 mods=0x0\n"},
        {"right and middle buttons",
         {button(SDL_BUTTON_RIGHT, true, 4, 5), motion(6, 5), button(SDL_BUTTON_MIDDLE, true, 6, 5),
          button(SDL_BUTTON_MIDDLE, false, 6, 5), button(SDL_BUTTON_RIGHT, false, 6, 5), button(SDL_BUTTON_X1, true, 6, 5)},
         "4 at 4,5 d=0,0 button=1 mods=0x200\n7 at 6,5 d=2,0 button=256 mods=0x200\n"
         "4 at 6,5 d=0,0 button=2 mods=0x600\n5 at 6,5 d=0,0 button=2 mods=0x200\n"
         "5 at 6,5 d=0,0 button=1 mods=0x0\n"},
        {"leave while held",
         {button(SDL_BUTTON_LEFT, true, 3, 3), window_event(SDL_WINDOWEVENT_LEAVE), button(SDL_BUTTON_LEFT, false, 3, 3),
          window_event(SDL_WINDOWEVENT_LEAVE), window_event(SDL_WINDOWEVENT_ENTER)},
         "4 at 3,3 d=0,0 button=0 mods=0x100\n5 at 3,3 d=0,0 button=0 mods=0x0\n"
         "9 at 3,3 d=0,0 button=256 mods=0x0\n8 at 3,3 d=0,0 button=256 mods=0x0\n"},
        {"wheel", {wheel(0, 1.5f), wheel(1, 1.5f, true), wheel(0, 0), wheel(-2, 0)},
         "6 scroll=0,1.5\n6 scroll=1,-1.5\n6 scroll=2,0\n"},
    });
}

TEST(WindowInput, LockedMouseReportsRawMovement) {
    const std::string log = run_input([](WindowRun& r, std::uint64_t frame) {
        if (frame == 1) {
            // These two set the position 13,14, at which the mouse has to stay once it is locked.
            push(motion(10, 10));
            push(motion(13, 14));
        }
        if (frame == 2) {
            sapp_lock_mouse(true);
            // Noted right after the call, in the same frame: the lock does not wait for the next
            // frame to show.
            r.note("locked %d", sapp_mouse_locked());
            push(button(SDL_BUTTON_LEFT, true, 50, 50));
            // The position 99,99 is ignored and the relative 3,-2 is reported as the movement. The
            // press before it shows 0,0, not the 3,4 from before the lock, and the release after
            // it repeats 3,-2, as a button event brings no movement of its own.
            push(motion(99, 99, 3, -2));
            push(button(SDL_BUTTON_LEFT, false, 50, 50));
        }
    });
    EXPECT_EQ(log, "7 at 10,10 d=0,0 button=256 mods=0x0\n7 at 13,14 d=3,4 button=256 mods=0x0\nlocked 1\n"
                   "4 at 13,14 d=0,0 button=0 mods=0x100\n7 at 13,14 d=3,-2 button=256 mods=0x100\n"
                   "5 at 13,14 d=3,-2 button=0 mods=0x0\nreturned\nexit 0\n");
}

TEST(WindowInput, InputBeforeTheWakeComesBeforeItsFrame) {
    const std::string log = run_input([](WindowRun& r, std::uint64_t frame) {
        r.note("frame %llu", (unsigned long long)frame);
        // Pushed while frame 1 runs, the key must be noted before frame 2 starts. The scripts that
        // push in one frame and look in the next rely on this order.
        if (frame == 1) push(key(SDL_SCANCODE_A, 0));
    }, 3);
    EXPECT_EQ(log, "frame 0\nframe 1\n1 key=65 mods=0x0 button=256 repeat=0\nframe 2\nreturned\nexit 0\n");
}

TEST(WindowInput, Composition) {
    const std::string nihongo = "\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e";
    std::string long_text;
    for (int i = 0; i < 200; ++i) long_text += "\xe6\x97\xa5"; // 600 bytes
    const std::string log = run_input([&](WindowRun& r, std::uint64_t frame) {
        if (frame == 1) push(editing(nihongo, 0, 0)); // IME off: dropped
        if (frame == 2) {
            sapp_ime_set_enabled(true);
            // Composition events from SDL have no modifiers either; the shift of this key is where
            // the 0x1 in the following lines comes from.
            push(key(SDL_SCANCODE_N, KMOD_LSHIFT));
            push(editing(nihongo, 1, 0));
            push(editing(nihongo, 1, 2));
            // The text arrives cut to 510 bytes, which is 170 whole characters of 3 bytes, while
            // the cursor stays at 600, its offset in the uncut text.
            push(editing(long_text, 200, 0));
            push(editing("", 0, 0));
            // Leaves a composition open on purpose, so that switching off in the next frame has
            // something to end.
            push(editing(nihongo, 3, 0));
        }
        if (frame == 3) {
            // Ending the open composition sends an empty one, and does so before the call returns:
            // its line stands ahead of "switched off".
            sapp_ime_set_enabled(false);
            r.note("switched off");
            // Nothing is being composed any more, so this second call must add no further empty
            // composition. The text pushed after it is dropped, as the one in frame 1 was.
            sapp_ime_set_enabled(false);
            push(editing(nihongo, 0, 0));
        }
    }, 5);
    EXPECT_EQ(log, "1 key=78 mods=0x1 button=256 repeat=0\n"
                   "24 text=" + nihongo + " bytes=9 cursor=3 clause=0,0 mods=0x1\n"
                   "24 text=" + nihongo + " bytes=9 cursor=3 clause=3,9 mods=0x1\n"
                   "24 text=(long) bytes=510 cursor=600 clause=0,0 mods=0x1\n"
                   "24 text= bytes=0 cursor=0 clause=0,0 mods=0x1\n"
                   "24 text=" + nihongo + " bytes=9 cursor=9 clause=0,0 mods=0x1\n"
                   "24 text= bytes=0 cursor=0 clause=0,0 mods=0x0\n"
                   "switched off\n"
                   "returned\nexit 0\n");
}

// A short text event as another component may push it: its text array full,
// with no NUL, and every byte after it in the event set too.
SDL_Event unterminated(Uint32 type) {
    SDL_Event e;
    // Fills the whole union, so a reader that looks for a NUL beyond the text array finds more x's
    // and gives too many characters instead of stopping by luck.
    std::memset(&e, 'x', sizeof e);
    e.type = type;
    e.common.timestamp = 0;
    if (type == SDL_TEXTINPUT) e.text.windowID = 0;
    if (type == SDL_TEXTEDITING) {
        e.edit.windowID = 0;
        // A negative start stands for no cursor: it is expected back as cursor -1 with clause 0,0.
        e.edit.start = -1;
        e.edit.length = -1;
    }
    return e;
}

TEST(WindowInput, UnterminatedShortTextsAndExtremeImeRects) {
    constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
    constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
    const std::string log = run_input([&](WindowRun&, std::uint64_t frame) {
        if (frame == 1) {
            // Needed for the editing event below, which is dropped while the IME is off.
            sapp_ime_set_enabled(true);
            // Coordinates at the int limits convert without overflow.
            sapp_ime_set_rect(kMax, kMin, kMax, kMax);
            // The second call swaps the limits, so that each of the four arguments has been at
            // both ends. Neither call may leave a line in the log.
            sapp_ime_set_rect(kMin, kMax, kMin, kMin);
            push(unterminated(SDL_TEXTINPUT));
            push(unterminated(SDL_TEXTEDITING));
        }
    });
    std::string expected;
    // Both short forms hold 32 bytes of text. Exactly 32 characters of code 120 and one
    // composition of 32 bytes must come out, with nothing from the bytes behind the array.
    for (int i = 0; i < 32; ++i) expected += "3 char=120 mods=0x0\n";
    expected += "24 text=" + std::string(32, 'x') + " bytes=32 cursor=-1 clause=0,0 mods=0x0\n";
    EXPECT_EQ(log, expected + "returned\nexit 0\n");
}

TEST(WindowInput, ImeTraceOncePerChange) {
    const std::string log = in_window_child([](WindowRun& run) {
        // An empty value is enough to turn the trace on. It is set before sapp_run, inside the
        // child, so the other tests do not see it.
        setenv("ORVANEUI_IME_TRACE", "", 1);
        StderrCapture capture;
        sapp_desc desc = scripted_desc(run);
        run.on_frame = [](WindowRun&, std::uint64_t frame) {
            if (frame == 1) {
                sapp_ime_set_enabled(true);
                // The state does not change here, so the log must hold a single 0 -> 1 line.
                sapp_ime_set_enabled(true);
                push(key(SDL_SCANCODE_A, 0));
                push(text("a"));
            }
            if (frame == 2) {
                // Switched off one frame later, when the key and the text of frame 1 have been
                // handled; their trace lines therefore stand between the two changes.
                sapp_ime_set_enabled(false);
                sapp_quit();
            }
        };
        // Notes nothing, which leaves the log to the captured trace alone.
        run.on_event = [](WindowRun&, const sapp_event&) {};
        sapp_run(&desc);
        run.log += capture.text();
    });
    EXPECT_EQ(log, "[ime] sapp_ime_set_enabled 0 -> 1\n"
                   "[ime] keyDown enabled=1 -> interpretKeyEvents\n"
                   "[ime] insertText text=\"a\"\n"
                   "[ime] sapp_ime_set_enabled 1 -> 0\n"
                   "exit 0\n");
}

TEST(WindowInput, Clipboard) {
    const std::string log = run_input([](WindowRun& r, std::uint64_t frame) {
        if (frame != 1) return;
        sapp_set_clipboard_string("h\xc3\xa9llo");
        r.note("round trip %s", sapp_get_clipboard_string());
        // Null is taken as an empty text and replaces the string set before.
        sapp_set_clipboard_string(nullptr);
        r.note("null gives \"%s\"", sapp_get_clipboard_string());
        std::string big;
        for (int i = 0; i < 1024 * 1024; ++i) big += "\xc3\xa9"; // 2 MiB
        // Set through SDL, past the layer, so that the limit is met on reading.
        SDL_SetClipboardText(big.c_str());
        // The buffer set below has 1048576 bytes. One goes to the NUL, which leaves 1048575; as
        // that would split a two-byte character, the text ends at 1048574.
        const std::string got = sapp_get_clipboard_string();
        r.note("2 MiB arrives as %zu bytes, whole characters %d", got.size(),
               got.size() % 2 == 0 && got == big.substr(0, got.size()));
    }, 2, [](sapp_desc& desc) { desc.clipboard_size = 1048576; });
    EXPECT_EQ(log, "round trip h\xc3\xa9llo\nnull gives \"\"\n2 MiB arrives as 1048574 bytes, whole characters 1\n"
                   "returned\nexit 0\n");

    const std::string disabled = run_input([](WindowRun& r, std::uint64_t frame) {
        if (frame != 1) return;
        SDL_SetClipboardText("system text");
        sapp_set_clipboard_string("ignored");
        // With the clipboard disabled the layer neither reads nor writes the system's: its own
        // getter gives an empty string and the SDL text survives the attempt to set another.
        r.note("disabled gives \"%s\", system keeps \"%s\"", sapp_get_clipboard_string(), SDL_GetClipboardText());
        // The key itself is still reported, but no 22 may follow it.
        push(key(SDL_SCANCODE_V, KMOD_LCTRL));
    }, 3, [](sapp_desc& desc) { desc.enable_clipboard = false; });
    EXPECT_EQ(disabled, "disabled gives \"\", system keeps \"system text\"\n"
                        "1 key=86 mods=0x2 button=256 repeat=0\nreturned\nexit 0\n");
}

TEST(WindowInput, FileDrop) {
    struct DropCase {
        const char* name;
        int max_files;
        // 0 does not mean that no path fits: the first two cases use it and their paths arrive.
        int max_path;
        bool enabled;
        std::vector<const char*> files;
        const char* expected;
    };
    const std::string exact(15, 'p'); // with the slash, 16 bytes: no room for the NUL
    const std::string exact_path = "/" + exact;
    // Files beyond max_files are left out and the rest of the drop still arrives. A path that does
    // not fit is harsher: the whole drop is given up, "/ok" included, with a log line in place of
    // the event. The pointer from exact_path stays good because the string outlives the table.
    const DropCase cases[] = {
        {"three files, room for one", 1, 0, true, {"/a/one", "/a/two", "/a/three"}, "23 files=1\n  /a/one\nslot 1 \"\"\n"},
        {"normalised", 2, 0, true, {"/x/a/../b/./c.txt"}, "23 files=1\n  /x/b/c.txt\nslot 1 \"\"\n"},
        {"a path that does not fit", 2, 16, true, {"/ok", exact_path.c_str()},
         "log sapp level 1 item 125\nslot 1 \"\"\n"},
        {"drop disabled", 0, 0, false, {"/a/one"}, "23 files=0\nslot 1 \"\"\n"},
    };
    for (const DropCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string log = run_input(
            [&](WindowRun& r, std::uint64_t frame) {
                if (frame == 1) {
                    // The files are gathered between the begin and complete events and reported
                    // once, as a single event. The text dropped among them must neither count as a
                    // file nor give an event.
                    push(drop(SDL_DROPBEGIN));
                    for (const char* file : c.files) push(drop(SDL_DROPFILE, file));
                    push(drop(SDL_DROPTEXT, "some text"));
                    push(drop(SDL_DROPCOMPLETE));
                }
                // Slot 1 is past the end in the first case and unused in the others; either way
                // the getter must give an empty string.
                if (frame == 2) r.note("slot 1 \"%s\"", sapp_get_dropped_file_path(1));
            },
            3,
            [&](sapp_desc& desc) {
                desc.enable_dragndrop = c.enabled;
                desc.max_dropped_files = c.max_files;
                desc.max_dropped_file_path_length = c.max_path;
            });
        EXPECT_EQ(log, std::string(c.expected) + "returned\nexit 0\n");
    }
}

TEST(WindowInput, CursorsAndIconImages) {
    const std::string log = run_input([](WindowRun& r, std::uint64_t frame) {
        if (frame != 1) return;
        static std::vector<std::uint8_t> pixels(16 * 16 * 4, 0xff);
        sapp_image_desc image{};
        image.width = image.height = 16;
        image.pixels = {pixels.data(), pixels.size() - 1}; // one byte short
        sapp_bind_mouse_cursor_image(sapp_mouse_cursor::custom_0, &image);
        sapp_icon_desc icon{};
        icon.images[0] = image;
        // Refused for the same reason as the cursor above, so the log line with item 124 appears
        // twice before the note.
        sapp_set_icon(&icon);
        r.note("short images refused");
        // With the full 1024 bytes the same cursor and icon calls go through without a log line.
        image.pixels.size = pixels.size();
        sapp_bind_mouse_cursor_image(sapp_mouse_cursor::custom_0, &image);
        icon.images[0] = image;
        sapp_set_icon(&icon);
        icon.use_default_icon = true;
        sapp_set_icon(&icon);
        sapp_set_mouse_cursor(sapp_mouse_cursor::custom_0);
        // No such cursor: the call changes nothing, and the note still shows 11, the custom cursor
        // set just before.
        sapp_set_mouse_cursor(sapp_mouse_cursor(27));
        r.note("cursor %u", unsigned(sapp_get_mouse_cursor()));
        sapp_unbind_mouse_cursor_image(sapp_mouse_cursor::custom_0);
        // Unbinding a cursor that does not exist must pass without a log line.
        sapp_unbind_mouse_cursor_image(sapp_mouse_cursor(99));
        sapp_show_mouse(false);
        // Hiding twice is the same as hiding once; the state read back is 0.
        sapp_show_mouse(false);
        r.note("shown %d", sapp_mouse_shown());
        // A null title is taken as an empty one, read back here from SDL's own window.
        sapp_set_window_title(nullptr);
        r.note("title \"%s\"", SDL_GetWindowTitle(static_cast<SDL_Window*>(sapp_sdl_get_window())));
    }, 2);
    EXPECT_EQ(log, "log sapp level 1 item 124\nlog sapp level 1 item 124\nshort images refused\ncursor 11\n"
                   "shown 0\ntitle \"\"\nreturned\nexit 0\n");
}

} // namespace
} // namespace orvaneui::test
