// Checkboxes, radio groups, buttons and button groups.
#include "controls/button_controls.hpp"

#include "core/tavrin_classes.hpp"
#include "document/block_helpers.hpp"
#include "document/block_list_builder.hpp"
#include "document/class_tokens.hpp"
#include "document/control_attributes.hpp"
#include "document/dom_queries.hpp"
#include "document/live_mutation.hpp"
#include "document/widget_changes.hpp"

#include <lexbor/dom/interfaces/node.h>

#include <cstddef>
#include <string_view>

namespace orvaneui::detail {
namespace {

// An index outside the block table ends the parent walks below, so a negative block index simply
// finds no control.
bool valid(const DocumentImpl& doc, int block) { return block >= 0 && std::size_t(block) < doc.blocks.size(); }

// Reads the classes kept on the block; element_has_mark_class asks the same three classes of the
// DOM element. The walk up the hit chain uses this one, the toggle the other.
bool has_mark_class(const Block& b) {
    return block_has_class(b, tvr::kCheck) || block_has_class(b, tvr::kRadio) || block_has_class(b, tvr::kSwitch);
}

bool element_has_mark_class(lxb_dom_element_t* e) {
    return class_list_contains(e, tvr::kCheck) || class_list_contains(e, tvr::kRadio) ||
           class_list_contains(e, tvr::kSwitch);
}

// A missing attribute never matches, not even when the value asked for is empty.
bool attr_is(const Block& b, std::string_view name, std::string_view value) {
    const std::optional<std::string_view> v = block_attr_value(b, name);
    return v && *v == value;
}

// An input of another type is not ruled out by its tag: it can still match through data-orv-widget
// or a mark class.
bool is_checkbox_block(const Block& b) {
    if (b.tag == "input" && (b.control().input_type == "checkbox" || b.control().input_type == "radio")) return true;
    return attr_is(b, "data-orv-widget", "checkbox") || has_mark_class(b);
}

bool is_button_block(const Block& b) {
    return b.tag == "button" || b.control().role == "button" || attr_is(b, "data-orv-widget", "button") ||
           block_has_attr(b, "data-orv-clickable");
}

bool is_input(lxb_dom_element_t* e) { return e != nullptr && tag_view(e) == "input"; }

// Two forms count: an element with the tvr-radio class, which need not be an input, and an input
// of type radio. clear_radio_group treats them differently because an input's state is its checked
// attribute and the other's is aria-checked.
bool is_radio_element(lxb_dom_element_t* e) {
    return class_list_contains(e, tvr::kRadio) || (is_input(e) && attr_view(e, "type") == "radio");
}

// A button that takes part in a group: one with a value, data-tvr-value or
// the class tvr-btn.
bool is_option_element(lxb_dom_element_t* e) {
    return e != nullptr && tag_view(e) == "button" &&
           (has_attr(e, "value") || has_attr(e, "data-tvr-value") || class_list_contains(e, tvr::kBtn));
}

lxb_dom_element_t* first_child_element(lxb_dom_node_t* node) {
    for (lxb_dom_node_t* n = node->first_child; n != nullptr; n = n->next) {
        if (n->type == LXB_DOM_NODE_TYPE_ELEMENT) return lxb_dom_interface_element(n);
    }
    return nullptr;
}

lxb_dom_element_t* next_sibling_element(lxb_dom_element_t* e) {
    for (lxb_dom_node_t* n = lxb_dom_interface_node(e)->next; n != nullptr; n = n->next) {
        if (n->type == LXB_DOM_NODE_TYPE_ELEMENT) return lxb_dom_interface_element(n);
    }
    return nullptr;
}

// Takes a null element as "nothing changed", so toggle_checkbox_control can pass an input, mark or
// box that the control doesn't have.
bool set_attr(DocumentImpl& doc, lxb_dom_element_t* e, std::string_view name, std::string_view value) {
    return e != nullptr && set_attribute_on_element(doc, e, name, value);
}

// Clears the other members of the clicked radio's group: the radios below
// its parent with the same group name (or, without a name, the same parent).
bool clear_radio_group(DocumentImpl& doc, lxb_dom_element_t* clicked, const std::string& group) {
    lxb_dom_element_t* parent = parent_element(clicked);
    if (parent == nullptr) return false;
    bool changed = false;
    // Depth-first in document order below the parent; the clicked element's
    // descendants are visited too.
    lxb_dom_node_t* root = lxb_dom_interface_node(parent);
    for (lxb_dom_node_t* n = root->first_child; n != nullptr && n != root;) {
        if (n->type == LXB_DOM_NODE_TYPE_ELEMENT) {
            lxb_dom_element_t* e = lxb_dom_interface_element(n);
            if (e != clicked && is_radio_element(e)) {
                // Without a name only direct children of the parent belong to the group; with one,
                // a radio at any depth below the parent belongs if its own name is equal. An input
                // is passed as both arguments so that its name attribute is asked first.
                const bool member = group.empty()
                                        ? parent_element(e) == parent
                                        : radio_group_name(e, is_input(e) ? e : nullptr) == group;
                // An input nested in the clicked element is cleared here too. The caller sets
                // checked again afterwards, so clearing has to come before setting.
                if (member && is_input(e)) changed |= remove_attribute_on_element(doc, e, "checked");
                if (member && !is_input(e)) changed |= set_attribute_on_element(doc, e, "aria-checked", "false");
            }
        }
        // Children come first, then the next sibling, else the climb to the nearest ancestor that
        // has one. With A (holding a1) and B below the parent the order is A, a1, B: from a1 the
        // climb reaches A and steps to B, and from B it reaches the root, which ends the loop.
        if (n->first_child != nullptr) {
            n = n->first_child;
            continue;
        }
        while (n != root && n->next == nullptr) n = n->parent;
        n = n == root ? nullptr : n->next;
    }
    return changed;
}

// A run of white space is only remembered, and written as one space when another character
// follows. That drops it at both ends: "  Snap \n to " gives "Snap to".
std::string collapsed_text(lxb_dom_element_t* e) {
    std::size_t len = 0;
    lxb_char_t* data = lxb_dom_node_text_content(lxb_dom_interface_node(e), &len);
    if (data == nullptr) return {};
    std::string out;
    bool space = false;
    for (std::size_t i = 0; i < len; ++i) {
        const char c = char(data[i]);
        if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f') {
            // Stays false while nothing has been written, which is what trims the front.
            space = !out.empty();
            continue;
        }
        if (space) out += ' ';
        space = false;
        out += c;
    }
    // The text buffer was allocated by the element's owner document and has to go back to that
    // document. The result is a separate copy, so it outlives the buffer.
    lxb_dom_document_destroy_text(lxb_dom_interface_node(e)->owner_document, data);
    return out;
}

} // namespace

