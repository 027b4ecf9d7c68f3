// The window application: one App hosts one Document with its Renderer, the
// application's callbacks, a view builder and the persistent View it builds
// into. App::run opens the window through the window layer (sapp.hpp), drives
// the frame loop until the window closes and returns the exit code; the run()
// functions below do construction, loading and running in one call.
//
// Constructing an App opens no window and touches no GPU: the document is
// ready for loading and dispatch at once. Start-up wires the document to
// the resource loader (below), the window layer's clipboard (which answers
// "" and drops copies while no window runs), the user-agent stylesheet
// followed by the Tavrin stylesheet bundle, the telemetry file and devtools
// listener the environment asks for, and the log records' frame stamp. The
// environment variable ORVANEUI_PERF_OVERLAY, when set, not empty and not
// beginning with "0", switches the performance overlay on at every
// construction; it never switches it off.
//
// Resources. Every URL the document fetches (stylesheet links, font and
// image sources) goes to one loader: Config::resource_loader when set, else
// the asset-folder loader, which serves files from Config::asset_folders
// ("." when the list is empty) and nothing else:
//   - URLs holding "://" and URLs beginning with "data:" are never served;
//   - a relative URL is looked up in each folder in order, and is used in a
//     folder only when its lexical normal form (".", ".." and repeated "/"
//     folded, the file system untouched) stays inside that folder; the first
//     non-empty file wins;
//   - an absolute path is served only when its normal form lies inside the
//     absolute normal form of one of the folders;
//   - a URL holding a NUL byte is refused; symbolic links inside a folder
//     are followed. A refused or missing file is "not found" (an empty
//     answer) and logs nothing.
// Unless Config::no_bundle_tavrin is set, whatever the loader does not find
// comes from the Tavrin files compiled into the library (tavrin.hpp), looked
// up by the URL's lexical normal form, so a file in an asset folder (or an
// application loader's answer) overrides the embedded one of the same path.
//
// Lifetime. An App is the one owner of its implementation record; it moves
// but does not copy, and a moved-from App may only be assigned to or
// destroyed. AppHandle is a weak reference to the record for callbacks that
// must not keep the application alive: it acts while the App exists (also
// after the App was moved) and does nothing once it is destroyed.
//
// Everything runs on the UI thread, the thread that calls App::run. Only the
// reference counts are atomic: handles may be copied and dropped anywhere.
// Nothing here throws for bad values.
#pragma once

