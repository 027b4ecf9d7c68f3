// WidgetRef: the weak handle widget calls return for a finished widget. It
// reaches its View only through the weak registry and its node only through
// the node's id (refreshed by name when the id no longer leads anywhere), so
// it never dangles: once the View or the node is gone, reads answer empty or
// the given fallback and writes do nothing.
#pragma once

#include "orvaneui/weak_handle.hpp"
#include "orvaneui/widget_node.hpp"

#include <functional>
#include <string>
#include <string_view>

namespace orvaneui {

class View;

namespace detail {

// A weak handle to a View. It resolves to the View's own pointer to itself,
// which the View clears first thing when it is destroyed or moved from.
class WeakViewRef {
public:
    WeakViewRef() = default;
    // Null gives an empty handle; a View also renews its self pointer here.
    explicit WeakViewRef(View* view);
    // The View, or null.
    View* get() const;

private:
    WeakHandle handle_;
};

} // namespace detail

class WidgetRef {
public:
    // Refers to nothing.
    WidgetRef() = default;
    WidgetRef(detail::WeakViewRef view, StableId owner, StableId id, std::string_view name);

    // --- reading ----------------------------------------------------------------
    // The View is alive and the node is found (by id, else by name under the
    // owner, else by name anywhere).
    explicit operator bool() const;
    // The node's id, refreshed by a lookup while the View lives; 0 for a
    // pending ref whose widget does not exist yet.
    StableId id() const;
    StableId owner() const { return owner_; }
    // The View while it lives; null once it is gone.
    View* view() const { return view_.get(); }
    // The node, or null.
    const WidgetNode* node() const;
    // The node's widget name, else the name the ref was made with.
    std::string name() const;
    std::string attr_value(std::string_view name, std::string_view fallback = {}) const;
    std::string text_value() const;
    bool has_attr(std::string_view name) const;
    // The first widget named `key` at or below this one, in document order;
    // when there is none yet, a pending ref that resolves as soon as one
    // exists below this node or anywhere.
    WidgetRef find_widget(std::string_view key) const;

    // --- changing (each returns the ref; nothing happens when it is stale) ---
    // Inside a build pass attribute changes join the pass's difference and
    // texts go to the pass sink at once; outside a pass each change goes out
    // through the View's mutation routing.
    WidgetRef& named(std::string_view name);
    WidgetRef& text(std::string_view value);
    WidgetRef& attr(std::string_view name, std::string_view value);
    WidgetRef& remove_attr(std::string_view name);
    // A design selector written by the View's personality.
    WidgetRef& selector(std::string_view name, std::string_view value);
    // Replaces the whole class attribute.
    WidgetRef& cls(std::string_view value);
    // Adds one class token unless the class list (split at spaces only)
    // already holds it.
    WidgetRef& add_class(std::string_view token);
    // Removes every child.
    WidgetRef& clear();
    WidgetRef& on_click(std::function<void()> handler);
    WidgetRef& on_change(std::function<void(std::string_view)> handler);
    WidgetRef& on_commit(std::function<void(std::string_view)> handler);
    // Builds children behind the existing ones (replace: instead of them) and
    // sends them at once. Refused with a diagnostic during a build pass.
    WidgetRef& append(const std::function<void(View&)>& build);
    WidgetRef& replace(const std::function<void(View&)>& build);

private:
    friend class View;
    WidgetNode* resolve() const;
    WidgetRef& build_children(const std::function<void(View&)>& build, bool replace, std::string_view op);

    detail::WeakViewRef view_;
    StableId owner_ = 0;
    mutable StableId id_ = 0; // a cache: every lookup by name writes back what it found
    std::string name_;
};

} // namespace orvaneui
