// The small selector model of the document's own rule passes (pseudo states,
// extension properties, generated content): compounds of tag, #id, .class and
// [attr] / [attr=value] parts (document/block_selector_matching.hpp matches
// them against the flat block list rather than the DOM).
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace orvaneui {

struct CompoundSelector {
    struct Part {
        enum class Kind : std::uint8_t { Tag = 0, Class = 1, Id = 2, Attribute = 3 };
        Kind kind = Kind::Tag;
        std::string name;      // compared byte for byte
        std::string value;     // attribute parts with has_value only
        bool has_value = false; // [name=value] rather than [name]
    };

    std::vector<Part> parts; // all must match
    // Ancestor-chain links only: the compound nearer the subject must be a
    // direct child of the block matching this one.
    bool child = false;
};

namespace detail {

using AttributeList = std::vector<std::pair<std::string, std::string>>;

// The value of the list's first attribute of that name; nullopt when none.
std::optional<std::string_view> attribute_value(const AttributeList& list, std::string_view name);

// Borrows an element's attributes for matching: any list with an
// attribute_value(list, name) found by argument-dependent look-up. Null
// stands for "no attributes known", which no attribute part matches.
class AttributeLookup {
public:
    AttributeLookup(std::nullptr_t) {}
    template <class List>
    AttributeLookup(const List* list) : list_(list), find_(list != nullptr ? &find<List> : nullptr) {}
    bool known() const { return find_ != nullptr; }
    std::optional<std::string_view> value_of(std::string_view name) const { return find_(list_, name); }

private:
    template <class List>
    static std::optional<std::string_view> find(const void* list, std::string_view name) {
        return attribute_value(*static_cast<const List*>(list), name);
    }
    const void* list_ = nullptr;
    std::optional<std::string_view> (*find_)(const void*, std::string_view) = nullptr;
};

// One selector without commas: the subject, its ancestor chain (nearest
// first) and the state bits of its pseudo-class (1 hover, 2 active, 4 focus).
// The outputs are unusable after false.
bool parse_selector_chain(std::string_view text, CompoundSelector& subject,
                          std::vector<CompoundSelector>& ancestors, std::uint8_t& state_bits);

// Id, class-or-attribute and tag counts ("*" tags not counted), each capped
// at 511 when packed as (ids << 18) | (classes << 9) | tags.
struct SelectorCounts {
    std::uint32_t ids = 0;
    std::uint32_t classes = 0;
    std::uint32_t tags = 0;

    void add(const CompoundSelector& compound);
    std::uint32_t packed() const;
};

std::uint32_t selector_specificity(const CompoundSelector& subject,
                                   const std::vector<CompoundSelector>& ancestors);

// An empty compound matches. An attribute part never matches a null list.
bool compound_matches(const CompoundSelector& compound, std::string_view tag, std::string_view id,
                      const std::vector<std::string>& classes, AttributeLookup attributes);

} // namespace detail
} // namespace orvaneui
