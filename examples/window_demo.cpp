// Shows the example settings page in the framework's window: the window
// layer opens an SDL window with an OpenGL 3.3 core context, the renderer
// draws the page on it every frame, the window's events reach the document
// (hover, clicks, drags, menus, typing with the caret, copy and paste,
// cursor shapes, input-method composition), and the close button ends the
// run through the quit event. The page is built with the view builder in
// the Tavrin personality (settings_view.hpp); each change the controls
// report updates its state, and the View sends the document the
// differences of the next build. With --docking the View builds the
// docking workspace instead (docking_view.hpp), with the dock providers
// answering from the document, and reloads the whole document from the
// View after a gesture restructured the dock. With --lists the list page
// comes instead (lists_view.hpp): a million-row list and a folder tree that
// scroll, select and expand. An HTML page given as argument is shown
// instead, as it is.
//
//   tools/demo.sh --window [--docking | page.html]         a real window
//   tools/demo.sh --window --frames 120 --out DIR [--docking | page]
//       headless: the offscreen driver runs that many frames while a script
//       clicks into the display name field and types, or, with --docking,
//       drags the floating palette by its title bar and then by its
//       south-east corner, and the Layers tab to the right window edge; the
//       last frame goes to DIR/window.png, and the run fails when it is
//       blank, the typed text (and on the settings view the status bar's
//       report of it) does not show, the palette did not move and grow or
//       the dock arrangement did not change
//   tools/demo.sh --window --lists [--frames N --out DIR]  the list page;
//       headless, a script scrolls the list to row 500,000 and selects a
//       row there, and the run fails when the list did not follow
//
// A host of the public interface only (Document, Renderer, View, sapp); the
// application shell takes its place later.
#include "orvaneui/document.hpp"
#include "orvaneui/renderer.hpp"
#include "orvaneui/sapp.hpp"
#include "orvaneui/tavrin.hpp"
#include "orvaneui/view.hpp"

#include "docking_view.hpp"
#include "lists_view.hpp"
#include "settings_view.hpp"

#define GL_GLEXT_PROTOTYPES 1
#include <GL/glcorearb.h>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <optional>
#include <string>
#include <vector>

using namespace orvaneui;

