// Documents loaded through Document::set_html, with lookups of their blocks
// and of the computed records the loader stored for them.
#pragma once

#include "css/style_resolver.hpp"
#include "document/document_impl.hpp"
#include "orvaneui/document.hpp"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace orvaneui::test {

inline int block_index(const Document& document, std::string_view id) {
    const auto& blocks = document.impl->blocks;
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        if (blocks[i].id == id) return int(i);
    }
    return -1;
}

inline int first_block_with_tag(const Document& document, std::string_view tag) {
    const auto& blocks = document.impl->blocks;
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        if (blocks[i].tag == tag) return int(i);
    }
    return -1;
}

// The computed record of the block with this id; a default record and a
// test failure when there is none.
inline detail::ComputedStyle computed_of(const Document& document, std::string_view id) {
    const int index = block_index(document, id);
    if (index < 0) {
        ADD_FAILURE() << "no block with id " << id;
        return {};
    }
    return document.impl->style_store.computed(document.impl->blocks[std::size_t(index)].element);
}

inline detail::AnimatedStyle animated_of(const Document& document, std::string_view id) {
    const int index = block_index(document, id);
    if (index < 0) {
        ADD_FAILURE() << "no block with id " << id;
        return {};
    }
    return document.impl->style_store.animated(document.impl->blocks[std::size_t(index)].element);
}

} // namespace orvaneui::test
