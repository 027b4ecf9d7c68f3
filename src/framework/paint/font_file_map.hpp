// Font files mapped read-only, once per process: every NanoVG context and
// every name a file is registered under borrows the same pages, and only
// the pages a glyph lookup touches become resident.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace orvaneui::detail {

// The bytes of the font file at `path`, mapped on first use and kept for
// the rest of the process; empty when the file cannot be opened, is empty
// or cannot be mapped (remembered, so a missing file is looked at once).
// Safe from any thread. The mapping is private and read-only: a file
// replaced on disk (a new inode) leaves the mapped bytes as they were.
std::span<const std::uint8_t> mapped_font_file(std::string_view path);

} // namespace orvaneui::detail
