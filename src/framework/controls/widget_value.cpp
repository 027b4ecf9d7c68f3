// Setting a named widget's value from the application.
#include "core/tavrin_classes.hpp"
#include "orvaneui/document.hpp"

#include "core/number_text.hpp"
#include "core/utf8_text.hpp"

#include "document/block_helpers.hpp"
#include "document/dirty_rects.hpp"
#include "document/document_impl.hpp"
#include "document/dom_queries.hpp"
#include "document/dom_walk.hpp"
#include "document/live_mutation.hpp"
#include "controls/color_field.hpp"
#include "document/control_attributes.hpp"
#include "controls/document_root.hpp"
#include "controls/live_controls.hpp"
#include "editing/text_control_value.hpp"

#include <cmath>

#include <lexbor/dom/interfaces/element.h>

namespace orvaneui {

namespace {

// The first element in document order whose data-orv-name is the name.
lxb_dom_element_t* find_named(detail::DocumentImpl& doc, std::string_view name) {
    // Without a root the cast passes the null on, the loop does not run, and the name counts as
    // not found.
    lxb_dom_node_t* root = lxb_dom_interface_node(detail::document_dom_root(doc));
    for (lxb_dom_node_t* n = root; n != nullptr; n = detail::next_in_subtree(n, root)) {
        if (n->type != LXB_DOM_NODE_TYPE_ELEMENT) continue;
        lxb_dom_element_t* element = lxb_dom_interface_element(n);
        if (detail::has_attr(element, "data-orv-name") && detail::attr_view(element, "data-orv-name") == name) return element;
    }
    return nullptr;
}

// Space, and the run from tab to carriage return: the same characters read_strtod skips before a
// number, here allowed after it.
bool is_white(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// strtod's rules for a whole text: white space around one finite number.
bool parse_whole_number(std::string_view text, double& out) {
    bool range_error = false;
    const std::size_t used = detail::read_strtod(text, out, range_error);
    // A range error refuses numbers too small as well as too large, and the finite test refuses a
    // spelled-out infinity or NaN, which read_strtod accepts. For " 12.5 " five characters are
    // used and the trailing space passes; "12px" stops at the p and fails.
    if (used == 0 || range_error || !std::isfinite(out)) return false;
    for (std::size_t i = used; i < text.size(); ++i) {
        if (!is_white(text[i])) return false;
    }
    return true;
}

// The first attribute that reads as a number, else the second, else the
// fallback.
double bound(lxb_dom_element_t* target, const char* target_attr, lxb_dom_element_t* element,
             const char* element_attr, double fallback) {
    // NaN marks a missing reading, because any ordinary number, 0 included, could be a real bound.
    const double own = detail::element_attr_double(target, target_attr, std::nan(""));
    return std::isnan(own) ? detail::element_attr_double(element, element_attr, fallback) : own;
}

} // namespace

// Finds the widget by name, then picks a path by its classes and attributes: colour fields take
// the text as it is, combos, sliders, faders and knobs need a number, and anything else gets its
// value attribute written. An absent document, an empty name or an unknown one answers false and
// changes nothing.
bool Document::set_widget_value(std::string_view name, std::string_view given_value) {
    if (!impl) return false;
    // The value enters the document as valid UTF-8.
    std::string valid;
    // The string is declared in this scope so that it outlives the view, which may point into it.
    std::string_view value = detail::valid_utf8_text(given_value, valid);
    detail::DocumentImpl& doc = *impl;
    if (doc.html_document == nullptr || name.empty()) return false;
    lxb_dom_element_t* target = find_named(doc, name);
    if (target == nullptr) return false;

    if (detail::class_list_contains(target, tvr::kColorfield) ||
        detail::attr_view(target, "data-orv-widget") == "colorfield") {
        return detail::sync_tvr_colorfield(doc, target, value, false, false);
    }

    using Kind = detail::LiveControlKind;
    Kind kind = Kind::None;
    lxb_dom_element_t* element = target;
    if (detail::class_list_contains(target, tvr::kCombo) || detail::has_attr(target, "data-tvr-combo")) {
        kind = Kind::NumberOrCombo;
        // The inner value element is the one updated when there is one, else the target itself.
        // The target is kept apart because its data-min and data-max are still read below.
        if (lxb_dom_element_t* inner = detail::first_descendant_with_class(target, tvr::kComboValue)) {
            element = inner;
        }
    } else if (detail::class_list_contains(target, tvr::kSlider)) {
        kind = Kind::Slider;
    } else if (detail::class_list_contains(target, tvr::kFader)) {
        kind = Kind::Fader;
    } else if (detail::class_list_contains(target, tvr::kKnob)) {
        kind = Kind::TvrKnob;
    } else {
        // A number field takes a valid finite number, else empties, as HTML
        // sanitises its value.
        const int field = detail::block_index_for_exact_element(doc, target);
        // Runs before the attribute is written, so a refused text never reaches it. "-.5" is kept,
        // while "+5", "12px" and "1e999" all become empty.
        if (field >= 0 && doc.blocks[std::size_t(field)].tag == "input" &&
            doc.blocks[std::size_t(field)].control().input_type == "number" &&
            !detail::valid_floating_point_number(value)) {
            value = {};
        }
        const bool result = detail::set_attribute_on_element(doc, target, "value", value);
        // Looked up afresh, so that nothing rests on an index found before the attribute changed.
        const int block = detail::block_index_for_exact_element(doc, target);
        // The old area must be measured before the new text goes in, or the place the control
        // covered until now would be lost. A text entry answers true whatever the attribute write
        // returned.
        if (block >= 0 && doc.blocks[std::size_t(block)].text_entry) {
            // Laid out again as typing does: the new text may need another height.
            const Rect old_area = detail::subtree_visual_rect(doc, block);
            detail::set_live_text_value(doc, block, doc.blocks[std::size_t(block)], std::string(value));
            detail::mark_live_mutation_dirty(doc, block, old_area, true);
            return true;
        }
        return result;
    }

    double number = 0;
    // Unlike a number field, which empties, these controls keep their value when the text is not a
    // number.
    if (!parse_whole_number(value, number)) return false;
    // A bound given nowhere is placed 1e9 away from the number, so it cannot cut it: 5 gets
    // -999999995 to 1000000005. For huge numbers the sum may round to the number itself, which
    // still lies within.
    const double min = bound(target, "data-min", element, "min", number - 1e9);
    const double max = bound(target, "data-max", element, "max", number + 1e9);
    return detail::update_live_control_value(doc, element, kind, min, max, number, false, false);
}

} // namespace orvaneui
