// How much restyling a live attribute change needs, answered from the
// attached stylesheets and the ::before/::after rules without resolving any
// style. The three sheet walks are memoised per attribute name until the set
// of attached sheets changes.
#pragma once

#include "css/cascade/compound_selector.hpp"

#include <lexbor/dom/interfaces/element.h>

#include <string>
#include <string_view>
#include <vector>

namespace orvaneui::detail {

struct DocumentImpl;

// Names the fixed selector vocabulary may test: id, class, type, role,
// hidden, checked, disabled, aria-* and data-*.
bool attribute_affects_selectors(std::string_view name);

bool attribute_referenced_by_sheets(DocumentImpl& doc, std::string_view name);
// For a class change from `old_value` to `new_value`: whether some selector
// names a class token that one of the two has and the other lacks (ASCII
// case-insensitively, for quirks mode), or tests the class attribute itself.
// A change of tokens no selector names restyles nothing through the sheets.
bool class_change_referenced_by_sheets(DocumentImpl& doc, std::string_view old_value, std::string_view new_value);

// Whether some selector holds :has() (or a functional pseudo-class this walk
// does not know), whose match on an element depends on other elements.
bool sheets_have_relational_selectors(DocumentImpl& doc);

// False when a selector referencing the name has a +, ~ or || combinator.
bool attribute_has_no_sibling_selectors(DocumentImpl& doc, std::string_view name);
// False when a selector references the name outside its subject compound.
bool attribute_only_in_subject_compound(DocumentImpl& doc, std::string_view name);

// Every declaration of the style attribute text names a property that only
// affects the block itself; values are not looked at.
bool style_change_is_block_local(std::string_view style);

// Whether a ::before/::after rule may start or stop applying to some element
// because the element's attribute changes from old_value to new_value.
bool attribute_change_hits_generated_content(DocumentImpl& doc, std::string_view name,
                                             lxb_dom_element_t* element, std::string_view old_value,
                                             std::string_view new_value);

bool compound_references_attribute(const std::vector<CompoundSelector::Part>& parts, std::string_view name,
                                   const std::vector<std::string>& changed_classes);
// Parts testing the changed attribute pass whatever its value.
bool compound_matches_element_ignoring(lxb_dom_element_t* element, const CompoundSelector& compound,
                                       std::string_view name);

} // namespace orvaneui::detail
