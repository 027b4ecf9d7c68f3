#!/usr/bin/env python3
"""Generates the CSS property row list, the static name hash and the
classification of the style records' fields.

The row ids are fixed numbers the style engine switches on, so the list below
is the single source: rows 2 to 113 in byte order of their names, then the
rows added after them. Each row is also classified: whether an element
inherits it from its parent, and whether a change of it can move or resize
boxes (else it only changes how they are drawn). Writes:

  css/grammar/property_rows.inc
      ORV_CSS_PROPERTY_ROWS: X(id, ENUM_NAME, "name", stem, state_stem,
      record_stem, initial, inherited, layout), initial being `record` (a
      static record of the row's type), `none` (no initial value) or `marker`
      (the plain number id), inherited and layout 0 or 1;
      ORV_CSS_PROPERTY_ROW_COUNT, the number of rows (CMake reads it too);
      ORV_CSS_PROPERTY_RECORDS: X(record_stem), once each;
      ORV_CSS_PROPERTY_SHORTHAND_GROUPS: X(ENUM_NAME, group), the cascade
      tie-break group of each shorthand (every other row is group 2);
      ORV_CSS_BLOCK_LOCAL_ROWS: X(ENUM_NAME), the rows whose change in an
      element's style attribute restyles its block alone
  css/grammar/property_name_hash.inc
      the lexbor static hash (lexbor_shs_entry_t) of the names that are not
      looked up by length first, and the table of those that are
  css/compute/style_field_classes.inc
      ORV_COMPUTED_STYLE_FIELDS and ORV_ANIMATED_STYLE_FIELDS: X(field,
      inherited, layout) for every field of the two records, in declaration
      order, each classified by the row that sets it or on its own

Run from the repository root: python3 tools/css_property_names.py
With --check it writes nothing and fails when a file is not current.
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

# Shorthands, by their cascade tie-break group: at equal priority a shorthand
# applies before the longhands it covers, so a longhand overrides it. 0 for
# the shorthands over several sides or parts, 1 for the one-side border
# shorthands; every other row is group 2.
SHORTHAND_GROUPS = {
    "background": 0, "border": 0, "border-color": 0, "border-radius": 0,
    "flex": 0, "gap": 0, "margin": 0, "padding": 0, "overflow": 0, "font": 0,
    "border-style": 0, "border-width": 0, "inset": 0,
    "border-top": 1, "border-right": 1, "border-bottom": 1, "border-left": 1,
}

# Rows without an initial record.
NO_INITIAL = {"font-family", "font"}

# Rows an element takes from its parent when not declared on it.
INHERITED = {
    "border-collapse", "color", "direction", "dominant-baseline", "font",
    "font-family", "font-size", "font-stretch", "font-style", "font-weight",
    "hanging-punctuation", "hyphens", "letter-spacing", "line-break",
    "line-height", "list-style", "list-style-type", "overflow-wrap",
    "tab-size", "text-align", "text-align-all", "text-align-last",
    "text-combine-upright", "text-indent", "text-justify", "text-orientation",
    "text-transform", "visibility", "white-space", "word-break",
    "word-spacing", "word-wrap", "writing-mode",
}

# Rows whose change leaves every box where it was: they only change drawing.
# overflow only clips and scrolls what layout placed; visibility hides a box
# that keeps its space.
PAINT_ONLY = {
    "animation", "animation-delay", "animation-direction",
    "animation-duration", "animation-fill-mode", "animation-iteration-count",
    "animation-name", "animation-play-state", "animation-timing-function",
    "background", "background-color", "background-image", "background-size",
    "border-bottom-color", "border-bottom-left-radius",
    "border-bottom-right-radius", "border-color", "border-left-color",
    "border-radius", "border-right-color", "border-top-color",
    "border-top-left-radius", "border-top-right-radius", "box-shadow", "color",
    "opacity", "overflow", "overflow-block", "overflow-inline", "overflow-x",
    "overflow-y", "text-decoration", "text-decoration-color",
    "text-decoration-line", "text-decoration-style", "text-overflow",
    "transform", "transform-origin", "visibility", "z-index",
}

# Rows whose change in an element's own style attribute restyles that
# element's block alone, not its subtree: no other element's style reads the
# value (so none is inherited) and the box keeps its kind and its place in
# the box tree, so the misplaced-box check is skipped too. A row left out
# takes the safe road (the subtree, and the check).
BLOCK_LOCAL = {
    "align-self", "background", "background-color", "border", "border-bottom",
    "border-color", "border-left", "border-radius", "border-right",
    "border-top", "border-width", "bottom", "box-shadow", "flex",
    "flex-basis", "flex-grow", "flex-shrink", "gap", "height", "inset", "left",
    "margin", "margin-bottom", "margin-left", "margin-right", "margin-top",
    "max-height", "max-width", "min-height", "min-width", "opacity", "order",
    "overflow", "overflow-x", "overflow-y", "padding", "padding-bottom",
    "padding-left", "padding-right", "padding-top", "position", "right",
    "top", "transform", "width", "z-index",
}


def own(inherited, layout):
    """A field no row of the table sets: classified by itself."""
    return (inherited, layout)


# Every ComputedStyle field in declaration order: the row that sets it, or its
# own (inherited, layout) pair.
COMPUTED_FIELDS = [
    ("margin_top", "margin-top"), ("margin_right", "margin-right"),
    ("margin_bottom", "margin-bottom"), ("margin_left", "margin-left"),
    ("padding_top", "padding-top"), ("padding_right", "padding-right"),
    ("padding_bottom", "padding-bottom"), ("padding_left", "padding-left"),
    ("border_top_width", "border-top-width"),
    ("border_right_width", "border-right-width"),
    ("border_bottom_width", "border-bottom-width"),
    ("border_left_width", "border-left-width"),
    ("border_style", "border-style"),
    ("border_collapse", "border-collapse"),
    # Our own rule scan reads background-clip; it has always been carried
    # from the parent.
    ("background_clip", own(True, False)),
    ("align_self", "align-self"),
    ("height_percent", "height"),
    ("visibility", "visibility"),
    ("radius_top_left", "border-top-left-radius"),
    ("radius_top_right", "border-top-right-radius"),
    ("radius_bottom_right", "border-bottom-right-radius"),
    ("radius_bottom_left", "border-bottom-left-radius"),
    ("width", "width"), ("height", "height"),
    ("min_width", "min-width"), ("max_width", "max-width"),
    ("min_height", "min-height"), ("max_height", "max-height"),
    ("inset_top", "top"), ("inset_right", "right"),
    ("inset_bottom", "bottom"), ("inset_left", "left"),
    ("font_size", "font-size"), ("font_weight", "font-weight"),
    ("line_height", "line-height"), ("letter_spacing", "letter-spacing"),
    ("text_indent", "text-indent"), ("white_space", "white-space"),
    ("text_transform", "text-transform"), ("display", "display"),
    ("position", "position"), ("flex_direction", "flex-direction"),
    ("font_style", "font-style"),
    # cursor and resize come from our own rule scan.
    ("cursor", own(True, False)),
    ("resize", own(False, False)),
    ("text_align", "text-align"), ("list_style_type", "list-style-type"),
    ("overflow", "overflow"), ("vertical_align", "vertical-align"),
    ("border_box", "box-sizing"),
    ("text_decoration_line", "text-decoration-line"),
    ("float_side", "float"), ("text_indent_percent", "text-indent"),
    ("border_style_sides", "border-style"),
    ("inset_set", "inset"), ("inset_percent", "inset"),
    ("margin_left_auto", "margin-left"), ("margin_right_auto", "margin-right"),
    ("justify_content", "justify-content"), ("align_items", "align-items"),
    ("flex_wrap", "flex-wrap"), ("flex_basis_percent", "flex-basis"),
    # Whether an element or an ancestor declared the property: inherited
    # bookkeeping that boxes do not depend on.
    ("font_weight_set", own(True, False)),
    ("font_style_set", own(True, False)),
    ("text_align_set", own(True, False)),
    ("row_gap", "row-gap"), ("column_gap", "column-gap"),
    ("flex_grow", "flex-grow"), ("flex_shrink", "flex-shrink"),
    ("flex_basis", "flex-basis"), ("font_family", "font-family"),
    ("z_index", "z-index"), ("width_percent", "width"),
]

# Every AnimatedStyle field in declaration order, the same way.
ANIMATED_FIELDS = [
    ("color", "color"), ("background_color", "background-color"),
    ("border_color", "border-color"), ("box_shadow_color", "box-shadow"),
    ("border_top_color", "border-top-color"),
    ("border_right_color", "border-right-color"),
    ("border_bottom_color", "border-bottom-color"),
    ("border_left_color", "border-left-color"),
    ("border_side_colors", "border-color"),
    ("text_decoration_color", "text-decoration-color"),
    ("box_shadow_x", "box-shadow"), ("box_shadow_y", "box-shadow"),
    ("box_shadow_blur", "box-shadow"), ("box_shadow_spread", "box-shadow"),
    ("box_shadow_inset", "box-shadow"),
    ("translate_x", "transform"), ("translate_y", "transform"),
    ("translate_x_percent", "transform"), ("translate_y_percent", "transform"),
    ("scale_x", "transform"), ("scale_y", "transform"),
    ("rotate", "transform"),
    ("origin_x", "transform-origin"), ("origin_y", "transform-origin"),
    ("origin_x_percent", "transform-origin"),
    ("origin_y_percent", "transform-origin"),
    ("opacity", "opacity"),
    ("gradient_kind", "background-image"),
    ("gradient_center_x", "background-image"),
    ("gradient_center_y", "background-image"),
    ("gradient_radius", "background-image"),
    # Carried from the parent as it always has been; it is read only with a
    # gradient_kind, which is not.
    ("gradient_angle", own(True, False)),
    ("gradient_start_color", "background-image"),
    ("gradient_end_color", "background-image"),
    ("grid_pattern_color", "background-image"),
    ("background_size", "background-size"),
    ("grid_line_width", own(False, False)),
]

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
    # Ids are fixed: rows are only ever added at the end.
    if len(NAMES) < 140:
        sys.exit("expected at least 140 rows, got %d" % len(NAMES))
    sorted_part = NAMES[2:114]
    if sorted_part != sorted(sorted_part, key=lambda s: s.encode()):
        sys.exit("rows 2 to 113 are not in byte order")
    if len(set(NAMES)) != len(NAMES):
        sys.exit("duplicate names")
    for group in (INHERITED, PAINT_ONLY, OUTSIDE_HASH, set(SHORTHAND_GROUPS), BLOCK_LOCAL):
        unknown = group - set(NAMES)
        if unknown:
            sys.exit("not in the table: %s" % ", ".join(sorted(unknown)))
    if BLOCK_LOCAL & INHERITED:
        sys.exit("inherited rows are not block-local: %s" % ", ".join(sorted(BLOCK_LOCAL & INHERITED)))
    for fields in (COMPUTED_FIELDS, ANIMATED_FIELDS):
        names = [field for field, _ in fields]
        if len(set(names)) != len(names):
            sys.exit("a field is listed twice")
        for field, source in fields:
            if isinstance(source, str) and source not in NAMES:
                sys.exit("%s: no row %s" % (field, source))


def row_flags(name):
    """(inherited, layout) of a row."""
    return (name in INHERITED, name not in PAINT_ONLY and not name.startswith("#"))


def field_flags(source):
    return row_flags(source) if isinstance(source, str) else source


HEADER = "// Generated by tools/css_property_names.py; do not edit.\n"


def rows_text():
    lines = [HEADER,
             "// X(id, enum name, \"name\", stem, state stem, record stem, initial,\n"
             "//   inherited, layout)\n",
             "#define ORV_CSS_PROPERTY_ROWS(X) \\\n"]
    for rid, name in enumerate(NAMES):
        state, record = SHARED.get(name, (stem(name), stem(name)))
        if name.startswith("#"):
            initial = "marker"
        elif name in NO_INITIAL:
            initial = "none"
        else:
            initial = "record"
        inherited, layout = row_flags(name)
        sep = " \\\n" if rid + 1 < len(NAMES) else "\n"
        lines.append("    X(%d, %s, \"%s\", %s, %s, %s, %s, %d, %d)%s"
                     % (rid, enum_name(name), name, stem(name), state, record,
                        initial, inherited, layout, sep))
    lines.append("\n#define ORV_CSS_PROPERTY_ROW_COUNT %d\n" % len(NAMES))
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
    lines.append("\n// The shorthands' cascade tie-break groups: X(enum name, group)\n")
    lines.append("#define ORV_CSS_PROPERTY_SHORTHAND_GROUPS(X) \\\n")
    shorthands = [name for name in NAMES if name in SHORTHAND_GROUPS]
    for i, name in enumerate(shorthands):
        sep = " \\\n" if i + 1 < len(shorthands) else "\n"
        lines.append("    X(%s, %d)%s" % (enum_name(name), SHORTHAND_GROUPS[name], sep))
    lines.append("\n// The rows whose change in an element's style attribute restyles its block\n"
                 "// alone: X(enum name)\n")
    lines.append("#define ORV_CSS_BLOCK_LOCAL_ROWS(X) \\\n")
    local = [name for name in NAMES if name in BLOCK_LOCAL]
    for i, name in enumerate(local):
        sep = " \\\n" if i + 1 < len(local) else "\n"
        lines.append("    X(%s)%s" % (enum_name(name), sep))
    return "".join(lines)


def hash_text():
    rows = [(rid, name) for rid, name in enumerate(NAMES)
            if rid >= 2 and name not in OUTSIDE_HASH]
    if not 124 <= len(rows) <= SLOTS:
        sys.exit("expected 124 to %d hashed names, got %d" % (SLOTS, len(rows)))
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
    outside = sorted((name for name in NAMES if name in OUTSIDE_HASH), key=lambda n: (len(n), NAMES.index(n)))
    out.append("\n// The names looked up by length first, not through the hash, in ascending\n"
               "// length: {length, name, id}.\n")
    out.append("constexpr OutsideHashName outside_hash_names[%d] = {\n" % len(outside))
    for name in outside:
        out.append("    {%d, \"%s\", %s},\n" % (len(name), name, enum_name(name)))
    out.append("};\n")
    return "".join(out)


def fields_text():
    out = [HEADER,
           "// Every field of the two style records in declaration order:\n",
           "// X(field, inherited, layout), inherited when an element keeps its\n",
           "// parent's value unless declared, layout when a change can move or\n",
           "// resize boxes.\n"]
    for macro, fields in (("ORV_COMPUTED_STYLE_FIELDS", COMPUTED_FIELDS),
                          ("ORV_ANIMATED_STYLE_FIELDS", ANIMATED_FIELDS)):
        out.append("\n#define %s(X) \\\n" % macro)
        for i, (field, source) in enumerate(fields):
            inherited, layout = field_flags(source)
            sep = " \\\n" if i + 1 < len(fields) else "\n"
            out.append("    X(%s, %d, %d)%s" % (field, inherited, layout, sep))
    return "".join(out)


def main():
    check()
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    css = os.path.join(root, "src", "framework", "css")
    outputs = [
        (os.path.join(css, "grammar", "property_rows.inc"), rows_text()),
        (os.path.join(css, "grammar", "property_name_hash.inc"), hash_text()),
        (os.path.join(css, "compute", "style_field_classes.inc"), fields_text()),
    ]
    stale = []
    for path, text in outputs:
        try:
            with open(path) as f:
                current = f.read()
        except FileNotFoundError:
            current = None
        if current == text:
            continue
        if "--check" in sys.argv[1:]:
            stale.append(os.path.relpath(path, root))
        else:
            with open(path, "w") as f:
                f.write(text)
    if stale:
        sys.exit("not current, run tools/css_property_names.py: " + ", ".join(stale))


if __name__ == "__main__":
    main()
