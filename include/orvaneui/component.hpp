// Typed widget handles: what View::button_at and its siblings return. Each
// carries the WidgetRef that View::find_widget gave for the name and whether
// the widget was there and of the asked kind.
#pragma once

#include "orvaneui/widget_ref.hpp"

#include <cstdint>
#include <utility>

namespace orvaneui {

enum class ComponentValidity : std::uint8_t {
    Valid = 0,      // a widget of an accepted kind
    WrongType = 1,  // a widget of another kind (one View diagnostic)
    NotPresent = 2, // no widget of that name
};

class Component {
public:
    Component() = default;
    Component(WidgetRef ref, ComponentValidity validity) : ref_(std::move(ref)), validity_(validity) {}

    const WidgetRef& ref() const { return ref_; }
    ComponentValidity validity() const { return validity_; }

private:
    WidgetRef ref_;
    ComponentValidity validity_ = ComponentValidity::NotPresent;
};

// The handle types add no state; the accepted kinds are View's affair.
class Button : public Component {
public:
    using Component::Component;
};
class Checkbox : public Component {
public:
    using Component::Component;
};
class TextField : public Component {
public:
    using Component::Component;
};
class Dropdown : public Component {
public:
    using Component::Component;
};
class Slider : public Component {
public:
    using Component::Component;
};
class ColorField : public Component {
public:
    using Component::Component;
};
class DockPanel : public Component {
public:
    using Component::Component;
};
class Foldout : public Component {
public:
    using Component::Component;
};

} // namespace orvaneui