namespace {

// The headless script: click into the field, then type into it.
constexpr const char* kPageField = "#name";                  // of an HTML page
constexpr const char* kViewField = "[data-orv-name=name]";   // of the settings view
constexpr const char* kViewStatus = "[data-orv-name=status]"; // its status bar, which the rebuilds change
constexpr const char* kScriptText = " & orvaneui";
constexpr std::uint64_t kClickFrame = 10, kBeforeTypingFrame = 14, kTypeFrame = 15;
// The list page's script: scroll the list to this row, then click a row.
constexpr std::size_t kScrollToRow = 500'000;
constexpr std::uint64_t kScrollFrame = 10, kRowClickFrame = 14;
// The docking workspace's script: move the floating palette, resize it, then
// drag the Layers tab to the window's right edge (a new docked pane).
constexpr const char* kMovedPanel = "[data-orv-name=float-palette]";
constexpr const char* kResizedPanel = "[data-orv-name=float-palette]";
constexpr const char* kDraggedTab = "[data-tvr-target=#layers-body]";
constexpr std::uint64_t kMoveFrame = 10, kResizeFrame = 20, kTabDragFrame = 28;
constexpr int kTravelX = 120, kTravelY = 60, kGrowX = 20, kGrowY = 40;

struct Host {
    std::string html; // empty: the settings view
    bool lists = false; // the list page instead of the settings view
    View view{ViewTheme::Tavrin};
    demo::SettingsState settings;
    demo::ListsState list_state;
    // Where the lists stood before the pass that is being built.
    std::map<std::string, View::ScrollGeometry, std::less<>> list_geometry;
    std::string out_dir;
    int frame_limit = 0; // 0: run until closed
    Document document;
    Renderer renderer;
    std::uint64_t frames = 0;
    int exit_code = 0;
    bool text_input = false; // the input method is switched on
    Rect ime_rect;
    Rect field;                          // the scripted field, framebuffer pixels
    std::vector<unsigned char> before;   // its pixels before typing
    bool docking = false;                // the View builds the docking workspace
    Rect moved_from, resized_from;       // their boxes before the script, CSS px
    std::string arrangement_before;      // the dock layout before the tab drag
    std::optional<Document::DockLayout> loading_layout; // held while the workspace loads
};

std::string read_file(const std::string& path) {
    std::ifstream file(path);
    if (!file) return {};
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// The default framebuffer's pixels, rows top to bottom.
std::vector<unsigned char> read_frame(int width, int height) {
    std::vector<unsigned char> rows(std::size_t(width) * std::size_t(height) * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
    std::vector<unsigned char> flipped(rows.size());
    const std::size_t stride = std::size_t(width) * 4;
    for (int y = 0; y < height; ++y)
        std::memcpy(flipped.data() + std::size_t(y) * stride, rows.data() + std::size_t(height - 1 - y) * stride,
                    stride);
    return flipped;
}

// Blank: fewer than 1 % of the pixels differ from the first one.
bool blank(const std::vector<unsigned char>& pixels) {
    std::size_t differing = 0;
    for (std::size_t i = 4; i + 3 < pixels.size(); i += 4)
        if (std::memcmp(&pixels[i], &pixels[0], 3) != 0) ++differing;
    return differing < pixels.size() / 4 / 100;
}

// Pixels of `area` that differ between two frames of the given width.
std::size_t changed_pixels(const std::vector<unsigned char>& a, const std::vector<unsigned char>& b, int width,
                           Rect area) {
    std::size_t changed = 0;
    for (int y = area.y; y < area.y + area.h; ++y)
        for (int x = area.x; x < area.x + area.w; ++x) {
            const std::size_t i = (std::size_t(y) * std::size_t(width) + std::size_t(x)) * 4;
            if (i + 3 < a.size() && i + 3 < b.size() && std::memcmp(&a[i], &b[i], 3) != 0) ++changed;
        }
    return changed;
}

const char* script_field(const Host& host) { return host.html.empty() ? kViewField : kPageField; }

// The dock tree as one line: splits and the tabs of each pane.
std::string arrangement_text(const Document::DockLayout::Node& node) {
    if (!node.is_split) {
        std::string tabs;
        for (const std::string& t : node.tabs) tabs += (tabs.empty() ? "" : "|") + t;
        return "[" + tabs + "]";
    }
    std::string s = node.vertical ? "v(" : "h(";
    for (const auto& child : node.children) s += arrangement_text(child) + " ";
    return s + ")";
}

std::string arrangement_text(const Document& document) {
    const Document::DockLayout layout = document.dock_layout();
    return layout.has_root ? arrangement_text(layout.root) : std::string();
}

// The first row the list shows, as its last build wrote it.
std::string list_first_row(Host& host) {
    const WidgetNode* list = host.view.resolve_widget_ref(host.view.find_widget("rows"));
    if (list == nullptr) return {};
    for (const auto& [name, value] : list->attrs)
        if (name == "data-first-item") return value;
    return {};
}

void write_last_frame(Host& host) {
    const int width = sapp_width(), height = sapp_height();
    const std::vector<unsigned char> pixels = read_frame(width, height);
    std::filesystem::create_directories(host.out_dir);
    const std::string out = (std::filesystem::path(host.out_dir) / "window.png").string();
    if (!stbi_write_png(out.c_str(), width, height, 4, pixels.data(), width * 4)) {
        std::fprintf(stderr, "cannot write %s\n", out.c_str());
        host.exit_code = 1;
        return;
    }
    std::printf("frame %llu -> %s (%d x %d)\n", (unsigned long long)host.frames, out.c_str(), width, height);
    if (blank(pixels)) {
        std::fprintf(stderr, "the last frame is blank\n");
        host.exit_code = 1;
    }
    if (host.lists) {
        // The list follows the scroll: its window starts at the row scrolled to.
        const std::string first = list_first_row(host);
        std::printf("the list shows rows from %s; %s\n", first.c_str(), host.list_state.status.c_str());
        if (first != std::to_string(kScrollToRow) || host.list_state.selection.size() != 1) {
            std::fprintf(stderr, "the list did not scroll to row %zu and select a row there\n", kScrollToRow);
            host.exit_code = 1;
        }
        return;
    }
    if (host.docking) {
        const Rect moved = host.document.find_element_rect(kMovedPanel);
        const Rect resized = host.document.find_element_rect(kResizedPanel);
        std::printf("%s moved from (%d, %d) to (%d, %d); %s resized from %d x %d to %d x %d\n", kMovedPanel,
                    host.moved_from.x, host.moved_from.y, moved.x, moved.y, kResizedPanel, host.resized_from.w,
                    host.resized_from.h, resized.w, resized.h);
        if (moved.x != host.moved_from.x + kTravelX || moved.y != host.moved_from.y + kTravelY ||
            resized.w != host.resized_from.w + kGrowX || resized.h != host.resized_from.h + kGrowY) {
            std::fprintf(stderr, "the floating panels did not follow the pointer\n");
            host.exit_code = 1;
        }
        const std::string after = arrangement_text(host.document);
        std::printf("dock arrangement %s -> %s\n", host.arrangement_before.c_str(), after.c_str());
        if (after == host.arrangement_before || after.find("[layers]") == std::string::npos) {
            std::fprintf(stderr, "the dragged tab did not get a pane of its own\n");
            host.exit_code = 1;
        }
        return;
    }
    if (host.before.empty()) return;
    // The typed text shows: the field's pixels changed by far more than a caret.
    const std::size_t changed = changed_pixels(host.before, pixels, width, host.field);
    std::printf("typed \"%s\" into %s: %zu pixels of the field changed\n", kScriptText, script_field(host), changed);
    if (changed < 150) {
        std::fprintf(stderr, "the typed text does not show in the last frame\n");
        host.exit_code = 1;
    }
    if (!host.html.empty()) return;
    // The rebuild after the change reached the page: the status bar tells it.
    const float dpi = sapp_dpi_scale() > 0 ? sapp_dpi_scale() : 1.0f;
    const Rect bar = host.document.find_element_rect(kViewStatus);
    const Rect status{int(bar.x * dpi), int(bar.y * dpi), int(bar.w * dpi), int(bar.h * dpi)};
    const std::size_t status_changed = changed_pixels(host.before, pixels, width, status);
    std::printf("the status bar reads \"%s\": %zu of its pixels changed\n", host.settings.last_event.c_str(),
                status_changed);
    if (status_changed < 50) {
        std::fprintf(stderr, "the status bar does not show the change in the last frame\n");
        host.exit_code = 1;
    }
}

// Pushes SDL events the way a user's input arrives: the window layer takes
// them from SDL's queue before the next frame.
void push_click(float x, float y) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = int(x);
    e.motion.y = int(y);
    SDL_PushEvent(&e);
    for (Uint32 type : {Uint32(SDL_MOUSEBUTTONDOWN), Uint32(SDL_MOUSEBUTTONUP)}) {
        e = SDL_Event{};
        e.type = type;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.button.x = int(x);
        e.button.y = int(y);
        SDL_PushEvent(&e);
    }
}

void push_mouse(Uint32 type, int x, int y) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
        e.motion.x = x;
        e.motion.y = y;
        e.motion.state = SDL_BUTTON_LMASK;
    } else {
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.button.x = x;
        e.button.y = y;
    }
    SDL_PushEvent(&e);
}

