// Showing, moving and hiding the tab-drag ghost.
#include "dock/tab_drag_ghost.hpp"

#include "core/tavrin_classes.hpp"
#include "css/text/css_whitespace.hpp"
#include "dock/dock_state.hpp"
#include "document/block_helpers.hpp"
#include "document/dom_queries.hpp"
#include "document/html_load.hpp"
#include "document/live_mutation.hpp"
#include "document/settle.hpp"
#include "document/writes.hpp"

#include <lexbor/dom/interfaces/document.h>
#include <lexbor/dom/interfaces/text.h>
#include <lexbor/html/interfaces/document.h>

#include <string>

namespace orvaneui::detail {
namespace {

constexpr std::string_view kGhostId = "__dockghost";

std::string ghost_style(Point p) {
    // The ghost sits right of and below the pointer: a pointer at (100, 50) gives left 110px and
    // top 58px. With pointer-events none it does not become the target of the pointer it follows.
    return "position:fixed;z-index:1000;pointer-events:none;left:" + std::to_string(p.x + 10) +
           "px;top:" + std::to_string(p.y + 8) + "px";
}

std::string ghost_text(std::string_view title) {
    const std::string_view trimmed = trim_css_ws(title);
    return trimmed.empty() ? std::string("Pane") : std::string(trimmed);
}

bool same_point(Point a, Point b) { return a.x == b.x && a.y == b.y; }

// Replaces the element's children by one text node, without a settle.
void write_text_directly(DocumentImpl& doc, lxb_dom_element_t* element, std::string_view text) {
    write_text(doc, lxb_dom_interface_node(element), text);
}

void point_ghost_at(DocumentImpl& doc, lxb_dom_element_t* ghost, Point pointer) {
    DockState::TabGhost& g = dock_state(doc).tab_ghost;
    // Origin and current start equal, so the paint-time translation is zero at the moment the
    // style already places the ghost at this pointer.
    g.element = ghost;
    g.origin = pointer;
    g.current = pointer;
    g.block = block_index_for_exact_element(doc, ghost);
}

} // namespace

bool show_tab_drag_ghost(DocumentImpl& doc, lxb_dom_element_t* ghost, std::string_view style, std::string_view title,
                         Point pointer) {
    const bool styled = set_attribute_on_element(doc, ghost, "style", style);
    const bool shown = remove_attribute_on_element(doc, ghost, "hidden");
    const std::string text = ghost_text(title);
    // Without a block yet the setter may not write it.
    if (!set_text_on_element(doc, ghost, text)) write_text_directly(doc, ghost, text);
    // This comes after the writes, because they can change the block list and the index stored
    // here must match the list they leave.
    point_ghost_at(doc, ghost, pointer);
    return styled || shown;
}

bool update_tab_drag_ghost(DocumentImpl& doc, std::string_view title, Point pointer) {
    if (doc.html_document == nullptr) return false;
    const std::string style = ghost_style(pointer);
    DockState::TabGhost& g = dock_state(doc).tab_ghost;
    if (g.element != nullptr) {
        // A hidden ghost means a new drag is starting, so the style and title are written afresh.
        // While the ghost is visible, neither argument is used and only the point moves.
        if (has_attr(g.element, "hidden")) return show_tab_drag_ghost(doc, g.element, style, title, pointer);
        // A rebuild of the blocks can leave the stored index pointing at another element. It is
        // checked before the same-point return, so it is renewed even when the pointer has not
        // moved.
        if (g.block < 0 || element_for_block(doc, g.block) != g.element) {
            g.block = block_index_for_exact_element(doc, g.element);
        }
        if (same_point(pointer, g.current)) return false;
        // With the style written at (100, 50) and the pointer now at (130, 45), the translation is
        // (30, -5), which takes the ghost from (110, 58) to (140, 53), the same offset from the
        // pointer, without a style write.
        g.current = pointer;
        doc.paint_dirty = true;
        return true;
    }
    // A ghost may be in the DOM while the record holds no element; taking it over avoids creating
    // a second one with the same id.
    if (lxb_dom_element_t* found = find_dom_element_by_id(doc, kGhostId)) {
        g.element = found;
        return show_tab_drag_ghost(doc, found, style, title, pointer);
    }
    lxb_html_body_element_t* body = lxb_html_document_body_element(doc.html_document);
    if (body == nullptr) return false;
    lxb_dom_document_t* dom = lxb_dom_interface_document(doc.html_document);
    lxb_dom_element_t* ghost = lxb_dom_document_create_element(dom, as_lxb("div"), 3, nullptr);
    if (ghost == nullptr) return false;
    // The blocks are rebuilt from the DOM below: what waits for a settle first.
    settle_before_scope(doc);
    // Its inline style is parsed here and it asks no rematch: the settle
    // only rebuilds the blocks, leaving every other match as it is.
    write_attribute(doc, ghost, "id", kGhostId);
    write_attribute(doc, ghost, "class", tvr::kDockpaneTabGhost);
    write_attribute(doc, ghost, "style", style);
    write_text_directly(doc, ghost, ghost_text(title));
    // The insertion hook records the ghost's id.
    insert_node(doc, lxb_dom_interface_element(body), lxb_dom_interface_node(ghost));
    parse_inline_styles_deep(lxb_dom_interface_node(ghost));
    // The rebuild has to be requested before the settle that performs it, and the ghost's block
    // index can be looked up only after that.
    doc.journal.ask_rebuild_blocks();
    settle(doc);
    point_ghost_at(doc, ghost, pointer);
    doc.paint_dirty = true;
    return true;
}

bool remove_tab_drag_ghost(DocumentImpl& doc) {
    DockState::TabGhost& g = dock_state(doc).tab_ghost;
    // The record's element is kept after hiding, so the next drag reuses it through the hidden
    // branch of update_tab_drag_ghost.
    lxb_dom_element_t* ghost = g.element != nullptr ? g.element : find_dom_element_by_id(doc, kGhostId);
    if (ghost == nullptr) return false;
    const bool hidden = set_attribute_on_element(doc, ghost, "hidden", "");
    // The display:none lasts only until the next show, which replaces the whole style text.
    const bool styled = set_attribute_on_element(
        doc, ghost, "style", "position:fixed;z-index:1000;pointer-events:none;display:none;left:0px;top:0px");
    g.block = -1;
    // Current returns to origin so that no translation from the finished drag remains.
    g.current = g.origin;
    const bool changed = hidden || styled;
    if (changed) doc.paint_dirty = true;
    return changed;
}

} // namespace orvaneui::detail
