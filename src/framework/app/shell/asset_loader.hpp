// The resource loaders an App installs in its document: the asset-folder
// loader, confined to its folders, and the fallback to the embedded Tavrin
// files. A loader answers a URL with the resource's bytes, "" for not found.
//
// The loaders keep no mutable state: copies may be called from any thread.
#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace orvaneui::detail {

using ResourceLoader = std::function<std::string(std::string_view url)>;

// Whether the URL may name a local file: not empty, no "://" anywhere, not
// beginning with "data:".
bool local_asset_url(std::string_view url);

// Files above this size are refused, as fonts and images are.
inline constexpr std::size_t kMaxAssetFileBytes = std::size_t(64) << 20;

// The whole regular file as bytes; "" when it cannot be opened or read, is not
// a regular file (a directory, a FIFO, a device: none of them blocks) or holds
// more than kMaxAssetFileBytes.
std::string read_file(const std::filesystem::path& path);

// Serves files inside `folders` (an empty list means "."), searched in order;
// the first non-empty file wins. A relative URL is used in a folder only when
// its lexical normal form joined with the folder stays inside the folder's
// normal form; an absolute one only when its normal form lies inside one
// folder's absolute normal form. Non-local URLs and URLs holding a NUL byte
// are refused. One open attempt per folder searched; nothing is cached and
// nothing is logged.
ResourceLoader make_asset_resource_loader(std::vector<std::string> folders);

// Asks `loader` first; when it answers "", the embedded Tavrin file stored
// under the URL's lexical normal form ("" when that form climbs out with
// ".."). `loader` must not be empty.
ResourceLoader with_tavrin_fallback(ResourceLoader loader);

} // namespace orvaneui::detail
