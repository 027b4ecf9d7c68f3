// Live controls: classifying a block, starting a drag from the press, turning
// pointer motion into a value or a textarea size, and writing a value into
// the control and its visuals.
#include "controls/live_controls.hpp"

#include "controls/controls_state.hpp"
#include "core/tavrin_classes.hpp"
#include "css/text/declaration_text.hpp"
#include "document/block_helpers.hpp"
#include "document/control_attributes.hpp"
#include "document/dirty_rects.hpp"
#include "document/document_impl.hpp"
#include "document/dom_queries.hpp"
#include "document/live_mutation.hpp"
#include "document/restyle.hpp"
#include "document/widget_changes.hpp"
#include "editing/text_caret.hpp"
#include "editing/text_control_value.hpp"
#include "editing/text_editing.hpp"
#include "editing/text_selection.hpp"
#include "input/dispatch_context.hpp"
#include "input/input_state.hpp"
#include "input/pointer_state.hpp"
#include "layout/clip_geometry.hpp"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cmath>
#include <cstddef>
#include <limits>
#include <string>
#include <string_view>

namespace orvaneui::detail {
namespace {

// The element a combo keeps its range, step and fill on: the nearest
// ancestor-or-self with class tvr-combo, else the element itself when it is
// marked data-tvr-combo.
lxb_dom_element_t* combo_wrapper(lxb_dom_element_t* element) {
    if (lxb_dom_element_t* wrapper = nearest_ancestor_with_class(element, tvr::kCombo)) return wrapper;
    // A number input outside a combo gets null here, so callers must expect an element without a
    // wrapper.
    return has_attr(element, "data-tvr-combo") ? element : nullptr;
}

// The fewest decimals (up to 8) that print the step exactly; 9 otherwise.
int step_decimals(double step) {
    // Multiplies by ten until the number is whole: 0.25 goes 0.25, 2.5, 25 and gives 2, while a
    // step of 5 gives 0 at once. The small tolerance absorbs the rounding error that the repeated
    // multiplication gathers. A step such as one third never gets there and falls through to 9.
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
    // A last declaration without a semicolon still gets its turn, because a failed search sets
    // semi to the end and the next start lies past it. With the position "25%", "color:red;
    // --pos:40%" becomes "color:red;--pos:25%".
    for (std::size_t start = 0; start <= style.size();) {
        std::size_t semi = style.find(';', start);
        if (semi == std::string_view::npos) semi = style.size();
        const std::string_view part = trim_css_ws(style.substr(start, semi - start));
        start = semi + 1;
        // The whole trimmed name is compared, so "--pos :" matches and "--position" does not. A
        // part without a colon is compared as it stands.
        if (part.empty() || trim_css_ws(part.substr(0, part.find(':'))) == "--pos") continue;
        out += part;
        out += ';';
    }
    out += "--pos:";
    out += position;
    return out;
}

// A null element stands for a part the control's markup does not have; it counts as no change, so
// callers can pass a lookup result straight in.
bool set_style(DocumentImpl& doc, lxb_dom_element_t* element, const std::string& style) {
    return element != nullptr && set_attribute_on_element(doc, element, "style", style);
}

} // namespace

// Works in a fixed order: repair the bounds, clamp and snap the value, write the value attribute,
// mirror it, queue the change, then redraw the parts. The parts are restyled even when the value
// attribute stays the same, so the result can be true without a queued change.
bool update_live_control_value(DocumentImpl& doc, lxb_dom_element_t* element, LiveControlKind kind, double min,
                               double max, double value, bool queue_change, bool live) {
    if (element == nullptr) return false;
    // Attribute text such as "nan" reads as a number; such bounds and values
    // must not reach the DOM as "nan". A range whose maximum is not above its
    // minimum holds its minimum, as HTML's range does.
    if (std::isnan(min)) min = 0.0;
    // With a minimum of 10 and a maximum of 5, a range gets the top 10 and can only hold 10, while
    // a slider gets 11. A NaN maximum fails both comparisons and ends at the minimum plus 1 for
    // every kind. From here on top must be used in place of max.
    const double top = max > min                                          ? max
                       : kind == LiveControlKind::RangeInput && max <= min ? min
                                                                           : min + 1.0;
    // A bound at infinity leaves the value finite all the same.
    constexpr double kLargest = std::numeric_limits<double>::max();
    auto clamp = [&](double v) {
        // NaN has to be tested first, since it compares false with everything and would slip
        // through the bounds. The outer clamp turns an infinite bound into the largest finite
        // double.
        return std::clamp(std::isnan(v) || v < min ? min : std::min(v, top), -kLargest, kLargest);
    };
    value = clamp(value);

    lxb_dom_element_t* wrapper = combo_wrapper(element);
    const double step = element_attr_double(
        element, "step",
        element_attr_double(element, "data-step", element_attr_double(wrapper, "data-step", 0.0)));
    int decimals = 2;
    if (step > 0.0 && std::isfinite(step)) {
        // Steps are counted from zero, not from the minimum. Rounding can leave the range, hence
        // the second clamp: with a maximum of 10 and a step of 4, the value 10 rounds to 12 and
        // comes back to 10. A bound can thus be held even when it is no multiple of the step.
        value = clamp(std::round(value / step) * step);
        decimals = step_decimals(step);
    }

    const std::string text = control_number_text(value, decimals);
    // This result gates the live text, the combo mirror and the queued change, so motion that
    // rounds to the same text causes none of them.
    const bool value_changed = set_attribute_on_element(doc, element, "value", text);
    bool changed = value_changed;

    if (kind == LiveControlKind::NumberOrCombo && value_changed) {
        const int b = block_index_for_exact_element(doc, element);
        // The attribute alone does not update the text of a field that is laid out as a text
        // entry; an element without such a block skips this.
        if (b >= 0 && doc.blocks[std::size_t(b)].text_entry) {
            set_live_text_value(doc, b, doc.blocks[std::size_t(b)], text);
        }
        if (wrapper != nullptr) {
            // The results of the wrapper writes are not collected, because changed is already true
            // whenever this branch runs.
            set_attribute_on_element(doc, wrapper, "data-value", text);
            set_attribute_on_element(doc, wrapper, "aria-valuenow", text);
            // The fill can span a different range from the value. With data-fill-max at 100 in a
            // field that allows 1000, the value 50 fills half the bar.
            const double fill_min = element_attr_double(element, "data-fill-min", min);
            const double fill_max = element_attr_double(element, "data-fill-max", top);
            double fill = normalized_control_value(value, fill_min, fill_max);
            if (!std::isfinite(fill)) fill = 0.0;
            set_style(doc, wrapper, "--fill:" + percent_string(fill));
        }
    }
    const bool has_data_value = kind == LiveControlKind::OrvKnob || kind == LiveControlKind::Slider ||
                                kind == LiveControlKind::Fader || kind == LiveControlKind::TvrKnob;
    // The call stands on the right of a compound assignment, not behind a logical or, so the
    // attribute is written even when changed is already true.
    if (has_data_value) changed |= set_attribute_on_element(doc, element, "data-value", text);

    if (queue_change && value_changed) emit_widget_change(doc, element, text, live);

    // Taken from the clamped and snapped value, so the parts move in the same steps as the number
    // and not with the raw pointer.
    double t = normalized_control_value(value, min, top);
    if (!std::isfinite(t)) t = 0.0; // an infinite bound
    switch (kind) {
    case LiveControlKind::Slider: {
        std::string fill_style = "width:" + percent_string(t);
        if (has_attr(element, "data-bipolar")) {
            // The fill runs between the middle and the value. At t = 0.3 it starts at 0.3 and is
            // 0.2 wide; at t = 0.8 it starts at 0.5 and is 0.3 wide.
            fill_style = "left:" + percent_string(std::min(t, 0.5)) +
                         ";right:auto;width:" + percent_string(std::fabs(t - 0.5));
        }
        changed |= set_style(doc, first_descendant_with_class(element, tvr::kSliderFill), fill_style);
        changed |= set_style(doc, first_descendant_with_class(element, tvr::kSliderThumb), "left:" + percent_string(t));
        break;
    }
    case LiveControlKind::Fader:
        // The share is turned round because the maximum lies at the top, as in value_from_y. The
        // fader's own style attribute may hold other declarations, so only --pos is replaced,
        // whereas a slider part has its whole style overwritten.
        changed |= set_style(doc, element, fader_style(attr_view(element, "style"), percent_string(1.0 - t)));
        break;
    case LiveControlKind::OrvKnob:
    case LiveControlKind::TvrKnob: {
        const std::string_view part = kind == LiveControlKind::OrvKnob ? "orv-knob__value" : tvr::kKnobValue;
        if (lxb_dom_element_t* label = first_descendant_with_class(element, part)) {
            changed |= set_text_on_element(doc, label, text);
        }
        break;
    }
    // Range inputs and number fields have no parts to restyle here; a combo's fill was written
    // above.
    default:
        break;
    }
    return changed;
}

int live_control_value_decimals(lxb_dom_element_t* element) {
    // Repeats the step lookup and the default of 2 from update_live_control_value. The two must
    // agree, or the release would report a text rounded differently from the value attribute.
    const double step = element_attr_double(
        element, "step",
        element_attr_double(element, "data-step", element_attr_double(combo_wrapper(element), "data-step", 0.0)));
    return step > 0.0 && std::isfinite(step) ? step_decimals(step) : 2;
}

// --- pointer side ----------------------------------------------------------------

LiveControlKind live_control_kind_for_block(const DocumentImpl& doc, int block) {
    if (block < 0 || std::size_t(block) >= doc.blocks.size()) return LiveControlKind::None;
    const Block& b = doc.blocks[std::size_t(block)];
    // The first match wins, so the native input types outrank the data attributes: a number input
    // that also carries data-tvr-slider stays a number field.
    if (b.tag == "input" && b.control().input_type == "range") return LiveControlKind::RangeInput;
    if (b.tag == "input" && b.control().input_type == "number") return LiveControlKind::NumberOrCombo;
    if (block_has_attr(b, "data-tvr-combo")) return LiveControlKind::NumberOrCombo;
    if (block_has_attr(b, "data-orv-knob")) return LiveControlKind::OrvKnob;
    if (block_has_attr(b, "data-tvr-slider")) return LiveControlKind::Slider;
    if (block_has_attr(b, "data-tvr-fader")) return LiveControlKind::Fader;
    if (block_has_attr(b, "data-tvr-knob")) return LiveControlKind::TvrKnob;
    return LiveControlKind::None;
}

bool point_in_textarea_resize_grip(const DocumentImpl& doc, int block, Point pos, bool& width, bool& height) {
    width = false;
    height = false;
    if (block < 0 || std::size_t(block) >= doc.blocks.size()) return false;
    const Block& b = doc.blocks[std::size_t(block)];
    if (b.tag != "textarea" || b.disabled) return false;
    using Resize = ComputedStyle::Resize;
    const Resize resize = doc.styles.style_store.computed(b.element).resize;
    // The flags describe what the style allows and are set before the hit test, so they can be
    // true while the result is false. Callers have to look at the result first.
    width = resize == Resize::Both || resize == Resize::Horizontal;
    height = resize == Resize::Both || resize == Resize::Vertical;
    if (!width && !height) return false;
    const Rect r = block_border_visual_rect(doc, block);
    // A box 300 wide and 10 high gets a grip of 10, and one of 100 by 40 gets the full 16. The
    // sums below are in 64 bits so that a position near the int limit cannot overflow.
    const std::int64_t side = std::clamp(std::min(r.w, r.h), 1, 16);
    const std::int64_t right = std::int64_t(r.x) + r.w;
    const std::int64_t bottom = std::int64_t(r.y) + r.h;
    // The far edges are exclusive. For a box of 100 by 40 at the origin, the grip covers x 84 to
    // 99 and y 24 to 39.
    return right - side <= pos.x && pos.x < right && bottom - side <= pos.y && pos.y < bottom;
}

bool find_live_control_at(DocumentImpl& doc, int block, Point pos, LiveControlDrag& out) {
    const int count = int(doc.blocks.size());
    // Climbs from the hit block through its parents, so a press on a slider's thumb finds the
    // slider. The innermost match wins.
    for (int i = block; i >= 0 && i < count; i = doc.blocks[std::size_t(i)].parent) {
        bool grip_width = false;
        bool grip_height = false;
        // The grip is tested before the kind because live_control_kind_for_block never reports it;
        // a textarea hit elsewhere just passes the search on to its parent.
        if (point_in_textarea_resize_grip(doc, i, pos, grip_width, grip_height)) {
            lxb_dom_element_t* element = element_for_block(doc, i);
            if (element == nullptr) continue;
            LiveControlDrag d;
            d.kind = LiveControlKind::TextareaGrip;
            d.element = element;
            d.block = i;
            d.rect = block_border_visual_rect(doc, i);
            d.start_width = d.rect.w;
            d.start_height = d.rect.h;
            d.grip_width = grip_width;
            d.grip_height = grip_height;
            out = d;
            return true;
        }
        const LiveControlKind kind = live_control_kind_for_block(doc, i);
        lxb_dom_element_t* element = element_for_block(doc, i);
        // A disabled control does not end the search; an enabled control further out can still
        // take the press.
        if (kind == LiveControlKind::None || doc.blocks[std::size_t(i)].disabled || element == nullptr) continue;

        LiveControlDrag d;
        d.kind = kind;
        d.element = element;
        d.block = i;
        d.rect = block_border_visual_rect(doc, i);
        // Only a number field or combo may take its settings from a wrapper. For the other kinds
        // the pointer stays null and only the element's own attributes count.
        lxb_dom_element_t* wrapper = kind == LiveControlKind::NumberOrCombo ? combo_wrapper(element) : nullptr;
        const bool has_min = has_attr(element, "min") || has_attr(element, "data-min") ||
                             (wrapper != nullptr && has_attr(wrapper, "data-min"));
        const bool has_max = has_attr(element, "max") || has_attr(element, "data-max") ||
                             (wrapper != nullptr && has_attr(wrapper, "data-max"));
        const bool has_fill_min =
            has_attr(element, "data-fill-min") || (wrapper != nullptr && has_attr(wrapper, "data-fill-min"));
        const bool has_fill_max =
            has_attr(element, "data-fill-max") || (wrapper != nullptr && has_attr(wrapper, "data-fill-max"));
        // A native range's bounds default to 0 and 100, as HTML's do.
        const bool range = kind == LiveControlKind::RangeInput;
        // Reads from the inside out: the wrapper's data-min wins, then the element's min, then its
        // data-min, then 0. The maximum follows the same order.
        double min = element_attr_finite(
            wrapper, "data-min", element_attr_finite(element, "min", element_attr_finite(element, "data-min", 0.0)));
        double max = element_attr_finite(wrapper, "data-max",
                                         element_attr_finite(element, "max",
                                                             element_attr_finite(element, "data-max", range ? 100.0 : 1.0)));
        // A fill bound replaces the value bound for the drag, so the pointer travels over the
        // range that the bar shows.
        if (has_fill_min) {
            min = element_attr_finite(wrapper, "data-fill-min", element_attr_finite(element, "data-fill-min", min));
        }
        if (has_fill_max) {
            max = element_attr_finite(wrapper, "data-fill-max", element_attr_finite(element, "data-fill-max", max));
        }
        // Without a valid value a range sits at its default: the middle, or
        // its minimum when the maximum is below it.
        const double fallback = range && max > min ? min + (max / 2 - min / 2) : min;
        // The press value. Knobs and unbounded fields count their motion from it, and it also
        // centres the open bounds below.
        d.value = element_attr_finite(element, "value", element_attr_finite(element, "data-value", fallback));
        if (kind == LiveControlKind::NumberOrCombo) {
            if (wrapper != nullptr) {
                // Chooses how the drag works: a bounded combo maps the pointer's position across
                // its width, anything else adds up motion. A number input without a wrapper stays
                // unbounded even with min and max, which then only clamp the result.
                d.bounded = has_min || has_max || has_fill_min || has_fill_max;
                const int wb = block_index_for_exact_element(doc, wrapper);
                // A bounded combo is measured along the whole wrapper, not along the inner field.
                if (wb >= 0) d.rect = block_border_visual_rect(doc, wb);
            }
            // An unbounded combo scrubs freely around its value.
            if (!has_min && !has_fill_min) min = d.value - 100000.0;
            // Each side opens on its own: a field with a minimum of 0, no maximum and a value of 5
            // runs from 0 to 100005. The limit moves along with the value at the next press.
            if (!has_max && !has_fill_max) max = d.value + 100000.0;
            d.step = element_attr_finite(
                element, "step",
                element_attr_finite(element, "data-step", element_attr_finite(wrapper, "data-step", 0.01)));
            // A zero or negative step would stop the scrubbing or reverse it.
            if (!(d.step > 0.0)) d.step = 0.01;
            d.linear = has_attr(element, "data-linear") || (wrapper != nullptr && has_attr(wrapper, "data-linear"));
            d.last_x = pos.x;
        }
        // Follows the same rule as update_live_control_value: an empty range collapses to its
        // minimum, the other kinds get a span of 1.
        if (min >= max) max = range ? min : min + 1.0;
        d.min = min;
        d.max = max;
        d.bipolar = has_attr(element, "data-bipolar");
        // The record is handed over only when complete. The start point, start of motion and focus
        // fields are left for the claim and the press to fill.
        out = d;
        return true;
    }
    return false;
}

// The differences are taken in 64 bits, so far apart positions cannot overflow. Exactly 2 px still
// counts as a click; 3 px is a drag.
bool pointer_moved_past_threshold(const Event& event, const LiveControlDrag& drag) {
    return std::abs(std::int64_t(event.pos.x) - drag.start.x) > 2 ||
           std::abs(std::int64_t(event.pos.y) - drag.start.y) > 2;
}

double value_from_x(const Rect& rect, int x, double min, double max) {
    // A pointer beyond either edge holds that end's value, and a rect without width gives the
    // minimum instead of dividing by zero. On a rect 100 wide with the range 0 to 10, a pointer 25
    // px in gives 2.5.
    const double t = rect.w < 1 ? 0.0 : std::clamp((double(x) - rect.x) / rect.w, 0.0, 1.0);
    return min + (max - min) * t;
}

double value_from_y(const Rect& rect, int y, double min, double max) {
    // Screen y grows downwards, so the share is inverted: 50 px below the top of a rect 200 high
    // gives 0.75 in the range 0 to 1. A rect without height takes the share 0 and so gives the
    // maximum.
    const double t = rect.h < 1 ? 0.0 : std::clamp((double(y) - rect.y) / rect.h, 0.0, 1.0);
    return min + (max - min) * (1.0 - t);
}

namespace {

int clamp_to_int(std::int64_t v) { return int(std::clamp<std::int64_t>(v, INT_MIN, INT_MAX)); }

// The grip: the textarea's user size follows the pointer relative to the
// press; what the grip does not resize keeps the user size or the press size.
bool update_textarea_grip(DocumentImpl& doc, const LiveControlDrag& d, const Event& event) {
    // The block is looked up from the element again, not taken from the index stored at the press,
    // which a new layout can make stale.
    const int b = block_index_for_exact_element(doc, d.element);
    if (b < 0) return false;
    DocumentImpl::TextareaSize& entry = doc.user_textarea_sizes[d.element];
    // Measured from the press, not from the last event, so errors cannot add up: 200 wide, pressed
    // at x 300 and now at 340, gives 240. A stored size that is not above 0 means the user has not
    // set one yet.
    const int width = d.grip_width ? std::max(1, clamp_to_int(std::int64_t(event.pos.x) + d.start_width - d.start.x))
                                   : (entry.width > 0 ? entry.width : d.start_width);
    const int height = d.grip_height ? std::max(1, clamp_to_int(std::int64_t(event.pos.y) + d.start_height - d.start.y))
                                     : (entry.height > 0 ? entry.height : d.start_height);
    if (width == entry.width && height == entry.height) return false;
    // Has to be taken before the style changes; after a shrink, the area the box gave up could no
    // longer be found.
    const Rect old_area = subtree_visual_rect(doc, b);
    entry = {width, height};
    ComputedStyle& style = doc.styles.style_store.computed(doc.blocks[std::size_t(b)].element);
    // Both sizes are stored in the entry, but only the dimension the grip moves goes into the
    // style, so the other one keeps following the stylesheet.
    if (d.grip_width) {
        style.width = std::min(width, 32767);
        style.width_percent = -1;
    }
    if (d.grip_height) {
        style.height = std::min(height, 32767);
        style.height_percent = 255;
    }
    mark_live_mutation_dirty(doc, b, old_area, true);
    return true;
}

} // namespace

bool update_active_live_control(DocumentImpl& doc, const Event& event) {
    LiveControlDrag& drag = controls_state(doc).live_control;
    if (drag.kind == LiveControlKind::None || drag.element == nullptr) return false;
    // Once set, the flag stays set, so a drag that comes back to its starting point goes on as a
    // drag and does not turn into a click.
    if (!drag.moved && pointer_moved_past_threshold(event, drag)) drag.moved = true;
    const auto kind = drag.kind;
    // A small tremble must neither edit the number nor resize the box, since the press may still
    // end as a click that focuses the field.
    if (!drag.moved && (kind == LiveControlKind::NumberOrCombo || kind == LiveControlKind::TextareaGrip)) {
        return false;
    }
    // The writes below may touch the document's records; work on a copy.
    const LiveControlDrag d = drag;
    if (kind == LiveControlKind::TextareaGrip) return update_textarea_grip(doc, d, event);

    double value = d.value;
    switch (kind) {
    case LiveControlKind::RangeInput:
    case LiveControlKind::Slider:
        value = value_from_x(d.rect, event.pos.x, d.min, d.max);
        break;
    case LiveControlKind::Fader:
        value = value_from_y(d.rect, event.pos.y, d.min, d.max);
        break;
    // Counted from the press value and the press point, so snapping does not pile up between
    // events. With the range 0 to 1 and a press value of 0.2, moving 30 px up gives 0.4. The
    // result may leave the range; the write clamps it.
    case LiveControlKind::OrvKnob:
    case LiveControlKind::TvrKnob:
        // 150 px upwards sweep the whole range.
        value = d.value + (d.max - d.min) * (double(d.start.y) - event.pos.y) / 150.0;
        break;
    case LiveControlKind::NumberOrCombo:
        if (d.bounded) {
            value = value_from_x(d.rect, event.pos.x, d.min, d.max);
        } else {
            // The value is read back from the element on each event, so the motion builds on what
            // was last written, snapping included.
            const double current =
                element_attr_finite(d.element, "value", element_attr_finite(d.element, "data-value", d.value));
            double step = d.step;
            // Large values scrub in steps of a hundredth of themselves.
            if (!d.linear) step = std::max(step, std::fabs(current) / 100.0);
            // At the value 500 with a step of 0.01, each pixel is worth 5: moving 3 px right gives
            // 515, or 560 with shift held. With data-linear the pixel stays worth the plain step.
            value = current + (double(event.pos.x) - d.last_x) * step * (event.shift ? 4.0 : 1.0);
            // Written to the stored record, not to the copy, since the next event counts from
            // here. Without it the same distance would be added again on every motion.
            drag.last_x = event.pos.x;
        }
        break;
    default:
        return false;
    }
    // Sent as a live change; the final one comes from release_live_control.
    return update_live_control_value(doc, d.element, kind, d.min, d.max, value, true, true);
}

bool apply_deferred_text_focus(DocumentImpl& doc, const LiveControlDrag& drag, Point pos, Painter* painter) {
    const int block = drag.focus_block;
    if (!drag.deferred_focus || block < 0 || std::size_t(block) >= doc.blocks.size()) return false;
    // Has to be read before set_focus, which would make the answer true in either case.
    const bool had_focus = input_state(doc).focused_block == block;
    const bool focus_changed = set_focus(doc, block);
    Block& b = doc.blocks[std::size_t(block)];
    // The click that brings the focus selects the whole text, so typing replaces the number. A
    // click in a field that already has the focus places the caret instead.
    if (!had_focus && b.text_entry) {
        set_text_selection(doc, block, b, 0, b.control().value.size());
        add_dirty_rect(doc, block_visual_rect(doc, block));
        return true;
    }
    const bool caret_moved = set_text_caret_from_point(doc, block, pos, false, 0, painter);
    return focus_changed || caret_moved;
}


// --- the gesture ------------------------------------------------------------------

namespace {

// A number field or combo: text while it is being edited, ew-resize while its
// fill bar shows (the value can be scrubbed), else pointer.
int combo_cursor(const DocumentImpl& doc, int block) {
    const auto valid = [&](int i) { return i >= 0 && i < int(doc.blocks.size()); };
    // Stays the block itself when no ancestor carries the combo class, as with a plain number
    // input.
    int wrapper = block;
    // Parents have lower indices than their children, and the walk insists on that: an index that
    // does not fall ends it, so a broken parent link cannot loop forever.
    for (int i = block, below = block + 1; valid(i) && i < below; below = i, i = doc.blocks[std::size_t(i)].parent) {
        if (block_has_class(doc.blocks[std::size_t(i)], tvr::kCombo)) {
            wrapper = i;
            break;
        }
    }
    if (is_descendant_of_or_self(doc.blocks, input_state(doc).focused_block, wrapper)) return int(CursorCode::Text);
    const std::size_t end = subtree_end(doc.blocks, wrapper);
    // A subtree occupies consecutive blocks, so a plain index loop visits the wrapper and all its
    // descendants.
    for (std::size_t i = std::size_t(wrapper); i < end; ++i) {
        const Block& b = doc.blocks[i];
        if (!block_has_class(b, tvr::kComboFill)) continue;
        if (doc.styles.style_store.computed(b.element).display != ComputedStyle::Display::None) {
            return int(CursorCode::EwResize);
        }
    }
    return int(CursorCode::Pointer);
}

// Found before focus moves, so that a number field, combo or grip can keep
// the focus where it is.
bool claim_live_control(DispatchContext& ctx, bool& keeps_focus) {
    DocumentImpl& doc = ctx.doc;
    LiveControlDrag live;
    const bool found = doc.ui_controls && find_live_control_at(doc, input_state(doc).hovered_block, ctx.event.pos, live);
    if (found && live.kind == LiveControlKind::NumberOrCombo) {
        // The focus the field takes at its release, if it is not dragged.
        live.focus_block = focusable_ancestor(doc, input_state(doc).hovered_block);
    }
    // Written even when nothing was found, so that the claim of an earlier press cannot be started
    // by this one.
    controls_state(doc).claimed_live = found ? live : LiveControlDrag{};
    if (!found) return false;
    // Set only when a control was found; sliders, ranges, faders and knobs store false and let the
    // focus move as usual.
    keeps_focus = live.kind == LiveControlKind::NumberOrCombo ||
                  live.kind == LiveControlKind::TextareaGrip;
    return true;
}

// Starts what the claim found.
bool press_live_control(DispatchContext& ctx) {
    DocumentImpl& doc = ctx.doc;
    const Point pos = ctx.event.pos;
    ControlsState& controls = controls_state(doc);
    // The claim is taken out and cleared at once, so one claim starts at most one drag.
    LiveControlDrag live = controls.claimed_live;
    controls.claimed_live = {};
    if (live.kind == LiveControlKind::None) return false;
    live.start = pos;
    live.last_x = pos.x;
    if (live.kind == LiveControlKind::NumberOrCombo) {
        live.deferred_focus = true;
        live.press_point = pos;
    }
    // Has to be stored before the call below, which reads the drag from the state and not from
    // this local copy.
    controls.live_control = live;
    const auto kind = live.kind;
    // These jump to the pressed position; the others wait for motion.
    if (kind == LiveControlKind::RangeInput || kind == LiveControlKind::Slider || kind == LiveControlKind::Fader) {
        ctx.redraw_if(update_active_live_control(doc, ctx.event));
    }
    return false;
}

bool live_control_running(const DocumentImpl& doc) {
    return doc.ui_controls && controls_state(doc).live_control.kind != LiveControlKind::None;
}

bool move_live_control(DispatchContext& ctx) {
    ctx.redraw_if(update_active_live_control(ctx.doc, ctx.event));
    return true;
}

// The release settles the value; hover and active follow, no click.
bool release_live_control(DispatchContext& ctx) {
    DocumentImpl& doc = ctx.doc;
    const Event& e = ctx.event;
    // Copied because the update below may change the document's records. The copy still holds the
    // press value, so the final number is read from the element further down.
    const LiveControlDrag drag = controls_state(doc).live_control;
    ctx.redraw_if(update_active_live_control(doc, e));
    const LiveControlDrag& after = controls_state(doc).live_control;
    // The last pointer position can itself cross the threshold, which shows only in the stored
    // record; the copy covers the case that the record was reset meanwhile.
    const bool moved = drag.moved || (after.kind != LiveControlKind::None && after.moved);
    if (drag.kind == LiveControlKind::NumberOrCombo && !moved) {
        ctx.redraw_if(apply_deferred_text_focus(doc, drag, e.pos, ctx.painter));
    }
    if (drag.kind != LiveControlKind::TextareaGrip && drag.element != nullptr && moved) {
        // Reads back what the drag wrote, preferring the value attribute. This change is not
        // marked live, which tells it apart from those sent during the motion. A grip sends none,
        // having no value.
        double value = 0;
        if (has_attr(drag.element, "value")) {
            value = element_attr_finite(drag.element, "value", 0);
        } else if (has_attr(drag.element, "data-value")) {
            value = element_attr_finite(drag.element, "data-value", 0);
        }
        // Settled with the decimals the live values had, so a fine step
        // settles on the value the control shows.
        emit_widget_change(doc, drag.element, control_number_text(value, live_control_value_decimals(drag.element)),
                           false);
    }
    controls_state(doc).live_control = {};
    return false;
}

// Drops the drag without a final change; values already written to the element stay.
void cancel_live_control(DocumentImpl& doc) { controls_state(doc).live_control = {}; }

int live_control_cursor(const DocumentImpl& doc, int block) {
    // A negative block asks about the running drag and not about a hovered block. The result -1
    // means that this gesture has no cursor to offer.
    if (block < 0) {
        const LiveControlDrag& drag = controls_state(doc).live_control;
        const bool scrubbing = drag.kind == LiveControlKind::NumberOrCombo && drag.moved;
        return scrubbing ? int(CursorCode::EwResize) : -1;
    }
    if (live_control_kind_for_block(doc, block) == LiveControlKind::NumberOrCombo) return combo_cursor(doc, block);
    bool grip_w = false, grip_h = false;
    if (!point_in_textarea_resize_grip(doc, block, input_state(doc).last_pointer, grip_w, grip_h)) return -1;
    if (grip_w && !grip_h) return int(CursorCode::EwResize);
    if (grip_h && !grip_w) return int(CursorCode::NsResize);
    return int(CursorCode::Move);
}

} // namespace

// The stages hand over through the controls state: the claim fills claimed_live, the press turns
// it into live_control, motion updates that record, and release or cancel resets it to the idle
// kind.
const Gesture kLiveControlGesture{
    .stage = PressStage::AfterClicks,
    .needs_layout = true,
    .press = press_live_control,
    .claim = claim_live_control,
    .running = live_control_running,
    .move = move_live_control,
    .release = release_live_control,
    .cancel = cancel_live_control,
    .cursor = live_control_cursor,
};

} // namespace orvaneui::detail
