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

namespace orvaneui {

class ViewSink;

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

    // View-mutation batch: the document's sink applies each difference of a
    // view rebuild to the DOM at once; the end of the batch restyles, rebuilds
    // blocks and dirties rectangles once for all of them. Batches do not
    // nest: a second begin returns the same sink and the first end closes.
    // begin answers null while no HTML is loaded.
    ViewSink* begin_view_mutations();
    void end_view_mutations();

    // The record every subsystem works on; null only after a move.
    std::unique_ptr<detail::DocumentImpl> impl;
};

} // namespace orvaneui
