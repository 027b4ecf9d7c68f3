// Document::find_element_rect: the laid-out border box of the first element
// an id, an attribute test or a data-orv-name value selects.
#include "core/env_switch.hpp"
#include "core/trace_line.hpp"
#include "core/trace_timer.hpp"
#include "document/block_helpers.hpp"
#include "document/block_rects.hpp"
#include "document/document_impl.hpp"
#include "document/dom_queries.hpp"
#include "document/dom_walk.hpp"
#include "document/html_load.hpp"
#include "document/id_map.hpp"
#include "document/settle.hpp"
#include "orvaneui/document.hpp"

#include <string_view>

namespace orvaneui {

namespace {

// Turns a selector into the rectangle of one laid-out block. Pending work is settled and a dirty
// layout redone before the lookup, so the rectangle read at the end belongs to the current layout.
// The selector becomes a single attribute test, answered by the id map or by a walk in tree order.
// An empty rectangle stands for each kind of miss. The trace switch is read from the environment
// once, so later changes to the variable have no effect.
bool menu_trace_enabled() {
    static const bool on = detail::env_is_set("ORVANEUI_MENU_TRACE");
    return on;
}

// The views point into the selector's text or at literals, so a test must not outlive the
// selector.
struct AttributeTest {
    std::string_view name;
    std::string_view value;
    bool valid = true;
};

// "#id", "[name=value]", else the whole text as a data-orv-name value.
AttributeTest parse_selector(std::string_view selector) {
    if (selector.front() == '#') return {"id", selector.substr(1)};
    if (selector.front() == '[' && selector.back() == ']' && selector.size() >= 2) {
        const std::string_view inner = selector.substr(1, selector.size() - 2);
        // Splits at the first '=', so "[data-x=a=b]" tests data-x for "a=b". Brackets without '='
        // give an invalid test.
        const std::size_t eq = inner.find('=');
        if (eq == std::string_view::npos) return {{}, {}, false};
        return {inner.substr(0, eq), inner.substr(eq + 1)};
    }
    return {"data-orv-name", selector};
}

} // namespace

Rect Document::find_element_rect(std::string_view selector) const {
    detail::DocumentImpl& doc = *impl;
    if (selector.empty() || doc.html_document == nullptr) return {};
    detail::settle(doc);
    // Checked after settling. Without a viewport width there is nothing to lay out against, so the
    // rects stay as they are.
    if (doc.layout_dirty && doc.viewport_width > 0) {
        detail::ThresholdTimer timer(menu_trace_enabled(), 0.0, [](double ms) {
            detail::TraceLine().str("[rect] hidden relayout took ").fixed(ms, 2).str(" ms").emit();
        });
        const_cast<Document*>(this)->layout(doc.viewport_width, doc.viewport_height, nullptr);
    }
    const AttributeTest test = parse_selector(selector);
    if (!test.valid) return {};

    lxb_dom_node_t* root = detail::block_list_start(doc);
    // "[id=main]" takes this path as well as "#main"; a bare "#" has an empty value and goes to
    // the walk.
    if (test.name == "id" && !test.value.empty()) {
        // The first element in tree order with the id, as the walk below
        // finds it, without walking the page.
        lxb_dom_element_t* element = doc.id_map.first_in(root, test.value);
        if (element == nullptr) return {};
        const int block = detail::block_index_for_exact_element(doc, element);
        return block >= 0 ? detail::block_rect(doc, static_cast<std::size_t>(block)) : Rect{};
    }
    for (lxb_dom_node_t* node = root; node != nullptr; node = detail::next_in_subtree(node, root)) {
        if (!detail::is_element_node(node)) continue;
        lxb_dom_element_t* element = lxb_dom_interface_element(node);
        if (detail::attr_view(element, test.name) != test.value) continue;
        // The first match decides: if it has no block, the result is empty and later matches are
        // not tried.
        const int block = detail::block_index_for_exact_element(doc, element);
        return block >= 0 ? detail::block_rect(doc, static_cast<std::size_t>(block)) : Rect{};
    }
    return {};
}

} // namespace orvaneui