// A left-button drag from `from` by (dx, dy) in four steps.
void push_drag(Point from, int dx, int dy) {
    push_mouse(SDL_MOUSEMOTION, from.x, from.y);
    push_mouse(SDL_MOUSEBUTTONDOWN, from.x, from.y);
    for (int step = 1; step <= 4; ++step) push_mouse(SDL_MOUSEMOTION, from.x + dx * step / 4, from.y + dy * step / 4);
    push_mouse(SDL_MOUSEBUTTONUP, from.x + dx, from.y + dy);
}

void push_typing(const char* text) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    std::strncpy(e.text.text, text, sizeof e.text.text - 1);
    SDL_PushEvent(&e);
}

// Drags the palette by its title bar, later by its south-east corner, then
// the Layers tab to the right window edge (window coordinates are CSS pixels
// here: the offscreen driver has a scale of 1).
void run_docking_script(Host& host) {
    if (host.frames == kMoveFrame) {
        host.moved_from = host.document.find_element_rect(kMovedPanel);
        push_drag({host.moved_from.x + host.moved_from.w / 2, host.moved_from.y + 14}, kTravelX, kTravelY);
    }
    if (host.frames == kResizeFrame) {
        host.resized_from = host.document.find_element_rect(kResizedPanel);
        const Rect& r = host.resized_from;
        push_drag({r.x + r.w - 2, r.y + r.h - 2}, kGrowX, kGrowY);
    }
    if (host.frames == kTabDragFrame) {
        host.arrangement_before = arrangement_text(host.document);
        const Rect tab = host.document.find_element_rect(kDraggedTab);
        const Point from{tab.x + tab.w / 2, tab.y + tab.h / 2};
        push_drag(from, sapp_width() - 10 - from.x, sapp_height() / 2 - from.y);
    }
}

