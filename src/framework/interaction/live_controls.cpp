/*
 * Carries a control's new value into the DOM and into the parts that show it. The number is
 * clamped to its range, snapped to the step and printed once; that text then goes to the value
 * attribute, its mirrors, a combo's live text and the queued change. Last, the value's place in
 * the range sets the style of a slider's or fader's parts, while a knob gets the text in its
 * label. The order matters: everything after the clamp relies on a value in range, and whether the
 * value attribute changed decides if a combo is refreshed and an event queued.
 */
#include "interaction/live_controls.hpp"
#include "interaction/interaction_state.hpp"

#include "css/text/declaration_text.hpp"
#include "document/block_helpers.hpp"
#include "document/document_impl.hpp"
#include "document/dom_queries.hpp"
#include "document/live_mutation.hpp"
#include "interaction/control_attributes.hpp"
#include "interaction/text_control_value.hpp"
#include "interaction/widget_changes.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>
#include <string_view>

namespace orvaneui::detail {
namespace {

// The element a combo keeps its range, step and fill on: the nearest
// ancestor-or-self with class tvr-combo, else the element itself when it is
// marked data-tvr-combo.
lxb_dom_element_t* combo_wrapper(lxb_dom_element_t* element) {
    if (lxb_dom_element_t* wrapper = nearest_ancestor_with_class(element, "tvr-combo")) return wrapper;
    return has_attr(element, "data-tvr-combo") ? element : nullptr;
}

// The fewest decimals (up to 8) that print the step exactly; 9 otherwise.
int step_decimals(double step) {
    // Multiplies by ten until the number is whole: 0.25 becomes 2.5, then 25, so the answer is 2.
    // The tolerance of 1e-12 absorbs binary rounding error in steps such as 0.1.
    double scaled = step;
    for (int k = 0; k <= 8; ++k) {
        if (std::fabs(scaled - std::round(scaled)) <= 1e-12) return k;
        scaled *= 10.0;
    }
    return 9;
}

// The fader's own style with every --pos declaration replaced by the new one
// at the end; other declarations keep their order, each closed by ';'.
std::string fader_style(std::string_view style, const std::string& position) {
    std::string out;
    // A last declaration without ';' is read up to the end of the text, after which `start` passes
    // the size and ends the loop. "color:red;--pos:40%" with position "25%" gives
    // "color:red;--pos:25%".
    for (std::size_t start = 0; start <= style.size();) {
        std::size_t semi = style.find(';', start);
        if (semi == std::string_view::npos) semi = style.size();
        const std::string_view part = trim_css_ws(style.substr(start, semi - start));
        start = semi + 1;
        if (part.empty() || trim_css_ws(part.substr(0, part.find(':'))) == "--pos") continue;
        out += part;
        out += ';';
    }
    out += "--pos:";
    out += position;
    return out;
}

// Accepts null and reports no change, so the result of a class lookup can be passed in unchecked.
bool set_style(DocumentImpl& doc, lxb_dom_element_t* element, const std::string& style) {
    return element != nullptr && set_attribute_on_element(doc, element, "style", style);
}

} // namespace

bool update_live_control_value(DocumentImpl& doc, lxb_dom_element_t* element, LiveControlKind kind, double min,
                               double max, double value, bool queue_change, bool live) {
    if (element == nullptr) return false;
    // Attribute text such as "nan" reads as a number; such bounds and values
    // must not reach the DOM as "nan".
    if (std::isnan(min)) min = 0.0;
    // Written as a negated comparison so that a NaN max takes this branch too. An empty or
    // reversed range becomes one unit wide: min 5 and max 3 give a top of 6.
    const double top = !(max > min) ? min + 1.0 : max;
    // NaN has to be tested by itself, since every ordered comparison with it is false; it becomes
    // min.
    auto clamp = [&](double v) { return std::isnan(v) || v < min ? min : std::min(v, top); };
    value = clamp(value);

    lxb_dom_element_t* wrapper = combo_wrapper(element);
    // The element's step comes first, then its data-step, then the wrapper's data-step. The final
    // 0 means no step: the value is not snapped and prints with two decimals.
    const double step = element_attr_double(
        element, "step",
        element_attr_double(element, "data-step", element_attr_double(wrapper, "data-step", 0.0)));
    int decimals = 2;
    if (step > 0.0 && std::isfinite(step)) {
        // Snaps to multiples of the step counted from 0, then clamps again because rounding can
        // leave the range: with top 1 and step 0.6, the value 1 rounds to 2 steps, 1.2, and
        // returns to 1.
        value = clamp(std::round(value / step) * step);
        decimals = step_decimals(step);
    }

    const std::string text = compact_number(value, decimals);
    // Kept apart from `changed`, which also collects mirror and style writes; only a new value
    // text may refresh a combo or queue an event.
    const bool value_changed = set_attribute_on_element(doc, element, "value", text);
    bool changed = value_changed;

    if (kind == LiveControlKind::NumberOrCombo && value_changed) {
        const int b = block_index_for_exact_element(doc, element);
        // The element may have no block at the moment, and only a text entry holds live text that
        // must follow the attribute.
        if (b >= 0 && doc.blocks[std::size_t(b)].text_entry) {
            set_live_text_value(doc, b, doc.blocks[std::size_t(b)], text);
        }
        if (wrapper != nullptr) {
            // These results are not added to `changed`, which is already true whenever this branch
            // runs.
            set_attribute_on_element(doc, wrapper, "data-value", text);
            set_attribute_on_element(doc, wrapper, "aria-valuenow", text);
            // The fill bar may span a different range from the value; without its own bounds it
            // uses min and top.
            const double fill_min = element_attr_double(element, "data-fill-min", min);
            const double fill_max = element_attr_double(element, "data-fill-max", top);
            double fill = normalized_control_value(value, fill_min, fill_max);
            if (!std::isfinite(fill)) fill = 0.0;
            set_style(doc, wrapper, "--fill:" + percent_string(fill));
        }
    }
    const bool has_data_value = kind == LiveControlKind::OrvKnob || kind == LiveControlKind::Slider ||
                                kind == LiveControlKind::Fader || kind == LiveControlKind::TvrKnob;
    // Written even when the value attribute already matched, so a data-value that had drifted is
    // corrected and counts as a change.
    if (has_data_value) changed |= set_attribute_on_element(doc, element, "data-value", text);

    // Correcting a mirror or a style alone queues nothing.
    if (queue_change && value_changed) emit_widget_change(doc, element, text, live);

    double t = normalized_control_value(value, min, top);
    if (!std::isfinite(t)) t = 0.0; // an infinite bound
    switch (kind) {
    case LiveControlKind::Slider: {
        std::string fill_style = "width:" + percent_string(t);
        if (has_attr(element, "data-bipolar")) {
            // A bipolar fill grows from the centre: t 0.3 gives left 30% and width 20%, t 0.8
            // gives left 50% and width 30%.
            fill_style = "left:" + percent_string(std::min(t, 0.5)) +
                         ";right:auto;width:" + percent_string(std::fabs(t - 0.5));
        }
        changed |= set_style(doc, first_descendant_with_class(element, "tvr-slider__fill"), fill_style);
        changed |= set_style(doc, first_descendant_with_class(element, "tvr-slider__thumb"),
                             "left:" + percent_string(t));
        break;
    }
    case LiveControlKind::Fader:
        // The position runs against the value: t 0.25 is written as 75%, and the top of the range
        // as 0%. It is merged into the fader's existing style, where the slider parts above have
        // theirs replaced.
        changed |= set_style(doc, element, fader_style(attr_view(element, "style"), percent_string(1.0 - t)));
        break;
    case LiveControlKind::OrvKnob:
    case LiveControlKind::TvrKnob: {
        const char* part = kind == LiveControlKind::OrvKnob ? "orv-knob__value" : "tvr-knob__value";
        // A knob without a label element still keeps its new attributes; only the text update is
        // skipped.
        if (lxb_dom_element_t* label = first_descendant_with_class(element, part)) {
            changed |= set_text_on_element(doc, label, text);
        }
        break;
    }
    // Number fields and combos were finished above, where the wrapper got its fill.
    default:
        break;
    }
    return changed;
}

// --- pointer side (not yet recognised) ------------------------------------------

bool find_live_control_at(DocumentImpl&, int, Point, InteractionState::LiveControlDrag&) { return false; }

bool update_active_live_control(DocumentImpl&, const Event&) { return false; }

LiveControlKind live_control_kind_for_block(const DocumentImpl&, int) { return LiveControlKind::None; }

// Leaves both flags as the caller set them, so they must be initialised before the call, as
// control_cursor does.
bool point_in_textarea_resize_grip(const DocumentImpl&, int, Point, bool&, bool&) { return false; }

} // namespace orvaneui::detail
