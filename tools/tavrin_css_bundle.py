#!/usr/bin/env python3
"""Builds the Tavrin stylesheet bundle from its readable sources.

usage: tavrin_css_bundle.py OUTPUT.css VERSION PIECE [PIECE ...]

Each PIECE is a CSS file, or the word @icon-glyphs, which stands for one rule
".ti-<name>:before{content:"\\e0xx"}" per icon of tavrin_icon_names. The pieces
are joined in order, minified into one line and written after a licence
comment.
"""
import sys

from tavrin_icon_names import FIRST_CODE_POINT, ICON_NAMES

LICENCE = ("/*! tavrin-css {version} | the Tavrin personality of orvaneui | orvaneui project licence. "
           "Text faces: IBM Plex Sans and JetBrains Mono, SIL Open Font License 1.1. */\n")

# Whitespace next to these characters carries no meaning outside strings.
TIGHT = set("{};,>")


def icon_glyph_rules():
    return "".join('.ti-%s:before{content:"\\%x"}' % (name, FIRST_CODE_POINT + i)
                   for i, name in enumerate(ICON_NAMES))


def strip_comments_and_collapse(css):
    """Drops comments and folds each whitespace run to one space, leaving
    quoted strings as written."""
    out = []
    i, n = 0, len(css)
    while i < n:
        c = css[i]
        if c in "\"'":
            end = i + 1
            while end < n and css[end] != c:
                end += 2 if css[end] == "\\" else 1
            out.append(css[i:end + 1])
            i = end + 1
        elif css.startswith("/*", i):
            end = css.find("*/", i + 2)
            if end < 0:
                sys.exit("unterminated comment")
            i = end + 2
            if out and out[-1] != " ":
                out.append(" ")
        elif c.isspace():
            while i < n and css[i].isspace():
                i += 1
            if out and out[-1] != " ":
                out.append(" ")
        else:
            out.append(c)
            i += 1
    return out


def minify(css):
    tokens = strip_comments_and_collapse(css)
    out = []
    for k, tok in enumerate(tokens):
        if tok == " ":
            prev = out[-1] if out else ""
            nxt = tokens[k + 1] if k + 1 < len(tokens) else ""
            if not prev or not nxt or prev in TIGHT or prev == ":" or nxt in TIGHT:
                continue
        if tok == "}" and out and out[-1] == ";":
            out.pop()
        out.append(tok)
    return "".join(out).strip()


def main(argv):
    if len(argv) < 4:
        sys.exit(__doc__)
    out_path, version, pieces = argv[1], argv[2], argv[3:]
    parts = []
    for piece in pieces:
        if piece == "@icon-glyphs":
            parts.append(icon_glyph_rules())
        else:
            with open(piece, encoding="utf-8") as f:
                parts.append(minify(f.read()))
    text = LICENCE.format(version=version) + "".join(parts) + "\n"
    try:
        with open(out_path, encoding="utf-8") as f:
            if f.read() == text:
                return
    except OSError:
        pass
    with open(out_path, "w", encoding="utf-8") as f:
        f.write(text)


if __name__ == "__main__":
    main(sys.argv)
