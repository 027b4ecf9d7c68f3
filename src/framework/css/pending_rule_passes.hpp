// Stand-ins for the pseudo-state, extension and generated-content rule passes
// and their records, which arrive from their own branch; the stylesheet code
// calls them as they will be.
#pragma once

#include <lexbor/css/base.h>

#include <string_view>
#include <vector>

namespace orvaneui::detail {

struct PseudoRule {};
struct ExtensionRule {};
struct GeneratedContentRule {};

void extract_pseudo_rules(const lxb_css_stylesheet_t* sheet, std::vector<PseudoRule>& rules);
void extract_extension_rules(std::string_view css, std::vector<ExtensionRule>& rules);
void extract_generated_content_rules(lxb_css_parser_t* parser, lxb_css_memory_t* memory, std::string_view css,
                                     std::vector<GeneratedContentRule>& rules);

} // namespace orvaneui::detail
