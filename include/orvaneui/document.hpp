// One live HTML document: its DOM, styles, blocks, interaction state and the
// queues through which the application learns what the user did.
//
// Document is a move-only handle that owns exactly one implementation record;
// a moved-from Document has none and may only be destroyed or assigned to.
#pragma once

#include "orvaneui/dom_handle.hpp"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace orvaneui {

namespace detail {
struct DocumentImpl;
}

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

    // Where a dock panel is at run time; present false means none recorded.
    struct DockPlacement {
        bool present = false;
        bool floating = false;
        std::string parent; // panel id docked against; empty for the document
        int side = 0;       // 0 left, 1 right, 2 top, 3 bottom, 4 tab
        int size = 0;
        int x = 0;
        int y = 0;
        int w = 0;
        int h = 0;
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
    // are fetched; an empty function removes it.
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

    // Docking queries
    // What the user changed of the dock arrangement at run time, so that a
    // view rebuild can keep it.
    // (pane name without "pane-", size in CSS px) of every pane a splitter sized, in block order.
    std::vector<std::pair<std::string, int>> dock_pane_sizes() const;
    // The panel's run-time placement; present false when it was never moved.
    DockPlacement dock_override(std::string_view panel_id) const;
    // Every stored placement, in no particular order.
    std::vector<std::pair<std::string, DockPlacement>> dock_overrides() const;
    // Forgets the placements and the active tabs; the DOM stays as it is.
    void reset_dock_state();
    // The panel id of the pane's selected tab; "" when none is stored.
    std::string dock_active_tab(std::string_view pane_id) const;

    // The record every subsystem works on; null only after a move.
    std::unique_ptr<detail::DocumentImpl> impl;
};

} // namespace orvaneui
