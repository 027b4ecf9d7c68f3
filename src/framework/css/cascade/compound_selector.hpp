// The small selector model of the document's own rule passes (pseudo states,
// extension properties, generated content): compounds of tag, #id, .class and
// [attr] / [attr=value] parts (document/block_selector_matching.hpp matches
// them against the flat block list rather than the DOM).
#pragma once

#include <cstdint>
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
                      const std::vector<std::string>& classes, const AttributeList* attributes);

} // namespace detail
} // namespace orvaneui
