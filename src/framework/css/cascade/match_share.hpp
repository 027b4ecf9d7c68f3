// Matching a whole document once per element would repeat itself: pages are
// made of widgets written out alike, whose elements match the same rules as
// an earlier sibling or cousin. This record lets an element take the
// matches of such an element instead of testing each candidate rule again.
//
// Two elements are alike when, with the same tag, both have no id and no
// disabled attribute, the same class attribute and the same values of every
// other attribute some selector tests, in the same order, and their parents
// are the same element or alike in turn. (Inline declarations take no part
// in matching: an element's own stay in its style tree under the appends.) A selector that
// uses only type, class, id and attribute tests, descendant and child
// combinators and the pseudo-classes whose answer follows from those
// (:root; :hover, :active and :focus, which lexbor never matches; :disabled,
// false without the attribute; :is, :not and :where over such selectors)
// gives alike elements the same answer and specificity. Any other selector
// (sibling combinators, structural and other pseudo-classes) is unsafe, and
// an element with an unsafe candidate rule matches for itself, as does every
// element alike to it.
#pragma once

#include <lexbor/css/selectors/selector.h>
#include <lexbor/dom/interfaces/attr.h>
#include <lexbor/dom/interfaces/element.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

namespace orvaneui::detail {

// Names of the attributes a selector tests, ASCII-lowercased.
class TestedAttributes {
public:
    void add(std::string_view lowercase_name) { names_.emplace(lowercase_name); }
    bool contains(std::string_view lowercase_name) const { return names_.find(lowercase_name) != names_.end(); }
    bool empty() const { return names_.empty(); }
    void clear() { names_.clear(); }

private:
    struct Hash {
        using is_transparent = void;
        std::size_t operator()(std::string_view key) const { return std::hash<std::string_view>{}(key); }
    };
    std::unordered_set<std::string, Hash, std::equal_to<>> names_;
};

// The tested attributes of several sheets, each set kept by its sheet and
// outliving this list.
class TestedAttributeSets {
public:
    void add(const TestedAttributes& set) {
        if (!set.empty()) sets_.push_back(&set);
    }
    bool contains(std::string_view lowercase_name) const {
        for (const TestedAttributes* set : sets_) {
            if (set->contains(lowercase_name)) return true;
        }
        return false;
    }
    void clear() { sets_.clear(); }

private:
    std::vector<const TestedAttributes*> sets_;
};

// Adds the attribute names the selector list tests to `tested`; false when
// some selector of it is unsafe (see above).
bool selector_list_share_safe(const lxb_css_selector_list_t* list, TestedAttributes& tested);

// One pass over a document in pre-order (each element after its parent), or
// over some of its elements in document order: a parent not visited counts
// as like no other element.
class MatchShare {
public:
    using Match = std::pair<std::uint32_t, std::uint32_t>; // rule ordinal, specificity

    // What an element alike to an earlier one takes from it.
    struct Alike {
        std::vector<Match> matches; // in the order its matching appended them
        // The element that matched, and its style tree before: an element
        // with that tree gets the founder's tree now, which is what the
        // matches build in it.
        const lxb_dom_element_t* founder = nullptr;
        std::vector<std::uintptr_t> founder_before; // see snapshot_style_tree
    };

    explicit MatchShare(const TestedAttributeSets& tested) : tested_(tested) {}

    // Visits the next element. Returns what to take when an alike element
    // matched before with safe candidates only; null when the element must
    // match for itself and then call finish().
    const Alike* visit(const lxb_dom_element_t* element);
    // At most this many classes are founded per pass, so a page of elements
    // each like no other does not make the record grow with it: past the
    // bound a new kind of element matches for itself.
    static constexpr std::size_t kMaxClasses = 4096;

    // Where the element's own matches go (null: not kept), in callback order.
    std::vector<Match>* record() { return pending_; }
    // The element visited last matched for itself; `safe` tells whether all
    // its candidate rules were.
    void finish(bool safe);

private:
    struct Class {
        std::uint32_t id = 0;
        bool safe = false;
        bool matched = false;
        Alike alike;
    };

    // What an attribute does to the key: nothing, goes in, or keeps the
    // element out of every class.
    enum class AttributeRole : std::uint8_t { Ignored, Keyed, Refused };
    AttributeRole attribute_role(const lxb_dom_attr_t* attr);
    // The role kept in roles_, worked out and kept there when absent.
    AttributeRole known_attribute_role(const lxb_dom_attr_t* attr);

    std::uint32_t parent_id(const lxb_dom_element_t* element);
    bool build_key(const lxb_dom_element_t* element, std::uint32_t parent);

    const TestedAttributeSets& tested_;
    std::unordered_map<std::string, Class> classes_;
    struct KnownRole {
        lxb_dom_attr_id_t local = 0;
        lxb_dom_attr_id_t qualified = 0;
        AttributeRole role = AttributeRole::Ignored;
    };
    // Roles by a mix of the attribute's name ids, checked on a hit.
    std::unordered_map<std::uint64_t, KnownRole> roles_;
    // The roles asked for last, in turn: alike elements name the same few
    // attributes over and over.
    std::array<KnownRole, 4> recent_roles_{};
    std::size_t recent_filled_ = 0;
    std::size_t next_recent_ = 0;
    // The ancestors of the element visited last with their class ids.
    std::vector<std::pair<const lxb_dom_node_t*, std::uint32_t>> ancestors_;
    std::uint32_t next_id_ = 1;
    std::string key_;
    std::string name_;
    std::vector<Match>* pending_ = nullptr;
    Class* current_ = nullptr; // the class the element visited last founded
};

} // namespace orvaneui::detail
