/*
 * Rebuilds the lexbor style tree of elements in place: every declaration is dropped, the matching
 * rules are appended again, and the style attribute's declarations are added back. Three entry
 * points share the removal and inline steps and differ in how they find rules: by testing every
 * rule of every sheet, through a rule index, or through one matching shared by a batch. A status
 * other than OK ends the work at once, so the element in hand then holds only what was appended
 * before it.
 */
#include "document/element_styles_rematch.hpp"

#include <lexbor/core/array.h>
#include <lexbor/css/css.h>
#include <lexbor/selectors/selectors.h>
#include <lexbor/style/dom/interfaces/document.h>
#include <lexbor/style/dom/interfaces/element.h>

#include <vector>

namespace {

// The specificity lexbor gives style-attribute declarations (its "s" bit).
constexpr lxb_css_selector_specificity_t kStyleAttributeSpecificity = 0x8000000;

// Called by lexbor for a selector that matched; ctx is the style rule that selector belongs to,
// handed over by the matching loop.
lxb_status_t append_matched_rule(lxb_dom_node_t* node, lxb_css_selector_specificity_t spec, void* ctx) {
    auto* rule = static_cast<lxb_css_rule_style_t*>(ctx);
    // A rule without declarations adds nothing, and OK lets the matching go on.
    if (rule->declarations == nullptr) return LXB_STATUS_OK;
    return lxb_dom_element_style_list_append(lxb_dom_interface_element(node), rule->declarations, spec);
}

// Every property key of the element's style tree into `keys`, without
// recursion; `pending` is scratch.
void style_keys(const lxb_dom_element_t* element, std::vector<uintptr_t>& keys,
                std::vector<const lexbor_avl_node_t*>& pending) {
    keys.clear();
    pending.clear();
    if (element->style != nullptr) pending.push_back(element->style);
    // A popped node pushes its left child before its right, so a root 5 with children 3 and 8
    // gives 5, 8, 3. The order does not matter, as each key is removed by itself.
    while (!pending.empty()) {
        const lexbor_avl_node_t* node = pending.back();
        pending.pop_back();
        keys.push_back(node->type);
        if (node->left != nullptr) pending.push_back(node->left);
        if (node->right != nullptr) pending.push_back(node->right);
    }
}

// Drops every matched and inline declaration of the element. The key lists
// are kept between calls: a row pass empties thousands of trees.
void remove_all_styles(lxb_dom_element_t* element) {
    // Each thread has its own pair, and style_keys clears both first, so no key of an earlier
    // element carries over.
    thread_local std::vector<uintptr_t> keys;
    thread_local std::vector<const lexbor_avl_node_t*> pending;
    style_keys(element, keys, pending);
    // The keys were copied out beforehand because a removal changes the tree that style_keys
    // walks.
    for (uintptr_t key : keys) lxb_dom_element_style_remove_by_id(element, key);
}

// Reuses the declaration list the element already holds instead of parsing the attribute again.
// The fixed specificity, not the moment of appending, ranks it above selector matches.
lxb_status_t append_inline_styles(lxb_dom_element_t* element) {
    if (element->list == nullptr) return LXB_STATUS_OK;
    auto* inline_list = static_cast<lxb_css_rule_declaration_list_t*>(element->list);
    return lxb_dom_element_style_list_append(element, inline_list, kStyleAttributeSpecificity);
}

} // namespace

extern "C" lxb_status_t lxb_html_document_element_styles_rematch(lxb_dom_element_t* element) {
    if (element == nullptr) return LXB_STATUS_ERROR_OBJECT_IS_NULL;
    lxb_dom_document_t* document = element->node.owner_document;
    // Both checks come before the removal, so a call refused here leaves the element's styles as
    // they were.
    if (document == nullptr || document->css == nullptr) return LXB_STATUS_ERROR_WRONG_ARGS;
    lxb_dom_document_css_t* css = document->css;

    // Without this, declarations of rules that no longer match would stay in the tree.
    remove_all_styles(element);

    lxb_dom_node_t* node = lxb_dom_interface_node(element);
    if (css->stylesheets != nullptr && css->selectors != nullptr) {
        // Sheets and their rules are taken in list order, since CSS lets the later of two equally
        // specific declarations win.
        for (size_t i = 0; i < lexbor_array_length(css->stylesheets); ++i) {
            auto* sheet = static_cast<lxb_css_stylesheet_t*>(lexbor_array_get(css->stylesheets, i));
            if (sheet == nullptr || sheet->root == nullptr) continue;
            lxb_css_rule_t* first = sheet->root;
            // The root may be a list or a single rule. An empty list gives null, and the loop
            // below does not run.
            if (first->type == LXB_CSS_RULE_LIST) first = lxb_css_rule_list(first)->first;
            for (lxb_css_rule_t* rule = first; rule != nullptr; rule = rule->next) {
                // Other kinds of rule are passed over whole; nothing inside them is visited.
                if (rule->type != LXB_CSS_RULE_STYLE) continue;
                lxb_css_rule_style_t* style = lxb_css_rule_style(rule);
                if (style->selector == nullptr) continue;
                lxb_status_t status =
                    lxb_selectors_match_node(css->selectors, node, style->selector, append_matched_rule, style);
                if (status != LXB_STATUS_OK) return status;
            }
        }
    }
    return append_inline_styles(element);
}

namespace orvaneui::detail {

lxb_status_t rematch_element_styles(lxb_dom_element_t* element, const RuleIndex& index) {
    if (element == nullptr) return LXB_STATUS_ERROR_OBJECT_IS_NULL;
    lxb_dom_document_t* document = element->node.owner_document;
    if (document == nullptr || document->css == nullptr) return LXB_STATUS_ERROR_WRONG_ARGS;
    remove_all_styles(element);
    // Matches go in before the inline declarations here, unlike in the batch below, where the tree
    // before matching has to be comparable between elements.
    const lxb_status_t status = append_element_matches(element, index);
    if (status != LXB_STATUS_OK) return status;
    return append_inline_styles(element);
}

lxb_status_t rematch_elements_styles(const std::vector<lxb_dom_element_t*>& elements, const RuleIndex& index) {
    // Lives for one call, so matches are shared only among the elements of this batch.
    SharedMatching matching(index);
    for (lxb_dom_element_t* element : elements) {
        // Elements ahead of a null one have been rematched by now and stay so.
        if (element == nullptr) return LXB_STATUS_ERROR_OBJECT_IS_NULL;
        if (element->node.owner_document == nullptr || element->node.owner_document->css == nullptr) {
            return LXB_STATUS_ERROR_WRONG_ARGS;
        }
        // The inline declarations go in first, as on load, so that the tree
        // before the matches is the one an alike element had.
        remove_all_styles(element);
        lxb_status_t status = append_inline_styles(element);
        // Matching runs only if the inline step succeeded; the check below covers both.
        if (status == LXB_STATUS_OK) status = matching.append(element);
        if (status != LXB_STATUS_OK) return status;
    }
    return LXB_STATUS_OK;
}

} // namespace orvaneui::detail
