// Style rules whose selector carries :hover, :active or :focus. lexbor parses
// them but knows no element state, so the restyle code applies their
// declarations itself while the element (or the ancestor holding the
// pseudo-class) has the state bit.
#pragma once

#include "css/cascade/compound_selector.hpp"

#include <cstdint>
#include <vector>

#include <lexbor/css/rule.h>
#include <lexbor/css/stylesheet.h>

namespace orvaneui {

struct PseudoRule {
    enum class Pseudo : std::uint8_t { Hover = 0, Active = 1, Focus = 2 };

    Pseudo pseudo = Pseudo::Hover;
    CompoundSelector subject;                 // without the pseudo-class
    std::vector<CompoundSelector> ancestors;  // nearest first
    CompoundSelector holder;                  // the compound that carried it; child false
    bool holder_is_subject = false;
    // Owned by the attached sheet, which outlives the rule.
    const lxb_css_rule_declaration_list_t* declarations = nullptr;
};

namespace detail {

// 1 hover, 2 active, 4 focus; 0 for any other value.
std::uint8_t pseudo_state_bit(PseudoRule::Pseudo pseudo);

// Appends a rule per selector of the sheet's top-level style rules that our
// grammar can express and that carries exactly one state pseudo-class.
void extract_pseudo_rules(const lxb_css_stylesheet_t* sheet, std::vector<PseudoRule>& rules);

} // namespace detail
} // namespace orvaneui
