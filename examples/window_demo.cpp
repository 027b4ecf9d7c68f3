// Shows the example settings page in the framework's window, as an App: the
// App opens the window, renders a frame only when something changed, and
// turns the window's events into the document's (hover, clicks, drags,
// menus, typing with the caret, copy and paste, cursor shapes, input-method
// composition); F12 starts the devtools server and its viewer, dazadidarir,
// when one is installed (the project ships none), and the close button ends
// the run. The page is built with the view builder in the Tavrin personality
// (settings_view.hpp); what the controls report goes into its state, and
// the App sends the document the differences of the next build. With
// --docking the View builds the docking workspace instead
// (docking_view.hpp), with dock providers answering from the document; a
// gesture that restructured the dock makes the App load the workspace whole
// again. With --lists the list page comes instead (lists_view.hpp): a
// million-row list and a folder tree that scroll, select and expand. An
// HTML page given as argument is shown instead, as it is.
//
//   tools/demo.sh --window [--docking | --lists | page.html]    a real window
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
//   tools/demo.sh --window --frames N --out DIR --reference PNG [page]
//       headless, the window takes the picture's size, and the run fails
//       when the frame before the script's first input differs from the
//       picture (as the visual suite compares: any channel of a pixel
//       further than 24 levels off); the differing pixels go to
//       DIR/reference-diff.png
// A headless run writes the App's frame telemetry to DIR/telemetry.jsonl
// and prints how many frames rendered, skipped and idled. With --frames N
// and a display (DISPLAY set, as under xvfb-run) --real runs the script in
// a real X11 window instead of the offscreen driver.
#include "orvaneui/app.hpp"
#include "orvaneui/sapp.hpp"
#include "orvaneui/view.hpp"

#include "blank_picture.hpp"
#include "docking_view.hpp"
#include "lists_view.hpp"
#include "settings_view.hpp"

#define GL_GLEXT_PROTOTYPES 1
#include <GL/glcorearb.h>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>
// Static: the library carries its own copy of the decoder.
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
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
// Every script's first input comes at this frame; the reference picture is
// compared with the frame rendered just before it.
constexpr std::uint64_t kReferenceFrame = 10;
// The visual suite's tolerance: anti-aliased edges and glyphs may move by a
// few levels between builds.
constexpr int kReferenceTolerance = 24;

// The settings page's controls whose final values its state takes, and the
// buttons and menu items whose clicks its status bar reports.
constexpr const char* kSettingsControls[] = {"name",      "email", "password", "autosave", "sync",
                                             "theme",     "density", "accent", "highlight", "radius",
                                             "scale",     "volume",  "pan",    "position"};
constexpr const char* kSettingsActions[] = {"new",  "open",       "recent-studio", "recent-lights", "save",
                                            "export", "undo",     "redo",          "preferences",   "tool-move",
                                            "tool-rotate", "tool-scale", "tool-pick"};

struct Demo {
    std::string html;     // empty: a View-built page
    bool lists = false;   // the list page instead of the settings view
    bool docking = false; // the docking workspace instead of the settings view
    demo::SettingsState settings;
    demo::ListsState list_state;
    View* view = nullptr; // the App's View, as the builder saw it
    std::string out_dir;
    int frame_limit = 0; // 0: run until closed
    std::uint64_t frames = 0;
    int exit_code = 0;
    Rect field;                        // the scripted field, framebuffer pixels
    std::vector<unsigned char> before; // its pixels before typing
    Rect moved_from, resized_from;     // the palette's boxes before the script, CSS px
    std::string arrangement_before;    // the dock layout before the tab drag
    std::string reference_path;        // empty: no reference picture
    int reference_width = 0, reference_height = 0;
    std::vector<unsigned char> reference; // RGBA rows top to bottom
    bool reference_checked = false;
};

