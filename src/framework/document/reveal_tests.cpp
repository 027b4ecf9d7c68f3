#include "document/reveal_tests.hpp"

#include "core/env_switch.hpp"
#include "core/trace_line.hpp"
#include "css/cascade/style_resolver.hpp"
#include "document/block_helpers.hpp"
#include "document/block_style_steps.hpp"
#include "document/document_impl.hpp"
#include "document/dom_walk.hpp"
#include "document/restyle.hpp"

#include <algorithm>
#include <string>
#include <unordered_set>

#include <lexbor/html/interfaces/document.h>

namespace orvaneui::detail {

namespace {

using Display = ComputedStyle::Display;

// svg content never becomes blocks, so it is never resolved.
bool qualifies(lxb_dom_node_t* node) {
    return is_element_node(node) && node->ns == LXB_NS_HTML && tag_view(lxb_dom_interface_element(node)) != "svg";
}

bool visible(const ResolvedStyle& style) {
    return style.computed.display != Display::None;
}

bool inline_level(const ComputedStyle& c) {
    return c.display == Display::Inline || c.display == Display::InlineBlock || c.display == Display::InlineFlex ||
           c.display == Display::InlineGrid;
}

bool flex_or_grid(const ComputedStyle& c) {
    return c.display >= Display::Flex && c.display <= Display::InlineGrid;
}

// Whether an ancestor's display is none: such a block takes no place, and
// showing the ancestor restyles it back where collection put it.
bool below_hidden(const DocumentImpl& doc, const Block& block) {
    for (int i = block.parent; i >= 0; i = doc.blocks[std::size_t(i)].parent) {
        const Block& b = doc.blocks[std::size_t(i)];
        if (doc.styles.style_store.element_of(b.element) == nullptr) continue;
        if (doc.styles.style_store.computed(b.element).display == Display::None) return true;
    }
    return false;
}

bool owns_block(const DocumentImpl& doc, const lxb_dom_element_t* element) {
    return doc.block_index.find(doc, element) >= 0;
}

// A child without a block shows now, or its text was merged into a run that
// it no longer belongs in.
bool blockless_child_changed(const DocumentImpl& doc, const lxb_dom_element_t* child, const ResolvedStyle& style) {
    return visible(style) || doc.merged_inline_elements.count(child) != 0;
}

// The stored records of the block, as the style its children inherit from.
ResolvedStyle stored_parent_style(const DocumentImpl& doc, const Block& block) {
    ResolvedStyle parent;
    parent.computed = doc.styles.style_store.computed(block.element);
    parent.animated = doc.styles.style_store.animated(block.element);
    parent.custom_properties = block.custom_props;
    return parent;
}


void trace_reveal(lxb_dom_element_t* child, int block_index) {
    // Read afresh each time so tracing can be switched on in a running session.
    if (!env_is_set("ORVANEUI_MENU_TRACE")) return;
    TraceLine()
        .str("[reveal] blockless child <").str(tag_name(child)).str("> cls='").str(attr_string(child, "class"))
        .str("' under blk ").num(block_index)
        .emit();
}

bool body_child_reveals(DocumentImpl& doc) {
    if (doc.styles.resolver == nullptr || doc.html_document == nullptr) return false;
    lxb_html_body_element_t* body = lxb_html_document_body_element(doc.html_document);
    if (body == nullptr) return false;
    for (lxb_dom_node_t* n = lxb_dom_interface_node(body)->first_child; n != nullptr; n = n->next) {
        if (!qualifies(n)) continue;
        lxb_dom_element_t* child = lxb_dom_interface_element(n);
        if (owns_block(doc, child)) continue;
        if (blockless_child_changed(doc, child, doc.styles.resolver->resolve(child, doc.styles.root_style))) return true;
    }
    return false;
}

} // namespace

bool selector_mutation_reveals_hidden_subtree(DocumentImpl& doc, int root) {
    if (root < 0) return body_child_reveals(doc);
    if (std::size_t(root) >= doc.blocks.size()) return false;
    const std::size_t end = subtree_end(doc.blocks, root);
    std::unordered_set<const lxb_dom_element_t*> with_blocks;
    for (std::size_t i = std::size_t(root); i < end; ++i) {
        if (lxb_dom_element_t* e = doc.styles.style_store.element_of(doc.blocks[i].element)) with_blocks.insert(e);
    }
    for (std::size_t i = std::size_t(root); i < end; ++i) {
        lxb_dom_element_t* element = doc.styles.style_store.element_of(doc.blocks[i].element);
        if (element == nullptr) continue;
        const ResolvedStyle parent = stored_parent_style(doc, doc.blocks[i]);
        for (lxb_dom_node_t* n = lxb_dom_interface_node(element)->first_child; n != nullptr; n = n->next) {
            if (!qualifies(n) || doc.styles.resolver == nullptr) continue;
            lxb_dom_element_t* child = lxb_dom_interface_element(n);
            if (with_blocks.count(child) != 0) continue;
            if (blockless_child_changed(doc, child, doc.styles.resolver->resolve(child, parent))) {
                trace_reveal(child, int(i));
                return true;
            }
        }
    }
    return false;
}

bool restyle_strands_a_box(DocumentImpl& doc, int root) {
    if (root >= 0 && std::size_t(root) >= doc.blocks.size()) return false;
    const std::size_t begin = root < 0 ? 0 : std::size_t(root);
    const std::size_t end = root < 0 ? doc.blocks.size() : subtree_end(doc.blocks, root);
    return restyle_strands_a_box(doc, BlockRange{begin, end});
}

// The block before `index` among its parent's children, or -1.
int previous_sibling(const DocumentImpl& doc, std::size_t index) {
    const int parent = doc.blocks[index].parent;
    int j = int(index) - 1;
    while (j >= 0 && doc.blocks[std::size_t(j)].parent != parent) {
        if (j == parent) return -1;
        j = doc.blocks[std::size_t(j)].parent;
    }
    return j;
}

// Whether the block stands between two runs of its parent.
bool between_runs(const DocumentImpl& doc, std::size_t index) {
    const int before = previous_sibling(doc, index);
    if (before < 0 || !doc.blocks[std::size_t(before)].anonymous_run) return false;
    const std::size_t after = subtree_end(doc.blocks, int(index));
    return after < doc.blocks.size() && doc.blocks[after].parent == doc.blocks[index].parent &&
           doc.blocks[after].anonymous_run;
}

// Whether an element child of the block's element had its text merged into
// a run: under a flex or grid container it is an item of its own.
bool has_merged_child(const DocumentImpl& doc, const Block& block) {
    const lxb_dom_element_t* element = doc.styles.style_store.element_of(block.element);
    if (element == nullptr) return false;
    for (lxb_dom_node_t* n = lxb_dom_interface_node(element)->first_child; n != nullptr; n = n->next) {
        if (is_element_node(n) && doc.merged_inline_elements.count(lxb_dom_interface_element(n)) != 0) return true;
    }
    return false;
}

bool restyle_strands_a_box(DocumentImpl& doc, const BlockRange& blocks) {
    // Collecting the blocks again clears it.
    if (doc.collected_text_stale) return true;
    const std::size_t begin = blocks.begin;
    const std::size_t end = std::min(blocks.end, doc.blocks.size());
    for (std::size_t i = begin; i < end; ++i) {
        const Block& b = doc.blocks[i];
        if (b.anonymous_run && b.parent >= 0 && !doc.merged_inline_elements.empty() &&
            flex_or_grid(doc.styles.style_store.computed(doc.blocks[std::size_t(b.parent)].element)) &&
            has_merged_child(doc, doc.blocks[std::size_t(b.parent)])) {
            return true;
        }
        if (doc.styles.style_store.element_of(b.element) == nullptr) continue;
        // The block's own style rules most blocks out before its parent is read.
        const ComputedStyle& c = doc.styles.style_store.computed(b.element);
        const bool in_line = inline_level(c) && c.float_side == ComputedStyle::FloatSide::None;
        const bool in_run = b.parent >= 0 && doc.blocks[std::size_t(b.parent)].anonymous_run;
        if (in_run) {
            // A run under a flex or grid container holds text only.
            if (flex_or_grid(parent_style_context(doc, b.parent).computed)) return true;
            // A box hidden in place keeps its place in the line, unless it
            // opens the line: collection starts none for a hidden box.
            if (c.display == Display::None) {
                if (i == std::size_t(b.parent) + 1) return true;
                continue;
            }
            if (!in_line) return true;
            continue;
        }
        if (c.display == Display::None) {
            // Collection puts a hidden box in the run open before it, which
            // then goes on after it: the lines on both sides are one.
            if (between_runs(doc, i) && !flex_or_grid(parent_style_context(doc, int(i)).computed)) return true;
            continue;
        }
        if (!in_line) continue;
        if (!flex_or_grid(parent_style_context(doc, int(i)).computed) && !below_hidden(doc, b)) return true;
    }
    return false;
}

bool pseudo_state_reveals_hidden_subtree(DocumentImpl& doc, int root) {
    if (root < 0 || std::size_t(root) >= doc.blocks.size()) return false;
    if (doc.styles.pseudo_rules.empty() || doc.styles.resolver == nullptr) return false;
    const std::size_t end = subtree_end(doc.blocks, root);
    for (std::size_t i = std::size_t(root); i < end; ++i) {
        lxb_dom_element_t* element = doc.styles.style_store.element_of(doc.blocks[i].element);
        if (element == nullptr) continue;
        const ResolvedStyle parent = stored_parent_style(doc, doc.blocks[i]);
        for (lxb_dom_node_t* n = lxb_dom_interface_node(element)->first_child; n != nullptr; n = n->next) {
            if (!qualifies(n)) continue;
            lxb_dom_element_t* child = lxb_dom_interface_element(n);
            if (owns_block(doc, child)) continue;
            ResolvedStyle style = doc.styles.resolver->resolve(child, parent);
            Block probe;
            probe.element = doc.styles.style_store.acquire(child);
            probe.tag = tag_name(child);
            probe.id = attr_string(child, "id");
            probe.classes = split_classes(attr_view(child, "class"));
            probe.attrs.bind(child);
            probe.parent = int(i);
            apply_pseudo_overlay(doc, probe, style);
            if (visible(style)) return true;
        }
    }
    return false;
}

} // namespace orvaneui::detail
