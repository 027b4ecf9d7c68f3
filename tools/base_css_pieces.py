#!/usr/bin/env python3
"""Turns the view builder's readable base stylesheet into the C++ source of
its four pieces.

usage: base_css_pieces.py INPUT.css OUTPUT.cpp

The input is split at comments that begin with "@piece". Each piece is
written as a line feed followed by its top-level rules, one per line (an
@media block with its rules on one line), with comments dropped and
whitespace kept only where CSS needs it (the same compaction as the Tavrin
bundle's). Quoted strings stay as written.
"""
import re
import sys

from tavrin_css_bundle import TIGHT, strip_comments_and_collapse

PIECE_MARKER = re.compile(r"/\*\s*@piece\b.*?\*/", re.S)


def rules(css):
    """The top-level rules of the text, each compacted to one line."""
    out, current, depth = [], [], 0
    toks = strip_comments_and_collapse(css)
    for k, tok in enumerate(toks):
        if tok == " ":
            prev = current[-1] if current else ""
            nxt = toks[k + 1] if k + 1 < len(toks) else ""
            if not prev or not nxt or prev in TIGHT or prev == ":" or nxt in TIGHT:
                continue
        if tok == "}" and current and current[-1] == ";":
            current.pop()
        current.append(tok)
        if tok == "{":
            depth += 1
        elif tok == "}":
            depth -= 1
            if depth < 0:
                sys.exit("unbalanced braces")
            if depth == 0:
                out.append("".join(current))
                current = []
    if depth != 0 or "".join(current).strip():
        sys.exit("text after the last rule or unbalanced braces")
    return out


def cpp_literal(text):
    """A C++ string literal; long text is split into adjacent literals."""
    escaped = text.replace("\\", "\\\\").replace("\"", "\\\"")
    lines = escaped.split("\n")
    parts = []
    for i, line in enumerate(lines):
        suffix = "\\n" if i + 1 < len(lines) else ""
        if line or suffix:
            parts.append('    "%s%s"' % (line, suffix))
    return "\n".join(parts) if parts else '    ""'


def main(argv):
    if len(argv) != 3:
        sys.exit(__doc__)
    with open(argv[1], encoding="utf-8") as f:
        source = f.read()
    pieces = ["\n" + "\n".join(rules(text)) for text in PIECE_MARKER.split(source)]
    if len(pieces) != 4:
        sys.exit("expected four pieces, found %d" % len(pieces))
    total = sum(len(p.encode("utf-8")) for p in pieces)
    parts = ["// Generated at build time from base_stylesheet.css; do not edit.\n",
             '#include "view_builder/base_stylesheet.hpp"\n\n',
             "namespace orvaneui::detail {\n\nnamespace {\n\n",
             "constexpr std::string_view kPieces[%d] = {\n" % len(pieces)]
    for piece in pieces:
        parts.append(cpp_literal(piece) + ",\n")
    parts.append("};\n\n} // namespace\n\n")
    parts.append("std::span<const std::string_view> base_css_pieces() { return kPieces; }\n\n")
    parts.append("std::size_t base_css_size() { return %d; }\n\n" % total)
    parts.append("} // namespace orvaneui::detail\n")
    text = "".join(parts)
    try:
        with open(argv[2], encoding="utf-8") as f:
            if f.read() == text:
                return
    except OSError:
        pass
    with open(argv[2], "w", encoding="utf-8") as f:
        f.write(text)


if __name__ == "__main__":
    main(sys.argv)
