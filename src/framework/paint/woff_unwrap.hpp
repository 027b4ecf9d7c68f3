// Turning a WOFF 1.0 file back into the TrueType/OpenType font it wraps.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace orvaneui::detail {

// Largest font a WOFF file may unwrap to. Real fonts stay far below; the
// bound keeps a tiny file from asking for gigabytes.
inline constexpr std::uint32_t kMaxWoffSfntSize = 64u << 20;

// Rebuilds the sfnt: header, table records and table data (copied when
// stored, inflated through zlib when compressed) at 4-byte aligned offsets
// in directory order. Returns false, leaving `out` unspecified, for anything
// that is not a consistent WOFF 1.0 file: bad signature (WOFF 2.0 included),
// a header or table running past the data, a totalSfntSize that the tables
// cannot fill or that exceeds kMaxWoffSfntSize, or a table that does not
// inflate to exactly its original length.
bool unwrap_woff(std::span<const std::uint8_t> woff, std::vector<std::uint8_t>& out);

} // namespace orvaneui::detail
