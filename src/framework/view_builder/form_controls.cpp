// Form controls: checkbox, toggle switch, text-like input (a drag combo for
// numbers under Tavrin), password, text area, dropdown, button group, slider
// and knob. The markup is a contract with the interaction layer, which
// drives these controls through it alone: nesting, classes, internal keys,
// attribute names, values and the order they are written in.
#include "view_builder/format_number.hpp"
#include "view_builder/view_framework.hpp"
#include "view_builder/widget_parts.hpp"
#include "core/number_text.hpp"
#include "core/tavrin_classes.hpp"
#include "orvaneui/view.hpp"

#include <string>

namespace orvaneui {

using detail::format_number;
using detail::FrameworkElement;
using detail::FrameworkRole;
using detail::set_state_attr;

namespace {

// The lists of all personalities carry this class. The Bootstrap list in dropdown spells it out
// inside a longer literal, so a change here has to be made there too.
constexpr std::string_view kSelectMenu = "orv-select__menu";

// The flag picks a variant of the role; button_group passes whether the option is the chosen one.
FrameworkElement role_of(ViewTheme theme, FrameworkRole role, bool flag = false) {
    return detail::view_framework(theme).element_for(role, flag);
}

// The number at the start of a text field's value, read the same in every C
// locale; 0 when there is none or it is out of a double's range.
double leading_number(std::string_view text) {
    double value = 0;
    bool range_error = false;
    // A return of 0 means that nothing was read. Both failures give 0, so the combo still gets a
    // number to show when the text is empty or is not a number.
    if (detail::read_strtod(text, value, range_error) == 0 || range_error) return 0;
    return value;
}

void labelled(View& v, const FrameworkElement& role, std::string_view label, std::source_location loc) {
    v.set_text(v.open_node(WidgetKind::Container, role.tag, role.classes, "__label", loc, false), label);
}

// The checkbox's parts inside its open outer node, by personality.
void checkbox_parts(View& v, ViewTheme personality, std::string_view label, bool checked, std::source_location loc) {
    // The branches may return with nodes still open, as Bootstrap and Tavrin do with the element
    // around the input. The caller must close back to a depth it took before opening the outer
    // node.
    switch (personality) {
    case ViewTheme::Bootstrap: {
        v.set_text(v.open_node(WidgetKind::Container, "label", "orv-bs-field__label form-label", "__label", loc, false),
                   label);
        // The input sits inside this label element, so a click anywhere on the label reaches it.
        v.open_node(WidgetKind::Container, "label", "form-check orv-bs-check", "__check", loc, true);
        const FrameworkElement input_role = role_of(personality, FrameworkRole::CheckboxInput);
        WidgetNode& input =
            v.open_node(WidgetKind::Checkbox, input_role.tag, input_role.classes, "__input", loc, false);
        v.set_attr(input, "type", "checkbox");
        // In HTML the mere presence of "checked" checks the box, so the attribute has to be taken
        // away when the state is off; writing "false" would not do.
        set_state_attr(v, input, "checked", "checked", checked);
        break;
    }
    case ViewTheme::Tavrin: {
        v.set_text(v.open_node(WidgetKind::Container, "span", tvr::kFieldLabel, "__label", loc, false), label);
        // Under Tavrin the visible box is a div with the checkbox role, and the native input
        // inside it is not displayed. The state is written on the outer node, on this one and on
        // the input, and the three must agree.
        WidgetNode& check = v.open_node(WidgetKind::Checkbox, "div", tvr::kCheck, "__check", loc, true);
        v.set_attr(check, "role", "checkbox");
        set_state_attr(v, check, "aria-checked", "true", checked);
        v.open_node(WidgetKind::Container, "div", tvr::kCheckBox, "__box", loc, true);
        detail::icon_glyph(v, "check", "__icon", loc);
        // Closes the box with its icon, so that the input becomes a child of the check element and
        // not of the box.
        v.close_node();
        const FrameworkElement input_role = role_of(personality, FrameworkRole::CheckboxInput);
        WidgetNode& input =
            v.open_node(WidgetKind::Checkbox, input_role.tag, input_role.classes, "__input", loc, false);
        v.set_attr(input, "type", "checkbox");
        v.set_attr(input, "style", "display:none");
        set_state_attr(v, input, "checked", "checked", checked);
        break;
    }
    default: {
        // The outer node is a "label" here, so the input comes first.
        const FrameworkElement input_role = role_of(personality, FrameworkRole::CheckboxInput);
        WidgetNode& input =
            v.open_node(WidgetKind::Checkbox, input_role.tag, input_role.classes, "__input", loc, false);
        v.set_attr(input, "type", "checkbox");
        set_state_attr(v, input, "checked", "checked", checked);
        labelled(v, role_of(personality, FrameworkRole::CheckboxLabel), label, loc);
        break;
    }
    }
}

// Tavrin's number field: a drag combo over the number read from the text,
// whose inner input keeps the text as given.
void number_combo(View& v, std::string_view value, std::string_view key, std::source_location loc) {
    // The parsed number feeds the combo's attributes while the input keeps the raw text. For "abc"
    // the combo holds 0 and the input still holds "abc", so half-typed text is not replaced.
    const double number = leading_number(value);
    const std::string text = format_number(number);
    WidgetNode& combo = v.open_node(WidgetKind::Container, "div", tvr::kCombo, "__combo", loc, true);
    v.set_attr(combo, "role", "spinbutton");
    v.set_attr(combo, "aria-valuenow", text);
    v.set_attr(combo, "data-tvr-combo", "");
    v.set_attr(combo, "data-value", text);
    v.set_attr(combo, "data-step", "0.01");
    // Half full, because the fill range written below runs from one below the number to one above
    // it. For 5 the range is 4 to 6, and 5 stands in the middle.
    v.set_attr(combo, "style", "--fill:" + format_number(50) + "%");
    v.open_node(WidgetKind::Container, "div", tvr::kComboFill, "__fill", loc, false);
    WidgetNode& input = v.open_node(WidgetKind::TextInput, "input", tvr::kComboValue, "__input", loc, false);
    v.set_attr(input, "type", "number");
    v.set_attr(input, "value", value);
    v.set_attr(input, "data-fill-min", format_number(number - 1));
    v.set_attr(input, "data-fill-max", format_number(number + 1));
    // The name goes on the inner input, which holds the value, and is left out without a key. The
    // combo itself is still open here; input() closes it along with the field.
    if (!key.empty()) v.set_attr(input, "data-orv-name", key);
}

// The fraction of the range the value stands at, limited to 0..1; 0 for an
// empty range or a value that is not a number.
double range_fraction(double value, double min, double max) {
    // Written as a negated test so that a bound that is not a number also ends here, as does an
    // empty or reversed range, before the division below.
    if (!(min < max)) return 0;
    const double f = (value - min) / (max - min);
    // Also catches a NaN, which fails every comparison. In the range 10 to 20, 15 gives 0.5, 5
    // gives 0 and 25 gives 1.
    if (!(f > 0)) return 0;
    return f > 1 ? 1 : f;
}

} // namespace

WidgetRef View::checkbox(std::string_view label, bool checked, std::string_view key, std::source_location loc) {
    const ViewTheme personality = detail::personality_of(theme_);
    const FrameworkElement role = role_of(personality, FrameworkRole::CheckboxField);
    // Taken before the outer node opens, so close_to ends that node and whatever checkbox_parts
    // left open, however deep the personality nests its markup.
    const std::size_t depth = open_nodes_.size();
    WidgetNode& outer = open_node(WidgetKind::Checkbox, role.tag, role.classes, key, loc, true);
    set_attr(outer, "data-orv-widget", "checkbox");
    // The outer node repeats the state of the inner parts, and it is the node the caller gets
    // back.
    set_state_attr(*this, outer, "aria-checked", "true", checked);
    checkbox_parts(*this, personality, label, checked, loc);
    close_to(depth);
    return widget_ref(outer);
}

WidgetRef View::toggle(std::string_view label, bool on, std::string_view key, std::source_location loc) {
    // Outside Tavrin a toggle is written as an ordinary checkbox, and its data-orv-widget then
    // says "checkbox" too.
    if (theme_ != ViewTheme::Tavrin) return checkbox(label, on, key, loc);
    const std::size_t depth = open_nodes_.size();
    WidgetNode& outer = open_node(WidgetKind::Checkbox, "div", tvr::kField, key, loc, true);
    set_attr(outer, "data-orv-widget", "toggle");
    set_state_attr(*this, outer, "aria-checked", "true", on);
    labelled(*this, role_of(theme_, FrameworkRole::CheckboxLabel), label, loc);
    // The track has the switch role and stays open around the undisplayed native input. As in the
    // checkbox, outer node, track and input carry the same state.
    WidgetNode& track = open_node(WidgetKind::Checkbox, "div", tvr::kSwitch, "__switch", loc, true);
    set_attr(track, "role", "switch");
    set_state_attr(*this, track, "aria-checked", "true", on);
    WidgetNode& input = open_node(WidgetKind::Checkbox, "input", {}, "__input", loc, false);
    set_attr(input, "type", "checkbox");
    set_attr(input, "style", "display:none");
    set_state_attr(*this, input, "checked", "checked", on);
    close_to(depth);
    return widget_ref(outer);
}

WidgetRef View::input(std::string_view label, std::string_view value, std::string_view type, std::string_view key,
                      std::source_location loc) {
    // An empty type means text, and the rest of the method uses this resolved type instead of the
    // argument.
    const std::string_view t = type.empty() ? std::string_view("text") : type;
    const ViewTheme personality = detail::personality_of(theme_);
    // Hands over before any node is opened, so colorfield writes the whole field and there is
    // nothing to close here.
    if (personality == ViewTheme::Tavrin && t == "color") return colorfield(label, value, key, loc);
    const std::size_t depth = open_nodes_.size();
    WidgetNode& outer = detail::open_input_field(*this, WidgetKind::TextInput, "input", key, loc);
    set_attr(outer, "data-orv-type", t);
    detail::input_field_label(*this, label, loc);
    // Only Tavrin replaces the number input with the drag combo. Elsewhere a number stays a native
    // input and just gets the resize cursor below.
    if (personality == ViewTheme::Tavrin && t == "number") {
        number_combo(*this, value, key, loc);
    } else {
        const FrameworkElement input_role = role_of(personality, FrameworkRole::TextInput);
        std::string classes(input_role.classes);
        if (personality == ViewTheme::Bootstrap && t == "color") classes += " form-control-color";
        WidgetNode& input = open_node(WidgetKind::TextInput, input_role.tag, classes, "__input", loc, false);
        set_attr(input, "type", t);
        set_attr(input, "value", value);
        // The cursor is a state attribute because a field can keep its identity while its type
        // changes; it must not keep the number cursor once it holds text.
        set_state_attr(*this, input, "style", "cursor:ew-resize", t == "number");
        if (!key.empty()) set_attr(input, "data-orv-name", key);
    }
    close_to(depth);
    return widget_ref(outer);
}

WidgetRef View::password(std::string_view label, std::string_view value, std::string_view key,
                         std::source_location loc) {
    // A password takes neither the colour nor the number branch of input(), so it is a native
    // input in each personality.
    return input(label, value, "password", key, loc);
}

WidgetRef View::textarea(std::string_view label, std::string_view value, int rows, std::string_view key,
                         std::source_location loc) {
    const std::size_t depth = open_nodes_.size();
    WidgetNode& outer = detail::open_input_field(*this, WidgetKind::TextArea, "textarea", key, loc);
    detail::input_field_label(*this, label, loc);
    const FrameworkElement area_role = role_of(theme_, FrameworkRole::TextArea);
    WidgetNode& area = open_node(WidgetKind::TextArea, area_role.tag, area_role.classes, "__input", loc, false);
    // Anything below 2 becomes one row, so 0 and -3 give "1" just as 1 does, and 5 gives "5".
    set_attr(area, "rows", rows < 2 ? std::string("1") : std::to_string(rows));
    if (!key.empty()) set_attr(area, "data-orv-name", key);
    // HTML's textarea has no value attribute; its content is its text.
    set_text(area, value);
    close_to(depth);
    return widget_ref(outer);
}

// The options are written twice: as a native select and as a styled list of buttons. Both loops
// use the same order and the same comparison, so they mark the same entries.
WidgetRef View::dropdown(std::string_view label, const std::vector<std::string>& options, std::string_view selected,
                         std::string_view key, std::source_location loc) {
    const ViewTheme personality = detail::personality_of(theme_);
    const std::size_t depth = open_nodes_.size();
    WidgetNode& outer = detail::open_input_field(*this, WidgetKind::Dropdown, "dropdown", key, loc);
    // The selected text is written as given. When no option equals it, the field keeps that value
    // and no option is marked; equal options are all marked.
    set_attr(outer, "data-value", selected);
    detail::input_field_label(*this, label, loc);
    open_node(WidgetKind::Container, "div", "orv-select", "__select-shell", loc, true);

    const FrameworkElement select_role = role_of(personality, FrameworkRole::Select);
    WidgetNode& select = open_node(WidgetKind::Dropdown, select_role.tag, select_role.classes, "__select", loc, true);
    set_attr(select, "value", selected);
    if (!key.empty()) set_attr(select, "data-orv-name", key);
    for (std::size_t i = 0; i < options.size(); ++i) {
        // Keys come from the position, not the text, so two options with the same text still get
        // different keys.
        WidgetNode& option =
            open_node(WidgetKind::Container, "option", {}, "__option-" + std::to_string(i), loc, false);
        set_attr(option, "value", options[i]);
        set_state_attr(*this, option, "selected", "selected", options[i] == selected);
        set_text(option, options[i]);
    }
    close_node();

    std::string_view list_classes = kSelectMenu;
    std::string_view item_classes = "orv-select__item";
    // Stays empty for a personality without an active class. The chosen item is then marked by
    // aria-selected alone.
    std::string_view active_class;
    if (personality == ViewTheme::Bootstrap) {
        list_classes = "dropdown-menu orv-select__menu";
        item_classes = "dropdown-item";
        active_class = "active";
    } else if (personality == ViewTheme::Tavrin) {
        list_classes = tvr::class_list<tvr::kMenu, tvr::kMenuSelect, kSelectMenu>;
        item_classes = tvr::kMenuItem;
        active_class = tvr::kMenuItemActive;
    }
    WidgetNode& list = open_node(WidgetKind::Container, "div", list_classes, "__menu", loc, true);
    set_attr(list, "hidden", "");
    set_attr(list, "role", "listbox");
    std::string classes;
    for (std::size_t i = 0; i < options.size(); ++i) {
        const bool chosen = options[i] == selected;
        // The string is reused for all items. Assigning afresh drops the active class added for
        // the chosen one, which would otherwise pass to the items after it.
        classes.assign(item_classes);
        if (chosen && !active_class.empty()) tvr::append_class(classes, active_class);
        WidgetNode& item =
            open_node(WidgetKind::Button, "button", classes, "__menu-option-" + std::to_string(i), loc, false);
        // A button inside a form submits it by default; the explicit type prevents that.
        set_attr(item, "type", "button");
        set_attr(item, "role", "option");
        set_attr(item, "value", options[i]);
        set_state_attr(*this, item, "aria-selected", "true", chosen);
        set_text(item, options[i]);
    }
    // Ends the list, the select shell and the field in one step.
    close_to(depth);
    return widget_ref(outer);
}

WidgetRef View::button_group(std::string_view label, const std::vector<std::string>& options, std::string_view selected,
                             std::string_view key, std::source_location loc) {
    const ViewTheme personality = detail::personality_of(theme_);
    // The field's classes are chosen here and not through a role. Outside Tavrin and Bootstrap the
    // field has none.
    const std::string_view field_classes = personality == ViewTheme::Tavrin      ? tvr::kField
                                           : personality == ViewTheme::Bootstrap ? "orv-bs-field"
                                                                                 : "";
    const std::size_t depth = open_nodes_.size();
    WidgetNode& outer = open_node(WidgetKind::ButtonGroup, "div", field_classes, key, loc, true);
    set_attr(outer, "data-orv-widget", "button-group");
    set_attr(outer, "data-value", selected);
    detail::input_field_label(*this, label, loc);
    const FrameworkElement group_role = role_of(personality, FrameworkRole::ButtonGroup);
    open_node(WidgetKind::ButtonGroup, group_role.tag, group_role.classes, "__group", loc, true);
    for (std::size_t i = 0; i < options.size(); ++i) {
        const bool chosen = options[i] == selected;
        // The chosen option may differ from the others in classes or even in tag, so the role is
        // looked up for each option. A selected text that matches no option leaves them all
        // unpressed.
        const FrameworkElement option_role = role_of(personality, FrameworkRole::ButtonGroupOption, chosen);
        WidgetNode& option = open_node(WidgetKind::Button, option_role.tag, option_role.classes,
                                       "__option-" + std::to_string(i), loc, false);
        set_attr(option, "type", "button");
        set_attr(option, "value", options[i]);
        set_state_attr(*this, option, "aria-pressed", "true", chosen);
        set_text(option, options[i]);
    }
    close_to(depth);
    return widget_ref(outer);
}

// The value is written as given, even outside the range; only the drawn position is limited. With
// 150 in a range of 0 to 100 the value attributes say 150 and the thumb stands at 100 percent.
WidgetRef View::slider(std::string_view label, double value, double min, double max, std::string_view key,
                       std::source_location loc) {
    const ViewTheme personality = detail::personality_of(theme_);
    const std::string min_text = format_number(min), max_text = format_number(max), value_text = format_number(value);
    const FrameworkElement field_role = role_of(personality, FrameworkRole::SliderField);
    const std::size_t depth = open_nodes_.size();
    WidgetNode& outer = open_node(WidgetKind::Slider, field_role.tag, field_role.classes, key, loc, true);
    set_attr(outer, "data-orv-widget", "slider");
    set_attr(outer, "role", "slider");
    set_attr(outer, "aria-valuemin", min_text);
    set_attr(outer, "aria-valuemax", max_text);
    set_attr(outer, "aria-valuenow", value_text);
    labelled(*this, role_of(personality, FrameworkRole::SliderLabel), label, loc);
    const bool tvr = personality == ViewTheme::Tavrin;
    const FrameworkElement slider_role = role_of(personality, FrameworkRole::Slider);
    // The last argument follows the personality: Tavrin's slider is a container for the track,
    // fill and thumb, while elsewhere it is a childless native range input.
    WidgetNode& input = open_node(WidgetKind::Slider, slider_role.tag, slider_role.classes, "__input", loc, tvr);
    set_attr(input, "min", min_text);
    set_attr(input, "max", max_text);
    set_attr(input, "value", value_text);
    if (!tvr) {
        set_attr(input, "type", "range");
    } else {
        // The fill's width and the thumb's offset use the same text, so the fill ends where the
        // thumb stands. A value of 25 in 0 to 200 is 0.125 of the range and gives 12.5 percent.
        const std::string percent = format_number(100 * range_fraction(value, min, max)) + "%";
        set_attr(input, "data-tvr-slider", "");
        set_attr(input, "data-min", min_text);
        set_attr(input, "data-max", max_text);
        set_attr(input, "data-value", value_text);
        open_node(WidgetKind::Container, "div", tvr::kSliderTrack, "__track", loc, true);
        set_attr(open_node(WidgetKind::Container, "div", tvr::kSliderFill, "__fill", loc, false), "style",
                 "width:" + percent);
        set_attr(open_node(WidgetKind::Container, "div", tvr::kSliderThumb, "__thumb", loc, false), "style",
                 "left:" + percent);
    }
    close_to(depth);
    return widget_ref(outer);
}

// Unlike the slider, the knob corrects its range and value before anything is written, so its
// attributes and the value it displays agree.
WidgetRef View::knob(std::string_view label, double value, double min, double max, bool bipolar, std::string_view key,
                     std::source_location loc) {
    const ViewTheme personality = detail::personality_of(theme_);
    // An empty or reversed range is widened to one unit above min, so a min and max of 5 become 5
    // to 6. The raised top is also what gets written as the maximum.
    const double top = max > min ? max : min + 1;
    // For a range of 0 to 10, 12 becomes 10 here and -3 becomes 0 on the next line. A NaN passes
    // this test unchanged, which is why the next one is negated.
    double v = value > top ? top : value;
    if (!(v >= min)) v = min; // below the range, or not a number
    const std::string min_text = format_number(min), max_text = format_number(top), value_text = format_number(v);

    const FrameworkElement field_role = role_of(personality, FrameworkRole::KnobField);
    const std::size_t depth = open_nodes_.size();
    WidgetNode& outer = open_node(WidgetKind::Knob, field_role.tag, field_role.classes, key, loc, true);
    set_attr(outer, "data-orv-widget", "knob");
    // Tavrin has a structure of its own, with the label before the knob and the value text inside
    // it, and returns early. Changes to the shared attributes below have to be repeated in this
    // branch.
    if (personality == ViewTheme::Tavrin) {
        set_text(open_node(WidgetKind::Container, "span", tvr::kFieldLabel, "__label", loc, false), label);
        const FrameworkElement knob_role = role_of(personality, FrameworkRole::Knob);
        WidgetNode& node = open_node(WidgetKind::Knob, knob_role.tag, knob_role.classes, "__knob", loc, true);
        set_attr(node, "data-tvr-knob", "");
        set_attr(node, "role", "slider");
        set_attr(node, "aria-valuemin", min_text);
        set_attr(node, "aria-valuemax", max_text);
        set_attr(node, "aria-valuenow", value_text);
        set_attr(node, "data-min", min_text);
        set_attr(node, "data-max", max_text);
        set_attr(node, "data-value", value_text);
        set_attr(node, "value", value_text);
        if (!key.empty()) set_attr(node, "data-orv-name", key);
        // The mark counts by its presence, with an empty value, so it has to be removed when the
        // knob is not bipolar.
        set_state_attr(*this, node, "data-bipolar", "", bipolar);
        open_node(WidgetKind::Container, "div", tvr::kKnobCap, "__cap", loc, false);
        set_text(open_node(WidgetKind::Container, "div", tvr::kKnobValue, "__value", loc, false), value_text);
        close_to(depth);
        return widget_ref(outer);
    }
    // Bootstrap puts the knob inside the field; Plain makes the field the knob.
    WidgetNode* node = &outer;
    // From here on, node is the element that acts as the knob: a new inner one for Bootstrap, the
    // field itself for Plain. The code below is shared through this pointer.
    if (personality == ViewTheme::Bootstrap) {
        set_text(open_node(WidgetKind::Container, "label", "orv-bs-field__label form-label", "__label", loc, false),
                 label);
        node = &open_node(WidgetKind::Knob, "div", "orv-knob", "__knob", loc, true);
        if (!key.empty()) set_attr(*node, "data-orv-name", key);
    } else {
        // No inner knob is opened here, so the field has to carry the knob's class itself.
        set_attr(outer, "class", "orv-knob");
    }
    // For Plain this writes the same value on the outer node again. For Bootstrap it marks the
    // inner knob as well as the field.
    set_attr(*node, "data-orv-widget", "knob");
    set_attr(*node, "role", "slider");
    set_attr(*node, "aria-valuemin", min_text);
    set_attr(*node, "aria-valuemax", max_text);
    set_attr(*node, "aria-valuenow", value_text);
    set_attr(*node, "data-orv-knob", "");
    set_attr(*node, "data-min", min_text);
    set_attr(*node, "data-max", max_text);
    set_attr(*node, "data-value", value_text);
    set_attr(*node, "value", value_text);
    set_state_attr(*this, *node, "data-bipolar", "", bipolar);
    open_node(WidgetKind::Container, "div", "orv-knob__cap", "__cap", loc, false);
    set_text(open_node(WidgetKind::Container, "div", "orv-knob__value", "__value", loc, false), value_text);
    // Written inside the knob in both cases. Under Bootstrap the field's own label has the same
    // key, but it sits under a different parent.
    set_text(open_node(WidgetKind::Container, "div", "orv-knob__label", "__label", loc, false), label);
    // Closes one level for Plain and two for Bootstrap, which is why the depth is used rather than
    // a fixed number of closes.
    close_to(depth);
    return widget_ref(outer);
}

} // namespace orvaneui
