// One live HTML document: its DOM, styles, blocks, interaction state and the
// queues through which the application learns what the user did.
//
// Document is a move-only handle that owns exactly one implementation record;
// a moved-from Document has none: every call on it does nothing and answers
// empty, false or null, as for a document without HTML.
#pragma once

#include "orvaneui/dock_layout.hpp"
#include "orvaneui/dom_handle.hpp"
#include "orvaneui/event.hpp"
#include "orvaneui/scroll_geometry.hpp"
#include "orvaneui/types.hpp"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace orvaneui {

class Document;
class Painter;
class ViewSink;

namespace detail {
struct DocumentImpl;
// The record behind a document, for the library's own layers; null after a
// move. Not part of the interface an application uses.
DocumentImpl* document_impl(Document& document) noexcept;
const DocumentImpl* document_impl(const Document& document) noexcept;
} // namespace detail

// Built-in document behaviours.
enum class DocumentScript {
    UiControls = 0, // built-in handling of the interactive controls
};

class Document {
public:
    // One entry of the widget change and scroll queues.
    struct WidgetChange {
        std::string name;
        std::string value;
        bool live = false; // an intermediate value while a drag goes on
    };

    // The dock records (dock_layout.hpp), under the names the document's
    // dock calls use.
    using DockPlacement = orvaneui::DockPlacement;
    using DockLayout = orvaneui::DockLayout;

    // The open popovers and menus of the live DOM, captured before new HTML
    // replaces it and re-applied to the new DOM by element id. Holds no
    // pointers into the document.
    struct TransientState {
        struct Layer {
            std::string id;          // never empty
            std::string style;       // "" when the element had none
            std::string base_style;  // data-tvr-base-style, "" when absent
            std::string trigger_key; // "#" + id, as a trigger's data-tvr-target says
            bool popover = false;
            bool menu = false; // a top-level menu or a select menu
        };
        std::vector<Layer> layers; // in document order
    };

    // A snapshot of one hovered element; owns its strings. Invalid: empty
    // strings and lists and a zero rectangle.
    struct HoverInfo {
        bool valid = false;
        std::string tag;
        std::string elem_id;
        std::vector<std::string> classes;
        std::vector<std::pair<std::string, std::string>> attrs; // DOM order
        Rect bounds; // border box as shown: scroll offsets and transforms applied
    };

    Document();
    ~Document();
    Document(Document&& other) noexcept;
    Document& operator=(Document&& other) noexcept;
    Document(const Document&) = delete;
    Document& operator=(const Document&) = delete;

    // Replaces the whole content: parses the HTML, attaches the user-agent,
    // author and user stylesheets and builds the styled block list. Every
    // earlier handle, block index and pointer state is forgotten. The text may
    // be a view of the document's own stored HTML.
    void set_html(std::string_view html);
    // Sets the user stylesheet (with an empty base URL) and reloads the HTML.
    void set_user_stylesheet(std::string_view css);
    // The same with a base URL for the sheet's font sources.
    void set_user_stylesheet(std::string_view css, std::string_view base_url);
    // Parses the stored HTML again, so every stylesheet is attached anew.
    void reload_stylesheets();
    // The only way URLs from the document (stylesheet links, font sources)
    // are fetched; an empty function removes it. The loader receives each URL
    // exactly as the document wrote it ("../../x", "/etc/passwd",
    // "file:///etc/hosts", "C:\\x.ttf", UNC paths, absolute URLs): it must
    // confine what it opens to the files the application means to serve and
    // answer "" for everything else.
    void set_resource_loader(std::function<std::string(std::string_view)> loader);
    void set_clipboard(std::function<std::string()> get, std::function<void(std::string_view)> set);
    void attach_script(DocumentScript script);
    void detach_script(DocumentScript script);
    void clear_scripts();

    // A handle for the element with this id; the empty handle when there is
    // no such element, no loaded HTML or the id is empty.
    DomHandle weak_handle_for_id(std::string_view id);
    // Whether the handle still resolves to an element of this document.
    bool weak_handle_valid(DomHandle handle) const;

    // Queues through which the application learns what the user did. Each
    // take moves the queue out and leaves it empty.
    std::vector<std::string> take_activated_widgets();
    std::vector<WidgetChange> take_widget_changes();
    // Scroll notifications of virtual lists and trees (value: the offset).
    std::vector<WidgetChange> take_widget_scrolls();
    // What the renderer must repaint, in document coordinates.
    std::vector<Rect> take_dirty_rects();
    bool take_paint_dirty();

    // Values, attributes and text of named widgets and of elements by id;
    // every change restyles and dirties what it touches. False when nothing
    // carries the name or id, or the change does not apply.
    bool set_widget_value(std::string_view name, std::string_view value);
    bool set_attribute_by_id(std::string_view id, std::string_view name, std::string_view value);
    bool remove_attribute_by_id(std::string_view id, std::string_view name);
    // Only for elements that hold nothing but plain text.
    bool set_text_by_id(std::string_view id, std::string_view text);
    bool set_body_attribute(std::string_view name, std::string_view value);

