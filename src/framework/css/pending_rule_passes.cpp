/*
 * Gives the three rule passes empty bodies, so a call leaves the caller's vector as it was,
 * whatever the input holds.
 */
#include "css/pending_rule_passes.hpp"

namespace orvaneui::detail {

void extract_pseudo_rules(const lxb_css_stylesheet_t*, std::vector<PseudoRule>&) {}
void extract_extension_rules(std::string_view, std::vector<ExtensionRule>&) {}
void extract_generated_content_rules(lxb_css_parser_t*, lxb_css_memory_t*, std::string_view,
                                     std::vector<GeneratedContentRule>&) {}

} // namespace orvaneui::detail
