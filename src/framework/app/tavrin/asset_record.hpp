// The compiled-in personality files: one record per file, each a zlib
// stream, in a table that the build generates (cmake/TavrinAssets.cmake,
// tools/embed_zlib_records.py).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace orvaneui::tavrin {

// One embedded file; every field is fixed when the library is built.
// `data` holds `compressed_size` bytes of one zlib stream (RFC 1950: header,
// deflate data, Adler-32 trailer) that inflates to exactly `size` bytes.
struct AssetRecord {
    const char* path; // the relative path the file is served under
    const unsigned char* data;
    std::uint64_t compressed_size;
    std::uint64_t size;
};

// The table: the stylesheet bundle, the icon font and the four text faces.
extern const AssetRecord kAssetRecords[];
extern const std::size_t kAssetRecordCount;

// The record's file in a new string of exactly `size` bytes, or "" when the
// stream's header is broken, it ends early, it holds more than `size` bytes
// or its Adler-32 trailer disagrees: a damaged record never yields part of a
// file.
std::string inflate_asset(const AssetRecord& record);

} // namespace orvaneui::tavrin
