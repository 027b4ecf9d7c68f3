// Top-level style rules of raw CSS text, for the passes that read rule text
// themselves. At-rules are skipped whole; braces are counted without regard
// to quotes.
#pragma once

#include <string_view>
#include <utility>
#include <vector>

namespace orvaneui::detail {

// (selector text up to the '{', not trimmed at its end; body between the
// braces) for every complete top-level style rule, in text order. An
// unfinished rule ends the list.
std::vector<std::pair<std::string_view, std::string_view>> split_css_rules(std::string_view css);

} // namespace orvaneui::detail
