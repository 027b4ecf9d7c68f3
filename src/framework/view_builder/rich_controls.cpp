// Rich controls: the colour field with chip, hex text and picker popover, the
// colour field with a swatch menu, the numeric scrub combo, the vector field
// of combos and the draggable floating toolbar. Their behaviour lives in the
// interaction layer, which finds every part by the classes, ids and
// attributes written here.
#include "view_builder/format_number.hpp"
#include "view_builder/slugify_id.hpp"
#include "view_builder/view_framework.hpp"
#include "view_builder/widget_parts.hpp"
#include "core/tavrin_classes.hpp"
#include "orvaneui/view.hpp"

#include <string>

namespace orvaneui {

using detail::format_number;

namespace {

// The picker popover of the Tavrin colour field: saturation-value square,
// hue bar, and a row with the preview chip, the hex text and the eyedropper.
void colorfield_picker(View& v, const std::string& picker_id, std::string_view value, std::source_location loc) {
    // A string, because the style values below are joined with + and a string_view cannot be.
    const std::string text(value);
    WidgetNode& popover = v.open_node(WidgetKind::Container, "div", tvr::kPopover, "__picker", loc, true);
    v.set_attr(popover, "id", picker_id);
    v.set_attr(popover, "style", "width:204px");
    v.set_attr(popover, "hidden", "");
    // This box and the picker body after it are never closed here, so the square, the hue bar and
    // the preview row all nest inside them.
    v.set_attr(v.open_node(WidgetKind::Container, "div", tvr::kPopoverBody, "__pop-body", loc, true), "style",
               "padding:var(--tvr-s-3);display:flex;flex-direction:column;gap:var(--tvr-s-2);flex-grow:0;"
               "flex-shrink:0;width:100%;box-sizing:border-box;align-items:stretch");
    v.set_attr(v.open_node(WidgetKind::Container, "div", tvr::kColorfieldPicker, "__picker-body", loc, true), "style",
               "width:100%;min-width:188px;box-sizing:border-box;align-self:stretch;display:flex;"
               "flex-direction:column;gap:8px;flex-grow:0;flex-shrink:0");

    WidgetNode& square = v.open_node(WidgetKind::Container, "div", tvr::kColorSquare, "__sv", loc, true);
    // The parts extend the picker's id: orv-cf-x-picker gives orv-cf-x-picker-sv here and
    // orv-cf-x-picker-hue for the bar.
    v.set_attr(square, "id", picker_id + "-sv");
    // With width and height both set, the height decides and the ratio does not. The two agree at
    // the picker body's minimum width: 188 / 1.4 is about 134.
    v.set_attr(square, "style",
               "width:100%;height:134px;aspect-ratio:1.4/1;box-sizing:border-box;align-self:stretch;flex-grow:0;"
               "flex-shrink:0");
    v.open_node(WidgetKind::Container, "div", tvr::kColorSquareCursor, "__sv-cursor", loc, false);
    // Ends the square, not the cursor, which was opened with false and never stayed on the stack.
    // Without this the hue bar would land inside the square.
    v.close_node();

    WidgetNode& hue = v.open_node(WidgetKind::Container, "div", tvr::kHueBar, "__hue", loc, true);
    v.set_attr(hue, "id", picker_id + "-hue");
    v.set_attr(hue, "style",
               "width:100%;height:12px;box-sizing:border-box;align-self:stretch;flex-grow:0;flex-shrink:0");
    v.open_node(WidgetKind::Container, "div", tvr::kHueBarCursor, "__hue-cursor", loc, false);
    v.close_node();

    v.set_attr(v.open_node(WidgetKind::Container, "div", tvr::kColorfieldPickerRow, "__preview", loc, true), "style",
               "display:flex;align-items:center;gap:6px;flex-grow:0;flex-shrink:0");
    // The colour is written twice, as the custom property --c and as the background, so a change
    // to one must be made to the other.
    v.set_attr(v.open_node(WidgetKind::Container, "div", tvr::kColorfieldPickerChip, "__preview-chip", loc, false),
               "style", "--c:" + text + ";background:" + text);
    WidgetNode& hex =
        v.open_node(WidgetKind::TextInput, "input",
                    tvr::class_list<tvr::kInput, tvr::kMono, tvr::kColorfieldPickerInput>, "__preview-hex", loc, false);
    v.set_attr(hex, "type", "text");
    v.set_attr(hex, "value", value);
    v.set_attr(hex, "spellcheck", "false");
    WidgetNode& eyedropper =
        v.open_node(WidgetKind::Button, "button",
                    tvr::class_list<tvr::kBtn, tvr::kBtnIcon, tvr::kBtnSm, tvr::kColorfieldPickerEyedropper>,
                    "__eyedropper", loc, true);
    // A button without a type submits the form it stands in; this one must not.
    v.set_attr(eyedropper, "type", "button");
    v.set_attr(eyedropper, "title", "Pick colour from screen");
    detail::icon_glyph(v, "eyedropper", "__eyedropper-icon", loc);
    // The caller closes the popover and everything inside it.
}

// The Tavrin colour field's parts under the open field: chip, hex text,
// caret and picker, in a box whose id the picker's ids extend.
void tavrin_colorfield(View& v, std::string_view base, std::string_view value, std::source_location loc) {
    // The base of all ids in the field: the picker's id extends this one, and the square's and
    // bar's ids extend the picker's. Fields therefore need different bases to keep their ids
    // apart.
    const std::string field_id = "orv-cf-" + detail::slugify_id(base);
    const std::string picker_id = field_id + "-picker";
    const std::string text(value);
    WidgetNode& box = v.open_node(WidgetKind::Container, "div", tvr::kColorfield, "__field", loc, true);
    v.set_attr(box, "id", field_id);
    // Makes the box the reference for absolutely positioned content inside it.
    v.set_attr(box, "style", "position:relative");
    WidgetNode& chip = v.open_node(WidgetKind::Container, "span", tvr::kColorfieldChip, "__chip", loc, false);
    v.set_attr(chip, "data-tvr-color", value);
    v.set_attr(chip, "title", "drag: \u2190\u2192 hue \u00b7 \u2195 value \u00b7 Ctrl saturation");
    v.set_attr(chip, "style", "background:" + text);
    WidgetNode& hex = v.open_node(WidgetKind::TextInput, "input", tvr::kColorfieldHex, "__hex", loc, false);
    v.set_attr(hex, "type", "text");
    v.set_attr(hex, "value", value);
    v.set_attr(hex, "spellcheck", "false");
    WidgetNode& caret = v.open_node(WidgetKind::Container, "span", tvr::kColorfieldCaret, "__caret", loc, true);
    v.set_attr(caret, "data-tvr-toggle", "popover");
    // Must name the id that colorfield_picker sets on the popover, hence the one picker_id used
    // for both.
    v.set_attr(caret, "data-tvr-target", "#" + picker_id);
    detail::icon_glyph(v, "chevron-down", "__caret-icon", loc);
    // Ends the caret, so the popover becomes its sibling and not part of the toggle.
    v.close_node();
    // Returns with six nodes still open: the box, the popover, its two bodies, the preview row and
    // the eyedropper. The close_to in colorfield ends them together with the field.
    colorfield_picker(v, picker_id, value, loc);
}

} // namespace

// Both forms keep the value in data-value on the outer field, so it is found in the same place
// whatever the theme; only the controls under the label differ.
WidgetRef View::colorfield(std::string_view label, std::string_view value, std::string_view key,
                           std::source_location loc) {
    const std::size_t depth = open_nodes_.size();
    WidgetNode& field = detail::open_input_field(*this, WidgetKind::Container, "colorfield", key, loc);
    set_attr(field, "data-value", value);
    detail::input_field_label(*this, label, loc);
    if (theme_ != ViewTheme::Tavrin) {
        WidgetNode& input = open_node(WidgetKind::TextInput, "input", "form-control", "__input", loc, false);
        set_attr(input, "type", "color");
        set_attr(input, "value", value);
    } else {
        // An unkeyed field falls back to its dom id, which keeps the picker ids of two such fields
        // apart.
        tavrin_colorfield(*this, key.empty() ? std::string_view(field.dom_id) : key, value, loc);
    }
    close_to(depth);
    return widget_ref(field);
}

// The trigger and its menu are siblings inside the field, tied together by the menu's id. The id
// is the key plus a suffix, not slugified: the key tint gives tint__picker and the target
// #tint__picker.
WidgetRef View::color_field(std::string_view label, std::string_view value, const std::vector<std::string>& swatches,
                            std::string_view key, std::source_location loc) {
    const std::size_t depth = open_nodes_.size();
    WidgetNode& field = detail::open_input_field(*this, WidgetKind::Container, "color", key, loc);
    set_attr(field, "data-value", value);
    detail::input_field_label(*this, label, loc);
    // Unkeyed fields take their own dom id, so two of them never share a menu.
    const std::string menu_id = std::string(key.empty() ? std::string_view(field.dom_id) : key) + "__picker";
    const std::string text(value);
    // All attributes of the trigger are set before the menu is opened, because adding the next
    // sibling may move this node and leave the reference dangling.
    WidgetNode& trigger = open_node(WidgetKind::Button, "button", tvr::kSwatch, "__trigger", loc, false);
    set_attr(trigger, "type", "button");
    set_attr(trigger, "data-tvr-toggle", "menu");
    set_attr(trigger, "data-tvr-target", "#" + menu_id);
    set_attr(trigger, "data-tvr-placement", "bottom");
    set_attr(trigger, "style", "background:" + text);
    WidgetNode& menu_node =
        open_node(WidgetKind::Container, "div", tvr::class_list<tvr::kMenu, tvr::kMenuSwatches>, "__menu", loc, true);
    set_attr(menu_node, "id", menu_id);
    set_attr(menu_node, "hidden", "");
    for (std::size_t i = 0; i < swatches.size(); ++i) {
        // Keyed by position, so a colour listed twice still gives two distinct keys. The reference
        // is good only until the next swatch is opened.
        WidgetNode& swatch =
            open_node(WidgetKind::Button, "button", tvr::kSwatch, "__swatch-" + std::to_string(i), loc, false);
        set_attr(swatch, "type", "button");
        set_attr(swatch, "data-tvr-value", swatches[i]);
        set_attr(swatch, "style", "background:" + swatches[i]);
    }
    close_to(depth);
    return widget_ref(field);
}

WidgetRef View::combo(std::string_view label, double value, double step, std::string_view key, bool linear,
                      std::source_location loc) {
    // Formatted once, so every attribute that carries the value holds the same text.
    const std::string number = format_number(value);
    // Outside Tavrin the combo is a single number input that carries the key itself. It has no
    // label element, so the label goes into aria-label.
    if (theme_ != ViewTheme::Tavrin) {
        WidgetNode& input = open_node(WidgetKind::TextInput, "input", "form-control", key, loc, false);
        set_attr(input, "type", "number");
        set_attr(input, "value", number);
        set_attr(input, "step", format_number(step));
        detail::set_state_attr(*this, input, "data-linear", "", linear);
        detail::set_state_attr(*this, input, "aria-label", label, !label.empty());
        return widget_ref(input);
    }
    const std::size_t depth = open_nodes_.size();
    WidgetNode& node = open_node(WidgetKind::Container, "div", tvr::kCombo, key, loc, true);
    // A plain div has no meaning to assistive technology; the role and aria-valuenow present it as
    // a number control.
    set_attr(node, "role", "spinbutton");
    set_attr(node, "aria-valuenow", number);
    set_attr(node, "data-tvr-combo", "");
    set_attr(node, "data-value", number);
    set_attr(node, "data-step", format_number(step));
    detail::set_state_attr(*this, node, "data-linear", "", linear);
    detail::set_state_attr(*this, node, "data-label", label, !label.empty());
    // The combo is given no minimum or maximum to place the value between, so the fill is set to
    // half whatever the value is.
    set_attr(node, "style", "--fill:" + format_number(50) + "%");
    open_node(WidgetKind::Container, "div", tvr::kComboFill, "__fill", loc, false);
    if (!label.empty())
        set_text(open_node(WidgetKind::Container, "div", tvr::kComboLabel, "__label", loc, false), label);
    WidgetNode& input = open_node(WidgetKind::TextInput, "input", tvr::kComboValue, "__input", loc, false);
    set_attr(input, "type", "number");
    set_attr(input, "value", number);
    // Ends the combo's box. Its parts went into its own child list, so node is still good for the
    // ref.
    close_to(depth);
    return widget_ref(node);
}

WidgetRef View::vec(std::string_view label, const std::vector<std::string>& channels, const std::vector<double>& values,
                    std::string_view key, double step, bool linear, std::source_location loc) {
    // Only reports: a vector with one channel or five is still built with the channels it was
    // given.
    if (channels.size() < 2 || channels.size() > 4) {
        diagnostics_.push_back("View::vec expects 2-4 channels; got " + std::to_string(channels.size()));
    }
    const bool tvr = theme_ == ViewTheme::Tavrin;
    const std::size_t depth = open_nodes_.size();
    WidgetNode& field =
        detail::open_input_field(*this, WidgetKind::Container, "vec", key, loc, tvr ? tvr::kFieldVec : "");
    detail::input_field_label(*this, label, loc);
    open_node(WidgetKind::Container, "div", tvr ? tvr::kVec : "orv-vec", "__vec", loc, true);
    // Unkeyed vectors all name their channels vec-0, vec-1, ...: the
    // duplicate-name check reports a second one.
    const std::string prefix = std::string(key.empty() ? std::string_view("vec") : key) + "-";
    for (std::size_t i = 0; i < channels.size(); ++i) {
        // The channels decide how many combos there are: a channel without a value gets 0 and
        // surplus values are ignored. With channels X, Y, Z and values 1, 2 the third combo shows
        // 0. The key pos names them pos-0, pos-1 and pos-2.
        combo(channels[i], i < values.size() ? values[i] : 0.0, step, prefix + std::to_string(i), linear, loc);
    }
    close_to(depth);
    return widget_ref(field);
}

// Returns with the toolbar open, so the caller's controls follow the grip, which is always its
// first child.
View::Scope View::floating_toolbar(const FloatingToolbarOptions& options, std::string_view key,
                                   std::source_location loc) {
    std::string classes(tvr::kToolbar);
    tvr::append_class(classes, options.vertical ? tvr::kToolbarV : tvr::kToolbarH);
    if (options.small) tvr::append_class(classes, tvr::kToolbarSm);
    tvr::append_class(classes, tvr::kToolbarFloating);
    WidgetNode& toolbar = open_node(WidgetKind::Container, "div", classes, key, loc, true);
    detail::set_state_attr(*this, toolbar, "style", options.style, !options.style.empty());
    set_attr(toolbar, "data-tvr-drag", "");
    detail::set_state_attr(*this, toolbar, "data-tvr-drag-bounds", options.drag_bounds, !options.drag_bounds.empty());
    // The grip runs across the toolbar: horizontal lines on a vertical bar.
    WidgetNode& grip = open_node(WidgetKind::Container, "span",
                                 options.vertical ? tvr::class_list<tvr::kGrip, tvr::kGripH>
                                                  : tvr::class_list<tvr::kGrip, tvr::kGripV>,
                                 "__grip", loc, false);
    // The toolbar is marked as what moves and the grip as the part to drag it by, so both
    // attributes are needed.
    set_attr(grip, "data-tvr-drag-handle", "");
    return scope_for(toolbar);
}

} // namespace orvaneui