std::string read_file(const std::string& path) {
    std::ifstream file(path);
    if (!file) return {};
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// The default framebuffer's pixels, rows top to bottom: the frame the App
// rendered last (a frame that renders nothing leaves it as it was).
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

// The reference picture's pixels and size; false when it cannot be read.
bool read_reference(Demo& demo) {
    int channels = 0;
    unsigned char* pixels =
        stbi_load(demo.reference_path.c_str(), &demo.reference_width, &demo.reference_height, &channels, 4);
    if (pixels == nullptr) return false;
    demo.reference.assign(pixels, pixels + std::size_t(demo.reference_width) * std::size_t(demo.reference_height) * 4);
    stbi_image_free(pixels);
    return true;
}

// The frame against the reference picture, pixel by pixel; the differing
// pixels in red over the faded reference go to DIR/reference-diff.png.
bool matches_reference(Demo& demo, const std::vector<unsigned char>& pixels, int width, int height) {
    demo.reference_checked = true;
    if (width != demo.reference_width || height != demo.reference_height) {
        std::fprintf(stderr, "the frame is %d x %d, the reference %s %d x %d\n", width, height,
                     demo.reference_path.c_str(), demo.reference_width, demo.reference_height);
        return false;
    }
    std::vector<unsigned char> diff(pixels.size());
    std::size_t differing = 0;
    int worst = 0;
    for (std::size_t i = 0; i + 3 < pixels.size(); i += 4) {
        int off = 0;
        for (std::size_t c = 0; c < 4; ++c) off = std::max(off, std::abs(int(pixels[i + c]) - int(demo.reference[i + c])));
        worst = std::max(worst, off);
        const bool over = off > kReferenceTolerance;
        differing += over ? 1 : 0;
        const auto faded = static_cast<unsigned char>(
            192 + (demo.reference[i] + demo.reference[i + 1] + demo.reference[i + 2]) / 12);
        diff[i] = over ? 255 : faded;
        diff[i + 1] = diff[i + 2] = over ? 0 : faded;
        diff[i + 3] = 255;
    }
    std::printf("frame %llu against %s: %zu pixels differ (worst channel %d)\n",
                (unsigned long long)demo.frames - 1, demo.reference_path.c_str(), differing, worst);
    if (differing == 0) return true;
    const std::string out = (std::filesystem::path(demo.out_dir) / "reference-diff.png").string();
    stbi_write_png(out.c_str(), width, height, 4, diff.data(), width * 4);
    std::fprintf(stderr, "the frame differs from the reference %s; differing pixels in %s\n",
                 demo.reference_path.c_str(), out.c_str());
    return false;
}

void check_reference(Demo& demo, App& app) {
    if (demo.reference_path.empty() || demo.reference_checked) return;
    const Size fb = app.framebuffer_size();
    if (!matches_reference(demo, read_frame(fb.width, fb.height), fb.width, fb.height)) demo.exit_code = 1;
}

const char* script_field(const Demo& demo) { return demo.html.empty() ? kViewField : kPageField; }

float dpi_of(const App& app) { return app.dpi_scale() > 0 ? app.dpi_scale() : 1.0f; }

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
std::string list_first_row(Demo& demo) {
    if (demo.view == nullptr) return {};
    const WidgetNode* list = demo.view->resolve_widget_ref(demo.view->find_widget("rows"));
    if (list == nullptr) return {};
    for (const auto& [name, value] : list->attrs)
        if (name == "data-first-item") return value;
    return {};
}

bool check_lists(Demo& demo) {
    // The list follows the scroll: its window starts at the row scrolled to.
    const std::string first = list_first_row(demo);
    std::printf("the list shows rows from %s; %s\n", first.c_str(), demo.list_state.status.c_str());
    if (first == std::to_string(kScrollToRow) && demo.list_state.selection.size() == 1) return true;
    std::fprintf(stderr, "the list did not scroll to row %zu and select a row there\n", kScrollToRow);
    return false;
}

bool check_docking(Demo& demo, Document& document) {
    bool ok = true;
    const Rect moved = document.find_element_rect(kMovedPanel);
    const Rect resized = document.find_element_rect(kResizedPanel);
    std::printf("%s moved from (%d, %d) to (%d, %d); %s resized from %d x %d to %d x %d\n", kMovedPanel,
                demo.moved_from.x, demo.moved_from.y, moved.x, moved.y, kResizedPanel, demo.resized_from.w,
                demo.resized_from.h, resized.w, resized.h);
    if (moved.x != demo.moved_from.x + kTravelX || moved.y != demo.moved_from.y + kTravelY ||
        resized.w != demo.resized_from.w + kGrowX || resized.h != demo.resized_from.h + kGrowY) {
        std::fprintf(stderr, "the floating panels did not follow the pointer\n");
        ok = false;
    }
    const std::string after = arrangement_text(document);
    std::printf("dock arrangement %s -> %s\n", demo.arrangement_before.c_str(), after.c_str());
    if (after == demo.arrangement_before || after.find("[layers]") == std::string::npos) {
        std::fprintf(stderr, "the dragged tab did not get a pane of its own\n");
        ok = false;
    }
    return ok;
}

bool check_typing(Demo& demo, App& app, const std::vector<unsigned char>& pixels, int width) {
    if (demo.before.empty()) return true;
    // The typed text shows: the field's pixels changed by far more than a caret.
    bool ok = true;
    const std::size_t changed = changed_pixels(demo.before, pixels, width, demo.field);
    std::printf("typed \"%s\" into %s: %zu pixels of the field changed\n", kScriptText, script_field(demo), changed);
    if (changed < 150) {
        std::fprintf(stderr, "the typed text does not show in the last frame\n");
        ok = false;
    }
    if (!demo.html.empty()) return ok;
    // The rebuild after the change reached the page: the status bar tells it.
    const float dpi = dpi_of(app);
    const Rect bar = app.document().find_element_rect(kViewStatus);
    const Rect status{int(bar.x * dpi), int(bar.y * dpi), int(bar.w * dpi), int(bar.h * dpi)};
    const std::size_t status_changed = changed_pixels(demo.before, pixels, width, status);
    std::printf("the status bar reads \"%s\": %zu of its pixels changed\n", demo.settings.last_event.c_str(),
                status_changed);
    if (status_changed < 50) {
        std::fprintf(stderr, "the status bar does not show the change in the last frame\n");
        ok = false;
    }
    return ok;
}

// The last rendered frame to DIR/window.png, then the script's checks.
bool write_last_frame(Demo& demo, App& app) {
    const Size fb = app.framebuffer_size();
    const std::vector<unsigned char> pixels = read_frame(fb.width, fb.height);
    std::filesystem::create_directories(demo.out_dir);
    const std::string out = (std::filesystem::path(demo.out_dir) / "window.png").string();
    if (!stbi_write_png(out.c_str(), fb.width, fb.height, 4, pixels.data(), fb.width * 4)) {
        std::fprintf(stderr, "cannot write %s\n", out.c_str());
        return false;
    }
    std::printf("frame %llu -> %s (%d x %d)\n", (unsigned long long)demo.frames, out.c_str(), fb.width, fb.height);
    bool ok = true;
    if (demo::blank(pixels)) {
        std::fprintf(stderr, "the last frame is blank\n");
        ok = false;
    }
    if (demo.lists) return check_lists(demo) && ok;
    if (demo.docking) return check_docking(demo, app.document()) && ok;
    return check_typing(demo, app, pixels, fb.width) && ok;
}

// Pushes SDL events the way a user's input arrives: the window layer takes
// them from SDL's queue before the next frame. Window coordinates are CSS
// pixels here: the offscreen driver and Xvfb have a scale of 1.
void push_mouse(Uint32 type, int x, int y, bool held) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
        e.motion.x = x;
        e.motion.y = y;
        e.motion.state = held ? SDL_BUTTON_LMASK : 0;
    } else {
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.button.x = x;
        e.button.y = y;
    }
    SDL_PushEvent(&e);
}