// --- checkboxes -----------------------------------------------------------------

bool find_checkbox_control_at(DocumentImpl& doc, int block, int& found_block, lxb_dom_element_t*& element) {
    // A disabled control doesn't stop the walk: the search goes on to its parents, so an enabled
    // control around it can still be found. A block without an element is passed over the same
    // way. The outputs are written together, only on success.
    for (int i = block; valid(doc, i); i = doc.blocks[std::size_t(i)].parent) {
        const Block& b = doc.blocks[std::size_t(i)];
        if (!is_checkbox_block(b) || b.disabled) continue;
        lxb_dom_element_t* e = element_for_block(doc, i);
        if (e == nullptr) continue;
        found_block = i;
        element = e;
        return true;
    }
    return false;
}

// An empty name counts as missing: an input with name="" in an element with data-tvr-name="axis"
// gives "axis". The clicked radio and the candidates in clear_radio_group both get their names
// here, so the comparison follows one rule.
std::string radio_group_name(lxb_dom_element_t* element, lxb_dom_element_t* input) {
    if (input != nullptr) {
        if (const std::string_view name = attr_view(input, "name"); !name.empty()) return std::string(name);
    }
    if (element == nullptr) return {};
    if (const std::string_view name = attr_view(element, "data-tvr-name"); !name.empty()) return std::string(name);
    return std::string(attr_view(element, "name"));
}

