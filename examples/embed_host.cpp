// A host that owns its SDL2 window, its OpenGL 3.3 context and its loop, and
// shows examples/settings.html (or the page given) through a Ui: it forwards
// mouse, wheel, keys and text, sets the cursor and the input method from
// what the Ui reports, and renders only when the Ui needs a frame.
//
//   orvaneui_embed_host [page.html]              a real window
//   orvaneui_embed_host --frames N [page.html]   headless (SDL's offscreen
//       driver) for N frames, clicking the "Save changes" button at frame 3;
//       fails when its handler did not run or nothing was rendered
// Without --frames it needs a display (xvfb-run on a machine without one)
// and fails at once where SDL would only open an invisible window.
#include "orvaneui/ui.hpp"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>

using namespace orvaneui;

namespace {

// The document's cursor codes (CursorCode) as SDL's system cursors.
constexpr SDL_SystemCursor kCursors[10] = {
    SDL_SYSTEM_CURSOR_ARROW,   SDL_SYSTEM_CURSOR_HAND,   SDL_SYSTEM_CURSOR_IBEAM,  SDL_SYSTEM_CURSOR_CROSSHAIR,
    SDL_SYSTEM_CURSOR_SIZEALL, SDL_SYSTEM_CURSOR_NO,     SDL_SYSTEM_CURSOR_SIZEWE, SDL_SYSTEM_CURSOR_SIZENS,
    SDL_SYSTEM_CURSOR_SIZENWSE, SDL_SYSTEM_CURSOR_SIZENESW,
};

constexpr std::pair<SDL_Keycode, Key> kKeys[] = {
    {SDLK_ESCAPE, Key::Escape}, {SDLK_TAB, Key::Tab},         {SDLK_RETURN, Key::Enter},
    {SDLK_BACKSPACE, Key::Backspace}, {SDLK_DELETE, Key::Delete}, {SDLK_LEFT, Key::ArrowLeft},
    {SDLK_RIGHT, Key::ArrowRight}, {SDLK_UP, Key::ArrowUp},   {SDLK_DOWN, Key::ArrowDown},
    {SDLK_HOME, Key::Home},     {SDLK_END, Key::End},         {SDLK_SPACE, Key::Space},
};

Key key_of(SDL_Keycode k) {
    if (k >= SDLK_a && k <= SDLK_z) return Key(int(Key::A) + int(k - SDLK_a));
    if (k >= SDLK_0 && k <= SDLK_9) return Key(int(Key::Digit0) + int(k - SDLK_0));
    for (const auto& [code, key] : kKeys)
        if (code == k) return key;
    return Key::Unknown;
}

// The SDL event as the Ui's (window points are CSS pixels); false for what
// the Ui does not take.
bool to_event(const SDL_Event& s, Event& e) {
    const SDL_Keymod mods = SDL_GetModState();
    e.shift = mods & KMOD_SHIFT;
    e.ctrl = mods & KMOD_CTRL;
    e.alt = mods & KMOD_ALT;
    e.super = mods & KMOD_GUI;
    switch (s.type) {
    case SDL_MOUSEMOTION:
        e.type = EventType::MouseMove;
        e.pos = {s.motion.x, s.motion.y};
        return true;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        e.type = s.type == SDL_MOUSEBUTTONDOWN ? EventType::MouseDown : EventType::MouseUp;
        e.pos = {s.button.x, s.button.y};
        e.button = s.button.button == SDL_BUTTON_RIGHT    ? MouseButton::Right
                   : s.button.button == SDL_BUTTON_MIDDLE ? MouseButton::Middle
                                                          : MouseButton::Left;
        return true;
    case SDL_MOUSEWHEEL:
        e.type = EventType::MouseWheel;
        e.wheel_dx = s.wheel.preciseX;
        e.wheel_dy = s.wheel.preciseY;
        return true;
    case SDL_KEYDOWN:
        e.type = EventType::KeyDown;
        e.key = key_of(s.key.keysym.sym);
        e.key_code = s.key.keysym.sym;
        return true;
    case SDL_TEXTINPUT:
        e.type = EventType::TextInput;
        e.text = s.text.text;
        return true;
    case SDL_WINDOWEVENT:
        e.type = EventType::Resize;
        return s.window.event == SDL_WINDOWEVENT_SIZE_CHANGED;
    default: return false;
    }
}

// What a user's click puts in SDL's queue.
void push_click(int x, int y) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    SDL_PushEvent(&e);
    for (Uint32 type : {Uint32(SDL_MOUSEBUTTONDOWN), Uint32(SDL_MOUSEBUTTONUP)}) {
        e = SDL_Event{};
        e.type = type;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = x;
        e.button.y = y;
        SDL_PushEvent(&e);
    }
}

