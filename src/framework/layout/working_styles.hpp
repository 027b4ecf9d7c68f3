// The styles one layout pass works with, by block: the style store's own
// computed style, or the pass's copy where a step rewrote it (collapsed
// margins, an empty input's height, a table cell's column width). Only the
// rewritten ones are copied.
//
// Invariant: between reset() and the next change of the style store, each
// entry reads the block's style as the store held it at reset(), with this
// pass's rewrites; a reference edit() returns stays valid until reset().
// A step that may change the store (and so move its styles) first takes
// copies of every entry with own_all(). The entries edited in this pass and
// in the last one are those whose bytes may differ from the last pass's
// (report_edits()).
#pragma once

#include "css/cascade/style_store.hpp"
#include "css/compute/computed_style.hpp"
#include "css/compute/element_id.hpp"
#include "layout/changed_inputs.hpp"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <deque>
#include <vector>

namespace orvaneui::detail {

class WorkingStyles {
public:
    // Room for `count` blocks, each to be pointed at its style with point();
    // the last pass's copies are let go.
    void reset(std::size_t count) {
        styles_.resize(count);
        copied_.assign(count, 0);
        copies_.clear();
        edited_before_.swap(edited_);
        edited_.clear();
    }
    // Entry i reads the store's style of `element` (a live handle).
    const ComputedStyle& point(std::size_t i, const StyleStore& store, ElementId element) {
        const ComputedStyle& style = store.computed(element);
        styles_[i] = &style;
        return style;
    }
    std::size_t size() const { return styles_.size(); }
    const ComputedStyle& operator[](std::size_t i) const { return *styles_[i]; }
    // Entry i as the pass's own copy, made byte for byte on the first edit
    // (byte-wise comparisons of styles then see no other change).
    ComputedStyle& edit(std::size_t i) {
        if (copied_[i] == 0) {
            ComputedStyle& copy = copies_.emplace_back();
            std::memcpy(static_cast<void*>(&copy), styles_[i], sizeof(ComputedStyle));
            styles_[i] = &copy;
            copied_[i] = 1;
            edited_.push_back(static_cast<int>(i));
        }
        return *const_cast<ComputedStyle*>(styles_[i]);
    }
    // Every entry copied: the entries no longer read the store.
    void own_all() {
        for (std::size_t i = 0; i < styles_.size(); ++i) edit(i);
    }
    // The entries edited in this pass or the last: an entry edited only in
    // the last reads the store's bytes again.
    void report_edits(ChangedInputs& changed) const {
        for (const int i : edited_) changed.add(i);
        for (const int i : edited_before_) changed.add(i);
    }
    // Heap bytes held (the copies' blocks estimated from their count).
    std::size_t bytes() const {
        return styles_.capacity() * sizeof(const ComputedStyle*) + copied_.capacity() +
               copies_.size() * sizeof(ComputedStyle) + (edited_.capacity() + edited_before_.capacity()) * sizeof(int);
    }

private:
    std::vector<const ComputedStyle*> styles_;
    std::vector<char> copied_;
    // A deque: a copy stays where it is while later ones are added.
    std::deque<ComputedStyle> copies_;
    std::vector<int> edited_;
    std::vector<int> edited_before_;
};

} // namespace orvaneui::detail