    // Lays the document out for a viewport of width x height CSS px: every
    // block's rectangle, the content size and the scroll clamps. Without a
    // painter text is measured by a fixed rule. When it runs it invalidates
    // block indices; with nothing changed since the last layout (the same
    // viewport and painter) it returns at once and changes nothing.
    void layout(int width, int height, Painter* painter);
    // Paints the laid-out document into the painter: the body background,
    // then every block in paint order (z-index runs, boxes before contents,
    // scrollbars last). The caller brackets it with begin_frame and end_frame.
    // Samples running animations into the current styles. Exceptions thrown
    // by custom paint callbacks pass through to the caller.
    void draw(Painter& painter);
    // The laid-out border box of the first element matching "#id",
    // "[attr=value]" or else a data-orv-name value; {0, 0, 0, 0} when none.
    // Lays the document out first (without a painter) when it never was but
    // knows its viewport.
    Rect find_element_rect(std::string_view selector) const;

    // Offers one input event to the document: hit testing, scrollbars, drags,
    // controls, text fields, hover, active and focus. A painter, when given,
    // serves only the layout the dispatch may have to run (text measuring).
    DispatchResult dispatch(const Event& event);
    DispatchResult dispatch(const Event& event, Painter& painter);

    // The cursor for the current pointer state (a CursorCode value).
    int hovered_cursor() const;
    // The element under the pointer as of the last mouse event.
    HoverInfo hovered_info() const;
    // The hovered element and its ancestors, deepest first; empty when
    // nothing is hovered. The second form refills the caller's list.
    std::vector<HoverInfo> hovered_info_chain() const;
    void hovered_info_chain(std::vector<HoverInfo>& out) const;

    // Where the first block carrying data-orv-name stands: the extent is the
    // part of its box inside the viewport and its clipping ancestors, the
    // offset where that part starts within its content (its own scroll
    // offset plus what an ancestor cuts off above it).
    ScrollGeometry virtual_scroll_geometry(std::string_view name, bool horizontal) const;
    // Size of the laid-out content; {0, 0} asks for a layout.
    Size content_size() const;
    // Whether a text control has keyboard focus.
    bool text_editing_active() const;
    // A text control that is not disabled has focus: the host enables text
    // input and the input method while this holds.
    bool text_input_active() const;
    // Caret of the focused text control in document CSS px, from its cached
    // line layout; all zero when no text control has focus or nothing is
    // cached. The second form builds the layout with the painter if needed.
    Rect caret_rect() const;
    Rect caret_rect(Painter& painter);
    // Length of one blink phase in ms (visible one phase, hidden the next);
    // negative or non-finite values store 0, a steady caret. Restarts the
    // blink.
    void set_caret_blink_interval(double milliseconds);
    double caret_blink_interval() const;
    // Advances the blink; true when the caret changed visibility (its control
    // was marked dirty). The host calls it once per frame.
    bool tick_caret_blink();
    bool has_active_animations() const;
    // Pins the animation clock so that every animation is `seconds` old
    // (clamped to 0 .. 1e9).
    void set_animation_time_for_testing(double seconds);

    // Painters for elements whose data-orv-paint names them; an empty
    // function removes the name, an empty name does nothing.
    void set_custom_paint(std::string_view name, std::function<void(Painter&, const Rect&)> painter);
    // Marks every element painted by that name dirty; false when none is.
    bool request_custom_repaint(std::string_view name);

    // Immediate-mode view: the function runs again (tick_imm) whenever the
    // runtime is dirty, and the blocks are rebuilt after it.
    void set_imm_view(std::function<void()> view);
    bool imm_dirty() const;
    void invalidate_imm();
    void tick_imm();
    bool invoke_imm_click(std::string_view id);

    TransientState capture_transient_state() const;
    // Re-opens each captured layer whose element still exists with the same
    // kind; never adds elements.
    void restore_transient_state(const TransientState& state);

    // View-mutation batch: the document's sink applies each difference of a
    // view rebuild to the DOM at once; the end of the batch restyles, rebuilds
    // blocks and dirties rectangles once for all of them. Batches do not
    // nest: a second begin returns the same sink and the first end closes.
    // begin answers null while no HTML is loaded.
    ViewSink* begin_view_mutations();
    void end_view_mutations();

    // Docking queries: what the user changed of the dock arrangement at run
    // time, so that a view rebuild can keep it.
    // (pane name without "pane-", size in CSS px) of every pane a splitter
    // sized, in block order.
    std::vector<std::pair<std::string, int>> dock_pane_sizes() const;
    // The panel's run-time placement; present false when it was never moved.
    DockPlacement dock_override(std::string_view panel_id) const;
    // Every stored placement, in no particular order.
    std::vector<std::pair<std::string, DockPlacement>> dock_overrides() const;
    // Forgets the placements and the active tabs; the DOM stays as it is.
    void reset_dock_state();
    // The panel id of the pane's selected tab; "" when none is stored.
    std::string dock_active_tab(std::string_view pane_id) const;
    // The dock arrangement read from the DOM: the first float host's root
    // split and its floating panels. has_root false (and no panels) without
    // a float host or a split in it.
    DockLayout dock_layout() const;
    // True once after a dock gesture restructured the DOM (then rebuild the
    // whole view rather than diffing it); clears the flag.
    bool take_dock_structure_changed();

private:
    friend detail::DocumentImpl* detail::document_impl(Document& document) noexcept;
    friend const detail::DocumentImpl* detail::document_impl(const Document& document) noexcept;

    // The router both dispatch overloads forward to.
    DispatchResult dispatch_impl(const Event& event, Painter* painter);

    // The record every subsystem works on; null only after a move.
    std::unique_ptr<detail::DocumentImpl> impl;
};

namespace detail {
inline DocumentImpl* document_impl(Document& document) noexcept { return document.impl.get(); }
inline const DocumentImpl* document_impl(const Document& document) noexcept { return document.impl.get(); }
} // namespace detail

} // namespace orvaneui
