// Stable names for the cases of parameterised tests. ctest lists each case
// under the name its generator gives (gtest_discover_tests with
// NO_PRETTY_VALUES): no printed value reaches a test's name, where a struct
// would print as its bytes, pointers and all, which change from build to
// build. A case without a generator is named by its index.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <string_view>

namespace orvaneui::test {

// "<index>_<text>": the index keeps names unique, the text (its runs of
// characters other than ASCII letters and digits each one '_', at most 40
// characters) makes them readable. Case 3 of "calc(2 * 8px)" is "3_calc_2_8px_".
inline std::string param_name(std::size_t index, std::string_view text) {
    std::string name = std::to_string(index) + '_';
    for (char c : text) {
        if (name.size() >= 40) break;
        const bool word = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        if (word) {
            name += c;
        } else if (name.back() != '_') {
            name += '_';
        }
    }
    return name;
}

// The generator naming each case by one text member: NameFrom<&Case::css>{}.
template <auto Member>
struct NameFrom {
    template <class Case>
    std::string operator()(const ::testing::TestParamInfo<Case>& info) const {
        return param_name(info.index, info.param.*Member);
    }
};

// The generator for cases that are texts themselves.
struct NameFromText {
    template <class Text>
    std::string operator()(const ::testing::TestParamInfo<Text>& info) const {
        return param_name(info.index, info.param);
    }
};

} // namespace orvaneui::test
