// The change strings the interaction layer sends a provider list or tree
// when the user acts on a row, read into one call on the provider:
//
//   "activate:<i>:range" / ":toggle" / ":<other>"  on_activate(i, Range / Toggle / Replace)
//   "check:<i>:1" / ":<other>"                     on_set_checked(i, true / false)
//   "toggle:<i>"                                   on_toggle(i), trees only
//
// An index is an unsigned 64-bit decimal: it begins with a digit (leading
// zeros allowed), the longest run of digits is the number and what follows
// it up to the ':' is ignored. Strings shorter than 6 characters, unknown
// prefixes, a missing ':' after the index of "activate:" and "check:", an
// index that does not begin with a digit and one above 2^64 - 1 are
// ignored. Prefixes are compared case-sensitively.
#pragma once

#include "orvaneui/virtual_list.hpp"

#include <cstddef>
#include <string_view>

namespace orvaneui::detail {

enum class VirtualChangeKind : std::uint8_t { Ignored, Activate, Check, Toggle };

struct VirtualChange {
    VirtualChangeKind kind = VirtualChangeKind::Ignored;
    std::size_t index = 0;
    SelectMod mode = SelectMod::Replace; // Activate
    bool checked = false;                // Check
};

// `tree`: "toggle:" is understood too.
VirtualChange parse_virtual_change(std::string_view text, bool tree);

// The provider of a change handler while it lives, else null.
template <class Provider>
Provider* resolve_provider(const WeakHandle& handle) {
    void* object = handle.get();
    return object != nullptr ? static_cast<Provider*>(static_cast<Trackable*>(object)) : nullptr;
}

// The list's part of a change: the row action on the provider's callbacks.
template <class Provider>
void deliver_row_change(Provider& provider, const VirtualChange& change) {
    if (change.kind == VirtualChangeKind::Activate && provider.on_activate) {
        provider.on_activate(change.index, change.mode);
    } else if (change.kind == VirtualChangeKind::Check && provider.on_set_checked) {
        provider.on_set_checked(change.index, change.checked);
    }
}

} // namespace orvaneui::detail
