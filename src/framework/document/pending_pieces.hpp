// Declarations of the stylesheet, rule and block-list pieces that loading
// calls, until their own headers arrive; each goes once its header is here.
#pragma once

#include "css/resolved_style.hpp"
#include "document/document_impl.hpp"
#include "document/grid_track_hint.hpp"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace orvaneui {

namespace detail {

// Element and block helpers.
struct ScrollStateEntry {
    lxb_dom_element_t* element = nullptr;
    std::string id;
    std::string name;
    std::string tag;
    int scroll_y = 0;
};
std::vector<ScrollStateEntry> snapshot_scroll_state(const DocumentImpl& doc, bool keep_elements);
void restore_scroll_state(DocumentImpl& doc, const std::vector<ScrollStateEntry>& entries);
std::vector<std::string> split_classes(std::string_view classes);

// The block builder.
void collect_blocks(DocumentImpl& doc, lxb_dom_node_t* node, const ResolvedStyle& parent, int parent_index);

} // namespace detail
} // namespace orvaneui
