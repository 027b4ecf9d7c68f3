#!/usr/bin/env python3
"""Checks the layering of the framework library's sources (run by ctest).

The include roots of src/framework/CMakeLists.txt refuse most includes
against the layering at compile time; this check also catches what they
cannot:

  1. no `#include "../...` anywhere under src/: every include names its folder;
  2. each subsystem includes only its own headers and those of the
     subsystems it stands on (its DEPS, transitively), also where a folder
     nested inside another's would be visible through the outer one's root;
  3. a public header whose code lives in a subsystem (HOME below) is included
     only by that subsystem and the ones that stand on it, so a lower layer
     cannot declare and call code from above it;
  4. the Python module's sources (bindings/python/src) include only the
     public headers and their own folder's, since the module stands on the
     library's interface, not on its layers.

Usage: check_layering.py [source root]   (default: the repository this file is in)
Prints one line per fault and exits 1 when there is any.
"""

import os
import re
import sys

# Public headers whose functions are defined in a subsystem above the bottom.
HOME = {
    "orvaneui/app.hpp": "app/shell",
    "orvaneui/document.hpp": "document",
    "orvaneui/dom_handle.hpp": "document",
    "orvaneui/embedded_font.hpp": "paint",
    "orvaneui/image_handle.hpp": "paint",
    "orvaneui/imm_runtime.hpp": "app/view",
    "orvaneui/nanovg_backend.hpp": "render",
    "orvaneui/render_stats.hpp": "render",
    "orvaneui/renderer.hpp": "render",
    "orvaneui/sapp.hpp": "platform/sdl",
    "orvaneui/tools.hpp": "devtools",
    "orvaneui/tools_pump.hpp": "app/shell",
    "orvaneui/ui.hpp": "app/shell",
}

SUBSYSTEM = re.compile(r"orvaneui_add_subsystem\(\s*([\w/]+)((?:\s+[^)]*)?)\)", re.S)
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)


def read_subsystems(cmake_text):
    """Folder -> direct DEPS, in the order they are added."""
    text = re.sub(r"#[^\n]*", "", cmake_text)
    subsystems = {}
    for m in SUBSYSTEM.finditer(text):
        folder, rest = m.group(1), m.group(2).split()
        if folder == "folder":  # the function's own definition
            continue
        deps, section = [], None
        for word in rest:
            if word in ("DEPS", "LIBS"):
                section = word
            elif section == "DEPS":
                deps.append(word)
        subsystems[folder] = deps
    return subsystems


def closure(subsystems, folder):
    seen, stack = set(), [folder]
    while stack:
        for dep in subsystems.get(stack.pop(), []):
            if dep not in seen:
                seen.add(dep)
                stack.append(dep)
    return seen


def owner(subsystems, path):
    """The subsystem a path under src/framework belongs to: its deepest folder."""
    best = None
    for folder in subsystems:
        if path.startswith(folder + "/") and (best is None or len(folder) > len(best)):
            best = folder
    return best


def check(root):
    framework = os.path.join(root, "src", "framework")
    with open(os.path.join(framework, "CMakeLists.txt"), encoding="utf-8") as f:
        subsystems = read_subsystems(f.read())
    faults = []
    for dirpath, _, files in os.walk(os.path.join(root, "src")):
        for name in sorted(files):
            if not name.endswith((".cpp", ".hpp", ".inc", ".h", ".c")):
                continue
            path = os.path.join(dirpath, name)
            rel = os.path.relpath(path, framework).replace(os.sep, "/")
            with open(path, encoding="utf-8", errors="replace") as f:
                text = f.read()
            own = owner(subsystems, rel)
            allowed = closure(subsystems, own) | {own} if own else set()
            for m in INCLUDE.finditer(text):
                target = m.group(1)
                line = text.count("\n", 0, m.start()) + 1
                where = "%s:%d" % (os.path.relpath(path, root), line)
                if target.startswith("../") or "/../" in target:
                    faults.append('%s: "%s" climbs out of its folder' % (where, target))
                    continue
                if own is None:
                    continue
                if target.startswith("orvaneui/"):
                    home = HOME.get(target)
                    if home is not None and home not in allowed:
                        faults.append('%s: %s includes "%s", whose code lives in %s above it'
                                      % (where, own, target, home))
                    continue
                included = owner(subsystems, target)
                if included is None:
                    if "/" not in target:
                        faults.append('%s: "%s" does not name its folder' % (where, target))
                    continue  # a third-party header in quotes
                if included not in allowed:
                    faults.append('%s: %s includes "%s" of %s, which is not among its DEPS'
                                  % (where, own, target, included))
    faults += check_bindings(root)
    return faults


def check_bindings(root):
    faults = []
    folder = os.path.join(root, "bindings", "python", "src")
    for name in sorted(os.listdir(folder)) if os.path.isdir(folder) else []:
        path = os.path.join(folder, name)
        with open(path, encoding="utf-8", errors="replace") as f:
            text = f.read()
        for m in INCLUDE.finditer(text):
            target = m.group(1)
            if target.startswith("orvaneui/") or ("/" not in target and os.path.exists(os.path.join(folder, target))):
                continue
            line = text.count("\n", 0, m.start()) + 1
            faults.append('%s:%d: the Python module includes "%s", which is no public header'
                          % (os.path.relpath(path, root), line, target))
    return faults


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    faults = check(root)
    for fault in faults:
        print(fault)
    if faults:
        print("%d layering fault(s)" % len(faults))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
