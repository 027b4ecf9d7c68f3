// The optional base URL of a user stylesheet, as Document and App take it:
// None picks the one-argument form (which also forgets an earlier base);
// anything else becomes a string first, so a base that does not convert
// raises pybind11's cast error before anything native changes.
#pragma once

#include <pybind11/pybind11.h>

#include <string>
#include <string_view>

namespace orvaneui::python {

template <class WithoutBase, class WithBase>
void with_optional_base_url(const pybind11::object& base_url, WithoutBase without_base, WithBase with_base) {
    if (base_url.is_none()) {
        without_base();
        return;
    }
    const std::string base = base_url.cast<std::string>();
    with_base(std::string_view(base));
}

} // namespace orvaneui::python
