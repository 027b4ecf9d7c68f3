// The ghost that follows the pointer while a dock tab is dragged: the element
// "__dockghost" (class "tvr-dockpane__tab-ghost"), made on first use as the
// body's last child and kept hidden between drags. Its style is written once
// per drag; after that it follows the pointer by a paint-time translation
// (the dock record's tab ghost, current point minus origin point).
#pragma once

#include "orvaneui/types.hpp"

#include <lexbor/dom/interfaces/element.h>

#include <string_view>

namespace orvaneui::detail {

struct DocumentImpl;

// Creates, shows or moves the ghost for the pointer; true when anything
// changed. False without a parsed document, or without a body to create it in.
bool update_tab_drag_ghost(DocumentImpl& doc, std::string_view title, Point pointer);

// Writes the ghost's style, unhides it and sets its text (the title trimmed,
// "Pane" when empty); its origin and current point become the pointer. True
// when the style or the hidden flag changed.
bool show_tab_drag_ghost(DocumentImpl& doc, lxb_dom_element_t* ghost, std::string_view style, std::string_view title,
                         Point pointer);

// Hides the ghost; true when its attributes changed. False without one.
bool remove_tab_drag_ghost(DocumentImpl& doc);

} // namespace orvaneui::detail
