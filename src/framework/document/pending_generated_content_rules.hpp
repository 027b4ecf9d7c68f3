// Stand-in for the generated-content rule records and the document's list of
// them until the rule passes provide both.
#pragma once

#include <lexbor/css/rule.h>

#include <cstdint>
#include <string>
#include <vector>

namespace orvaneui {

struct CompoundSelector {
    struct Part {
        enum class Kind : std::uint8_t { Tag = 0, Class = 1, Id = 2, Attribute = 3 };
        Kind kind = Kind::Tag;
        std::string name;
        std::string value;
        bool has_value = false;
    };
    std::vector<Part> parts;
    bool child = false;
};

struct GeneratedContentRule {
    std::uint8_t after = 0;
    CompoundSelector subject;
    std::vector<CompoundSelector> ancestors;
    std::uint8_t has_sibling = 0;
    CompoundSelector sibling;
    std::uint32_t specificity = 0;
    std::uint32_t order = 0;
    std::string content;
    std::string display;
    std::string color;
    std::string background;
    std::string background_color;
    std::string padding_left;
    std::string padding_right;
    // A plain pointer: copies of a rule share the same list, and destroying a rule does not free
    // it.
    lxb_css_rule_declaration_list_t* declarations = nullptr;
};

namespace detail {
struct DocumentImpl;
// The first call for a document creates an empty list, keyed by the document's address. The
// reference holds until the list is forgotten.
std::vector<GeneratedContentRule>& generated_content_rules_of(DocumentImpl& doc);
// Call this before the document's address can be reused, or a new document there would find the
// old rules.
void forget_generated_content_rules(const DocumentImpl& doc);
} // namespace detail

} // namespace orvaneui