// The list page again from its state, sent as differences; the lists read
// where they stood before the pass.
void build_lists(Host& host, ViewSink* sink) {
    for (const char* name : {"rows", "tree"}) host.list_geometry[name] = host.document.virtual_scroll_geometry(name, false);
    host.view.begin(sink);
    demo::lists_page(host.view, host.list_state);
    host.view.end();
}

void rebuild_lists(Host& host) {
    ViewSink* sink = host.document.begin_view_mutations();
    if (sink == nullptr) return;
    build_lists(host, sink);
    host.document.end_view_mutations();
}

// The docking workspace again, sent as differences.
void pass_docking(Host& host) {
    ViewSink* sink = host.document.begin_view_mutations();
    if (sink == nullptr) return;
    host.view.begin(sink);
    demo::docking_workspace(host.view);
    host.view.end();
    host.document.end_view_mutations();
}

// Loads the docking workspace whole: its shell, then a pass that makes every
// node through the document's sink, so later passes reach them.
void load_docking(Host& host) {
    // The shell replaces the dock markup the layout provider reads, so both
    // builds take the arrangement as it stood before the load.
    host.loading_layout = host.document.dock_layout();
    host.view.begin(nullptr);
    demo::docking_workspace(host.view);
    host.view.end();
    host.document.set_html(host.view.to_html_shell());
    host.view.clear();
    pass_docking(host);
    host.loading_layout.reset();
}

// The settings page again from its state, sent as differences.
void rebuild_settings(Host& host) {
    ViewSink* sink = host.document.begin_view_mutations();
    if (sink == nullptr) return;
    host.view.begin(sink);
    demo::settings_page(host.view, host.settings);
    host.view.end();
    host.document.end_view_mutations();
}

void run_list_script(Host& host) {
    if (host.frames == kScrollFrame) {
        // One wheel unit is one row of 24 px.
        const Rect list = host.document.find_element_rect("[data-orv-name=rows]");
        Event wheel;
        wheel.type = EventType::MouseWheel;
        wheel.pos = Point{list.x + list.w / 2, list.y + list.h / 2};
        wheel.wheel_dy = -float(kScrollToRow);
        host.renderer.dispatch(host.document, wheel);
        if (demo::deliver_list_changes(host.document, host.view)) rebuild_lists(host);
    }
    if (host.frames == kRowClickFrame) {
        const Rect list = host.document.find_element_rect("[data-orv-name=rows]");
        push_click(float(list.x + list.w / 2), float(list.y + 24 * 3 + 12));
    }
}

void run_script(Host& host) {
    if (host.lists) {
        run_list_script(host);
        return;
    }
    if (host.docking) {
        run_docking_script(host);
        return;
    }
    const float dpi = sapp_dpi_scale() > 0 ? sapp_dpi_scale() : 1.0f;
    if (host.frames == kClickFrame) {
        const Rect field = host.document.find_element_rect(script_field(host));
        host.field = Rect{int(field.x * dpi), int(field.y * dpi), int(field.w * dpi), int(field.h * dpi)};
        // Near the right end: the caret goes after the text.
        push_click(float(field.x + field.w - 6), float(field.y + field.h / 2));
    }
    if (host.frames == kBeforeTypingFrame) host.before = read_frame(sapp_width(), sapp_height());
    if (host.frames == kTypeFrame) push_typing(kScriptText);
}

// The View-built pages link the Tavrin files, which the library serves by
// path ("../" folded first).
void serve_tavrin_files(Document& document) {
    document.set_resource_loader([](std::string_view url) {
        return tavrin::load(std::filesystem::path(url).lexically_normal().generic_string());
    });
}

