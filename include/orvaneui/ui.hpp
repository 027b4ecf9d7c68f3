// The embeddable interface: a host that owns its window, its OpenGL context
// and its event loop drives one Document with its Renderer through a Ui. The
// host makes a Ui, initialises it on its current GL 3.3 core context, gives
// it HTML and CSS (or an immediate-mode view function), forwards its input as
// Event values, asks needs_update() once per refresh and, only when that is
// true, renders into a framebuffer of its own. A Ui opens no window, calls no
// window-layer function and runs no loop.
//
// A host's frame, as the operations below expect to be called:
//   for each native event:  ui.dispatch(event);  then update the system
//                           cursor from hovered_cursor() and the input method
//                           from text_input_active() and caret_rect()
//   once per refresh:       ui.run_frame_callbacks(dt);
//                           if (ui.needs_update()) ui.render(target);
//
// Clicks. on_click registers a function under a selector list: selectors
// separated by commas, each trimmed of spaces, tabs, line feeds and carriage
// returns, and each one of "#id", ".class" (one class name) or a bare tag
// name, matched exactly and case-sensitively against the element's id, any
// of its classes, or its tag as the document reports it (lower case). An
// empty selector matches nothing. On a left-button release the hovered
// element and its ancestors are searched, deepest first: every handler with
// a selector matching one of them runs once, in registration order. When
// none matches, the release goes to the immediate-mode click handlers of the
// hovered elements, deepest first, until one takes it.
//
// Resources. load(path) serves the page's links and fonts from the page's
// folder and nothing else: a relative URL only when its lexical normal form
// stays inside the folder, an absolute path only inside the folder's
// absolute normal form; URLs with "://", beginning with "data:" or holding a
// NUL byte are refused. A loader given to init decides alone what it serves.
//
// Dirty state. A Ui needs a frame after it is made, after content changes
// (html, css, load, mount, invalidate, reset, successful set_attr,
// remove_attr and set_text), a new clear colour, a Resize event, an event
// the document shows differently, a caret blink, a dirty immediate-mode view
// and while the last frame ran an animation. Only render clears it.
//
// Lifetime. A Ui is the one owner of its record; it moves but does not copy,
// and a moved-from Ui may only be assigned to or destroyed. Calls that run
// host code (dispatch, run_frame_callbacks) keep the record alive until they
// return, so a handler may replace or destroy its Ui. The legacy log sink
// installed by init is removed when the Ui goes, unless another sink was
// installed since.
//
// Everything runs on the host's UI thread with its GL context current for
// init, render and destruction. Exceptions thrown by host handlers, click
// functions, frame callbacks and view functions pass through to the caller.
#pragma once

#include "orvaneui/document.hpp"
#include "orvaneui/event.hpp"
#include "orvaneui/log.hpp"
#include "orvaneui/memory.hpp"
#include "orvaneui/renderer.hpp"
#include "orvaneui/types.hpp"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace orvaneui {

class Painter;
class Ui;

namespace detail {
struct UiImpl;
// The record behind a Ui, for the library's own layers and tests; null after
// a move. Not part of the interface a host uses.
UiImpl* ui_impl(Ui& ui) noexcept;
const UiImpl* ui_impl(const Ui& ui) noexcept;
} // namespace detail

// What Ui::init takes from the host.
struct InitDesc {
    // The host's GPU context (backend kGpuBackendOpenGL33, its GL context
    // current); null leaves the renderer uninitialised.
    const GpuContext* gpu = nullptr;
    // Replaces the document's loader when set: the bytes of a URL, "" for
    // not found.
    std::function<std::string(std::string_view url)> resource_loader;
    // Allocation hooks for the GPU layer; may be null.
    const Allocator* allocator = nullptr;
    // Sees every log record (level as a LogLevel value, NUL-terminated text)
    // until another sink replaces it or the Ui goes; null installs none.
    detail::LegacyLogSink log_sink = nullptr;
    void* log_user_data = nullptr; // handed back to log_sink
};

class Ui {
public:
    // Offered input events with the hovered elements, deepest first (a list
    // valid until the next dispatch); true means the event was handled.
    using EventHandler = std::function<bool(const Event&, const std::vector<Document::HoverInfo>&)>;

