// The builder of the flat block list: the styled DOM in, blocks in document
// pre-order out, with anonymous inline runs, generated content and the
// display state of form controls.
#pragma once

#include "css/compute/resolved_style.hpp"
#include "document/document_impl.hpp"
#include "css/cascade/generated_content_rules.hpp"

#include <lexbor/dom/interfaces/element.h>
#include <lexbor/dom/interfaces/node.h>

#include <string>
#include <vector>

namespace orvaneui::detail {

// Appends the blocks of the children of `node` (and its ::before/::after when
// it is an element); `style` is the node's resolved style and `parent` the
// index of its block (-1 for the body). Iterative: nesting depth costs heap,
// not stack. For a whole document's walk: it then gives back the room of
// the block list and the style store that the walk did not fill.
void collect_blocks(DocumentImpl& doc, lxb_dom_node_t* node, const ResolvedStyle& style, int parent);

// Appends the blocks collect_blocks makes for the element and its subtree as
// a child of its parent node, whose block is `parent` with `parent_style`;
// the parent's inline run starts closed. The index of the element's own
// block (the first appended); -1 when the first block appended (if any) is
// not the element's, as for an inline element folded into a run.
int collect_element_blocks(DocumentImpl& doc, lxb_dom_element_t* element, const ResolvedStyle& parent_style,
                           int parent);

// The generated box of one pseudo element (`which` 0 ::before, 1 ::after) of
// `element`; `run` and `pending_space` are the caller's inline-run state.
void collect_generated_content_block(DocumentImpl& doc, lxb_dom_element_t* element,
                                     const ResolvedStyle& element_style, int parent, int which, int& run,
                                     bool& pending_space);

// Every part holds for the element; false for a null element, true for no parts.
bool generated_rule_matches(lxb_dom_element_t* element, const std::vector<CompoundSelector::Part>& parts);

// A page's value as it enters a text control: valid UTF-8 (each ill-formed
// sequence a U+FFFD), and for a number field a valid finite number or empty,
// as HTML sanitises it.
std::string loaded_control_value(const Block& b, std::string value);
// The caret and selection of a text control after its value was set: the
// element's kept ones clamped to the value, else the caret at its end.
void place_text_control_caret(const DocumentImpl& doc, const lxb_dom_element_t* element, Block& b);

lxb_dom_element_t* previous_element_sibling(lxb_dom_node_t* node);
lxb_dom_element_t* next_element_sibling(lxb_dom_node_t* node);
// The nearest ancestor that is an element; null for null or when none.
lxb_dom_element_t* parent_element(lxb_dom_element_t* element);

} // namespace orvaneui::detail
