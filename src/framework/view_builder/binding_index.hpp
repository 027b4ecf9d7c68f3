// Where each node's handler stands in one of the View's binding lists, so
// that binding (every pass binds its handlers again) costs a probe, not a
// scan of the list.
//
// Invariant: the table maps the id of every binding to its position. Ids
// whose binding went keep stale entries until the table is rebuilt; a
// position is therefore always checked against the list.
#pragma once

#include "view_builder/id_table.hpp"
#include "orvaneui/widget_node.hpp"

#include <algorithm>
#include <cstddef>
#include <optional>
#include <utility>
#include <vector>

namespace orvaneui::detail {

struct BindingIndex {
    IdTable at;

    // Where the binding of `id` stands in `bindings`, if it has one.
    template <class Binding>
    std::optional<std::size_t> position(const std::vector<Binding>& bindings, StableId id) const {
        if (id == 0) { // never in the table
            const auto it = std::find_if(bindings.begin(), bindings.end(), [](const Binding& b) { return b.id == 0; });
            if (it == bindings.end()) return std::nullopt;
            return std::size_t(it - bindings.begin());
        }
        const std::optional<std::uint32_t> p = at.find(id);
        if (!p || *p >= bindings.size() || bindings[*p].id != id) return std::nullopt;
        return *p;
    }

    // Replaces the node's handler in its place, else adds the node last.
    template <class Binding, class Handler>
    void bind(std::vector<Binding>& bindings, StableId id, Handler handler) {
        if (const std::optional<std::size_t> p = position(bindings, id)) {
            bindings[*p].handler = std::move(handler);
            return;
        }
        at.put(id, std::uint32_t(bindings.size()));
        bindings.push_back(Binding{id, std::move(handler)});
    }

    // Drops the bindings of the ids (sorted); the others keep their order.
    template <class Binding>
    void drop(std::vector<Binding>& bindings, const std::vector<StableId>& sorted_ids) {
        const bool any = std::any_of(sorted_ids.begin(), sorted_ids.end(),
                                     [&](StableId id) { return position(bindings, id).has_value(); });
        if (!any) return;
        std::size_t kept = 0;
        for (std::size_t i = 0; i < bindings.size(); ++i) {
            if (std::binary_search(sorted_ids.begin(), sorted_ids.end(), bindings[i].id)) continue;
            if (kept != i) {
                bindings[kept] = std::move(bindings[i]);
                at.put(bindings[kept].id, std::uint32_t(kept));
            }
            ++kept;
        }
        bindings.erase(bindings.begin() + static_cast<std::ptrdiff_t>(kept), bindings.end());
        // Stale entries may outnumber the live ones after many drops.
        if (at.size() > 2 * bindings.size() + 64) rebuild(bindings);
    }

    template <class Binding>
    void rebuild(const std::vector<Binding>& bindings) {
        at.clear();
        for (std::size_t i = 0; i < bindings.size(); ++i) at.put(bindings[i].id, std::uint32_t(i));
    }
};

} // namespace orvaneui::detail
