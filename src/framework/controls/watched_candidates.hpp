// The elements the controls find without a walk of the document: the class
// tokens and attributes their extension asks the document to list
// (document/watched_elements.hpp), and the blocks below a listed element.
#pragma once

#include "core/tavrin_classes.hpp"
#include "document/restyle.hpp"

#include <lexbor/dom/interfaces/element.h>

#include <cstdint>
#include <initializer_list>
#include <span>
#include <string_view>
#include <vector>

namespace orvaneui::detail {

struct DocumentImpl;

// What ControlsState::kExtension asks the document to list: the classes of
// the transient layers, of the colour field's drag parts and of the vector
// rows (read by every layout pass), and data-tvr-toggle (menu and popover
// triggers).
inline constexpr std::string_view kControlsWatchedClasses[] = {
    "orv-select__menu", tvr::kMenu, tvr::kPopover, tvr::kColorfieldChip, tvr::kColorSquare, tvr::kHueBar, tvr::kVec,
};
inline constexpr std::string_view kControlsWatchedAttributes[] = {"data-tvr-toggle"};

// Every element that may carry one of the class tokens or attributes: a
// superset, in the order the document first saw them (tree order for a parsed
// page); the caller tests each as it stands. With `below_root` only those at
// or below document_dom_root. A document that lists none of the names (one
// made without the controls' extension) answers every element below the
// root, in tree order.
std::vector<lxb_dom_element_t*> watched_candidates(DocumentImpl& doc, std::initializer_list<std::string_view> classes,
                                                   std::initializer_list<std::string_view> attributes,
                                                   bool below_root);

// The first blocks of the outermost elements with a block in the element's
// subtree (the element's own block when it has one).
std::vector<int> subtree_top_blocks(const DocumentImpl& doc, lxb_dom_element_t* element);

// Calls visit(block) for every block whose element lies in the element's
// subtree (the element included), in block order: the run of the element's
// own block, or of each outermost descendant with a block when it has none.
// visit answers true to stop; the answer is whether it stopped.
// (A template over the document, whose blocks only its callers see.)
template <class Doc, class Visit>
bool visit_subtree_blocks(const Doc& doc, lxb_dom_element_t* element, Visit&& visit) {
    for (const int top : subtree_top_blocks(doc, element)) {
        const std::size_t end = subtree_end(doc.blocks, top);
        for (int i = top; std::size_t(i) < end; ++i) {
            if (visit(i)) return true;
        }
    }
    return false;
}

} // namespace orvaneui::detail
