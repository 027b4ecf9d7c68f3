// IndexSelection: the ready-made selection model of row widgets, an ordered
// set of row indices with an anchor, changed by the same three modes a
// virtual list's row activations carry. A string list (View::virtual_list
// with strings) holds it weakly: destroying it makes the list show nothing
// selected and turns clicks into no-ops.
#pragma once

#include "orvaneui/virtual_list.hpp"
#include "orvaneui/weak_handle.hpp"

#include <cstddef>
#include <functional>
#include <vector>

namespace orvaneui {

class IndexSelection : public Trackable {
public:
    // Changes the selection, then calls on_change (also when nothing
    // changed). `count` rows exist; 0 sets no upper bound.
    //   Replace: exactly { index }; the anchor becomes index.
    //   Toggle:  index removed when selected, else appended; the anchor
    //            becomes index.
    //   Range:   the rows from min(index, anchor) to max(index, anchor),
    //            cut at the last row, ascending (none when the lower end is
    //            past the last row); the anchor stays.
    void apply(std::size_t index, SelectMod mode, std::size_t count = 0);
    // Empties the selection (the anchor stays) and calls on_change.
    void clear();
    bool contains(std::size_t index) const;
    std::size_t size() const { return indices_.size(); }
    std::size_t anchor() const { return anchor_; }
    // The indices in the order they were added.
    const std::vector<std::size_t>& indices() const { return indices_; }

private:
    std::vector<std::size_t> indices_;
    std::size_t anchor_ = 0;

public:
    // Runs synchronously inside apply and clear; destroyed first.
    std::function<void()> on_change;
};

} // namespace orvaneui