// Works in three steps: find the parts that show the state (input, mark, box), work out the new
// state from one of them, then write it to all of them and to the wrapper. The block is consulted
// only before the first attribute is written.
bool toggle_checkbox_control(DocumentImpl& doc, int block, lxb_dom_element_t* element) {
    if (element == nullptr || !valid(doc, block)) return false;
    const Block& b = doc.blocks[std::size_t(block)];
    lxb_dom_element_t* input = b.tag == "input" ? element : first_descendant_input(element);
    lxb_dom_element_t* mark = element;
    // An element with a mark class is its own mark. Otherwise the classes are tried in turn, so a
    // tvr-check descendant wins over a tvr-radio one even if it comes later in the document.
    if (!element_has_mark_class(element)) {
        mark = first_descendant_with_class(element, tvr::kCheck);
        if (mark == nullptr) mark = first_descendant_with_class(element, tvr::kRadio);
        if (mark == nullptr) mark = first_descendant_with_class(element, tvr::kSwitch);
    }
    lxb_dom_element_t* box = first_descendant_with_class(element, tvr::kCheckBox);
    // Without a box element, a tvr-check or tvr-radio block serves as its own box; anything else
    // looks for a tvr-check inside and may end with no box at all.
    if (box == nullptr) {
        box = block_has_class(b, tvr::kCheck) || block_has_class(b, tvr::kRadio)
                  ? element
                  : first_descendant_with_class(element, tvr::kCheck);
    }
    const bool radio = (input != nullptr && attr_view(input, "type") == "radio") ||
                       class_list_contains(element, tvr::kRadio) || class_list_contains(mark, tvr::kRadio);

    bool changed = false;
    // The radio branch leaves this true, which is why pressing a radio never switches it off.
    bool state = true;
    if (radio) {
        changed |= clear_radio_group(doc, element, radio_group_name(element, input));
        changed |= set_attr(doc, input, "checked", "checked");
    } else if (input != nullptr) {
        // The presence of the attribute decides, not its value. With an input there, its checked
        // attribute is the source of the state and any aria-checked is overwritten to agree.
        state = !has_attr(input, "checked");
        changed |= state ? set_attribute_on_element(doc, input, "checked", "checked")
                         : remove_attribute_on_element(doc, input, "checked");
    } else {
        // With no input the mark's aria-checked is the source, or the element's own when there is
        // no mark: a mark that reads true gives state false and the text "false".
        state = !element_attr_true(mark != nullptr ? mark : element, "aria-checked");
    }

    const std::string_view text = state ? "true" : "false";
    // A bare input keeps its checked attribute as its only state.
    const bool bare_input = element == input && !has_attr(element, "aria-checked") &&
                            !element_has_mark_class(element) && !has_attr(element, "data-orv-widget");
    if (!bare_input) changed |= set_attribute_on_element(doc, element, "aria-checked", text);
    // The mark and the box may be the element itself, which the line above has already dealt with.
    if (mark != element) changed |= set_attr(doc, mark, "aria-checked", text);
    if (box != element) changed |= set_attr(doc, box, "aria-checked", text);

    lxb_dom_element_t* wrapper = nearest_checkbox_wrapper(element);
    if (wrapper != element && attr_view(wrapper, "data-orv-widget") == "checkbox") {
        // Unlike the inner parts, an unchecked wrapper loses aria-checked instead of getting
        // "false".
        changed |= state ? set_attribute_on_element(doc, wrapper, "aria-checked", "true")
                         : remove_attribute_on_element(doc, wrapper, "aria-checked");
    }
    // The change is queued after all attributes are written, so the DOM already agrees with the
    // reported value.
    if (changed) emit_widget_change(doc, wrapper, text, false);
    return changed;
}

// --- buttons ------------------------------------------------------------------------

lxb_dom_element_t* find_button_control_at(DocumentImpl& doc, int block) {
    for (int i = block; valid(doc, i); i = doc.blocks[std::size_t(i)].parent) {
        const Block& b = doc.blocks[std::size_t(i)];
        // A disabled button is skipped rather than ending the walk, so a press on it can reach an
        // enabled button around it.
        if (b.disabled || !is_button_block(b)) continue;
        if (lxb_dom_element_t* e = element_for_block(doc, i)) return e;
    }
    return nullptr;
}

