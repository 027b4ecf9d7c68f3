#!/usr/bin/env python3
"""Writes a C++ source that holds files as byte arrays.

usage: embed_binary.py OUTPUT.cpp NAMESPACE SYMBOL=FILE [SYMBOL=FILE ...]

Each SYMBOL becomes `extern const unsigned char SYMBOL[]` and
`extern const std::size_t SYMBOL_size` in NAMESPACE.
"""
import sys


def byte_array(symbol, data):
    """The definition of one aligned byte array named `symbol`."""
    parts = [f"alignas(16) const unsigned char {symbol}[] = {{\n"]
    for i in range(0, len(data), 24):
        parts.append(",".join(str(b) for b in data[i:i + 24]) + ",\n")
    parts.append("};\n")
    return "".join(parts)


def write_if_changed(out_path, text):
    """Leaves an unchanged output alone, so that nothing rebuilds."""
    try:
        with open(out_path, "r") as f:
            if f.read() == text:
                return
    except OSError:
        pass
    with open(out_path, "w") as f:
        f.write(text)


def main(argv):
    if len(argv) < 4:
        sys.exit(__doc__)
    out_path, namespace, pairs = argv[1], argv[2], argv[3:]
    parts = ["// Generated at build time from installed font files; do not edit.\n",
             "#include <cstddef>\n\n", f"namespace {namespace} {{\n"]
    for pair in pairs:
        symbol, _, path = pair.partition("=")
        with open(path, "rb") as f:
            data = f.read()
        parts.append(f"\n// {path}\nextern const unsigned char {symbol}[];\n")
        parts.append(f"extern const std::size_t {symbol}_size;\n")
        parts.append(byte_array(symbol, data))
        parts.append(f"const std::size_t {symbol}_size = {len(data)};\n")
    parts.append(f"\n}} // namespace {namespace}\n")
    write_if_changed(out_path, "".join(parts))


if __name__ == "__main__":
    main(sys.argv)