    Ui();
    ~Ui();
    Ui(Ui&& other) noexcept;
    Ui& operator=(Ui&& other) noexcept;
    Ui(const Ui&) = delete;
    Ui& operator=(const Ui&) = delete;

    // --- set-up and content ---------------------------------------------------------
    // In order: installs the log sink (replacing the one an earlier init
    // installed), the resource loader, and the renderer on the GPU context.
    // A renderer that cannot start logs why; ask renderer().ready().
    void init(const InitDesc& desc);
    // Replaces the content; counts in html_epoch.
    void html(std::string_view html);
    // The user stylesheet.
    void css(std::string_view css);
    // Reads the HTML file and shows it, its resources served from its folder
    // (see Resources above); counts in html_epoch. False when the file cannot
    // be read: then content, loader and epochs stay as they were.
    bool load(std::string_view path);
    // Installs the immediate-mode view function (imm_runtime.hpp).
    void mount(std::function<void()> view_fn);
    // Runs the immediate-mode view function again at the next render.
    void invalidate();
    // Empties content, user stylesheet, view function, handlers and pointer
    // capture; keeps the epochs, clear colour, loader, GPU state and log sink.
    void reset();
    // The colour whole-target frames are cleared with.
    void set_clear_color(Color color);
    Color clear_color() const;

    // --- frames -----------------------------------------------------------------------
    // Whether a frame is due (see Dirty state); advances the caret blink.
    bool needs_update();
    void mark_dirty();
    // One frame into the host's framebuffer (FrameTarget::gl_framebuffer),
    // after running a dirty immediate-mode view.
    void render(const FrameTarget& target);
    // The same drawn into the pass the host has open (no layer, no commit).
    void render(int width, int height, float dpr);
    // Calls the on_frame callbacks in order with the frame's duration.
    void run_frame_callbacks(double dt);
    // What changed since the last take, in document coordinates.
    std::vector<Rect> take_dirty_rects();
    // Counters of content replacements (html, load) and of renders.
    std::uint64_t html_epoch() const;
    std::uint64_t render_epoch() const;
    Size content_size() const;

    // --- input and handlers -----------------------------------------------------------
    // Offers the event to the capture handlers, the document, the event
    // handlers and, on a left release, the click handlers; true when handled.
    bool dispatch(const Event& event);
    // The same with the host's painter measuring text for the document.
    bool dispatch(const Event& event, Painter& painter);
    // Each call adds one; none is ever replaced or removed (but by reset).
    void on_click(std::string_view selectors, std::function<void()> fn);
    // Offered every event before the document; true keeps it from the rest.
    void on_event_capture(EventHandler fn);
    // Offered what the document did not consume, and pointer moves first
    // while the pointer is captured.
    void on_event(EventHandler fn);
    void on_frame(std::function<void(double dt)> fn);
    void capture_pointer();
    void release_pointer();
    bool pointer_captured() const;
    // By element id; false (and no frame asked for) when nothing changed.
    bool set_attr(std::string_view id, std::string_view name, std::string_view value);
    bool remove_attr(std::string_view id, std::string_view name);
    bool set_text(std::string_view id, std::string_view text); // elements of plain text only
    // The cursor the host should show (a CursorCode value).
    int hovered_cursor() const;
    // Whether the host should enable text input and the input method.
    bool text_input_active() const;
    // The focused text control's caret in CSS pixels, for the input method.
    Rect caret_rect() const;
    std::vector<Document::HoverInfo> hovered_info_chain() const;

    Document& document();
    const Document& document() const;
    Renderer& renderer();
    const Renderer& renderer() const;

private:
    friend detail::UiImpl* detail::ui_impl(Ui& ui) noexcept;
    friend const detail::UiImpl* detail::ui_impl(const Ui& ui) noexcept;

    bool dispatch_impl(const Event& event, Painter* painter);

    // The one strong reference this Ui holds; null only after a move.
    std::shared_ptr<detail::UiImpl> impl_;
};

namespace detail {
inline UiImpl* ui_impl(Ui& ui) noexcept { return ui.impl_.get(); }
inline const UiImpl* ui_impl(const Ui& ui) noexcept { return ui.impl_.get(); }
} // namespace detail

} // namespace orvaneui