#include "orvaneui/document.hpp"
#include "orvaneui/event.hpp"
#include "orvaneui/image_handle.hpp"
#include "orvaneui/renderer.hpp"
#include "orvaneui/telemetry.hpp"
#include "orvaneui/types.hpp"
#include "orvaneui/view.hpp"

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace orvaneui {

class App;
class AppHandle;
class Painter;

namespace detail {
struct AppImpl;
// The record behind an App, for the library's own layers (the Python module,
// tests); null after a move. Not part of the interface an application uses.
AppImpl* app_impl(App& app) noexcept;
const AppImpl* app_impl(const App& app) noexcept;
} // namespace detail

class App {
public:
    // The window application's options.
    struct Config {
        std::string title = "OrvaneUI"; // window title
        std::int32_t width = 1024;      // window size in points
        std::int32_t height = 768;
        Color clear_color{30, 30, 46, 255}; // what each frame is cleared with
        bool high_dpi = true;               // a framebuffer at the display's full resolution
        bool vsync = true;                  // swap interval 1, else 0
        std::string default_font_family = "sans-serif"; // carried along; nothing reads it
        std::int32_t default_font_size = 16;             // carried along; nothing reads it
        std::vector<std::string> asset_folders{"."};     // searched by the default loader
        // Replaces the asset-folder loader when set: the bytes of a URL, ""
        // for not found. It decides alone what it serves.
        std::function<std::string(std::string_view url)> resource_loader;
        bool perf_overlay = false; // start with the performance overlay on
        DebugOverlayCorner perf_overlay_corner = DebugOverlayCorner::TopRight;
        bool devtools_shortcut = true; // F12 and Cmd+Alt+I open the devtools viewer
        std::function<void()> on_layout_changed; // after an event that changed the layout
        // Neither serve the embedded Tavrin files nor install their stylesheet.
        bool no_bundle_tavrin = false;
    };

    // Handlers offered each input event with the hovered elements, deepest
    // first; true means the event was handled.
    using EventHandler = std::function<bool(const Event&, const std::vector<Document::HoverInfo>&)>;

    App();
    explicit App(Config config);
    App(App&& other) noexcept;
    App& operator=(App&& other) noexcept;
    ~App();
    App(const App&) = delete;
    App& operator=(const App&) = delete;

    // A weak handle to this application's record.
    AppHandle handle() const;

    // --- content ------------------------------------------------------------------
    // load_html, load_view, set_view and rebuild_view throw std::logic_error,
    // changing nothing, while rebuild_view runs the builder (called from the
    // builder or from a callback the View makes during its pass).
    //
    // Replaces the document's content, keeping open popovers and menus whose
    // elements still exist; forgets the view's bindings and held changes.
    // The view builder and the persistent View stay.
    void load_html(std::string_view html);
    // Reads nothing: always false, the document unchanged.
    bool load_html_file(std::string_view path);
    // Loads a built View whole (its page, background colour and bindings)
    // with the built-in controls on; the View is only read.
    void load_view(const View& view);
    // Runs the installed builder into the App's one persistent View (Tavrin
    // personality, made by the first rebuild) and asks for a frame; nothing
    // without a builder. The first rebuild, and the first after set_view,
    // set_stylesheet or a dock gesture that restructured the document,
    // loads the View's page shell and makes every node through the
    // document's view sink; the others send only the differences, in one
    // batch. Each distinct View diagnostic is printed once per App ("OrvaneUI
    // view diagnostic: <text>"). A builder that throws passes its exception
    // on: a first build leaves the document as it was; a later one prints
    // "OrvaneUI view builder failed: <what>" and keeps the bindings. Handles
    // (WidgetRef) written between rebuilds reach the document in a batch of
    // their own while the App lives, and nothing after.
    void rebuild_view();
    // Installs the view builder and builds at once, loading the view whole.
    void set_view(std::function<void(View&)> builder);
    // Keeps the function; nothing calls it.
    void mount(std::function<void()> fn);
    // The user stylesheet (its relative url()s resolved against base_url);
    // a loaded view is built again at once.
    void set_stylesheet(std::string_view css);
    void set_stylesheet(std::string_view css, std::string_view base_url);
    // Asks for a new frame, and for a rebuild at it when a builder is installed.
    void invalidate();

    // --- custom paint, images and widget values ------------------------------------
    // Registers the paint function of elements that name it; asks for no frame.
    void set_custom_paint(std::string_view name, std::function<void(Painter&, const Rect&)> fn);
    // Repaints the elements of that name; false when none exists.
    bool request_custom_repaint(std::string_view name);
    // An image from RGBA8 pixels; empty on failure (also before the GPU runs).
    ImageHandle create_image_rgba(int width, int height, std::span<const std::uint8_t> rgba);
    // Sets a named widget's value; false when no widget took it.
    bool set_widget_value(std::string_view name, std::string_view value);

    // --- callbacks: each call adds one, in order; none is ever removed ------------
    // Offered every event before the document; a true answer keeps it from
    // the document and the other handlers' phases.
    void on_event_capture(EventHandler fn);
    // Offered the events the document did not consume.
    void on_event(EventHandler fn);
    // Called each frame with the unfiltered frame duration in seconds.
    void on_frame(std::function<void(double seconds)> fn);

    // --- frame control ---------------------------------------------------------------
    // At most one rendered frame per `ms` milliseconds; 0 (and anything not
    // above 0, NaN included) for no limit.
    void set_min_frame_time(double ms);
    double min_frame_time() const;
    // Whether a host should render now: something changed, an animation
    // runs, frames settle or the overlay is on, and the minimum frame time
    // has passed. Advances the caret blink.
    bool should_render();
    // Does nothing: the frame loop renders.
    void render();
    void set_perf_overlay_enabled(bool on);
    bool perf_overlay_enabled() const;
    void set_perf_overlay_corner(DebugOverlayCorner corner);
    // The record of the last rendered frame (version 1 and zeros before).
    const FrameTelemetry& frame_telemetry() const;

    // --- input and pointer capture -----------------------------------------------------
    // Offers the event to the capture handlers, the document and the event
    // handlers, then calls the view's bindings from the document's queues:
    // a Left release calls the click handlers of the widgets it activated
    // (other releases call none), changed values call the change handlers
    // and, when final, the commit handlers; changes a colour-field drag
    // settles are held until it ends and then delivered one per widget.
    // Every list is copied before it is walked, so callbacks may rebuild,
    // load HTML or register handlers. A failing callback prints "OrvaneUI
    // click callback failed: <what>" (or "change callback",
    // "on_layout_changed") and the next one runs; a throwing event handler
    // passes its exception on. A dock gesture that restructured the
    // document asks the next frame for a rebuild, which loads the view whole.
    // True when something changed that needs a new frame.
    bool dispatch(const Event& event);
    // While captured, pointer moves reach the event handlers before the document.
    void capture_pointer();
    void release_pointer();
    bool pointer_captured() const;

    // --- running ------------------------------------------------------------------------
    // Opens the window, runs the frame loop until it closes and returns the
    // exit code: quit's code, else 0, or 1 when the window could not open
    // (told to the log), the GPU could not start or a frame or event
    // callback failed. Throws std::logic_error, changing nothing, while a
    // window loop runs (called from one of its callbacks).
    int run();
    // Keeps `fn` as mount() does, then run(); throws as run() does first.
    int run(std::function<void()> fn);
    // Ends the run after the current frame with this exit code.
    void quit(int code);

    // --- queries -------------------------------------------------------------------------
    Document& document();
    const Document& document() const;
    // The window in CSS points (the framebuffer over the DPI scale, rounded);
    // 1 x 1 while no window runs.
    Size window_size() const;
    float dpi_scale() const;      // framebuffer pixels per point; 0 while no window runs
    Size framebuffer_size() const; // pixels

private:
    friend detail::AppImpl* detail::app_impl(App& app) noexcept;
    friend const detail::AppImpl* detail::app_impl(const App& app) noexcept;

    // The one strong reference this App holds; null only after a move.
    std::shared_ptr<detail::AppImpl> impl_;
};

// A weak reference to an App's record. Usable while the App exists; every
// operation on a handle whose App is gone does nothing and answers false, a
// zero rectangle or an empty image. Copies are cheap; an empty handle (the
// default) is never usable.
class AppHandle {
public:
    AppHandle() = default;

    bool is_valid() const;
    // Registers the paint function and asks for a frame.
    void set_custom_paint(std::string_view name, std::function<void(Painter&, const Rect&)> fn) const;
    bool request_custom_repaint(std::string_view name) const;
    // Document::find_element_rect on the App's document.
    Rect find_element_rect(std::string_view name) const;
    ImageHandle create_image_rgba(int width, int height, std::span<const std::uint8_t> rgba) const;
    void capture_pointer() const;
    void release_pointer() const;

private:
    friend class App;
    explicit AppHandle(std::weak_ptr<detail::AppImpl> record) : record_(std::move(record)) {}

    std::weak_ptr<detail::AppImpl> record_;
};

// One call from construction to the end of the run; each returns the exit
// code of App::run, and the App is gone before it returns.
int run(std::string_view html);            // default options, the page loaded
int run(std::function<void()> mount);      // default options, mount(fn)
int run(App::Config config);
int run(App::Config config, std::function<void()> mount);

// The library version, "0.4.0".
const char* version_string();

namespace detail {
inline AppImpl* app_impl(App& app) noexcept { return app.impl_.get(); }
inline const AppImpl* app_impl(const App& app) noexcept { return app.impl_.get(); }
} // namespace detail

} // namespace orvaneui
