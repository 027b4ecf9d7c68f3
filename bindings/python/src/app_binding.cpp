// App: the window application for Python. Keyword options become an
// App::Config, a builder callable becomes the view builder (its failures
// reach the rebuild as std::runtime_error), frame and event callables become
// notification and decision bridges, and the frame telemetry a new dict.
// run() and launch() keep the interpreter lock for the whole window loop:
// every callback runs on this thread and takes the lock again, nested.
#include "app_telemetry.hpp"
#include "callable_bridge.hpp"
#include "collected_types.hpp"
#include "families.hpp"
#include "native_reference.hpp"
#include "optional_base_url.hpp"
#include "view_reference.hpp"

#include "orvaneui/app.hpp"

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace py = pybind11;

namespace orvaneui::python {

namespace {

// Exposes the native App to Python: register_app declares the class with make_app as its
// constructor, and the three register_ helpers each add one group of methods to that same class
// object. Methods that need no adapting bind the App member directly; the others pass through a
// lambda or free function that converts the arguments first. A callable given to set_view or to
// one of the on_ methods is stored under the App's address, the key by which the garbage collector
// finds it again.
constexpr const char* kLoadViewDoc =
    "Copy a View into the native App. The App copies callbacks and does not borrow the Python View object.";
constexpr const char* kSetViewDoc =
    "Install a view builder callable(View)->None and build once. The App owns a persistent View; each rebuild "
    "re-runs the builder into it and reconciles only the diff into the live document \u2014 the fast path for "
    "apps that rebuild per state change. Follow a state change with invalidate() (the frame loop coalesces and "
    "reconciles) or rebuild_view() (synchronous, e.g. headless).";
constexpr const char* kRebuildViewDoc =
    "Re-run the installed set_view() builder and reconcile the result into the live document, synchronously. "
    "No-op until set_view() has been called. Use invalidate() instead when running under the frame loop so "
    "rebuilds coalesce to one per frame.";
constexpr const char* kSetStylesheetDoc =
    "Install the user stylesheet. base_url (optional) is the sheet's own location so its relative url()s "
    "resolve like a <link>ed sheet's.";
constexpr const char* kSetPerfOverlayEnabledDoc =
    "Enable or disable the native performance overlay. The overlay is drawn outside the document and can be "
    "moved by clicking it.";
constexpr const char* kPerfOverlayEnabledDoc = "Return whether the native performance overlay is enabled.";
constexpr const char* kDispatchDoc =
    "Dispatch an Event through the loaded document. Useful for headless tests and custom Python hosts.";
constexpr const char* kWindowSizeDoc = "Return the current window size in logical CSS points.";
constexpr const char* kFramebufferSizeDoc = "Return the current drawable framebuffer size in physical pixels.";
constexpr const char* kDpiScaleDoc = "Return the render DPI scale: framebuffer pixels per CSS point.";
constexpr const char* kFrameTelemetryDoc =
    "The most recent presented frame's telemetry record as a dict (same shape as a telemetry.frame JSONL "
    "record). Zeroed until the first frame presents, or when compiled with ORVANEUI_PERF=0.";
constexpr const char* kOnEventCaptureDoc =
    "Register a capture handler before focused-widget dispatch. Return True to consume the event, for example "
    "to override local text undo with an app-global undo command.";
constexpr const char* kOnEventDoc =
    "Register a low-level native event handler. The callback receives (event, hover_chain) \u2014 the hover "
    "chain is hit-tested deepest-first \u2014 after document/widget dispatch. Events consumed by a focused "
    "editor do not reach this phase. The hook native widget kits (and canvas tools) build pointer-drag "
    "behaviors on.";
constexpr const char* kOnFrameDoc =
    "Register a per-frame tick callback (dt seconds) \u2014 the requestAnimationFrame analog.";
constexpr const char* kCapturePointerDoc =
    "Route MouseMove events to on_event handlers before DOM hover hit-testing (browser-style pointer capture "
    "for drags).";
constexpr const char* kRequestCustomRepaintDoc =
    "Repaint every data-orv-paint=name element on the next frame \u2014 no restyle, no layout, no reconcile.";
constexpr const char* kRunDoc =
    "Run the native app loop on the Python main thread. This binding intentionally keeps the GIL while native "
    "callbacks are still synchronous Python calls; a future queued callback bridge can release it safely.";
constexpr const char* kLaunchDoc =
    "Launch the app. native=True opens the local OrvaneUI window; remote browser transport is planned but not "
    "implemented yet.";
// Text of the ValueError that launch() raises for native=False.
constexpr const char* kRemoteLaunch =
    "Only native=True is available in this POC; remote browser transport is not implemented yet.";

// The bridges keep a label as a bare pointer and read it at each failure, so it must outlive the
// stored callbacks; string literals do.
constexpr const char* kOnFrameLabel = "App.on_frame";
constexpr const char* kOnEventLabel = "App.on_event";
constexpr const char* kOnEventCaptureLabel = "App.on_event_capture";

// The options Python names; every other field keeps its default (no
// resource loader, overlay top-right, devtools shortcut on, no
// on_layout_changed).
std::unique_ptr<App> make_app(std::string title, std::int32_t width, std::int32_t height, const Color& clear_color,
                              bool high_dpi, bool vsync, std::string default_font_family,
                              std::int32_t default_font_size, std::vector<std::string> asset_folders,
                              bool perf_overlay, bool no_bundle_tavrin) {
    App::Config config;
    config.title = std::move(title);
    config.width = width;
    config.height = height;
    config.clear_color = clear_color;
    config.high_dpi = high_dpi;
    config.vsync = vsync;
    config.default_font_family = std::move(default_font_family);
    config.default_font_size = default_font_size;
    config.asset_folders = std::move(asset_folders);
    config.perf_overlay = perf_overlay;
    config.no_bundle_tavrin = no_bundle_tavrin;
    // unique_ptr is the default holder of py::class_, so pybind11 takes this pointer over and the
    // Python object owns the App.
    return std::make_unique<App>(std::move(config));
}

// Shared by on_event and on_event_capture, which therefore differ only in the label and in where
// the App installs the result. Both arguments are const references, so the callback receives
// copies: changing the event in Python does not change the native one.
App::EventHandler event_handler(App& app, py::function callback, const char* label) {
    // The App's address serves only as the key of the stored callable and keeps nothing alive.
    return decision_bridge<const Event&, const std::vector<Document::HoverInfo>&>(std::move(callback), label, &app);
}

// The builder runs inside an AppBuildScope, so what it stores into the
// App's View is the App's to show the collector.
void set_view(App& app, py::function builder) {
    // The lambda holds the App by reference, which is sound because it is handed to that same App.
    // The callable is wrapped once, here, and each rebuild calls the same bridge.
    app.set_view([&app, build = builder_bridge<View&>(std::move(builder), &app)](View& view) {
        // Named, so that it lasts until the builder returns or throws; an unnamed temporary would
        // end before build ran.
        const AppBuildScope scope(&app, &view);
        build(view);
    });
}

// The App copies the View's bindings: from now on neither shows them.
void load_view(App& app, const ViewArgument& view) {
    View& loaded = native_view(view);
    // Copied callbacks share one box with the originals, so the boxes are marked before the App
    // copies them. Without the mark, collecting the Python View would put None into a box that the
    // App still calls. Only callables stored by now are marked; one added to the View afterwards
    // is not.
    share_stored_callables(callable_owner(&loaded));
    app.load_view(loaded);
}

// load_view and set_view are free functions whose first parameter is the App, which pybind11 fills
// with self.
void register_content(py::class_<App>& app) {
    app.def("load_html", &App::load_html)
        .def("load_view", &load_view, py::arg("view"), kLoadViewDoc)
        .def("set_view", &set_view, py::arg("builder"), kSetViewDoc)
        .def("rebuild_view", &App::rebuild_view, kRebuildViewDoc)
        .def("load_html_file", &App::load_html_file)
        .def("set_stylesheet",
             [](App& a, std::string_view css, const py::object& base_url) {
                 // The first callable serves a call without a base, the second receives the base.
                 // css points into the Python string's own buffer, which stays valid because the
                 // call holds its arguments; the views must not be kept beyond it.
                 with_optional_base_url(base_url, [&] { a.set_stylesheet(css); },
                                        [&](std::string_view base) { a.set_stylesheet(css, base); });
             },
             py::arg("css"), py::arg("base_url") = py::none(), kSetStylesheetDoc)
        .def("invalidate", &App::invalidate);
}

// dispatch takes its Event as a pointer, so a None from Python arrives as a null pointer at
// native_reference, ahead of App::dispatch. None of these bindings adds a release of the
// interpreter lock.
void register_frame_and_input(py::class_<App>& app) {
    app.def("set_perf_overlay_enabled", &App::set_perf_overlay_enabled, py::arg("enabled"),
            kSetPerfOverlayEnabledDoc)
        .def("perf_overlay_enabled", &App::perf_overlay_enabled, kPerfOverlayEnabledDoc)
        .def("dispatch", [](App& a, const Event* event) { return a.dispatch(native_reference(event)); },
             py::arg("event"), kDispatchDoc)
        .def("quit", &App::quit, py::arg("code") = 0)
        .def("window_size", &App::window_size, kWindowSizeDoc)
        .def("framebuffer_size", &App::framebuffer_size, kFramebufferSizeDoc)
        .def("dpi_scale", &App::dpi_scale, kDpiScaleDoc)
        .def("frame_telemetry", [](const App& a) { return telemetry_dict(a.frame_telemetry()); },
             kFrameTelemetryDoc)
        .def("on_event_capture",
             [](App& a, py::function callback) {
                 // A handler that raises, or returns None, counts as false, so a broken capture
                 // handler does not consume the event.
                 a.on_event_capture(event_handler(a, std::move(callback), kOnEventCaptureLabel));
             },
             py::arg("callback"), kOnEventCaptureDoc)
        .def("on_event",
             [](App& a, py::function callback) { a.on_event(event_handler(a, std::move(callback), kOnEventLabel)); },
             py::arg("callback"), kOnEventDoc)
        .def("on_frame",
             [](App& a, py::function callback) {
                 // The callback's return value is ignored, and an exception is reported under the
                 // label without reaching the frame loop, so a failing tick does not end the run.
                 a.on_frame(notification_bridge<double>(std::move(callback), kOnFrameLabel, &a));
             },
             py::arg("callback"), kOnFrameDoc)
        .def("capture_pointer", &App::capture_pointer, kCapturePointerDoc)
        .def("release_pointer", &App::release_pointer)
        .def("pointer_captured", &App::pointer_captured)
        .def("request_custom_repaint", [](App& a, std::string_view name) { a.request_custom_repaint(name); },
             py::arg("name"), kRequestCustomRepaintDoc);
}

// The loop runs with the interpreter lock held (see the file comment); a
// run while another window loop runs raises RuntimeError from the native
// refusal and changes nothing.
void register_running(py::class_<App>& app) {
    // The returned Python object does not own the Document but keeps the App alive while it
    // exists. The explicit Document& matters: without it the lambda would return by value.
    app.def("document", [](App& a) -> Document& { return a.document(); }, py::return_value_policy::reference_internal)
        .def("run", [](App& a) { return a.run(); }, kRunDoc)
        .def("launch",
             [](App& a, bool native) {
                 // Refused before the loop starts, so the App is left as it was.
                 if (!native) {
                     throw py::value_error(kRemoteLaunch);
                 }
                 // The same call as run(), so launch() returns the same result and follows the
                 // same rules.
                 return a.run();
             },
             py::arg("native") = true, kLaunchDoc);
}

} // namespace

// Color must be registered with pybind11 before this runs, because the default clear_color is
// converted during the def call, not when an App is constructed.
void register_app(py::module_& m) {
    // collected_type() makes the class take part in garbage collection. It matters for cycles: a
    // handler that closes over its own App is held by that App, so neither reference count would
    // reach zero by itself.
    py::class_<App> app(m, "App", collected_type());
    // The default colour and folder list become Python objects once, here.
    app.def(py::init(&make_app), py::arg("title") = "OrvaneUI", py::arg("width") = 1024, py::arg("height") = 768,
            py::arg("clear_color") = Color{30, 30, 46, 255}, py::arg("high_dpi") = true, py::arg("vsync") = true,
            py::arg("default_font_family") = "sans-serif", py::arg("default_font_size") = 16,
            py::arg("asset_folders") = std::vector<std::string>{"."}, py::arg("perf_overlay") = false,
            py::arg("no_bundle_tavrin") = false);
    // The helpers add differently named methods to one class object, so their order does not
    // matter.
    register_content(app);
    register_frame_and_input(app);
    register_running(app);
}

} // namespace orvaneui::python
