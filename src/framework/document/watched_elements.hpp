// Elements by a few class tokens and attribute names that the layers above
// name in their extensions (DocumentExtension::watched_classes and
// watched_attributes), so that finding every menu, popover or trigger of a
// page costs what there are of them rather than a walk of the document.
//
// The list is a superset: it holds every element that carried a watched
// token or attribute when it was inserted or when its class or a watched
// attribute was last written, and keeps it until the element is destroyed.
// It may therefore hold detached elements and elements that have lost the
// token since; it never holds a destroyed one. A caller checks each
// candidate as it stands now.
//
// Kept by the DOM hooks (dom_node_hooks.hpp: every inserted element is
// looked at, every destroyed one dropped) and by the attribute writes
// (writes.hpp), which look at the element again after a write of its class
// or of a watched attribute; after a class write it is looked at when the
// candidates are next asked for (or once a few such writes wait), so that a
// class write costs next to nothing. Watched attribute names begin with
// "data-": lexbor counts none of them among its built-in attributes, so a
// write of any built-in attribute but class is passed over by its id alone.
// Candidates come in the order their elements were first seen, which for a
// parsed page is tree order.
#pragma once

#include <lexbor/dom/interfaces/attr.h>
#include <lexbor/dom/interfaces/element.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace orvaneui::detail {

class WatchedElements {
public:
    // Adds names to watch; made before any element is seen. The names must
    // outlive the list (the extensions' static tables). At most 32 in all.
    void watch(std::span<const std::string_view> classes, std::span<const std::string_view> attributes);

    // The bit of a watched class token or attribute name; 0 when it is not
    // watched (the caller then has no list to go by).
    std::uint32_t class_bit(std::string_view token) const;
    std::uint32_t attribute_bit(std::string_view name) const;

    // Records the element with the bits of the watched names it carries now
    // (added to those it had); nothing for one that carries none.
    void look_at(lxb_dom_element_t* element);
    // After a write of the attribute: looks at the element again when it was
    // its class or a watched attribute.
    void attribute_written(lxb_dom_element_t* element, const lxb_dom_attr_t* attr) {
        if (attr == nullptr) return;
        const lxb_dom_attr_id_t id = attr->node.local_name;
        if (id == LXB_DOM_ATTR_CLASS) {
            if (!classes_.empty()) class_written(element);
            return;
        }
        if (id < LXB_DOM_ATTR__LAST_ENTRY || attributes_.empty()) return;
        for (const lxb_dom_attr_id_t passed : passed_over_) {
            if (id == passed) return;
        }
        custom_written(element, attr);
    }
    void forget(const lxb_dom_element_t* element);
    // Every element goes (the document is dropped).
    void clear();

    // The elements held with any of the bits, in the order first seen.
    std::vector<lxb_dom_element_t*> candidates(std::uint32_t bits);

private:
    struct Entry {
        lxb_dom_element_t* element = nullptr; // null: dropped
        std::uint32_t bits = 0;
    };
    std::uint32_t bits_of(const lxb_dom_element_t* element) const;
    void compact();
    void class_written(lxb_dom_element_t* element);
    void custom_written(lxb_dom_element_t* element, const lxb_dom_attr_t* attr);
    void look_at_waiting();

    std::vector<std::string_view> classes_;    // bit i: classes_[i]
    std::vector<std::string_view> attributes_; // bit classes_.size() + i
    std::vector<Entry> entries_;
    std::unordered_map<const lxb_dom_element_t*, std::size_t> slot_of_;
    std::size_t dropped_ = 0;
    // Elements whose class was written since the candidates were last asked.
    std::vector<lxb_dom_element_t*> waiting_;
    // The custom attribute ids last found not watched, a few so that a
    // control writing several of its own in turn compares no name (ids name
    // the current lexbor document's attributes: clear() forgets them).
    std::array<lxb_dom_attr_id_t, 4> passed_over_{};
    std::size_t next_passed_over_ = 0;
};

} // namespace orvaneui::detail
