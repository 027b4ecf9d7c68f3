// Temporary stand-ins for the element helpers and the block builder, only so
// that loading links and yields element blocks; removed when the real pieces
// arrive.
#include "css/style_resolver.hpp"
#include "document/dom_walk.hpp"
#include "document/pending_pieces.hpp"

#include <lexbor/dom/interfaces/element.h>

#include <utility>

namespace orvaneui::detail {

namespace {
// A missing attribute and one with an empty value both come back as an empty string. The name goes
// over with its length, so it need not end in a null byte.
std::string attr(lxb_dom_element_t* element, std::string_view name) {
    size_t n = 0;
    const lxb_char_t* v =
        lxb_dom_element_get_attribute(element, reinterpret_cast<const lxb_char_t*>(name.data()), name.size(), &n);
    return v != nullptr ? std::string(reinterpret_cast<const char*>(v), n) : std::string();
}
} // namespace

std::vector<std::string> split_classes(std::string_view classes) {
    std::vector<std::string> out;
    std::size_t i = 0;
    // Runs of blanks never give an empty name: for " a  b" the two passes append "a" and "b".
    // After trailing blanks i is already at the end, so j equals i and nothing is appended.
    while (i < classes.size()) {
        while (i < classes.size() && (classes[i] == ' ' || classes[i] == '\t' || classes[i] == '\n')) ++i;
        std::size_t j = i;
        while (j < classes.size() && classes[j] != ' ' && classes[j] != '\t' && classes[j] != '\n') ++j;
        if (j > i) out.emplace_back(classes.substr(i, j - i));
        i = j;
    }
    return out;
}

std::vector<ScrollStateEntry> snapshot_scroll_state(const DocumentImpl& doc, bool keep_elements) {
    std::vector<ScrollStateEntry> out;
    for (const Block& block : doc.blocks) {
        // Blocks at offset 0 get no entry, so a restore does not touch them.
        if (block.scroll_y <= 0) continue;
        ScrollStateEntry entry;
        // Without keep_elements an entry can be matched by its id alone.
        entry.element = keep_elements ? doc.style_store.element_of(block.element) : nullptr;
        entry.id = block.id;
        entry.tag = block.tag;
        entry.scroll_y = block.scroll_y;
        out.push_back(std::move(entry));
    }
    return out;
}

// An entry is spent on the first block that matches it. Two blocks sharing an id thus take the
// saved offsets in block order, the first entry going to the first block.
void restore_scroll_state(DocumentImpl& doc, const std::vector<ScrollStateEntry>& entries) {
    std::vector<bool> used(entries.size(), false);
    for (Block& block : doc.blocks) {
        for (std::size_t i = 0; i < entries.size(); ++i) {
            if (used[i]) continue;
            // The null and empty tests keep blocks that have no element or id from matching
            // entries that lack them too.
            const bool same = (entries[i].element != nullptr &&
                               entries[i].element == doc.style_store.element_of(block.element)) ||
                              (!entries[i].id.empty() && entries[i].id == block.id);
            if (!same) continue;
            block.scroll_y = entries[i].scroll_y;
            used[i] = true;
            break;
        }
    }
}

// Appends a block per element in document order, without recursion, so a parent's index is always
// below its children's. With an empty list and parent_index -1, a body holding div > p and then a
// span gives parents -1, 0, 1, 0.
void collect_blocks(DocumentImpl& doc, lxb_dom_node_t* node, const ResolvedStyle& parent, int parent_index) {
    if (node == nullptr) return;
    struct Open {
        lxb_dom_node_t* node;
        int block;
        ResolvedStyle style;
    };
    std::vector<Open> open;
    // The walk ends on climbing back to this node, so the later siblings of the starting node are
    // collected as well.
    lxb_dom_node_t* stop = node->parent;
    lxb_dom_node_t* n = node;
    while (n != nullptr) {
        while (!open.empty() && n->parent != open.back().node) open.pop_back();
        // This may refer into open, so it must not be read after the push_back below, which can
        // move the elements.
        const ResolvedStyle& parent_style = open.empty() ? parent : open.back().style;
        const int parent_block = open.empty() ? parent_index : open.back().block;
        bool descend = false;
        if (is_element_node(n)) {
            lxb_dom_element_t* element = lxb_dom_interface_element(n);
            Block block;
            block.element = doc.style_store.acquire(element);
            size_t length = 0;
            const lxb_char_t* tag = lxb_dom_element_qualified_name(element, &length);
            if (tag != nullptr) block.tag.assign(reinterpret_cast<const char*>(tag), length);
            block.id = attr(element, "id");
            block.classes = split_classes(attr(element, "class"));
            block.parent = parent_block;
            // Without a resolver the element takes its parent's whole style.
            ResolvedStyle style = doc.resolver != nullptr ? doc.resolver->resolve(element, parent_style) : parent_style;
            doc.style_store.computed(block.element) = style.computed;
            doc.style_store.animated(block.element) = style.animated;
            block.animation = style.animation;
            block.animated = style.animated;
            doc.blocks.push_back(std::move(block));
            // The index is read after the block is appended. The style is moved last because the
            // lines above still copy from it.
            open.push_back({n, int(doc.blocks.size()) - 1, std::move(style)});
            descend = true;
        }
        if (descend && n->first_child != nullptr) {
            n = n->first_child;
            continue;
        }
        while (n != nullptr && n->next == nullptr) {
            n = n->parent;
            if (n == stop) n = nullptr;
        }
        if (n != nullptr) n = n->next;
    }
}

} // namespace orvaneui::detail
