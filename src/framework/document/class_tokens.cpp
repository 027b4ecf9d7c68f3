// Class token writes shared by every control.
#include "document/class_tokens.hpp"

#include "document/block_helpers.hpp"
#include "document/live_mutation.hpp"
#include "document/control_attributes.hpp"
#include "document/writes.hpp"

#include <vector>

namespace orvaneui::detail {

// Builds a class attribute's text with one token added or removed, and writes it only when the
// token's presence differs from the one asked for. Both writers check presence first and then
// build from the current attribute; they differ in whether the write goes through the document or
// straight to the element.
std::string class_text_with_token(lxb_dom_element_t* element, std::string_view token, bool on) {
    std::vector<std::string> tokens = split_classes(element != nullptr ? attr_view(element, "class") : "");
    bool found = false;
    std::string text;
    for (const std::string& t : tokens) {
        if (t == token && !found) {
            found = true;
            if (!on) continue;
        }
        if (!text.empty()) text += ' ';
        text += t;
    }
    // A token already there keeps its place: adding "c" to "a b" gives "a b c", adding "a" leaves
    // "a b".
    if (on && !found) {
        if (!text.empty()) text += ' ';
        text += token;
    }
    return text;
}

bool set_element_class_token(DocumentImpl& doc, lxb_dom_element_t* element, std::string_view token, bool on) {
    if (element == nullptr || class_list_contains(element, token) == on) return false;
    return set_attribute_on_element(doc, element, "class", class_text_with_token(element, token, on));
}

bool write_class_token(lxb_dom_element_t* element, std::string_view token, bool on) {
    if (element == nullptr || class_list_contains(element, token) == on) return false;
    const std::string text = class_text_with_token(element, token, on);
    return write_attribute(element, "class", text);
}

} // namespace orvaneui::detail