// Once per refresh: the frame callbacks, then a frame only when one is due,
// into framebuffer 0 (the window's) at the window's pixel ratio.
void refresh(Ui& ui, SDL_Window* window, double dt) {
    ui.run_frame_callbacks(dt);
    if (!ui.needs_update()) {
        SDL_WaitEventTimeout(nullptr, 16); // nothing to draw: sleep until input or the next refresh
        return;
    }
    int points = 0;
    FrameTarget target;
    SDL_GL_GetDrawableSize(window, &target.width, &target.height);
    SDL_GetWindowSize(window, &points, nullptr);
    target.dpr = points > 0 ? float(target.width) / float(points) : 1.0f;
    ui.render(target);
    SDL_GL_SwapWindow(window);
}

// Whether SDL's video driver puts windows on a screen.
bool shows_windows(const char* driver) {
    const std::string name = driver != nullptr ? driver : "";
    return !name.empty() && name != "offscreen" && name != "dummy";
}

// Runs the window until it closes or `frames` have passed (0: no limit);
// with a limit, clicks Save at frame 3. The number of saves.
int run(Ui& ui, SDL_Window* window, int frames) {
    int saves = 0;
    ui.on_click(".primary", [&] { std::printf("saved (%d)\n", ++saves); });
    ui.on_click("li", [] { std::printf("a list entry was clicked\n"); });
    SDL_Cursor* cursors[10];
    for (int i = 0; i < 10; ++i) cursors[i] = SDL_CreateSystemCursor(kCursors[i]);
    bool text_input = false;
    Uint64 last = SDL_GetPerformanceCounter();
    for (int frame = 0; frames == 0 || frame < frames; ++frame) {
        bool quit = false;
        for (SDL_Event s; SDL_PollEvent(&s);) {
            Event e;
            quit |= s.type == SDL_QUIT;
            if (to_event(s, e)) ui.dispatch(e);
        }
        if (quit) break;
        // What the document shows under the pointer and for text input.
        const int cursor = ui.hovered_cursor();
        SDL_SetCursor(cursors[cursor >= 0 && cursor < 10 ? cursor : 0]);
        if (ui.text_input_active() != text_input) {
            text_input = !text_input;
            text_input ? SDL_StartTextInput() : SDL_StopTextInput();
        }
        const Rect caret = ui.caret_rect();
        SDL_Rect ime{caret.x, caret.y, caret.w, caret.h};
        if (text_input) SDL_SetTextInputRect(&ime);

        const Uint64 now = SDL_GetPerformanceCounter();
        refresh(ui, window, double(now - last) / double(SDL_GetPerformanceFrequency()));
        last = now;
        if (frames > 0 && frame == 3) {
            const Rect save = ui.document().find_element_rect("[class=primary]");
            push_click(save.x + save.w / 2, save.y + save.h / 2);
        }
    }
    for (SDL_Cursor* c : cursors) SDL_FreeCursor(c);
    return saves;
}

} // namespace

int main(int argc, char** argv) {
    int frames = 0;
    std::string page = ORVANEUI_SETTINGS_PAGE;
    for (int i = 1; i < argc; ++i) {
        if (std::string(argv[i]) == "--frames" && i + 1 < argc) {
            frames = std::max(1, std::atoi(argv[++i]));
        } else {
            page = argv[i];
        }
    }
    if (frames > 0) setenv("SDL_VIDEODRIVER", "offscreen", 1);
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return std::fprintf(stderr, "SDL: %s\n", SDL_GetError()), 1;
    // Without a display SDL falls back to a driver that shows nothing, and a
    // window nobody can see or close would run for ever.
    if (frames == 0 && !shows_windows(SDL_GetCurrentVideoDriver())) {
        std::fprintf(stderr, "no display: run it under xvfb-run, or headless with --frames N\n");
        SDL_Quit();
        return 1;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    SDL_Window* window = SDL_CreateWindow("orvaneui embed host", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 1100,
                                          720, SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    SDL_GLContext gl = window != nullptr ? SDL_GL_CreateContext(window) : nullptr;
    if (gl == nullptr) return std::fprintf(stderr, "no OpenGL 3.3 core window: %s\n", SDL_GetError()), 1;
    SDL_GL_SetSwapInterval(1);

    int status = 0;
    {
        Ui ui; // goes before the GL context it renders with
        GpuContext context;
        context.color_format = 1; // RGBA8
        context.depth_format = 4; // depth-stencil
        InitDesc desc;
        desc.gpu = &context;
        ui.init(desc);
        if (!ui.renderer().ready() || !ui.load(page)) {
            std::fprintf(stderr, "cannot show %s\n", page.c_str());
            status = 1;
        } else {
            const int saves = run(ui, window, frames);
            std::printf("%llu frames rendered\n", static_cast<unsigned long long>(ui.render_epoch()));
            if (frames > 0 && (saves != 1 || ui.render_epoch() == 0)) {
                std::fprintf(stderr, "the click on Save changes did not reach its handler\n");
                status = 1;
            }
        }
    }
    SDL_GL_DeleteContext(gl);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return status;
}