void init(void* user) {
    Host& host = *static_cast<Host*>(user);
    GpuContext context;
    context.backend = kGpuBackendOpenGL33;
    context.color_format = 1; // the window's framebuffer holds RGBA8
    context.depth_format = 4; // with depth and stencil
    context.sample_count = sapp_get_environment().sample_count;
    host.renderer.init_embedded(context, nullptr);
    if (!host.renderer.ready()) {
        host.exit_code = 1;
        sapp_request_quit();
        return;
    }
    if (host.docking) {
        serve_tavrin_files(host.document);
        // The user's arrangement comes back through the providers.
        host.view.set_dock_layout_provider(
            [&host] { return host.loading_layout ? *host.loading_layout : host.document.dock_layout(); });
        host.view.set_dock_placement_provider(
            [&host](std::string_view id) { return host.document.dock_override(id); });
        host.view.set_dock_active_tab_provider(
            [&host](std::string_view id) { return host.document.dock_active_tab(id); });
        load_docking(host);
        host.renderer.set_clear_color(host.view.background_color());
    } else if (host.lists) {
        serve_tavrin_files(host.document);
        host.view.set_scroll_provider([&host](std::string_view key, Axis) {
            const auto found = host.list_geometry.find(key);
            return found != host.list_geometry.end() ? found->second : View::ScrollGeometry{};
        });
        // The page's shell first, then a pass that makes every node through
        // the document's sink, which thus knows them for later passes.
        build_lists(host, nullptr);
        host.renderer.set_clear_color(host.view.background_color());
        host.document.set_html(host.view.to_html_shell());
        host.view.clear();
        rebuild_lists(host);
    } else if (host.html.empty()) {
        serve_tavrin_files(host.document);
        // Shell first, as for the lists: the document's sink must make
        // every node for the rebuilds after each change to reach them.
        host.view.begin(nullptr);
        demo::settings_page(host.view, host.settings);
        host.view.end();
        host.renderer.set_clear_color(host.view.background_color());
        host.document.set_html(host.view.to_html_shell());
        host.view.clear();
        rebuild_settings(host);
    } else {
        // Pages only name URLs; this host serves none of them.
        host.document.set_resource_loader([](std::string_view) { return std::string(); });
        host.document.set_html(host.html);
    }
    host.document.attach_script(DocumentScript::UiControls);
    host.document.set_clipboard([] { return std::string(sapp_get_clipboard_string()); },
                                [](std::string_view text) { sapp_set_clipboard_string(std::string(text).c_str()); });
    // A steady caret keeps the headless frames comparable.
    if (host.frame_limit > 0) host.document.set_caret_blink_interval(0);
}

void frame(void* user) {
    Host& host = *static_cast<Host*>(user);
    if (!host.renderer.ready()) return;
    FrameTarget target;
    target.width = sapp_width();
    target.height = sapp_height();
    target.dpr = sapp_dpi_scale();
    target.gl_framebuffer = sapp_get_swapchain().gl.framebuffer;
    host.document.tick_caret_blink();
    host.renderer.render_to(host.document, target);
    ++host.frames;
    if (host.frame_limit > 0) run_script(host);
    if (host.frame_limit > 0 && host.frames >= std::uint64_t(host.frame_limit)) {
        write_last_frame(host);
        sapp_quit();
    }
}

void cleanup(void* user) { static_cast<Host*>(user)->renderer.shutdown(); }

Key key_for(sapp_keycode code) {
    const int c = int(code);
    if (c >= 65 && c <= 90) return Key(int(Key::A) + c - 65);
    if (c >= 48 && c <= 57) return Key(int(Key::Digit0) + c - 48);
    switch (code) {
    case sapp_keycode::escape: return Key::Escape;
    case sapp_keycode::enter: return Key::Enter;
    case sapp_keycode::tab: return Key::Tab;
    case sapp_keycode::backspace: return Key::Backspace;
    case sapp_keycode::delete_: return Key::Delete;
    case sapp_keycode::right: return Key::ArrowRight;
    case sapp_keycode::left: return Key::ArrowLeft;
    case sapp_keycode::down: return Key::ArrowDown;
    case sapp_keycode::up: return Key::ArrowUp;
    case sapp_keycode::home: return Key::Home;
    case sapp_keycode::end: return Key::End;
    default: return Key::Unknown;
    }
}

