// Typed widget handles: what View::button_at and its siblings return. Each
// carries the WidgetRef that View::find_widget gave for the name and whether
// the widget was there and of the asked kind.
//
// A handle is safe whatever happened to its widget. The members every handle
// has act on whatever node the ref resolves to; the members of one handle
// type act only while the handle is valid: the lookup found the right kind
// and the ref still resolves, checked afresh on every call. Otherwise getters
// answer a fixed value and setters and callback installers do nothing.
// Writes go through the WidgetRef, so a value equal to the current one sends
// nothing and a write outside a build pass reaches the document at once.
#pragma once

#include "orvaneui/widget_node.hpp"
#include "orvaneui/widget_ref.hpp"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>

namespace orvaneui {

enum class ComponentValidity : std::int32_t {
    Valid = 0,      // a widget of an accepted kind
    WrongType = 1,  // a widget of another kind (one View diagnostic)
    NotPresent = 2, // no widget of that name
};

// A callback with an optional guard, as the typed handles take it.
template <class... Args>
struct Callback {
    std::function<bool()> guard;         // may be empty
    bool use_guard = false;              // whether the guard applies
    std::function<void(Args...)> target; // may be empty

    // Empty without a target; the target itself when the guard does not
    // apply; else a function that runs the target unless a set guard
    // answers false.
    std::function<void(Args...)> to_function() const {
        if (!target) return {};
        if (!use_guard) return target;
        return [guard = guard, target = target](Args... args) {
            if (guard && !guard()) return;
            target(std::forward<Args>(args)...);
        };
    }
};

class Component {
public:
    // Refers to nothing: NotPresent.
    Component() = default;
    Component(WidgetRef ref, ComponentValidity validity) : ref_(std::move(ref)), validity_(validity) {}

    const WidgetRef& ref() const { return ref_; }
    // As the lookup found it; never changes (attached() tells the present).
    ComponentValidity validity() const { return validity_; }
    // Valid, and the ref resolves now.
    bool valid() const;
    explicit operator bool() const { return valid(); }
    // The ref resolves now, whatever the validity.
    bool attached() const;

    // --- on whatever node the ref resolves to ---------------------------------------
    // The node's widget name, else the name the handle was looked up with.
    std::string id() const;
    // Root when the ref does not resolve.
    WidgetKind kind() const;
    // Without "hidden"; hiding sets it empty, showing removes it. True when
    // the ref does not resolve.
    bool visible() const;
    void set_visible(bool visible);
    // An attribute present with an empty value gives "", not the fallback.
    std::string attr(std::string_view name, std::string_view fallback = {}) const;
    void set_attr(std::string_view name, std::string_view value);
    std::string text() const;
    void set_text(std::string_view text);

protected:
    // The attribute's value on a valid handle ("" when absent), else "".
    std::string valid_attr(std::string_view name) const;
    // Writes the attribute on a valid handle only.
    void set_valid_attr(std::string_view name, std::string_view value);
    // A presence flag: the attribute set empty, or removed.
    void set_presence(std::string_view name, bool present);
    // Installs the callback's function as the node's click or change binding
    // on a valid handle; otherwise drops it at once.
    void install_click(const Callback<>& callback);
    void install_change(const Callback<std::string_view>& callback);

private:
    WidgetRef ref_;
    ComponentValidity validity_ = ComponentValidity::NotPresent;
};

// The handle types add no state; the kinds they accept are View's affair.
class Button : public Component {
public:
    using Component::Component;
    // The node's text; "" when not valid.
    std::string label() const;
    void set_label(std::string_view label);
    // Without "disabled"; false when not valid.
    bool enabled() const;
    void set_enabled(bool enabled);
    void on_click(const Callback<>& callback);
};

class Checkbox : public Component {
public:
    using Component::Component;
    // "aria-checked" is exactly "true"; false when not valid.
    bool checked() const;
    void set_checked(bool checked);
    void on_change(const Callback<std::string_view>& callback);
};

class TextField : public Component {
public:
    using Component::Component;
    // The attribute "value".
    std::string value() const;
    void set_value(std::string_view value);
    void on_change(const Callback<std::string_view>& callback);
};

class Dropdown : public Component {
public:
    using Component::Component;
    // The attribute "data-value".
    std::string selected() const;
    void set_selected(std::string_view value);
    void on_change(const Callback<std::string_view>& callback);
};

class Slider : public Component {
public:
    using Component::Component;
    // The number at the start of "aria-valuenow", else of "data-value"
    // (each when present and not empty), read as strtod reads it in the C
    // locale whatever the process's locale: 0 when the text holds no
    // number. The fallback when both are absent or empty, or when not valid.
    double value(double fallback = 0.0) const;
    void on_change(const Callback<std::string_view>& callback);
};

class ColorField : public Component {
public:
    using Component::Component;
    // "data-value" when not empty, else "value".
    std::string color() const;
    // Writes "data-value" only.
    void set_color(std::string_view color);
    void on_change(const Callback<std::string_view>& callback);
};

class DockPanel : public Component {
public:
    using Component::Component;
    // The attribute "data-active-tab".
    std::string active_tab() const;
    void set_active_tab(std::string_view panel_id);
};

class Foldout : public Component {
public:
    using Component::Component;
    // Open unless "aria-expanded" is exactly "false" (so also without it);
    // false when not valid.
    bool open() const;
    void set_open(bool open);
};

} // namespace orvaneui
