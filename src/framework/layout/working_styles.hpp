// The styles one layout pass works with, by block: the style store's own
// computed style, or the pass's copy where a step rewrote it (collapsed
// margins, an empty input's height, a table cell's column width). Only the
// rewritten ones are copied.
//
// Invariant: between reset() (or keep()) and the next change of the style
// store, each entry reads the block's style as the store holds it, or the
// pass's copy of it; a reference edit() returns stays valid until reset().
// A step that may change the store (and so move its styles) first takes
// copies of every entry with own_all().
//
// A pass may keep the last pass's entries and copies (keep()) where the
// store's records stayed where they were (StyleStore::places()): it then
// points back at the store (restore()) every entry whose style or copy may
// be out of date. touched() lists the entries whose pointer or copy changed
// since reset() or keep(), which is what a kept input must follow.
//
// report_edits() names the entries whose bytes may differ from the last
// pass's: those touched, and after reset() those that read a copy then.
#pragma once

#include "css/cascade/style_store.hpp"
#include "css/compute/computed_style.hpp"
#include "css/compute/element_id.hpp"
#include "layout/changed_inputs.hpp"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <deque>
#include <span>
#include <vector>

namespace orvaneui::detail {

class WorkingStyles {
public:
    // Room for `count` blocks, each to be pointed at its style with point();
    // the last pass's copies are let go.
    void reset(std::size_t count) {
        copied_before_.clear();
        for (std::size_t i = 0; i < copied_.size(); ++i) {
            if (copied_[i] != 0) copied_before_.push_back(static_cast<int>(i));
        }
        styles_.resize(count);
        copied_.assign(count, 0);
        copy_slot_.assign(count, 0);
        copies_.clear();
        touched_marks_.assign(count, 0);
        touched_.clear();
        owns_all_ = false;
    }
    // Whether keep() may serve a pass over `count` blocks of `store`: the
    // last pass pointed them into the same records and did not own_all().
    bool keepable(const StyleStore& store, std::size_t count) const {
        return !owns_all_ && store_ == &store && places_ == store.places() && styles_.size() == count &&
               copied_.size() == count;
    }
    // A pass that keeps every entry and copy of the last (keepable() holds).
    void keep() {
        for (const int i : touched_) touched_marks_[static_cast<std::size_t>(i)] = 0;
        touched_.clear();
        copied_before_.clear();
    }
    // Notes the store whose records the entries read (after the pointing).
    void note_store(const StyleStore& store) {
        store_ = &store;
        places_ = store.places();
    }
    // Entry i reads the store's style of `element` (a live handle).
    const ComputedStyle& point(std::size_t i, const StyleStore& store, ElementId element) {
        const ComputedStyle& style = store.computed(element);
        styles_[i] = &style;
        return style;
    }
    // Entry i reads the store's style again; its copy, if any, is let go
    // (its room is used by the entry's next copy). True when it read
    // another style before.
    bool restore(std::size_t i, const StyleStore& store, ElementId element) {
        const ComputedStyle& style = store.computed(element);
        copied_[i] = 0;
        if (styles_[i] == &style) return false;
        styles_[i] = &style;
        touch(i);
        return true;
    }
    std::size_t size() const { return styles_.size(); }
    const ComputedStyle& operator[](std::size_t i) const { return *styles_[i]; }
    // Entry i as the pass's own copy, made byte for byte on the first edit
    // (byte-wise comparisons of styles then see no other change).
    ComputedStyle& edit(std::size_t i) {
        touch(i);
        if (copied_[i] == 0) {
            ComputedStyle* copy = nullptr;
            if (copy_slot_[i] != 0) {
                copy = &copies_[copy_slot_[i] - 1];
            } else {
                copy = &copies_.emplace_back();
                copy_slot_[i] = static_cast<std::uint32_t>(copies_.size());
            }
            std::memcpy(static_cast<void*>(copy), styles_[i], sizeof(ComputedStyle));
            styles_[i] = copy;
            copied_[i] = 1;
        }
        return *const_cast<ComputedStyle*>(styles_[i]);
    }
    // Whether entry i reads the pass's copy.
    bool copied(std::size_t i) const { return copied_[i] != 0; }
    // Every entry copied: the entries no longer read the store (and the
    // next pass starts afresh).
    void own_all() {
        for (std::size_t i = 0; i < styles_.size(); ++i) edit(i);
        owns_all_ = true;
    }
    // The entries whose bytes may differ from the last pass's: after
    // keep() those touched; after reset() those touched and those that
    // read a copy in the last pass (they read the store's bytes again).
    void report_edits(ChangedInputs& changed) const {
        for (const int i : touched_) changed.add(i);
        for (const int i : copied_before_) changed.add(i);
    }
    // The entries whose pointer or copy changed since reset() or keep(),
    // each once (after reset() those a step edited or restored since:
    // report_edits() reads them).
    std::span<const int> touched() const { return touched_; }
    // Heap bytes held (the copies' blocks estimated from their count).
    std::size_t bytes() const {
        return styles_.capacity() * sizeof(const ComputedStyle*) + copied_.capacity() +
               copy_slot_.capacity() * sizeof(std::uint32_t) + touched_marks_.capacity() +
               (touched_.capacity() + copied_before_.capacity()) * sizeof(int) + copies_.size() * sizeof(ComputedStyle);
    }

private:
    void touch(std::size_t i) {
        if (touched_marks_[i] != 0) return;
        touched_marks_[i] = 1;
        touched_.push_back(static_cast<int>(i));
    }

    std::vector<const ComputedStyle*> styles_;
    std::vector<char> copied_;
    // Per entry its room in copies_ plus one (0: none yet); the room stays
    // the entry's until reset().
    std::vector<std::uint32_t> copy_slot_;
    // A deque: a copy stays where it is while later ones are added.
    std::deque<ComputedStyle> copies_;
    std::vector<char> touched_marks_;
    std::vector<int> touched_;
    bool owns_all_ = false;
    const StyleStore* store_ = nullptr;
    std::uint64_t places_ = 0;
    std::vector<int> copied_before_;
};

} // namespace orvaneui::detail
