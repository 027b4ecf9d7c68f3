// The immediate-mode runtime of a document: the document runs the
// application's view function (Document::set_imm_view) whenever the runtime
// is dirty, and the function, while it runs, opens, closes and fills
// elements one after another through the runtime it finds with
// detail::imm_active_runtime(). Each request is matched against the element
// that already stands at the same place under the body and reuses it when
// tag and key agree, so an unchanged function leaves the DOM untouched and
// a changed one edits it in place; what a run does not reach is removed.
// The runtime also keeps per-key state blocks that survive from run to run
// and per-key click handlers that live until the next run.
//
//   document.set_imm_view([&] {
//       detail::ImmRuntime& ui = *detail::imm_active_runtime();
//       ui.open_element("button", 1, "primary");
//       ui.append_text_to_current("Count " + std::to_string(count));
//       ui.register_click(1, [&] { ++count; });
//       ui.close_element();
//   });
//   document.tick_imm(); // before each render; a handled click makes it dirty
//
// Elements the runtime makes carry the id "orv-imm-" and their key as 16
// lowercase hexadecimal digits; Document::invoke_imm_click takes such an id.
// The runtime writes the DOM directly: no ViewSink, no restyle (tick_imm
// rebuilds the blocks afterwards). One runtime belongs to one document and
// its thread; the active pointer is per thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>
#include <unordered_map>
#include <vector>

struct lxb_html_document;
struct lxb_dom_element;
struct lxb_dom_node;

namespace orvaneui::detail {

struct DocumentImpl;
struct DocumentExtension;

class ImmRuntime {
public:
    // The view layer's plug into the document: its record only.
    static const DocumentExtension kExtension;

    // A state block: its bytes, size, alignment and destroy callback.
    struct Slot {
        void* data = nullptr;
        std::size_t size = 0;
        std::size_t align = 0;
        void (*destroy)(void*) = nullptr;
    };

    ImmRuntime() = default;
    // Destroys the state blocks (each destroy callback first); the DOM stays.
    ~ImmRuntime();
    ImmRuntime(const ImmRuntime&) = delete;
    ImmRuntime& operator=(const ImmRuntime&) = delete;

    void bind(DocumentImpl* doc, lxb_html_document* html);
    // The document replaced its content: the HTML document is gone. The next
    // run draws into the bound document's new one.
    void forget_html_document();
    // Replaces the view function and marks the runtime dirty.
    void set_view_fn(std::function<void()> fn);
    // Runs the view function once with this runtime active, removes what the
    // run did not reach and clears the dirty flag. Does nothing (the flag
    // stays set) without a function, an HTML document or a body. When the
    // function throws, the active pointer is restored, the open elements are
    // forgotten and the exception passes on; the flag stays set.
    void run_view_fn();

    // --- during a run ---------------------------------------------------------
    // Opens the element of `tag` and `key` as the next child of the current
    // element: the one standing there when its tag and id match (its class
    // made `cls`, removed for an empty `cls`), else a new one, after every
    // later sibling was removed. Null outside a run, and for a tag that is
    // no element name (then close_element still balances it).
    lxb_dom_element* open_element(std::string_view tag, unsigned long long key, std::string_view cls = {});
    // Closes the current element, removing its children the run did not
    // reach; nothing with only the body open.
    void close_element();
    // Set every time they are called. An empty class changes nothing; an
    // empty name, or one that could end its tag, is refused.
    void set_class(lxb_dom_element* el, std::string_view cls);
    void set_attr(lxb_dom_element* el, std::string_view name, std::string_view value);
    // The text as the next child of the current element: the text node
    // standing there (rewritten only when it differs), else a new one. An
    // empty text adds nothing.
    void append_text_to_current(std::string_view text);

    // --- state and clicks ---------------------------------------------------------
    // The key's state block of `size` bytes aligned to `align` (a power of
    // two; others are rounded up), made with `construct` on first request
    // and kept until the runtime goes. A request of another size or a
    // stricter alignment replaces the block: the old one's destroy callback
    // runs, the new one is made with `construct`. Null only for an
    // alignment no allocation can meet.
    void* get_or_create_slot(unsigned long long key, std::size_t size, std::size_t align, void (*construct)(void*),
                             void (*destroy)(void*));
    // Sets or replaces the click handler of `key` until the next run. An
    // empty handler is kept: invoking it does nothing and counts as handled.
    void register_click(unsigned long long key, std::function<void()> fn);
    // Runs the handler of the element id "orv-imm-" + 16 lowercase
    // hexadecimal digits with this runtime active, marks the runtime dirty
    // and answers true; false for any other id or a key without handler.
    bool invoke_click(std::string_view id);

    bool dirty() const { return dirty_; }
    void mark_dirty() { dirty_ = true; }
    bool has_view_fn() const { return static_cast<bool>(view_fn_); }
    // DOM writes so far: elements and texts made or rewritten, attributes
    // written or removed, nodes removed. For tests and benchmarks.
    std::uint64_t dom_writes() const { return dom_writes_; }

private:
    // Destroys `node` and every following sibling.
    void sweep(lxb_dom_node* node);
    void end_run();
    void write_attribute(lxb_dom_element* el, std::string_view name, std::string_view value);

    DocumentImpl* doc_ = nullptr;
    lxb_html_document* html_ = nullptr;
    std::function<void()> view_fn_;
    bool dirty_ = true;
    std::vector<lxb_dom_element*> stack_;  // the open elements, the body first; empty outside a run
    std::vector<lxb_dom_node*> cursors_;   // per open element: its next unmatched child, or null
    std::unordered_map<unsigned long long, Slot> slots_;
    std::unordered_map<unsigned long long, std::function<void()>> clicks_;
    std::uint64_t dom_writes_ = 0;
};

// The runtime whose view function or click handler runs on this thread;
// null otherwise.
ImmRuntime*& imm_active_runtime();

} // namespace orvaneui::detail
