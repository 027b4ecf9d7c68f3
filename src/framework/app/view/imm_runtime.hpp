// The immediate-mode runtime a document owns: it runs the application's view
// function when dirty. Element matching, per-key state and click handlers
// arrive with the view builder; until then the runtime makes no elements, so
// it handles no clicks.
#pragma once

#include <functional>
#include <string_view>

struct lxb_html_document;

namespace orvaneui::detail {

struct DocumentImpl;

class ImmRuntime {
public:
    ImmRuntime() = default;
    ImmRuntime(const ImmRuntime&) = delete;
    ImmRuntime& operator=(const ImmRuntime&) = delete;

    void bind(DocumentImpl* doc, lxb_html_document* html);
    // Replaces the view function and marks the runtime dirty.
    void set_view_fn(std::function<void()> fn);
    // Runs the view function once and clears the dirty flag; does nothing
    // (the flag stays set) without a function, a document or a body.
    void run_view_fn();
    // Runs the click handler of an element this runtime made; false otherwise.
    bool invoke_click(std::string_view id);

    bool dirty() const { return dirty_; }
    void mark_dirty() { dirty_ = true; }
    bool has_view_fn() const { return static_cast<bool>(view_fn_); }

private:
    DocumentImpl* doc_ = nullptr;
    lxb_html_document* html_ = nullptr;
    std::function<void()> view_fn_;
    bool dirty_ = true;
};

// The runtime whose view function runs on this thread; null outside a run.
ImmRuntime*& imm_active_runtime();

} // namespace orvaneui::detail
