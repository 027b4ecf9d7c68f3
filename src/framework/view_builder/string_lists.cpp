// Index selections and string lists: the ready-made selection model, and a
// provider list over a vector of strings whose provider the View keeps per
// key, wired to the strings and to a weakly held selection and checked set.
#include "orvaneui/index_selection.hpp"
#include "orvaneui/view.hpp"

#include "view_builder/virtual_change.hpp"

#include <algorithm>
#include <cmath>

namespace orvaneui {

void IndexSelection::apply(std::size_t index, SelectMod mode, std::size_t count) {
    switch (mode) {
    case SelectMod::Range: {
        indices_.clear();
        const std::size_t last = count - 1; // count 0: every index qualifies
        const std::size_t low = std::min(index, anchor_);
        const std::size_t high = std::min(std::max(index, anchor_), last);
        if (last >= low) {
            for (std::size_t i = low;; ++i) {
                indices_.push_back(i);
                if (i == high) break;
            }
        }
        break;
    }
    case SelectMod::Toggle: {
        const auto at = std::find(indices_.begin(), indices_.end(), index);
        if (at != indices_.end()) {
            indices_.erase(at);
        } else {
            indices_.push_back(index);
        }
        anchor_ = index;
        break;
    }
    default:
        indices_.assign(1, index);
        anchor_ = index;
        break;
    }
    if (on_change) on_change();
}

void IndexSelection::clear() {
    indices_.clear();
    if (on_change) on_change();
}

bool IndexSelection::contains(std::size_t index) const {
    return std::find(indices_.begin(), indices_.end(), index) != indices_.end();
}

namespace {

detail::WeakHandle handle_of(const IndexSelection* selection) {
    return selection != nullptr ? selection->weak_handle() : detail::WeakHandle();
}

IndexSelection* live_selection(const detail::WeakHandle& handle) {
    return detail::resolve_provider<IndexSelection>(handle);
}

// The six callbacks, each reading the state as it is when called.
void install_string_list_callbacks(View::StringListState& s) {
    s.on_item_count = [&s] { return s.count; };
    s.on_item_text = [&s](std::size_t i) {
        return s.items.read != nullptr && i < s.items.count ? s.items.read(s.items.strings, i) : std::string();
    };
    s.on_is_selected = [&s](std::size_t i) {
        const IndexSelection* selection = live_selection(s.selection);
        return selection != nullptr && selection->contains(i);
    };
    s.on_activate = [&s](std::size_t i, SelectMod mode) {
        IndexSelection* selection = live_selection(s.selection);
        if (selection != nullptr) selection->apply(i, mode, s.count);
    };
    s.on_is_checked = [&s](std::size_t i) {
        const IndexSelection* checked = live_selection(s.checked);
        return checked != nullptr && checked->contains(i);
    };
    // The row's membership follows the reported state; a report that matches
    // it (a repeated one, or a box that showed a stale state) changes nothing.
    s.on_set_checked = [&s](std::size_t i, bool on) {
        IndexSelection* checked = live_selection(s.checked);
        if (checked == nullptr || checked->contains(i) == on) return;
        checked->apply(i, SelectMod::Toggle, s.count);
    };
}

} // namespace

View::StringListState& View::string_list_state(std::string_view key) {
    for (auto& [owned_key, state] : owned_providers_) {
        if (owned_key == key) return *state;
    }
    owned_providers_.emplace_back(std::string(key), std::make_unique<StringListState>());
    return *owned_providers_.back().second;
}

WidgetRef View::virtual_list(std::string_view key, const std::vector<std::string>& items,
                             const StringListOptions& options, std::source_location loc) {
    const auto read = [](const void* strings, std::size_t i) {
        const auto& vector = *static_cast<const std::vector<std::string>*>(strings);
        return i < vector.size() ? vector[i] : std::string();
    };
    return virtual_list(key, StringSource{&items, items.size(), read}, options, loc);
}

WidgetRef View::virtual_list(std::string_view key, const StringSource& items, const StringListOptions& options,
                             std::source_location loc) {
    StringListState& state = string_list_state(key);
    // The caller's strings, for this build only: a row callback that throws
    // leaves no pointer behind.
    struct Lend {
        StringListState& state;
        ~Lend() { state.items = {}; }
    } lend{state};
    state.items = items;
    state.count = items.read != nullptr ? items.count : 0;
    state.selection = handle_of(options.selection);
    state.checked = handle_of(options.checked);
    if (!state.installed) {
        if (std::isfinite(options.item_size) && options.item_size > 0) state.default_item_size = options.item_size;
        install_string_list_callbacks(state);
        state.installed = true;
    }
    state.checkboxes = live_selection(state.checked) != nullptr;
    return virtual_list(key, state, options.axis, options.classes, loc);
}

WidgetRef View::virtual_list(std::string_view key, const std::vector<std::string>& items, std::source_location loc) {
    return virtual_list(key, items, StringListOptions{}, loc);
}

} // namespace orvaneui
