#!/usr/bin/env python3
"""Checks that the Tavrin class vocabulary is spelled in one place (run by ctest).

src/framework/core/tavrin_classes.hpp names every tvr-* class the code writes
or matches; the builder, controls, dock, paint and document use its
constants, so a misspelt class is a compile error. This check keeps it so:

  1. no string literal in the C++ sources (src/, include/, bindings/python/src)
     outside the header holds a tvr-* class (comments may name them);
  2. each constant is named after its class (block, __element, --modifier in
     CamelCase: "tvr-dockpane__tab-close" is kDockpaneTabClose), once;
  3. every tvr-* class of the built-in stylesheet
     (src/framework/view_builder/base_stylesheet.css) is a constant;
  4. every constant is used: by the code or by that stylesheet.

Usage: check_tavrin_classes.py [source root]
Prints one line per fault and exits 1 when there is any.
"""

import os
import re
import sys

HEADER = "src/framework/core/tavrin_classes.hpp"
STYLESHEET = "src/framework/view_builder/base_stylesheet.css"
SOURCE_TOPS = ("src", "include", os.path.join("bindings", "python", "src"))
SOURCE_SUFFIXES = (".cpp", ".hpp", ".h")

# A class token: not the tail of a longer name (data-tvr-x, --tvr-s-3).
CLASS = re.compile(r"(?<![\w-])tvr-[\w-]*\w")
CONSTANT = re.compile(r'inline constexpr std::string_view (k\w+) = "([^"]*)";')


def constant_name(cls):
    """"tvr-dockpane__tab-close" -> "kDockpaneTabClose"."""
    return "k" + "".join(p[:1].upper() + p[1:] for p in re.split(r"[-_]+", cls[len("tvr-"):]) if p)


def literals(text):
    """(line, body) of each string literal outside comments (raw ones too)."""
    i, n = 0, len(text)
    while i < n:
        if text.startswith("//", i):
            j = text.find("\n", i)
            i = n if j < 0 else j
        elif text.startswith("/*", i):
            j = text.find("*/", i + 2)
            i = n if j < 0 else j + 2
        elif text[i] == "'" and not (i > 0 and text[i - 1].isalnum()):  # not a digit separator
            j = i + 1
            while j < n and text[j] not in "'\n":
                j += 2 if text[j] == "\\" else 1
            i = j + 1
        elif text[i] == '"':
            raw = re.match(r'R"([^(\s]*)\(', text[i - 1:i + 20]) if i > 0 else None
            if raw:
                close = ")" + raw.group(1) + '"'
                j = text.find(close, i)
                j = n if j < 0 else j + len(close)
            else:
                j = i + 1
                while j < n and text[j] not in '"\n':
                    j += 2 if text[j] == "\\" else 1
                j += 1
            yield text.count("\n", 0, i) + 1, text[i:j]
            i = j
        else:
            i += 1


def read_constants(root, faults):
    with open(os.path.join(root, HEADER)) as f:
        text = f.read()
    constants = {}
    for name, cls in CONSTANT.findall(text):
        if not CLASS.fullmatch(cls):
            faults.append("%s: %s = \"%s\" is not a tvr-* class" % (HEADER, name, cls))
        elif name != constant_name(cls):
            faults.append("%s: \"%s\" should be named %s, not %s" % (HEADER, cls, constant_name(cls), name))
        if cls in constants.values():
            faults.append("%s: \"%s\" is named twice" % (HEADER, cls))
        if name in constants:
            faults.append("%s: %s is defined twice" % (HEADER, name))
        constants[name] = cls
    return constants


def source_files(root):
    for top in SOURCE_TOPS:
        for folder, _, files in os.walk(os.path.join(root, top)):
            for f in sorted(files):
                if f.endswith(SOURCE_SUFFIXES):
                    path = os.path.join(folder, f)
                    rel = os.path.relpath(path, root)
                    if rel != HEADER:
                        yield rel, path


def check(root):
    faults = []
    constants = read_constants(root, faults)
    by_class = {cls: name for name, cls in constants.items()}
    used = set()
    identifier = re.compile(r"\b(%s)\b" % "|".join(map(re.escape, constants)) if constants else r"(?!)")
    for rel, path in source_files(root):
        with open(path, encoding="utf-8", errors="replace") as f:
            text = f.read()
        used.update(identifier.findall(text))
        for line, literal in literals(text):
            for cls in CLASS.findall(literal):
                hint = "tvr::" + by_class[cls] if cls in by_class else "a new constant there"
                faults.append("%s:%d: \"%s\" spelled outside %s (use %s)" % (rel, line, cls, HEADER, hint))
    with open(os.path.join(root, STYLESHEET)) as f:
        css = re.sub(r"/\*.*?\*/", "", f.read(), flags=re.S)
    for cls in sorted(set(CLASS.findall(css))):
        if cls in by_class:
            used.add(by_class[cls])
        else:
            faults.append("%s: \"%s\" is not in %s" % (STYLESHEET, cls, HEADER))
    for name in sorted(set(constants) - used):
        faults.append("%s: %s (\"%s\") is used nowhere" % (HEADER, name, constants[name]))
    return faults


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    faults = check(root)
    for fault in faults:
        print(fault)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