void append_utf8(std::string& out, std::uint32_t cp) {
    if (cp < 0x80) {
        out += char(cp);
    } else if (cp < 0x800) {
        out += char(0xC0 | (cp >> 6));
        out += char(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += char(0xE0 | (cp >> 12));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    } else {
        out += char(0xF0 | (cp >> 18));
        out += char(0x80 | ((cp >> 12) & 0x3F));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    }
}

// The window event as the document's event: positions in CSS pixels, a
// leave as a move off the page; false for what the document does not take.
bool to_document_event(const sapp_event& e, Event& out) {
    const float dpi = sapp_dpi_scale() > 0 ? sapp_dpi_scale() : 1.0f;
    out.pos = Point{int(e.mouse_x / dpi), int(e.mouse_y / dpi)};
    out.button = MouseButton(e.mouse_button == sapp_mousebutton::invalid ? 0 : int(e.mouse_button));
    out.shift = e.modifiers & SAPP_MODIFIER_SHIFT;
    out.ctrl = e.modifiers & SAPP_MODIFIER_CTRL;
    out.alt = e.modifiers & SAPP_MODIFIER_ALT;
    out.super = e.modifiers & SAPP_MODIFIER_SUPER;
    switch (e.type) {
    case sapp_event_type::key_down:
    case sapp_event_type::key_up:
        out.type = e.type == sapp_event_type::key_down ? EventType::KeyDown : EventType::KeyUp;
        out.key = key_for(e.key_code);
        out.key_code = int(e.key_code);
        return true;
    case sapp_event_type::character:
        if (e.char_code < 32 || e.char_code == 127) return false;
        out.type = EventType::TextInput;
        append_utf8(out.text, e.char_code);
        return true;
    case sapp_event_type::mouse_down: out.type = EventType::MouseDown; return true;
    case sapp_event_type::mouse_up: out.type = EventType::MouseUp; return true;
    case sapp_event_type::mouse_move: out.type = EventType::MouseMove; return true;
    case sapp_event_type::mouse_leave:
        out.type = EventType::MouseMove;
        out.pos = Point{-1, -1};
        return true;
    case sapp_event_type::mouse_scroll:
        out.type = EventType::MouseWheel;
        out.wheel_dx = e.scroll_x;
        out.wheel_dy = e.scroll_y;
        return true;
    case sapp_event_type::composition:
        out.type = EventType::Composition;
        out.text = e.composition_text;
        out.composition_cursor = e.composition_cursor;
        out.composition_clause_begin = e.composition_clause_begin;
        out.composition_clause_end = e.composition_clause_end;
        return true;
    default: return false;
    }
}

// The input method follows the focused text field and its caret.
void sync_text_input(Host& host) {
    const bool active = host.document.text_input_active();
    if (active != host.text_input) {
        host.text_input = active;
        sapp_ime_set_enabled(active);
        host.ime_rect = Rect{};
    }
    if (!active) return;
    const float dpi = sapp_dpi_scale() > 0 ? sapp_dpi_scale() : 1.0f;
    const Rect caret = host.renderer.caret_rect(host.document);
    const Rect rect{int(caret.x * dpi), int(caret.y * dpi), int(caret.w * dpi), int(caret.h * dpi)};
    if (rect.w <= 0 || rect.h <= 0) return;
    if (rect.x == host.ime_rect.x && rect.y == host.ime_rect.y && rect.w == host.ime_rect.w &&
        rect.h == host.ime_rect.h)
        return;
    host.ime_rect = rect;
    sapp_ime_set_rect(rect.x, rect.y, rect.w, rect.h);
}

// What the controls reported goes into the settings' state; the View then
// sends the document the differences of the next build.
void apply_view_changes(Host& host) {
    bool rebuild = false;
    for (const Document::WidgetChange& change : host.document.take_widget_changes())
        rebuild |= demo::apply_change(host.settings, change);
    for (const std::string& name : host.document.take_activated_widgets()) {
        host.settings.last_event = "activated " + name;
        rebuild = true;
    }
    if (rebuild) rebuild_settings(host);
}

// A gesture that restructured the dock rewrote the document's dock markup,
// which the View's tree no longer matches: the whole document is loaded
// again from a fresh pass. A switched tab only needs a diffed pass.
void rebuild_docking(Host& host, bool view_invalidated) {
    if (host.document.take_dock_structure_changed()) {
        load_docking(host);
        host.document.attach_script(DocumentScript::UiControls);
        return;
    }
    if (view_invalidated) pass_docking(host);
}

void event(const sapp_event* e, void* user) {
    Host& host = *static_cast<Host*>(user);
    Event ev;
    if (!host.renderer.ready() || !to_document_event(*e, ev)) return;
    const DispatchResult result = host.renderer.dispatch(host.document, ev);
    if (host.docking) {
        rebuild_docking(host, result.invalidate_view);
    } else if (host.lists) {
        if (demo::deliver_list_changes(host.document, host.view)) rebuild_lists(host);
    } else if (host.html.empty()) {
        apply_view_changes(host);
    }
    // The document's cursor codes 1 to 9 onto the window's cursor slots.
    static const sapp_mouse_cursor slots[] = {
        sapp_mouse_cursor::default_,     sapp_mouse_cursor::pointing_hand, sapp_mouse_cursor::ibeam,
        sapp_mouse_cursor::crosshair,    sapp_mouse_cursor::resize_all,    sapp_mouse_cursor::not_allowed,
        sapp_mouse_cursor::resize_ew,    sapp_mouse_cursor::resize_ns,     sapp_mouse_cursor::resize_nwse,
        sapp_mouse_cursor::resize_nesw,
    };
    const int cursor = host.document.hovered_cursor();
    sapp_set_mouse_cursor(cursor >= 1 && cursor <= 9 ? slots[cursor] : sapp_mouse_cursor::default_);
    if (ev.type == EventType::KeyDown || ev.type == EventType::TextInput || ev.type == EventType::Composition)
        sync_text_input(host);
}

void logger(const char* tag, std::uint32_t level, std::uint32_t item, const char* message, std::uint32_t line,
            const char*, void*) {
    std::fprintf(stderr, "[%s] level %u item %u (line %u)%s%s\n", tag, level, item, line, message ? ": " : "",
                 message ? message : "");
}

bool have_display() {
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x11 && *x11) || (wayland && *wayland);
}

} // namespace

