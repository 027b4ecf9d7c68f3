// The dock state text and the two operations that trace it.
#include "dock/dock_state_text.hpp"
#include "core/tavrin_classes.hpp"
#include "dock/dock_state.hpp"

#include "dock/dock_dom_queries.hpp"
#include "dock/dock_trace.hpp"
#include "dock/dock_trace_summaries.hpp"
#include "document/block_helpers.hpp"
#include "document/block_rects.hpp"
#include "document/document_impl.hpp"
#include "document/dom_queries.hpp"
#include "document/int_attributes.hpp"

#include <algorithm>
#include <unordered_map>
#include <vector>

namespace orvaneui::detail {

namespace {

// Builds one canonical text of the docking arrangement and writes it to the dock trace, either
// unconditionally or only when it differs from the last text remembered. The panes are gathered
// from the laid-out blocks; their attributes and tabs, then the runtime overrides, become a graph
// with one outgoing edge per id, which both the cycle search and the text read. The hash maps have
// no fixed order, so every list passes through sorted_join; without that, equal states could give
// different texts and trace as changes.
constexpr std::string_view kDocumentPane = "__document__";
// Longest parent chain followed when looking for cycles.
constexpr int kMaxChainSteps = 32;

// A pane as the walk found it. The id may be empty; such a pane gives neither graph edges nor a
// rendered entry.
struct Pane {
    lxb_dom_element_t* element = nullptr;
    Rect rect;
    std::string id;
    std::vector<std::string> tabs; // panel ids in block order
};

// Where one id is docked. On a floating edge, parent and side carry no meaning; otherwise parent
// is a pane id or kDocumentPane.
struct Edge {
    bool floating = false;
    std::string parent;
    int side = 0;
};

std::string parent_or_document(std::string_view parent) {
    return parent.empty() ? std::string(kDocumentPane) : std::string(parent);
}

bool floating_pane(lxb_dom_element_t* pane) { return attr_view(pane, "data-orv-dock-floating") == "true"; }

// The panes in block order with their tabs, gathered in one walk of the
// blocks (tabs are matched to their nearest pane, as dock_pane_tab_ids does).
std::vector<Pane> collect_panes(const DocumentImpl& doc) {
    std::vector<Pane> panes;
    std::unordered_map<lxb_dom_element_t*, std::size_t> by_element;
    std::vector<std::pair<lxb_dom_element_t*, std::string>> tabs;
    for (std::size_t i = 0; i < doc.blocks.size(); ++i) {
        lxb_dom_element_t* element = element_for_block(doc, int(i));
        if (element == nullptr) continue;
        const std::string_view classes = attr_view(element, "class");
        // Several blocks can belong to one element; the first block supplies the rect and later
        // ones are skipped.
        if (class_tokens_contain(classes, tvr::kDockpane) && !by_element.contains(element)) {
            // Stores an index, not a pointer, because push_back may move the panes.
            by_element.emplace(element, panes.size());
            panes.push_back(Pane{element, block_rect(doc, i), pane_panel_id(element), {}});
        }
        if (class_tokens_contain(classes, tvr::kDockpaneTab)) {
            // Tabs wait in their own list until the walk ends, so matching doesn't depend on a
            // pane's block coming before its tabs' blocks.
            tabs.emplace_back(nearest_ancestor_with_class(element, tvr::kDockpane), dockpane_tab_panel_id(element));
        }
    }
    for (auto& [pane, id] : tabs) {
        const auto found = by_element.find(pane);
        // Drops tabs without an id and tabs whose pane is missing or has no block.
        if (found == by_element.end() || id.empty()) continue;
        std::vector<std::string>& ids = panes[found->second].tabs;
        if (std::find(ids.begin(), ids.end(), id) == ids.end()) ids.push_back(std::move(id));
    }
    return panes;
}

// Later assignments replace earlier ones for the same id, so the order is the precedence: pane
// attributes, then tab edges, then overrides. If pane a holds tab b, b gets an edge to a; a
// present floating override for b turns that into b->float.
std::unordered_map<std::string, Edge> build_graph(const DocumentImpl& doc, const std::vector<Pane>& panes) {
    std::unordered_map<std::string, Edge> graph;
    for (const Pane& pane : panes) {
        if (pane.id.empty() || pane.id == kDocumentPane) continue;
        const std::string_view side = attr_view(pane.element, "data-orv-dock-side");
        // The floating mark wins over a side. A pane with neither gets no edge of its own.
        if (floating_pane(pane.element)) {
            graph[pane.id] = Edge{true, {}, 0};
        } else if (!side.empty()) {
            graph[pane.id] = Edge{false, parent_or_document(attr_view(pane.element, "data-orv-dock-parent")),
                                  int_attr(pane.element, "data-orv-dock-side", 0)};
        }
        for (const std::string& tab : pane.tabs) {
            // A tab sharing its pane's id would overwrite the pane's own placement with an edge to
            // itself, and be reported as a cycle.
            if (tab != pane.id) graph[tab] = Edge{false, pane.id, 4};
        }
    }
    for (const auto& [id, placement] : dock_state(doc).dock_overrides) {
        // An override that isn't present leaves the edge read from the DOM in place.
        if (!placement.present) continue;
        graph[id] = placement.floating ? Edge{true, {}, 0}
                                       : Edge{false, parent_or_document(placement.parent), placement.side};
    }
    return graph;
}

// Follows the parents from each docked id until the chain ends or an id repeats. With a on b and b
// on a, starting at a gives cycle:a->b->a and starting at b gives cycle:b->a->b, so a loop is
// reported once per id that leads into it.
std::vector<std::string> cycle_warnings(const std::unordered_map<std::string, Edge>& graph) {
    std::vector<std::string> warnings;
    for (const auto& [start, start_edge] : graph) {
        if (start_edge.floating) continue;
        // The views point into the graph's keys and parent strings, so the graph must stay
        // unchanged during the walk.
        std::vector<std::string_view> visited;
        std::string_view cur = start;
        // The repeat must be met within 32 steps, so a chain of more than 31 distinct ids before
        // it ends without a warning.
        for (int step = 0; step < kMaxChainSteps; ++step) {
            const auto edge = graph.find(std::string(cur));
            if (edge == graph.end() || edge->second.floating) break;
            const std::string& parent = edge->second.parent;
            if (parent.empty() || parent == kDocumentPane) break;
            if (std::find(visited.begin(), visited.end(), cur) != visited.end()) {
                std::string warning = "cycle:";
                for (std::string_view id : visited) {
                    warning += id;
                    warning += "->";
                }
                warning += cur;
                warnings.push_back(std::move(warning));
                break;
            }
            visited.push_back(cur);
            cur = parent;
        }
    }
    return warnings;
}

// Reads the DOM attributes only, not the overrides, so a difference from the graph's edge for the
// same id shows an override the DOM doesn't reflect.
std::string rendered_placement(const Pane& pane) {
    if (pane.id == kDocumentPane) return "document";
    if (floating_pane(pane.element)) return "float";
    if (attr_view(pane.element, "data-orv-dock-side").empty()) return "unplaced";
    return parent_or_document(attr_view(pane.element, "data-orv-dock-parent")) + ":" +
           dock_side_name(int_attr(pane.element, "data-orv-dock-side", 0));
}

void write_state_line(DocumentImpl& doc, std::string_view reason, std::string text) {
    std::string line = "state reason=";
    line += reason;
    line += ' ';
    line += text;
    // The line already holds its own copy, so the text can be moved into the record.
    dock_state(doc).dock_trace_last = std::move(text);
    dock_trace(std::move(line));
}

} // namespace

std::string dock_state_text(const DocumentImpl& doc) {
    std::vector<std::string> overrides;
    for (const auto& [id, placement] : dock_state(doc).dock_overrides) overrides.push_back(id + "=" + dock_placement_summary(placement));
    std::vector<std::string> active;
    for (const auto& [pane, panel] : dock_state(doc).dock_active_tabs) active.push_back(pane + "->" + panel);

    const std::vector<Pane> panes = collect_panes(doc);
    const std::unordered_map<std::string, Edge> graph = build_graph(doc, panes);
    std::vector<std::string> edges;
    for (const auto& [id, edge] : graph) {
        edges.push_back(edge.floating ? id + "->float" : id + "->" + edge.parent + ":" + dock_side_name(edge.side));
    }
    std::vector<std::string> warnings = cycle_warnings(graph);
    std::vector<std::string> rendered;
    for (const Pane& pane : panes) {
        if (pane.id.empty()) continue;
        rendered.push_back(pane.id + "@" + dock_rect_summary(pane.rect) + ":" + rendered_placement(pane) + ":tabs=[" +
                           sorted_join(pane.tabs, "|") + "]");
    }

    std::string text = "overrides={" + sorted_join(std::move(overrides), ";") + "} active={" +
                       sorted_join(std::move(active), ";") + "} graph={" + sorted_join(std::move(edges), ";") +
                       "} warnings={";
    text += warnings.empty() ? std::string("none") : sorted_join(std::move(warnings), ";");
    text += "} rendered={" + sorted_join(std::move(rendered), ";") + "}";
    return text;
}

// Remembers the text even when nothing changed, so a following dock_trace_state_if_changed doesn't
// repeat the same state.
void dock_trace_state(DocumentImpl& doc, std::string_view reason) {
    if (!dock_trace_enabled()) return;
    write_state_line(doc, reason, dock_state_text(doc));
}

void dock_trace_state_if_changed(DocumentImpl& doc, std::string_view reason) {
    // Tested first because building the text walks all blocks. While tracing is off the remembered
    // text stays as it was.
    if (!dock_trace_enabled()) return;
    std::string text = dock_state_text(doc);
    if (text == dock_state(doc).dock_trace_last) return;
    write_state_line(doc, reason, std::move(text));
}

} // namespace orvaneui::detail
