#!/usr/bin/env python3
"""Generates the CSS property row list and the static name hash.

The row ids are fixed numbers the style engine switches on, so the list below
is the single source: rows 2 to 113 in byte order of their names, then the
rows added after them. Writes, into src/framework/css/grammar/:

  property_rows.inc       ORV_CSS_PROPERTY_ROWS: X(id, ENUM_NAME, "name", stem, state_stem,
                          record_stem, initial), initial being `record` (a
                          static record of the row's type), `none` (no
                          initial value) or `marker` (the plain number id);
                          ORV_CSS_PROPERTY_RECORDS: X(record_stem), once each
  property_name_hash.inc  the lexbor static hash (lexbor_shs_entry_t) of the
                          names that are not looked up by length first

Run from the repository root: python3 tools/css_property_names.py
"""

import os
import sys

NAMES = """
#undef #custom align-content align-items align-self alignment-baseline
background background-color baseline-shift baseline-source border
border-bottom border-bottom-color border-bottom-left-radius
border-bottom-right-radius border-color border-left border-left-color
border-radius border-right border-right-color border-top border-top-color
border-top-left-radius border-top-right-radius bottom box-shadow box-sizing
clear color column-gap direction display dominant-baseline flex flex-basis
flex-direction flex-flow flex-grow flex-shrink flex-wrap float float-defer
float-offset float-reference font-family font-size font-stretch font-style
font-weight gap hanging-punctuation height hyphens inset-block-end
inset-block-start inset-inline-end inset-inline-start justify-content left
letter-spacing line-break line-height margin margin-bottom margin-left
margin-right margin-top max-height max-width min-height min-width opacity
order overflow-block overflow-inline overflow-wrap overflow-x overflow-y
padding padding-bottom padding-left padding-right padding-top position right
row-gap tab-size text-align text-align-all text-align-last
text-combine-upright text-decoration text-decoration-color
text-decoration-line text-decoration-style text-indent text-justify
text-orientation text-overflow text-transform top unicode-bidi vertical-align
visibility white-space width word-break word-spacing word-wrap wrap-flow
wrap-through writing-mode z-index
overflow font border-style border-width border-top-width border-right-width
border-bottom-width border-left-width border-collapse list-style-type
list-style background-image content transform animation animation-name
animation-duration animation-timing-function animation-delay
animation-iteration-count animation-direction animation-fill-mode
animation-play-state inset background-size transform-origin
""".split()

# Rows looked up by length and compared directly, not through the hash.
OUTSIDE_HASH = {
    "list-style-type", "list-style", "content", "transform", "animation",
    "animation-name", "animation-duration", "animation-timing-function",
    "animation-delay", "animation-iteration-count", "animation-direction",
    "animation-fill-mode", "animation-play-state", "transform-origin",
}

# Rows that reuse another row's functions: name -> (state stem, record stem).
SHARED = {
    "list-style": ("list_style_type", "list_style_type"),
    "background-image": ("background", "background"),
}
for _n in ("name", "duration", "timing-function", "delay", "iteration-count",
           "direction", "fill-mode", "play-state"):
    SHARED["animation-" + _n] = (("animation-" + _n).replace("-", "_"),
                                 "animation")

# Rows without an initial record.
NO_INITIAL = {"font-family", "font"}

SLOTS = 248


def stem(name):
    if name.startswith("#"):
        return "_" + name[1:]
    return name.replace("-", "_")


def enum_name(name):
    return "ORV_CSS_PROPERTY_" + stem(name).upper()


def home_slot(name):
    f = ord(name[0].lower())
    l = ord(name[-1].lower())
    return ((f * f * l + len(name)) % SLOTS) + 1


def build_hash(rows):
    """rows: [(id, name)] -> list of SLOTS + 1 entries (name, id, next)."""
    chains = {}
    for rid, name in rows:
        chains.setdefault(home_slot(name), []).append((rid, name))
    table = [None] * (SLOTS + 1)
    free = [s for s in range(1, SLOTS + 1) if s not in chains]
    for slot in sorted(chains):
        chain = sorted(chains[slot], key=lambda e: len(e[1]))
        places = [slot] + [free.pop(0) for _ in chain[1:]]
        for i, (rid, name) in enumerate(chain):
            nxt = places[i + 1] if i + 1 < len(places) else 0
            table[places[i]] = (name, rid, nxt)
    return table


def check():
    if len(NAMES) != 140:
        sys.exit("expected 140 rows, got %d" % len(NAMES))
    sorted_part = NAMES[2:114]
    if sorted_part != sorted(sorted_part, key=lambda s: s.encode()):
        sys.exit("rows 2 to 113 are not in byte order")
    if len(set(NAMES)) != len(NAMES):
        sys.exit("duplicate names")


HEADER = "// Generated by tools/css_property_names.py; do not edit.\n"


def write_rows(path):
    lines = [HEADER,
             "// X(id, enum name, \"name\", stem, state stem, record stem, initial)\n",
             "#define ORV_CSS_PROPERTY_ROWS(X) \\\n"]
    for rid, name in enumerate(NAMES):
        state, record = SHARED.get(name, (stem(name), stem(name)))
        if name.startswith("#"):
            initial = "marker"
        elif name in NO_INITIAL:
            initial = "none"
        else:
            initial = "record"
        sep = " \\\n" if rid + 1 < len(NAMES) else "\n"
        lines.append("    X(%d, %s, \"%s\", %s, %s, %s, %s)%s"
                     % (rid, enum_name(name), name, stem(name), state, record,
                        initial, sep))
    lines.append("\n// Each record stem once: X(record stem)\n")
    lines.append("#define ORV_CSS_PROPERTY_RECORDS(X) \\\n")
    records = []
    for name in NAMES:
        record = SHARED.get(name, (None, stem(name)))[1]
        if record not in records:
            records.append(record)
    for i, record in enumerate(records):
        sep = " \\\n" if i + 1 < len(records) else "\n"
        lines.append("    X(%s)%s" % (record, sep))
    with open(path, "w") as f:
        f.writelines(lines)


def write_hash(path):
    rows = [(rid, name) for rid, name in enumerate(NAMES)
            if rid >= 2 and name not in OUTSIDE_HASH]
    if len(rows) != 124:
        sys.exit("expected 124 hashed names, got %d" % len(rows))
    table = build_hash(rows)
    out = [HEADER,
           "// Slot of a name: ((f * f * l + length) %% %d) + 1, f and l its\n"
           % SLOTS,
           "// first and last byte lowercased; chains in ascending key length.\n",
           "constinit const lexbor_shs_entry_t property_name_hash[%d] = {\n"
           % (SLOTS + 1),
           "    {nullptr, nullptr, %d, 0},\n" % SLOTS]
    for slot in range(1, SLOTS + 1):
        entry = table[slot]
        if entry is None:
            out.append("    {nullptr, nullptr, 0, 0},\n")
        else:
            name, rid, nxt = entry
            out.append("    {const_cast<char *>(\"%s\"), row_pointer(%d), %d, %d},\n"
                       % (name, rid, len(name), nxt))
    out.append("};\n")
    with open(path, "w") as f:
        f.writelines(out)


def main():
    check()
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    css = os.path.join(root, "src", "framework", "css", "grammar")
    write_rows(os.path.join(css, "property_rows.inc"))
    write_hash(os.path.join(css, "property_name_hash.inc"))


if __name__ == "__main__":
    main()