int main(int argc, char** argv) {
    Host host;
    host.out_dir = "build/demo";
    std::string page; // none: the settings view
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--out" && i + 1 < argc) {
            host.out_dir = argv[++i];
        } else if (arg == "--frames" && i + 1 < argc) {
            host.frame_limit = std::atoi(argv[++i]);
            if (host.frame_limit < 1) {
                std::fprintf(stderr, "--frames wants a count of at least 1\n");
                return 2;
            }
        } else if (arg == "--docking") {
            host.docking = true;
        } else if (arg == "--lists") {
            host.lists = true;
        } else {
            page = arg;
        }
    }
    if (!page.empty()) {
        host.html = read_file(page);
        if (host.html.empty()) {
            std::fprintf(stderr, "cannot read %s\n", page.c_str());
            return 1;
        }
    }
    const bool headless = host.frame_limit > 0;
    if (headless) {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
    } else if (!have_display()) {
        std::fprintf(stderr, "no display: run it under xvfb-run, or headless with --frames N [--out DIR]\n");
        return 1;
    }

    sapp_desc desc{};
    desc.width = 1200;
    desc.height = 720;
    desc.high_dpi = true;
    desc.window_title = "orvaneui demo";
    desc.enable_clipboard = true;
    desc.clipboard_size = 1048576;
    desc.user_data = &host;
    desc.init_userdata_cb = init;
    desc.frame_userdata_cb = frame;
    desc.cleanup_userdata_cb = cleanup;
    desc.event_userdata_cb = event;
    desc.logger.func = logger;
    desc.logger.user_data = &host;
    std::printf("%s in a %s window\n",
                host.docking ? "the docking workspace"
                : host.lists ? "the list page"
                : page.empty() ? "the settings view"
                               : page.c_str(),
                headless ? "headless" : "real");
    sapp_run(&desc);
    if (sapp_last_run_result() == sapp_run_result::no_window) {
        std::fprintf(stderr, "no window could be opened%s\n",
                     headless ? "" : ": run it under xvfb-run, or headless with --frames N [--out DIR]");
        return 1;
    }
    return host.exit_code;
}
