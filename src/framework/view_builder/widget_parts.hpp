// Pieces the widget families share: boolean states, icon glyphs and the
// outer node and label of labelled fields.
#pragma once

#include "view_builder/icon_names.hpp"
#include "view_builder/view_framework.hpp"
#include "orvaneui/view.hpp"

#include <source_location>
#include <string>
#include <string_view>

namespace orvaneui::detail {

// A boolean state is written only when true and removed otherwise (never
// written as "false"), so a later pass can take it back.
inline void set_state_attr(View& view, WidgetNode& node, std::string_view name, std::string_view value, bool on) {
    if (on) {
        view.set_attr(node, name, value);
    } else {
        view.remove_attr(node, name);
    }
}

// An icon of the icon font: a leaf "i" with the classes "ti ti-<icon>". An
// unknown name is written all the same, and logged once.
inline void icon_glyph(View& view, std::string_view icon, std::string_view key, std::source_location loc) {
    check_icon_name(icon);
    std::string classes = "ti ti-";
    classes += icon;
    view.open_node(WidgetKind::Container, "i", classes, key, loc, false);
}

// The outer node of a labelled field, opened as a container: the
// personality's InputField element, `extra_class` appended to its classes,
// marked with "data-orv-widget".
inline WidgetNode& open_input_field(View& view, WidgetKind kind, std::string_view widget, std::string_view key,
                                    std::source_location loc, std::string_view extra_class = {}) {
    const FrameworkElement role = view_framework(view.theme()).element_for(FrameworkRole::InputField, false);
    std::string classes(role.classes);
    if (!extra_class.empty()) {
        if (!classes.empty()) classes += ' ';
        classes += extra_class;
    }
    WidgetNode& field = view.open_node(kind, role.tag, classes, key, loc, true);
    view.set_attr(field, "data-orv-widget", widget);
    return field;
}

// The label of a field: the personality's InputLabel element, "__label".
inline void input_field_label(View& view, std::string_view label, std::source_location loc) {
    const FrameworkElement role = view_framework(view.theme()).element_for(FrameworkRole::InputLabel, false);
    view.set_text(view.open_node(WidgetKind::Container, role.tag, role.classes, "__label", loc, false), label);
}

} // namespace orvaneui::detail
