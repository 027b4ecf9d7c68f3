// The JSON text of remote patches.
#pragma once

#include "orvaneui/remote_patch.hpp"

#include <string>
#include <string_view>

namespace orvaneui::detail {

// Appends the text as the inside of a JSON string: backspace, tab, line
// feed, form feed and carriage return as \b \t \n \f \r, the double quote and
// the backslash with a backslash, every other byte below 0x20 as \u00xx
// (lower-case hex); a byte that is not part of well-formed UTF-8 as U+FFFD.
// Everything else, the slash and 0x7F included, is copied.
void patch_json_escape(std::string& out, std::string_view text);

// "create_element" ... "remove_attr"; "unknown" for any other value.
std::string_view patch_op_word(RemotePatchOp op);

} // namespace orvaneui::detail
