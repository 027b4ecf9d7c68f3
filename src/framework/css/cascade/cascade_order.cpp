// The stylesheet rank of a declaration, for the cascade order.
#include "css/cascade/cascade_order.hpp"

#include <lexbor/core/array.h>
#include <lexbor/style/dom/interfaces/document.h>

namespace orvaneui::detail {

std::uint32_t declaration_sheet_rank(const lxb_html_document_t* document,
                                     const lxb_css_rule_declaration_t* declaration) {
    // A declaration may sit several rules deep, while a stylesheet knows only its root, so the two
    // can be compared only at the top of the parent chain.
    const lxb_css_rule_t* top = &declaration->rule;
    while (top->parent != nullptr) top = top->parent;
    const lxb_dom_document_css_t* css = document != nullptr ? document->dom_document.css : nullptr;
    // UINT32_MAX stands above any attach index, so a declaration without a known sheet wins ties
    // of equal priority.
    if (css == nullptr || css->stylesheets == nullptr) return UINT32_MAX;
    const lexbor_array_t* sheets = css->stylesheets;
    for (std::size_t i = 0; i < sheets->length; ++i) {
        const auto* sheet = static_cast<const lxb_css_stylesheet_t*>(sheets->list[i]);
        if (sheet != nullptr && sheet->root == top) return static_cast<std::uint32_t>(i);
    }
    return UINT32_MAX;
}

} // namespace orvaneui::detail