// A button with neither name is not queued. Each successful call adds an entry, so two activations
// of one button leave two.
bool activate_button_control(DocumentImpl& doc, lxb_dom_element_t* button) {
    if (button == nullptr) return false;
    std::string_view name = attr_view(button, "data-orv-name");
    if (name.empty()) name = attr_view(button, "id");
    if (name.empty()) return false;
    doc.activated_widgets.emplace_back(name);
    return true;
}

// --- button groups ------------------------------------------------------------------

bool find_button_group_option_at(DocumentImpl& doc, int block, lxb_dom_element_t*& group,
                                 lxb_dom_element_t*& option) {
    // Both outputs are cleared first, and they are meant to be used only after a true result: the
    // search may stop with a group found but no option.
    group = nullptr;
    option = nullptr;
    lxb_dom_element_t* fallback = nullptr;
    for (int i = block; valid(doc, i); i = doc.blocks[std::size_t(i)].parent) {
        const Block& b = doc.blocks[std::size_t(i)];
        lxb_dom_element_t* e = element_for_block(doc, i);
        if (e == nullptr) continue;
        // Keeps the innermost enabled option; outer buttons don't replace it. Only the option is
        // tested for being disabled, not the group.
        if (option == nullptr && !b.disabled && is_option_element(e)) option = e;
        // An explicit group ends the walk and wins over a nearer tvr-btn-group, which is only
        // remembered as a fallback. An option inside a tvr-btn-group inside a data-orv-widget
        // "button-group" therefore belongs to the outer one, even if it has a data-orv-name.
        if (attr_is(b, "data-orv-widget", "button-group")) {
            group = e;
            return option != nullptr;
        }
        if (fallback == nullptr && block_has_class(b, tvr::kBtnGroup)) fallback = e;
    }
    // An option with its own widget name inside a plain tvr-btn-group is an
    // ordinary button.
    if (fallback != nullptr && option != nullptr && !has_attr(option, "data-orv-name")) {
        group = fallback;
        return true;
    }
    option = nullptr;
    return false;
}

std::string option_value(lxb_dom_element_t* option) {
    if (option == nullptr) return {};
    // An empty attribute is treated as missing, so value="" falls through to data-tvr-value and
    // then to the text.
    if (const std::string_view v = attr_view(option, "value"); !v.empty()) return std::string(v);
    if (const std::string_view v = attr_view(option, "data-tvr-value"); !v.empty()) return std::string(v);
    return collapsed_text(option);
}

// Visits the element itself and then its whole subtree by recursion, so options may sit at any
// depth below the group.
bool set_button_group_option_state(DocumentImpl& doc, lxb_dom_element_t* element, const std::string& value) {
    if (element == nullptr) return false;
    bool changed = false;
    if (is_option_element(element)) {
        // Options are compared by value, not by identity: two options with the same value are both
        // selected.
        const bool selected = option_value(element) == value;
        changed |= set_attribute_on_element(doc, element, "aria-pressed", selected ? "true" : "false");
        if (class_list_contains(element, "btn")) {
            changed |= set_attribute_on_element(doc, element, "class",
                                                selected ? "btn btn-primary" : "btn btn-outline-primary");
        }
        if (class_list_contains(element, tvr::kBtn)) {
            changed |= set_element_class_token(doc, element, tvr::kBtnPrimary, selected);
        }
    }
    for (lxb_dom_element_t* child = first_child_element(lxb_dom_interface_node(element)); child != nullptr;
         child = next_sibling_element(child)) {
        changed |= set_button_group_option_state(doc, child, value);
    }
    return changed;
}

bool update_button_group_control(DocumentImpl& doc, lxb_dom_element_t* group, lxb_dom_element_t* option) {
    if (group == nullptr || option == nullptr) return false;
    const std::string value = option_value(option);
    // An option with no value and no text can't be chosen; the group keeps its present choice.
    if (value.empty()) return false;
    bool changed = set_attribute_on_element(doc, group, "data-value", value);
    changed |= set_button_group_option_state(doc, group, value);
    // Choosing the option that is already selected changes no attribute, so nothing is queued and
    // the caller gets false.
    if (changed) emit_widget_change(doc, group, value, false);
    return changed;
}

} // namespace orvaneui::detail