void push_click(int x, int y) {
    push_mouse(SDL_MOUSEMOTION, x, y, false);
    push_mouse(SDL_MOUSEBUTTONDOWN, x, y, false);
    push_mouse(SDL_MOUSEBUTTONUP, x, y, false);
}

// A left-button drag from `from` by (dx, dy) in four steps.
void push_drag(Point from, int dx, int dy) {
    push_mouse(SDL_MOUSEMOTION, from.x, from.y, false);
    push_mouse(SDL_MOUSEBUTTONDOWN, from.x, from.y, false);
    for (int step = 1; step <= 4; ++step)
        push_mouse(SDL_MOUSEMOTION, from.x + dx * step / 4, from.y + dy * step / 4, true);
    push_mouse(SDL_MOUSEBUTTONUP, from.x + dx, from.y + dy, false);
}

void push_typing(const char* text) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    std::strncpy(e.text.text, text, sizeof e.text.text - 1);
    SDL_PushEvent(&e);
}

void push_wheel(Point at, float dy) {
    SDL_Event e{};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.preciseY = dy;
    e.wheel.y = int(dy);
    e.wheel.mouseX = at.x;
    e.wheel.mouseY = at.y;
    SDL_PushEvent(&e);
}

// Drags the palette by its title bar, later by its south-east corner, then
// the Layers tab to the right window edge.
void run_docking_script(Demo& demo, App& app) {
    Document& document = app.document();
    if (demo.frames == kMoveFrame) {
        demo.moved_from = document.find_element_rect(kMovedPanel);
        push_drag({demo.moved_from.x + demo.moved_from.w / 2, demo.moved_from.y + 14}, kTravelX, kTravelY);
    }
    if (demo.frames == kResizeFrame) {
        demo.resized_from = document.find_element_rect(kResizedPanel);
        const Rect& r = demo.resized_from;
        push_drag({r.x + r.w - 2, r.y + r.h - 2}, kGrowX, kGrowY);
    }
    if (demo.frames == kTabDragFrame) {
        demo.arrangement_before = arrangement_text(document);
        const Rect tab = document.find_element_rect(kDraggedTab);
        const Point from{tab.x + tab.w / 2, tab.y + tab.h / 2};
        const Size window = app.window_size();
        push_drag(from, window.width - 10 - from.x, window.height / 2 - from.y);
    }
}

