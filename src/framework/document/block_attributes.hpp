// A block's attributes, read from its DOM element rather than kept as a copy
// beside it: a page of many elements would otherwise hold every name and
// value twice. A block without an element (made by hand) keeps its own list.
//
// Invariant: a bound element is alive; the document's destroy hook unbinds
// the blocks of an element before lexbor frees it.
#pragma once

#include "css/cascade/compound_selector.hpp"
#include "document/boxed_record.hpp"

#include <cstddef>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

struct lxb_dom_element;
struct lxb_dom_attr;

namespace orvaneui::detail {

class BlockAttributes {
public:
    using Entry = std::pair<std::string_view, std::string_view>; // name, value

    // In DOM order, nameless attributes left out (as element_attrs lists them).
    class Iterator {
    public:
        using iterator_category = std::input_iterator_tag;
        using value_type = Entry;
        using difference_type = std::ptrdiff_t;
        using pointer = void;
        using reference = Entry;

        Entry operator*() const;
        Iterator& operator++();
        bool operator==(const Iterator& other) const { return attr_ == other.attr_ && own_ == other.own_; }

    private:
        friend class BlockAttributes;
        void skip_nameless();
        const lxb_dom_attr* attr_ = nullptr;
        const std::pair<std::string, std::string>* own_ = nullptr;
    };

    Iterator begin() const;
    Iterator end() const;
    bool empty() const { return begin() == end(); }
    std::size_t size() const;
    std::optional<std::string_view> value_of(std::string_view name) const;
    // A copy, as element_attrs gives it.
    AttributeList list() const;
    operator AttributeList() const { return list(); }
    friend bool operator==(const BlockAttributes& a, const AttributeList& b) { return a.list() == b; }
    friend bool operator==(const BlockAttributes& a, const BlockAttributes& b) { return a.list() == b.list(); }

    // Reads `element`'s attributes from now on (null: none), dropping any own list.
    void bind(lxb_dom_element* element) {
        element_ = element;
        own_.reset();
    }
    lxb_dom_element* element() const { return element_; }

    // Heap bytes of an own list (its record, entries and their text); none
    // for a bound element.
    std::size_t heap_bytes() const;

    // An own list for a block without an element; unbinds the element.
    BlockAttributes& operator=(AttributeList list);
    void push_back(std::pair<std::string, std::string> entry);
    void emplace_back(std::string name, std::string value) { push_back({std::move(name), std::move(value)}); }

private:
    lxb_dom_element* element_ = nullptr;
    BoxedRecord<AttributeList> own_;
};

inline std::optional<std::string_view> attribute_value(const BlockAttributes& list, std::string_view name) {
    return list.value_of(name);
}

} // namespace orvaneui::detail
