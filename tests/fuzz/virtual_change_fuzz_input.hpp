// One fuzz input for the change strings of virtual lists and trees: the
// bytes are the string, handed to a provider list's and a virtual tree's
// change handlers as the View installed them. Whatever the string, nothing
// is called for one shorter than 6 bytes, and a call names the prefix the
// string begins with and the index written right after it (leading zeros
// aside), and a list never toggles.
#pragma once

#include "orvaneui/view.hpp"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace orvaneui::fuzz {

// The decimal text of `index` stands at the start of `field` (after zeros).
inline bool index_written_at(std::string_view field, std::size_t index) {
    while (field.size() > 1 && field[0] == '0' && field[1] >= '0' && field[1] <= '9') field.remove_prefix(1);
    return field.starts_with(std::to_string(index));
}

inline bool run_virtual_change_input(const std::uint8_t* data, std::size_t size) {
    const std::string_view change(reinterpret_cast<const char*>(data), size);
    struct Call {
        std::string prefix;
        std::size_t index;
    };
    std::vector<Call> calls;
    VirtualListProvider list;
    VirtualTreeProvider tree;
    const auto record = [&](auto& p) {
        p.on_item_count = [] { return std::size_t(4); };
        p.on_activate = [&](std::size_t i, SelectMod) { calls.push_back({"activate:", i}); };
        p.on_set_checked = [&](std::size_t i, bool) { calls.push_back({"check:", i}); };
    };
    record(list);
    record(tree);
    tree.on_toggle = [&](std::size_t i) { calls.push_back({"toggle:", i}); };
    View view(ViewTheme::Plain);
    view.begin(nullptr);
    view.virtual_list("list", list);
    view.virtual_tree("tree", tree);
    view.end();

    for (const auto& [name, handler] : view.change_bindings()) {
        calls.clear();
        handler(change);
        if (calls.size() > 1 || (!calls.empty() && size < 6)) return false;
        for (const Call& call : calls) {
            if (!change.starts_with(call.prefix)) return false;
            if (!index_written_at(change.substr(call.prefix.size()), call.index)) return false;
            if (name == "list" && call.prefix == "toggle:") return false;
        }
    }
    return true;
}

} // namespace orvaneui::fuzz