// One wheel unit is one row of 24 px.
void run_list_script(Demo& demo, App& app) {
    const Rect list = app.document().find_element_rect("[data-orv-name=rows]");
    if (demo.frames == kScrollFrame) push_wheel({list.x + list.w / 2, list.y + list.h / 2}, -float(kScrollToRow));
    if (demo.frames == kRowClickFrame) push_click(list.x + list.w / 2, list.y + 24 * 3 + 12);
}

void run_typing_script(Demo& demo, App& app) {
    const float dpi = dpi_of(app);
    if (demo.frames == kClickFrame) {
        const Rect field = app.document().find_element_rect(script_field(demo));
        demo.field = Rect{int(field.x * dpi), int(field.y * dpi), int(field.w * dpi), int(field.h * dpi)};
        // Near the right end: the caret goes after the text.
        push_click(field.x + field.w - 6, field.y + field.h / 2);
    }
    if (demo.frames == kBeforeTypingFrame) {
        const Size fb = app.framebuffer_size();
        demo.before = read_frame(fb.width, fb.height);
    }
    if (demo.frames == kTypeFrame) push_typing(kScriptText);
}

// Each frame of a headless run: the script, then at the last frame the
// picture and the checks.
void script_frame(Demo& demo, App& app) {
    ++demo.frames;
    if (demo.frames == kReferenceFrame) check_reference(demo, app);
    if (demo.lists)
        run_list_script(demo, app);
    else if (demo.docking)
        run_docking_script(demo, app);
    else
        run_typing_script(demo, app);
    if (demo.frames < std::uint64_t(demo.frame_limit)) return;
    // A run shorter than the script compares its last frame.
    check_reference(demo, app);
    if (!write_last_frame(demo, app)) demo.exit_code = 1;
    app.quit(demo.exit_code);
}

// Wraps a list provider's callback so the page is built again after it.
template <class... Args>
void rebuild_after(std::function<void(Args...)>& callback, App& app) {
    callback = [inner = std::move(callback), &app](Args... args) {
        inner(args...);
        app.invalidate();
    };
}

void show_settings(Demo& demo, App& app) {
    app.set_view([&demo, &app](View& v) {
        demo::settings_page(v, demo.settings);
        for (const char* name : kSettingsControls) {
            v.find_widget(name).on_commit([&demo, &app, name](std::string_view value) {
                if (demo::apply_change(demo.settings, Document::WidgetChange{name, std::string(value), false}))
                    app.invalidate();
            });
        }
        for (const char* name : kSettingsActions) {
            v.find_widget(name).on_click([&demo, &app, name] {
                demo.settings.last_event = std::string("activated ") + name;
                app.invalidate();
            });
        }
    });
}

void show_lists(Demo& demo, App& app) {
    rebuild_after(demo.list_state.rows.on_activate, app);
    rebuild_after(demo.list_state.tree.on_activate, app);
    rebuild_after(demo.list_state.tree.on_toggle, app);
    app.set_view([&demo](View& v) {
        demo.view = &v;
        demo::lists_page(v, demo.list_state);
    });
}

// The user's arrangement comes back through the providers; the App loads
// the workspace whole again after a gesture restructured the dock.
void show_docking(App& app) {
    app.set_view([&app, installed = false](View& v) mutable {
        if (!installed) {
            Document& document = app.document();
            v.set_dock_layout_provider([&document] { return document.dock_layout(); });
            v.set_dock_placement_provider([&document](std::string_view id) { return document.dock_override(id); });
            v.set_dock_active_tab_provider(
                [&document](std::string_view id) { return document.dock_active_tab(id); });
            installed = true;
        }
        demo::docking_workspace(v);
    });
}

bool have_display() {
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x11 && *x11) || (wayland && *wayland);
}

