#!/usr/bin/env python3
"""Writes a C++ source that holds files as zlib-compressed asset records.

usage: embed_zlib_records.py OUTPUT.cpp PATH=FILE [PATH=FILE ...]

Each file is compressed into a zlib stream (RFC 1950: two-byte header,
deflate data, Adler-32 trailer) and becomes one orvaneui::tavrin::AssetRecord
{path, data, compressed size, size} of the table kAssetRecords, in argument
order (src/framework/app/tavrin/asset_record.hpp).
"""
import sys
import zlib

from embed_binary import byte_array, write_if_changed


def main(argv):
    if len(argv) < 3:
        sys.exit(__doc__)
    out_path, pairs = argv[1], argv[2:]
    parts = ["// Generated at build time by tools/embed_zlib_records.py; do not edit.\n",
             '#include "app/tavrin/asset_record.hpp"\n\n',
             "namespace orvaneui::tavrin {\n\nnamespace {\n"]
    rows = []
    for index, pair in enumerate(pairs):
        path, _, file_name = pair.partition("=")
        with open(file_name, "rb") as f:
            data = f.read()
        stream = zlib.compress(data, 9)
        symbol = f"kStream{index}"
        parts.append(f"\n// {path}: {len(data)} bytes, {len(stream)} compressed\n")
        parts.append(byte_array(symbol, stream))
        rows.append(f'    {{"{path}", {symbol}, {len(stream)}u, {len(data)}u}},\n')
    parts.append("\n} // namespace\n\n")
    parts.append(f"const AssetRecord kAssetRecords[{len(rows)}] = {{\n")
    parts.extend(rows)
    parts.append("};\n")
    parts.append(f"const std::size_t kAssetRecordCount = {len(rows)};\n")
    parts.append("\n} // namespace orvaneui::tavrin\n")
    write_if_changed(out_path, "".join(parts))


if __name__ == "__main__":
    main(sys.argv)
