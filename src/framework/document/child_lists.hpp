// The children of every block as one array: block i's children, in block
// order, are one run of it. A list of lists would hold a heap block per
// parent.
//
// Invariant: after assign(), (*this)[i] lists exactly the blocks j > i whose
// parent is i, in increasing order; size() is the count of blocks given.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace orvaneui::detail {

class ChildLists {
public:
    // `parents[j]` is block j's parent, or -1; a parent that does not come
    // before its child gives it no list.
    void assign(std::span<const int> parents) {
        const std::size_t n = parents.size();
        first_.assign(n + 1, 0);
        for (std::size_t j = 0; j < n; ++j) {
            const int p = parents[j];
            if (p >= 0 && static_cast<std::size_t>(p) < j) ++first_[static_cast<std::size_t>(p) + 1];
        }
        for (std::size_t i = 0; i < n; ++i) first_[i + 1] += first_[i];
        items_.resize(first_[n]);
        // Each list is filled from its start, which first_[p] holds until
        // the fill has passed p's children; first_ is then shifted back.
        for (std::size_t j = 0; j < n; ++j) {
            const int p = parents[j];
            if (p >= 0 && static_cast<std::size_t>(p) < j) items_[first_[static_cast<std::size_t>(p)]++] = static_cast<int>(j);
        }
        for (std::size_t i = n; i > 0; --i) first_[i] = first_[i - 1];
        first_[0] = 0;
    }
    std::size_t size() const { return first_.empty() ? 0 : first_.size() - 1; }
    std::span<const int> operator[](std::size_t i) const {
        return std::span<const int>(items_.data() + first_[i], first_[i + 1] - first_[i]);
    }
    std::size_t bytes() const { return first_.capacity() * sizeof(std::uint32_t) + items_.capacity() * sizeof(int); }

private:
    std::vector<std::uint32_t> first_; // by block, and one past the last
    std::vector<int> items_;
};

} // namespace orvaneui::detail