// How many frames rendered and skipped, and the idle records the App wrote
// while nothing changed.
void print_telemetry(const Demo& demo, const App& app, const std::string& path) {
    std::ifstream in(path);
    int idle = 0;
    for (std::string line; std::getline(in, line);) idle += line.find("\"type\":\"idle\"") != std::string::npos;
    const unsigned long long rendered = app.frame_telemetry().frame;
    std::printf("telemetry: %llu frames, %llu rendered, %llu skipped, %d idle records -> %s\n",
                (unsigned long long)demo.frames, rendered, (unsigned long long)demo.frames - rendered, idle,
                path.c_str());
}

} // namespace

int main(int argc, char** argv) {
    Demo demo;
    demo.out_dir = "build/demo";
    std::string page; // none: the settings view
    bool real = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--out" && i + 1 < argc) {
            demo.out_dir = argv[++i];
        } else if (arg == "--frames" && i + 1 < argc) {
            demo.frame_limit = std::atoi(argv[++i]);
            if (demo.frame_limit < 1) {
                std::fprintf(stderr, "--frames wants a count of at least 1\n");
                return 2;
            }
        } else if (arg == "--docking") {
            demo.docking = true;
        } else if (arg == "--lists") {
            demo.lists = true;
        } else if (arg == "--real") {
            real = true;
        } else if (arg == "--reference" && i + 1 < argc) {
            demo.reference_path = argv[++i];
        } else {
            page = arg;
        }
    }
    if (!page.empty()) {
        demo.html = read_file(page);
        if (demo.html.empty()) {
            std::fprintf(stderr, "cannot read %s\n", page.c_str());
            return 1;
        }
    }
    const bool headless = demo.frame_limit > 0;
    if (!demo.reference_path.empty()) {
        if (!headless) {
            std::fprintf(stderr, "--reference wants a headless run: --frames N\n");
            return 2;
        }
        if (!read_reference(demo)) {
            std::fprintf(stderr, "cannot read the reference picture %s\n", demo.reference_path.c_str());
            return 1;
        }
    }
    if (!have_display() && (!headless || real)) {
        std::fprintf(stderr, "no display: run it under xvfb-run, or headless with --frames N [--out DIR]\n");
        return 1;
    }
    std::string telemetry;
    if (headless) {
        if (!real) setenv("SDL_VIDEODRIVER", "offscreen", 1);
        std::filesystem::create_directories(demo.out_dir);
        telemetry = (std::filesystem::path(demo.out_dir) / "telemetry.jsonl").string();
        if (std::getenv("ORVANEUI_TELEMETRY") == nullptr) setenv("ORVANEUI_TELEMETRY", telemetry.c_str(), 1);
        else telemetry = std::getenv("ORVANEUI_TELEMETRY");
    }

    App::Config config;
    config.title = "orvaneui demo";
    config.width = demo.reference.empty() ? 1200 : demo.reference_width;
    config.height = demo.reference.empty() ? 720 : demo.reference_height;
    App* shown = nullptr; // the App below, once it exists
    if (!demo.html.empty()) {
        // Pages only name URLs; this host serves none of them, and shows
        // the page with the user-agent sheet alone.
        config.resource_loader = [](std::string_view) { return std::string(); };
        config.no_bundle_tavrin = true;
    } else if (demo.docking) {
        // After a gesture rearranged the dock the workspace is built again
        // (loaded whole when the dock's structure changed).
        config.on_layout_changed = [&shown] {
            if (shown) shown->invalidate();
        };
    }
    App app(config);
    shown = &app;
    if (!demo.html.empty()) {
        app.load_html(demo.html);
        app.document().attach_script(DocumentScript::UiControls);
    } else if (demo.docking) {
        show_docking(app);
    } else if (demo.lists) {
        show_lists(demo, app);
    } else {
        show_settings(demo, app);
    }
    if (headless) {
        // A steady caret keeps the frames comparable.
        app.document().set_caret_blink_interval(0);
        app.on_frame([&demo, &app](double) { script_frame(demo, app); });
    }
    std::printf("%s in a %s window\n",
                demo.docking ? "the docking workspace"
                : demo.lists ? "the list page"
                : page.empty() ? "the settings view"
                               : page.c_str(),
                headless && !real ? "headless" : "real");
    std::fflush(stdout);
    const int code = app.run();
    if (code != 0 && demo.frames == 0 && headless) {
        std::fprintf(stderr, "no window could be opened\n");
        return 1;
    }
    if (code != 0 && !headless && app.frame_telemetry().frame == 0) {
        std::fprintf(stderr, "no window could be opened: run it under xvfb-run, or headless with --frames N [--out DIR]\n");
        return 1;
    }
    if (headless) print_telemetry(demo, app, telemetry);
    return code;
}
