// The row sizes of a sized provider list (one with on_item_size), summed as
// far as builds have needed them and kept between builds, so a build asks
// only for the rows of its window and those it has not asked before.
//
// What the sums hold is the answer of one provider for one row count and
// default size: they start over when the provider (another object behind
// the list), its row count or its default_item_size changes. Sizes that
// change while all three stay are seen when their rows come into a window,
// whose rows each build asks again: a row answering otherwise drops the
// sums from it on. Until then a row keeps the size it had when asked.
#pragma once

#include "orvaneui/view.hpp"

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace orvaneui::detail {

class RowSizeSums {
public:
    // What the sums were taken from.
    struct Source {
        std::uint32_t slot = 0;
        std::uint32_t generation = 0;
        std::uint64_t count = 0;
        double default_size = 0;
        bool operator==(const Source&) const = default;
    };

    // Keeps the sums when they come from `source`, else empties them.
    void use(const Source& source) {
        if (source == source_ && !ends_.empty()) return;
        source_ = source;
        ends_.clear();
    }
    // Rows whose sizes are kept: 0 to measured() - 1.
    std::uint64_t measured() const { return ends_.size(); }
    // The sum of the sizes of rows [0, end); end <= measured().
    double sum_to(std::uint64_t end) const { return end == 0 ? 0.0 : ends_[std::size_t(end - 1)]; }
    double size_of(std::uint64_t row) const { return sum_to(row + 1) - sum_to(row); }
    // Appends the size of the next row.
    void append(double size) { ends_.push_back(sum_to(measured()) + size); }
    // Forgets the rows from `row` on.
    void drop_from(std::uint64_t row) {
        if (row < measured()) ends_.resize(std::size_t(row));
    }
    // The first kept row that ends beyond `offset`; measured() when none.
    // Sizes are at least 0, so the ends never fall.
    std::uint64_t row_ending_after(double offset) const {
        return std::uint64_t(std::upper_bound(ends_.begin(), ends_.end(), offset) - ends_.begin());
    }

private:
    Source source_;
    std::vector<double> ends_; // ends_[i]: the sum of rows 0 to i
};

// The sums of a View's sized lists by list key. A list not built in a pass
// loses its sums when the pass ends.
class KeptRowSizes {
public:
    RowSizeSums& for_list(std::string_view key) {
        auto it = lists_.find(key);
        if (it == lists_.end()) it = lists_.emplace(std::string(key), Entry{}).first;
        it->second.used = true;
        return it->second.sums;
    }
    void end_pass() {
        for (auto it = lists_.begin(); it != lists_.end();) {
            if (!it->second.used) {
                it = lists_.erase(it);
                continue;
            }
            it->second.used = false;
            ++it;
        }
    }

private:
    struct Entry {
        RowSizeSums sums;
        bool used = false;
    };
    std::unordered_map<std::string, Entry, NameHash, std::equal_to<>> lists_;
};

} // namespace orvaneui::detail
