// Iterating and looking up a block's attributes in its element or own list.
#include "document/block_attributes.hpp"

#include <lexbor/dom/interfaces/attr.h>
#include <lexbor/dom/interfaces/element.h>

namespace orvaneui::detail {

namespace {

// Null data becomes an empty view. The view copies nothing, so it must not outlive the attribute
// text it points to.
std::string_view view(const lxb_char_t* data, std::size_t length) {
    return data != nullptr ? std::string_view(reinterpret_cast<const char*>(data), length) : std::string_view{};
}

std::string_view name_of(const lxb_dom_attr_t* attr) {
    std::size_t length = 0;
    const lxb_char_t* name = lxb_dom_attr_qualified_name(const_cast<lxb_dom_attr_t*>(attr), &length);
    return view(name, length);
}

std::string_view value_of_attr(const lxb_dom_attr_t* attr) {
    std::size_t length = 0;
    const lxb_char_t* value = lxb_dom_attr_value(const_cast<lxb_dom_attr_t*>(attr), &length);
    return view(value, length);
}

} // namespace

// A non-null attr_ means the walk is over the element's attributes; otherwise own_ points into the
// block's own list.
BlockAttributes::Entry BlockAttributes::Iterator::operator*() const {
    if (attr_ != nullptr) return {name_of(attr_), value_of_attr(attr_)};
    return {own_->first, own_->second};
}

// Leaves attr_ on a named attribute or on null. Both begin() and the increment rely on it, so the
// loops over this list do not meet an empty name.
void BlockAttributes::Iterator::skip_nameless() {
    while (attr_ != nullptr && name_of(attr_).empty()) {
        attr_ = lxb_dom_element_next_attribute(const_cast<lxb_dom_attr_t*>(attr_));
    }
}

BlockAttributes::Iterator& BlockAttributes::Iterator::operator++() {
    if (attr_ != nullptr) {
        attr_ = lxb_dom_element_next_attribute(const_cast<lxb_dom_attr_t*>(attr_));
        skip_nameless();
    } else {
        // Reached whenever attr_ is null, so an element walk must not be advanced past its end.
        ++own_;
    }
    return *this;
}

// The element takes precedence over an own list. With neither, the iterator is returned untouched,
// just as end() returns it, and the range is empty.
BlockAttributes::Iterator BlockAttributes::begin() const {
    Iterator it;
    if (element_ != nullptr) {
        it.attr_ = lxb_dom_element_first_attribute(element_);
        it.skip_nameless();
    } else if (own_.present()) {
        it.own_ = own_.get().data();
    }
    return it;
}

BlockAttributes::Iterator BlockAttributes::end() const {
    Iterator it;
    if (element_ == nullptr && own_.present()) it.own_ = own_.get().data() + own_.get().size();
    return it;
}

// Counted by walking, so nameless attributes are left out and each call costs a full pass.
std::size_t BlockAttributes::size() const {
    std::size_t count = 0;
    for (Iterator it = begin(), stop = end(); !(it == stop); ++it) ++count;
    return count;
}

// The comparison is exact and the first match wins. An attribute present without a value gives an
// empty view, while an absent one gives nullopt.
std::optional<std::string_view> BlockAttributes::value_of(std::string_view name) const {
    for (const auto& [n, v] : *this) {
        if (n == name) return v;
    }
    return std::nullopt;
}

// Copies the text, so the result stays usable after the element or own list changes.
AttributeList BlockAttributes::list() const {
    AttributeList out;
    for (const auto& [n, v] : *this) out.emplace_back(std::string(n), std::string(v));
    return out;
}

std::size_t BlockAttributes::heap_bytes() const {
    if (!own_.present()) return 0;
    // A capacity up to 15 counts as held inside the string object; a capacity of 31 adds 32 bytes,
    // one for the terminator.
    const auto text = [](const std::string& s) { return s.capacity() > 15 ? s.capacity() + 1 : 0; };
    std::size_t bytes = sizeof(AttributeList) + own_.get().capacity() * sizeof(AttributeList::value_type);
    for (const auto& [name, value] : own_.get()) bytes += text(name) + text(value);
    return bytes;
}

BlockAttributes& BlockAttributes::operator=(AttributeList list) {
    // Without this, begin() would go on reading the element and the assigned list would stay
    // hidden.
    element_ = nullptr;
    own_.edit() = std::move(list);
    return *this;
}

void BlockAttributes::push_back(std::pair<std::string, std::string> entry) {
    if (element_ != nullptr) {
        // Taken over as an own list: the element's stay as they are.
        AttributeList copy = list();
        *this = std::move(copy);
    }
    // By now the block reads its own list, so the new entry lands after any attributes copied from
    // the element.
    own_.edit().push_back(std::move(entry));
}

} // namespace orvaneui::detail
