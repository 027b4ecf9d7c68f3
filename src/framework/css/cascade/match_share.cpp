/*
 * Sorts the elements of one walk into classes by a byte key, so a later element of a class can be
 * handed the matches its founder recorded. visit() gets the parent's class id from the ancestor
 * stack, builds the key from it, and then founds a class, returns a finished one or leaves the
 * element on its own. A founder's matches go in through record(), and finish() has to follow
 * before the next visit(), or the class stays unmatched and gives nothing. Attribute roles are
 * cached on first sight, so the tested names must be complete before the walk starts.
 */
#include "css/cascade/match_share.hpp"

#include "core/ascii.hpp"
#include "css/cascade/style_tree_copy.hpp"

#include <lexbor/css/selectors/pseudo_const.h>
#include <lexbor/dom/interfaces/attr.h>

#include <algorithm>
#include <cstring>

namespace orvaneui::detail {

namespace {

std::string_view str_view(const lexbor_str_t& s) {
    return s.data != nullptr ? std::string_view(reinterpret_cast<const char*>(s.data), s.length) : std::string_view();
}

std::string_view lowered(std::string_view text, std::string& buffer) {
    buffer.assign(text);
    ascii_lower_in_place(buffer);
    return buffer;
}

// Accepting DISABLED relies on known_attribute_role() refusing elements that carry that attribute.
// A type added here needs an answer that the key from build_key() settles.
bool pseudo_class_safe(unsigned type) {
    switch (type) {
    case LXB_CSS_SELECTOR_PSEUDO_CLASS_ACTIVE:
    case LXB_CSS_SELECTOR_PSEUDO_CLASS_FOCUS:
    case LXB_CSS_SELECTOR_PSEUDO_CLASS_HOVER:
    case LXB_CSS_SELECTOR_PSEUDO_CLASS_ROOT:
    case LXB_CSS_SELECTOR_PSEUDO_CLASS_DISABLED: return true;
    default: return false;
    }
}

// simple_selector_safe() casts the data of these functions to a selector list, so a type may be
// added only if its data is one.
bool pseudo_function_nests(unsigned type) {
    return type == LXB_CSS_SELECTOR_PSEUDO_CLASS_FUNCTION_IS || type == LXB_CSS_SELECTOR_PSEUDO_CLASS_FUNCTION_NOT ||
           type == LXB_CSS_SELECTOR_PSEUDO_CLASS_FUNCTION_WHERE;
}

bool pseudo_element_safe(unsigned type) {
    return type == LXB_CSS_SELECTOR_PSEUDO_ELEMENT_BEFORE || type == LXB_CSS_SELECTOR_PSEUDO_ELEMENT_AFTER;
}

bool simple_selector_safe(const lxb_css_selector_t& s, TestedAttributes& tested, std::string& buffer) {
    switch (s.combinator) {
    case LXB_CSS_SELECTOR_COMBINATOR_DESCENDANT:
    // CLOSE joins the parts of one compound, as in div.note, so the test stays on the same
    // element.
    case LXB_CSS_SELECTOR_COMBINATOR_CLOSE:
    case LXB_CSS_SELECTOR_COMBINATOR_CHILD: break;
    default: return false;
    }
    switch (s.type) {
    case LXB_CSS_SELECTOR_TYPE_ANY:
    case LXB_CSS_SELECTOR_TYPE_ELEMENT:
    case LXB_CSS_SELECTOR_TYPE_ID:
    case LXB_CSS_SELECTOR_TYPE_CLASS: return true;
    case LXB_CSS_SELECTOR_TYPE_ATTRIBUTE: tested.add(lowered(str_view(s.name), buffer)); return true;
    case LXB_CSS_SELECTOR_TYPE_PSEUDO_CLASS: return pseudo_class_safe(s.u.pseudo.type);
    case LXB_CSS_SELECTOR_TYPE_PSEUDO_CLASS_FUNCTION:
        return pseudo_function_nests(s.u.pseudo.type) &&
               selector_list_share_safe(static_cast<const lxb_css_selector_list_t*>(s.u.pseudo.data), tested);
    case LXB_CSS_SELECTOR_TYPE_PSEUDO_ELEMENT: return pseudo_element_safe(s.u.pseudo.type);
    default: return false;
    }
}

template <typename T>
void append_raw(std::string& key, T value) {
    key.append(reinterpret_cast<const char*>(&value), sizeof value);
}

// The length goes in first so that the bytes of a value cannot pass for the ids of the next
// attribute.
void append_text(std::string& key, std::string_view text) {
    append_raw(key, text.size());
    key.append(text);
}

std::string_view attr_local_name(const lxb_dom_attr_t* attr) {
    size_t length = 0;
    const lxb_char_t* name = lxb_dom_attr_local_name(attr, &length);
    return name != nullptr ? std::string_view(reinterpret_cast<const char*>(name), length) : std::string_view();
}

std::string_view attr_qualified_name(const lxb_dom_attr_t* attr) {
    size_t length = 0;
    const lxb_char_t* name = lxb_dom_attr_qualified_name(attr, &length);
    return name != nullptr ? std::string_view(reinterpret_cast<const char*>(name), length) : std::string_view();
}

} // namespace

bool selector_list_share_safe(const lxb_css_selector_list_t* list, TestedAttributes& tested) {
    // A nested function such as :is() whose data is null ends up here too and makes the whole
    // selector unsafe.
    if (list == nullptr) return false;
    std::string buffer;
    for (; list != nullptr; list = list->next) {
        for (const lxb_css_selector_t* s = list->first; s != nullptr; s = s->next) {
            // Names added before the refusal stay in tested; they can only split the classes more
            // finely.
            if (!simple_selector_safe(*s, tested, buffer)) return false;
        }
    }
    return true;
}

// Pre-order means that entries above the parent belong to finished subtrees. With body, ul, li on
// the stack, a second li under the same ul pops the first and gets the id of ul.
std::uint32_t MatchShare::parent_id(const lxb_dom_element_t* element) {
    const lxb_dom_node_t* parent = element->node.parent;
    while (!ancestors_.empty() && ancestors_.back().first != parent) ancestors_.pop_back();
    // A parent not visited (the document, or above the elements a rematch
    // visits) is like no other, but the same for all its children.
    if (ancestors_.empty()) ancestors_.emplace_back(parent, next_id_++);
    return ancestors_.back().second;
}

MatchShare::AttributeRole MatchShare::attribute_role(const lxb_dom_attr_t* attr) {
    // Only filled slots are compared, as a default slot would answer Ignored for a pair of zero
    // ids.
    for (std::size_t i = 0; i < recent_filled_; ++i) {
        const KnownRole& r = recent_roles_[i];
        if (r.local == attr->node.local_name && r.qualified == attr->qualified_name) return r.role;
    }
    const AttributeRole role = known_attribute_role(attr);
    recent_roles_[next_recent_] = KnownRole{attr->node.local_name, attr->qualified_name, role};
    // The slots form a ring: after index 3 comes 0, so the fifth new role overwrites the oldest.
    next_recent_ = (next_recent_ + 1) % recent_roles_.size();
    recent_filled_ = std::min(recent_filled_ + 1, recent_roles_.size());
    return role;
}

MatchShare::AttributeRole MatchShare::known_attribute_role(const lxb_dom_attr_t* attr) {
    // Two id pairs can mix to the same number, so a hit counts only when both ids agree. On a
    // clash the later pair overwrites the entry, which costs a recomputation but gives no wrong
    // role.
    const std::uint64_t id = (std::uint64_t(attr->node.local_name) << 32) ^ std::uint64_t(attr->qualified_name);
    if (const auto known = roles_.find(id);
        known != roles_.end() && known->second.local == attr->node.local_name &&
        known->second.qualified == attr->qualified_name) {
        return known->second.role;
    }
    // This view points into name_, which the qualified-name lookup below overwrites, so that
    // lookup must remain the last test in the chain.
    const std::string_view name = lowered(attr_local_name(attr), name_);
    AttributeRole role = AttributeRole::Ignored;
    if (name == "id" || name == "disabled") {
        role = AttributeRole::Refused;
    } else if (name == "class" || tested_.contains(name) || tested_.contains(lowered(attr_qualified_name(attr), name_))) {
        role = AttributeRole::Keyed;
    }
    roles_[id] = KnownRole{attr->node.local_name, attr->qualified_name, role};
    return role;
}

// The key of the element's likeness class (see the header), in key_; false
// for an element that is like no other. Attribute names go in by their ids,
// which name one spelling each within the document.
bool MatchShare::build_key(const lxb_dom_element_t* element, std::uint32_t parent) {
    // Spares the attribute walk; an id attribute met there would be refused as well.
    if (element->attr_id != nullptr) return false;
    key_.clear();
    append_raw(key_, parent);
    append_raw(key_, element->node.local_name);
    append_raw(key_, element->node.ns);
    append_raw(key_, element->qualified_name);
    for (const lxb_dom_attr_t* attr = element->first_attr; attr != nullptr; attr = attr->next) {
        const AttributeRole role = attribute_role(attr);
        if (role == AttributeRole::Refused) return false;
        if (role == AttributeRole::Ignored) continue;
        append_raw(key_, attr->node.local_name);
        append_raw(key_, attr->qualified_name);
        append_raw(key_, attr->node.ns);
        const bool has_value = attr->value != nullptr && attr->value->data != nullptr;
        // The mark keeps a missing value apart from an empty one, which goes in as '=' and a
        // length of zero.
        key_.push_back(has_value ? '=' : '-');
        if (has_value) append_text(key_, str_view(*attr->value));
    }
    return true;
}

const MatchShare::Alike* MatchShare::visit(const lxb_dom_element_t* element) {
    // Reset first, so record() gives null unless this very element founds a class.
    pending_ = nullptr;
    current_ = nullptr;
    const std::uint32_t parent = parent_id(element);
    const lxb_dom_node_t* node = &element->node;
    if (!build_key(element, parent) || (classes_.size() >= kMaxClasses && classes_.find(key_) == classes_.end())) {
        // The fresh id keeps this element's children apart from those of other parents, while they
        // can still be alike among themselves.
        ancestors_.emplace_back(node, next_id_++);
        return nullptr;
    }
    auto [found, inserted] = classes_.try_emplace(key_);
    Class& alike = found->second;
    if (inserted) {
        alike.id = next_id_++;
        alike.alike.founder = element;
        // Must be taken before the caller adds the founder's matches to its style tree.
        snapshot_style_tree(element, alike.alike.founder_before);
        ancestors_.emplace_back(node, alike.id);
        // Both pointers survive later insertions, since an unordered_map does not move its
        // elements when it rehashes.
        pending_ = &alike.alike.matches;
        current_ = &alike;
        return nullptr;
    }
    if (alike.matched && alike.safe) {
        // Passing on the class id lets likeness reach down the tree: if two cards both have id 5,
        // their titles are both keyed under parent 5.
        ancestors_.emplace_back(node, alike.id);
        return &alike.alike;
    }
    // The class is unsafe or was not finished, so this element matches for itself and its children
    // do not join those of the founder.
    ancestors_.emplace_back(node, next_id_++);
    return nullptr;
}

void MatchShare::finish(bool safe) {
    // Null when the visited element founded no class; the call then changes nothing.
    if (current_ != nullptr) {
        current_->matched = true;
        current_->safe = safe;
        // visit() hands out nothing from an unsafe class, so its recorded matches have no further
        // use.
        if (!safe) current_->alike.matches.clear();
    }
    current_ = nullptr;
    pending_ = nullptr;
}

} // namespace orvaneui::detail
