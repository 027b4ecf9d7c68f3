// Element ids made from free text (menu keys, colour field keys): lower-case
// ASCII letters, digits and single hyphens.
#pragma once

#include <string>
#include <string_view>

namespace orvaneui::detail {

// Letters are lowered, digits kept; a run of spaces, underscores and hyphens
// becomes one hyphen (none at the start or end); every other byte, each
// byte of a multi-byte UTF-8 character included, is dropped. "color" when
// nothing is left: "__Hello  World__" -> "hello-world", "A+B" -> "ab",
// "ééé" -> "color".
std::string slugify_id(std::string_view text);

} // namespace orvaneui::detail
