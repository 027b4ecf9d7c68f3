// Dropped-file paths as the layer reports them.
#pragma once

#include <string>
#include <string_view>

namespace orvaneui::detail {

// The path with "." segments, empty segments and a trailing slash removed
// and each ".." taking away the segment before it (at the root it is
// dropped), without looking at the file system (symbolic links stay). An
// absolute path stays absolute ("/" at least); a relative one that cancels
// out gives ".".
std::string normalise_path(std::string_view path);

} // namespace orvaneui::detail
