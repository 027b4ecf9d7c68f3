// One build pass of a View in a personality, written out as an HTML
// fragment, for the golden-fragment tables of the widget tests. The pass
// must leave no diagnostics.
#pragma once

#include "orvaneui/view.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace orvaneui::test {

inline std::string fragment(ViewTheme theme, const std::function<void(View&)>& build) {
    View view(theme);
    view.begin(nullptr);
    build(view);
    view.end();
    EXPECT_EQ(view.diagnostics(), std::vector<std::string>{});
    return view.to_html_fragment();
}

} // namespace orvaneui::test
