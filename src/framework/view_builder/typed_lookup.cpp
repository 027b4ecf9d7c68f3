// Typed lookups: find_widget by name, checked against the kinds a handle
// type accepts.
#include "orvaneui/view.hpp"

#include <algorithm>

namespace orvaneui {

template <class Handle>
Handle View::typed_lookup(std::string_view name, std::initializer_list<WidgetKind> accepted) {
    // The three outcomes all keep the reference, so even a failed handle can still be asked for
    // its name. The node pointer is read before the reference is moved into the handle.
    WidgetRef ref = find_widget(name);
    const WidgetNode* node = ref.node();
    if (node == nullptr) return Handle(std::move(ref), ComponentValidity::NotPresent);
    if (std::find(accepted.begin(), accepted.end(), node->kind) != accepted.end()) {
        return Handle(std::move(ref), ComponentValidity::Valid);
    }
    // Recorded only when a widget exists under the name but has a kind outside the accepted list;
    // a missing one returns earlier, without this note.
    note_component_type_mismatch(name);
    return Handle(std::move(ref), ComponentValidity::WrongType);
}

Button View::button_at(std::string_view name) { return typed_lookup<Button>(name, {WidgetKind::Button}); }

Checkbox View::checkbox_at(std::string_view name) { return typed_lookup<Checkbox>(name, {WidgetKind::Checkbox}); }

TextField View::text_field_at(std::string_view name) {
    return typed_lookup<TextField>(name, {WidgetKind::TextInput});
}

Dropdown View::dropdown_at(std::string_view name) { return typed_lookup<Dropdown>(name, {WidgetKind::Dropdown}); }

Slider View::slider_at(std::string_view name) { return typed_lookup<Slider>(name, {WidgetKind::Slider}); }

ColorField View::color_field_at(std::string_view name) {
    // Either kind is valid, and ColorField::color() reads both "data-value" and "value" whichever
    // it is.
    return typed_lookup<ColorField>(name, {WidgetKind::Container, WidgetKind::TextInput});
}

DockPanel View::dock_panel_at(std::string_view name) {
    return typed_lookup<DockPanel>(name, {WidgetKind::Container, WidgetKind::Panel, WidgetKind::Card});
}

// The check sees the kind alone, so any Container found under the name gives a valid Foldout.
Foldout View::foldout_at(std::string_view name) { return typed_lookup<Foldout>(name, {WidgetKind::Container}); }

} // namespace orvaneui
