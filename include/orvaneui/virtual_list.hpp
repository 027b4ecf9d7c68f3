// Virtual lists and trees: what an application hands View::virtual_list and
// View::virtual_tree to show a long run of rows while only the rows in and
// around the visible window exist as nodes.
//
// A provider is a record of row callbacks the application owns. The list
// asks it for the row count, sizes, texts and states during a build, and
// turns the user's row clicks, row checkboxes and tree chevrons into calls
// on it. The list keeps only a weak handle to the provider, so a provider
// destroyed after a build makes later clicks do nothing. Every callback may
// stay empty: no count is an empty list, no size the default size, no
// selection or check callback "not selected" or "unchecked".
//
// Everything runs on the one thread that drives the View.
#pragma once

#include "orvaneui/weak_handle.hpp"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace orvaneui {

class View;

// The direction rows run in; any value other than Horizontal is Vertical.
enum class Axis : std::int32_t {
    Vertical = 0,
    Horizontal = 1,
};

// How an activated row changes a selection: it becomes the selection, it is
// added or removed, or the rows from the anchor to it are selected.
enum class SelectMod : std::int32_t {
    Replace = 0,
    Toggle = 1,
    Range = 2,
};

// Where a dragged row lands relative to a tree row: before it, into it (as
// a child) or after it.
enum class DropPos : std::int32_t {
    Before = 0,
    Into = 1,
    After = 2,
};

// The options list: the application says which rows are visible and the
// list builds them, plus `overscan` rows on each side, between two spacers.
struct VirtualListOptions {
    std::uint64_t item_count = 0;
    std::uint64_t first_item = 0;   // first visible row
    std::uint64_t visible_items = 16;
    std::uint64_t overscan = 2;     // rows built beyond the visible ones on each side;
                                    // at most visible_items are
    double item_size = 24.0;        // CSS px along the list; at least 1 is used
    // Per-row sizes: row j uses element j (at least 0) while j is below the
    // length, item_size after that.
    std::vector<double> item_sizes;
};

// The row callbacks of a provider list; `Derived` is the provider type, so
// one window computation serves lists and trees.
template <class Derived>
class VirtualListProviderBase : public Trackable {
public:
    std::function<std::size_t()> on_item_count;
    // Size of row i in CSS px; a result that is not a finite number above 0
    // gives default_item_size. A View asks for each row once and keeps the
    // sums; it asks the rows it shows again at every build, so a changed
    // size shows once its row comes into view. Rows it has not asked yet
    // count as default_item_size. Another row count or default_item_size
    // makes it ask again from the start.
    std::function<double(std::size_t)> on_item_size;
    // Builds the content of row i into the View being built.
    std::function<void(View&, std::size_t)> on_build_item;
    // Plain text of row i, shown when on_build_item is empty.
    std::function<std::string(std::size_t)> on_item_text;
    std::function<bool(std::size_t)> on_is_selected;
    // The user activated row i: a click (Replace), with Ctrl or Super
    // (Toggle) or with Shift (Range). The index comes as the row carried it,
    // unchecked against the count.
    std::function<void(std::size_t, SelectMod)> on_activate;
    std::function<bool(std::size_t)> on_is_checked;
    // The user changed row i's checkbox to the given state.
    std::function<void(std::size_t, bool)> on_set_checked;
    bool checkboxes = false; // rows carry a checkbox
    double default_item_size = 24.0;
};

class VirtualListProvider : public VirtualListProviderBase<VirtualListProvider> {};

// A tree shown as its visible lines: the application flattens its tree
// (with its expansion state) into rows, each with a depth and an
// expandable and expanded flag. The tree expands nothing itself: a chevron
// click calls on_toggle, and the next build shows what the application made
// of it.
class VirtualTreeProvider : public VirtualListProviderBase<VirtualTreeProvider> {
public:
    std::function<int(std::size_t)> on_depth; // 0 for top-level rows
    std::function<bool(std::size_t)> on_is_expandable;
    std::function<bool(std::size_t)> on_is_expanded;
    std::function<void(std::size_t)> on_toggle;
};

} // namespace orvaneui
