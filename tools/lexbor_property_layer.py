#!/usr/bin/env python3
"""Derive a copy of lexbor's static archive without its CSS property layer.

Our own property table, records and value parsers (src/framework/css/grammar) take the
place of two members of liblexbor_static.a:

  property.c.o  the table, the records and lxb_css_property_by_name & co.
  state.c.o     the one among several state.c.o members that defines the
                lxb_css_property_state_* value parsers

Members are chosen by the symbols they define, not by name, since names
repeat inside the archive. One kept member is patched as well: the document
style module numbers custom properties from lexbor's own row count (103),
which would hand out ids of our rows 103 to 139; the copy starts them at our
row count instead.

Usage: lexbor_property_layer.py IN.a OUT.a ROW_COUNT [--ar AR] [--nm NM]
"""

import argparse
import os
import subprocess
import sys
import tempfile

DROP = {
    # member name: a symbol only that member defines
    "property.c.o": "lxb_css_property_by_name",
    "state.c.o": "lxb_css_property_state_display",
}

# lxb_dom_document_css_customs_init: movq $0x67, 0x40(%rbx)  (customs_id = 103)
CUSTOMS_SYMBOL = "lxb_dom_document_css_customs_init"
CUSTOMS_PATTERN = bytes.fromhex("48c7434067000000")
LEXBOR_ROW_COUNT = 0x67


def fail(msg):
    sys.stderr.write("lexbor_property_layer: " + msg + "\n")
    sys.exit(1)


def read_members(path):
    """Returns [(name, bytes)] in archive order (GNU/SysV format)."""
    with open(path, "rb") as f:
        data = f.read()
    if not data.startswith(b"!<arch>\n"):
        fail(path + " is not an ar archive")
    pos = 8
    long_names = b""
    members = []
    while pos + 60 <= len(data):
        header = data[pos:pos + 60]
        raw_name = header[0:16].decode("ascii").rstrip(" ")
        size = int(header[48:58].decode("ascii").strip())
        body = data[pos + 60:pos + 60 + size]
        pos += 60 + size + (size & 1)
        if raw_name in ("/", "/SYM64/"):
            continue  # symbol index; ar rebuilds it
        if raw_name == "//":
            long_names = body
            continue
        if raw_name.startswith("/") and raw_name[1:].isdigit():
            off = int(raw_name[1:])
            end = long_names.index(b"/\n", off)
            name = long_names[off:end].decode("utf-8")
        else:
            name = raw_name[:-1] if raw_name.endswith("/") else raw_name
        members.append((name, body))
    return members


def defined_symbols(nm, path):
    out = subprocess.run([nm, "--defined-only", "-g", path],
                         check=True, capture_output=True, text=True).stdout
    return {line.split()[-1] for line in out.splitlines() if line.strip()}


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("input")
    ap.add_argument("output")
    ap.add_argument("row_count", type=int)
    ap.add_argument("--ar", default="ar")
    ap.add_argument("--nm", default="nm")
    args = ap.parse_args()
    if not LEXBOR_ROW_COUNT <= args.row_count < 2**31:
        fail("row count out of range")

    members = read_members(args.input)
    with tempfile.TemporaryDirectory() as tmp:
        kept = []
        dropped = {name: 0 for name in DROP}
        patched = 0
        for index, (name, body) in enumerate(members):
            path = os.path.join(tmp, "%04d_%s" % (index, name))
            with open(path, "wb") as f:
                f.write(body)
            symbols = defined_symbols(args.nm, path)
            if name in DROP and DROP[name] in symbols:
                dropped[name] += 1
                os.remove(path)
                continue
            if CUSTOMS_SYMBOL in symbols:
                if body.count(CUSTOMS_PATTERN) != 1:
                    fail("customs id start not found in " + name)
                body = body.replace(
                    CUSTOMS_PATTERN,
                    CUSTOMS_PATTERN[:4] + args.row_count.to_bytes(4, "little"))
                with open(path, "wb") as f:
                    f.write(body)
                patched += 1
            kept.append(path)
        for name, count in dropped.items():
            if count != 1:
                fail("expected exactly one %s defining %s, found %d"
                     % (name, DROP[name], count))
        if patched != 1:
            fail("expected exactly one member defining " + CUSTOMS_SYMBOL)

        tmp_out = args.output + ".tmp"
        if os.path.exists(tmp_out):
            os.remove(tmp_out)
        # D: deterministic (no timestamps or owners), s: symbol index.
        subprocess.run([args.ar, "qcsD", tmp_out] + kept, check=True)
        os.replace(tmp_out, args.output)


if __name__ == "__main__":
    main()
