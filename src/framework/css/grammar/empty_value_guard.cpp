/*
 * Replaces a refused empty value with an undefined-property declaration, and detects that refusal
 * by comparing the rule's current state with its failed state.
 */
#include "css/grammar/empty_value_guard.hpp"

#include "css/grammar/property_functions.hpp"
#include "css/grammar/property_ids.hpp"

namespace orvaneui::detail {

bool css_empty_value_to_undef(lxb_css_parser_t* parser, void* ctx, bool rule_failed) {
    auto* declaration = static_cast<lxb_css_rule_declaration_t*>(ctx);
    lxb_css_memory_t* memory = parser->memory;
    auto* undef = static_cast<lxb_css_property__undef_t*>(lxb_css_property__undef_create(memory));
    // Allocated before the old record is destroyed, so a failed allocation leaves the declaration
    // as it was.
    if (undef == nullptr) return lxb_css_parser_memory_fail(parser);
    undef->type = declaration->type;
    // Needs the old property id, so it must run before the type is overwritten.
    lxb_css_property_destroy(memory, declaration->u.user, declaration->type, true);
    declaration->type = ORV_CSS_PROPERTY__UNDEF;
    declaration->u.undef = undef;
    // Undoes the mark of this refusal, while a flag already set earlier stays set.
    if (parser->rules != nullptr) parser->rules->failed = rule_failed;
    return lxb_css_parser_success(parser);
}

bool css_value_parser_failed(const lxb_css_parser_t* parser) {
    const lxb_css_syntax_rule_t* rule = parser->rules;
    return rule != nullptr && rule->cbx.cb != nullptr && rule->state == rule->cbx.cb->failed;
}

} // namespace orvaneui::detail
