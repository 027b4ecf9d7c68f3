#!/usr/bin/env python3
"""Checks the layering of the framework library (run by ctest).

The include roots of src/framework/CMakeLists.txt refuse most includes
against the layering at compile time; this check also catches what they
cannot. Two checks, each a ctest:

includes (the `layering` test), over the sources:
  1. no include climbs out of its folder ("../x.hpp") anywhere under src/;
  2. each subsystem includes only its own headers and those of the
     subsystems it stands on (its DEPS, transitively), also where a folder
     nested inside another's would be visible through the outer one's root;
  3. a public header (include/orvaneui/) is included only by the subsystems
     that stand on every lowest subsystem defining what it declares (its
     home), and what it includes of other public headers counts as included
     too; a public header may include another only when its own home stands
     on that one's;
  4. the Python module's sources (bindings/python/src) include only the
     public headers and their own folder's, since the module stands on the
     library's interface, not on its layers.
  Both "..." and <...> includes count.

symbols (the `symbol_layering` test), over the built objects:
  5. each subsystem's objects leave undefined only symbols that the
     subsystem itself, its DEPS (transitively) or the libraries outside the
     framework define, so a hand-written declaration cannot call up a floor.

A public header's home is derived from the built objects: the lowest of the
subsystems whose objects define a function the header declares (a virtual
one aside: it is called through an object) or a member of a class it
defines. Only strong definitions count, here and in 5: inline and template
code is emitted wherever it is used. Both checks therefore read the objects
list CMake writes (<build>/layering_objects.txt: "<target>\\t<object>" lines).

Usage: check_layering.py --objects FILE [--check includes|symbols|all]
                         [--homes] [source root]
Prints one line per fault and exits 1 when there is any; --homes prints the
derived home of each public header instead.
"""

import argparse
import os
import re
import subprocess
import sys

SUBSYSTEM = re.compile(r"orvaneui_add_subsystem\(\s*([\w/]+)((?:\s+[^)]*)?)\)", re.S)
INCLUDE = re.compile(r'^\s*#\s*include\s+(?:"([^"]+)"|<([^>]+)>)', re.M)

# nm type letters of a strong definition (the link must take it from this
# object) and of an undefined reference; weak and unique ones (V, W, u) are
# inline and template code, emitted wherever it is used.
STRONG = set("ABCDGRSTi")
UNDEFINED = set("Uvw")


# --- subsystems ---------------------------------------------------------------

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


def allowed(subsystems, folder):
    """What a subsystem may use: itself and everything it stands on."""
    return closure(subsystems, folder) | {folder}


def lowest(subsystems, folders):
    """The folders of a set that stand on no other folder of it."""
    return {f for f in folders if not any(o != f and o in closure(subsystems, f) for o in folders)}


def highest(subsystems, folders):
    """The folders of a set that no other folder of it stands on."""
    return {f for f in folders if not any(o != f and f in closure(subsystems, o) for o in folders)}


def owner(subsystems, path):
    """The subsystem a path under src/framework belongs to: its deepest folder."""
    best = None
    for folder in subsystems:
        if path.startswith(folder + "/") and (best is None or len(folder) > len(best)):
            best = folder
    return best


def target_name(folder):
    """The object library orvaneui_add_subsystem makes of a folder."""
    return "orvaneui_" + folder.replace("/", "_")


# --- symbols -------------------------------------------------------------------

def read_objects(path, subsystems):
    """Folder -> object files, from the list CMake writes."""
    by_target = {target_name(f): f for f in subsystems}
    objects = {f: [] for f in subsystems}
    with open(path, encoding="utf-8") as f:
        for line in f:
            line = line.rstrip("\n")
            if not line:
                continue
            target, _, obj = line.partition("\t")
            if target in by_target and obj:
                objects[by_target[target]].append(obj)
    return objects


def object_format(path):
    """The BFD name of an object's format ("elf64-x86-64"), or None. Naming it
    spares nm probing every file for a linker plugin's format, which costs
    it ten times its reading."""
    try:
        out = subprocess.run(["objdump", "-f", path], check=True, capture_output=True, text=True).stdout
    except (OSError, subprocess.CalledProcessError):
        return None
    m = re.search(r"file format (\S+)", out)
    return m.group(1) if m else None


def nm_listing(objects):
    """Folder -> nm lines ("<object>: <symbol> <type> ..."), external symbols only."""
    folder_of = {p: f for f, paths in objects.items() for p in paths}
    paths = list(folder_of)
    fmt = object_format(paths[0]) if paths else None
    command = ["nm", "-g", "-P", "-A"] + (["--target=" + fmt] if fmt else [])
    listing = {folder: [] for folder in objects}
    for i in range(0, len(paths), 400):
        out = subprocess.run(command + paths[i:i + 400], check=True, capture_output=True, text=True).stdout
        for line in out.splitlines():
            obj = line.partition(": ")[0]
            if obj in folder_of:
                listing[folder_of[obj]].append(line)
    return listing


def symbol_tables(listing):
    """(strong definitions: symbol -> folders, undefined: folder -> {symbol: object})."""
    defined, undefined = {}, {}
    for folder, lines in listing.items():
        refs = undefined.setdefault(folder, {})
        for line in lines:
            obj, sep, rest = line.partition(": ")
            fields = rest.split()
            if not sep or len(fields) < 2:
                continue
            name, kind = fields[0], fields[1]
            if kind in STRONG:
                defined.setdefault(name, set()).add(folder)
            elif kind in UNDEFINED:
                refs.setdefault(name, os.path.basename(obj))
    return defined, undefined


def demangle(names):
    if not names:
        return {}
    try:
        out = subprocess.run(["c++filt"], input="\n".join(names), check=True, capture_output=True,
                             text=True).stdout.splitlines()
    except (OSError, subprocess.CalledProcessError):
        return {n: n for n in names}
    return dict(zip(names, out)) if len(out) == len(names) else {n: n for n in names}


def check_symbols(subsystems, listing):
    """Rule 5: undefined symbols that a subsystem's DEPS do not define."""
    defined, undefined = symbol_tables(listing)
    climbs = []
    for folder in subsystems:
        ok = allowed(subsystems, folder)
        for name, obj in sorted(undefined.get(folder, {}).items()):
            homes = defined.get(name)
            if homes and not homes & ok:
                climbs.append((folder, obj, name, sorted(homes)))
    readable = demangle([c[2] for c in climbs])
    return ["%s (%s) uses %s, defined in %s, which is not among its DEPS"
            % (folder, obj, readable.get(name, name), " and ".join(homes))
            for folder, obj, name, homes in climbs]


def _source_name(s, i):
    j = i
    while j < len(s) and s[j].isdigit():
        j += 1
    if j == i:
        return None, i
    n = int(s[i:j])
    return s[j:j + n], j + n


def _call_offset(s, i):
    """Skips one <call-offset> of a thunk's name: h<n>_ or v<n>_<n>_."""
    kind, i = s[i:i + 1], i + 1
    for _ in range(1 if kind == "h" else 2):
        i = s.find("_", i)
        if i < 0:
            return len(s)
        i += 1
    return i


def entity_path(symbol):
    """The qualified name of the entity a symbol belongs to, outermost first,
    as far as it reads plainly: _ZNK8orvaneui8Renderer8dispatchE... gives
    ("orvaneui", "Renderer", "dispatch"); a vtable, guard variable, thunk or
    local static gives its class's or function's; a C name gives itself."""
    if not symbol.startswith("_Z"):
        return (symbol,) if re.fullmatch(r"[A-Za-z_]\w*", symbol) else ()
    s, i = symbol, 2
    while True:
        if s.startswith(("TV", "TI", "TS", "TT", "TW", "TH", "GV", "GR"), i):
            i += 2
        elif s.startswith(("Th", "Tv"), i):
            i = _call_offset(s, i + 1)
        elif s.startswith("Z", i):  # a local entity: the function it lives in
            i += 1
        else:
            break
    path = []
    if s.startswith("N", i):
        i += 1
        while i < len(s) and s[i] in "rVKRO":
            i += 1
        while i < len(s):
            if s.startswith("St", i) and not path:
                path.append("std")
                i += 2
            elif s[i].isdigit():
                name, i = _source_name(s, i)
                path.append(name)
            elif s[i] == "B" and path:  # an ABI tag on the name before
                _, i = _source_name(s, i + 1)
            elif s[i] == "L":
                i += 1
            else:
                break
    else:
        if s.startswith("L", i):
            i += 1
        if s.startswith("St", i):
            path.append("std")
            i += 2
        name, i = _source_name(s, i)
        if name:
            path.append(name)
    return tuple(path)


# --- public headers ------------------------------------------------------------

TOKEN = re.compile(r"[A-Za-z_]\w*|::|\S")
NOT_A_NAME = {"alignas", "alignof", "decltype", "noexcept", "sizeof", "static_assert", "requires",
              "return", "void", "bool", "char", "int", "float", "double", "long", "short", "unsigned",
              "signed", "auto", "const", "__attribute__"}


def _strip(text):
    """Comments, string and character literals and preprocessor lines removed."""
    text = re.sub(r"//[^\n]*|/\*.*?\*/", " ", text, flags=re.S)
    text = re.sub(r'R"(\w*)\(.*?\)\1"|"(?:\\.|[^"\\\n])*"|\'(?:\\.|[^\'\\\n])*\'', ' "" ', text, flags=re.S)
    return re.sub(r"^\s*#[^\n]*(?:\\\n[^\n]*)*", " ", text, flags=re.M)


def _function_name(stmt):
    """The name a declaration statement declares as a function, if it does."""
    angle = paren = 0
    for k, tok in enumerate(stmt):
        if tok == "operator":
            return None
        if tok == "<" and paren == 0:
            angle += 1
        elif tok == ">" and paren == 0 and angle:
            angle -= 1
        elif tok == "(":
            if paren == 0 and angle == 0:
                name = stmt[k - 1] if k else ""
                return name if re.fullmatch(r"[A-Za-z_]\w*", name) and name not in NOT_A_NAME else None
            paren += 1
        elif tok == ")":
            paren -= 1
    return None


def declared_names(text):
    """(names, virtuals): the qualified names of the classes a header defines
    and the functions it declares at namespace or class scope (what a symbol's
    entity_path starts with), and those of its virtual functions."""
    names, virtuals = set(), set()
    scope = []  # (kind, names it adds to the qualified name): "ns", "class" or "block"
    stmt = []
    for tok in TOKEN.findall(_strip(text)):
        inside_block = any(kind == "block" for kind, _ in scope)
        prefix = tuple(n for _, ns in scope for n in ns)
        if tok == "{":
            if inside_block:
                scope.append(("block", ()))
            elif stmt[:1] == ["namespace"] or stmt[:2] == ["inline", "namespace"]:
                scope.append(("ns", tuple(t for t in stmt if t not in ("inline", "namespace", "::"))))
            elif stmt[:1] == ["extern"]:
                scope.append(("ns", ()))
            else:
                key = next((k for k, t in enumerate(stmt) if t in ("class", "struct", "union")), None)
                if key is not None and "enum" not in stmt[:key] and "(" not in stmt and "=" not in stmt:
                    name = next((t for t in stmt[key + 1:] if re.fullmatch(r"[A-Za-z_]\w*", t)
                                 and t not in ("final", "alignas")), None)
                    if name:
                        names.add(prefix + (name,))
                        scope.append(("class", (name,)))
                        stmt = []
                        continue
                func = _function_name(stmt) if stmt[:1] != ["friend"] else None
                if func:
                    names.add(prefix + (func,))
                    if "virtual" in stmt or "override" in stmt:
                        virtuals.add(prefix + (func,))
                scope.append(("block", ()))
            stmt = []
        elif tok == "}":
            if scope:
                scope.pop()
            stmt = []
        elif tok == ";":
            if not inside_block and stmt[:1] not in (["using"], ["typedef"], ["friend"]):
                func = _function_name(stmt)
                if func:
                    names.add(prefix + (func,))
                    if "virtual" in stmt or "override" in stmt:
                        virtuals.add(prefix + (func,))
            stmt = []
        elif not inside_block:
            if tok == ":" and stmt[-1:] in (["public"], ["private"], ["protected"]):
                stmt = []
            else:
                stmt.append(tok)
    return names, virtuals


def read_public_headers(root):
    """"orvaneui/x.hpp" -> its text."""
    folder = os.path.join(root, "include", "orvaneui")
    headers = {}
    for name in sorted(os.listdir(folder)) if os.path.isdir(folder) else []:
        if name.endswith((".hpp", ".h")):
            with open(os.path.join(folder, name), encoding="utf-8", errors="replace") as f:
                headers["orvaneui/" + name] = f.read()
    return headers


# Symbols an includer never names: a class's vtable, type information and
# thunks, which come with making or deriving the class (the symbol check sees
# that).
MADE_WITH_A_CLASS = ("_ZTV", "_ZTI", "_ZTS", "_ZTT", "_ZTh", "_ZTv", "_ZTc")


def header_owners(headers, listing):
    """Public header -> the subsystems whose objects strongly define a symbol
    that an includer would name: a function it declares (but a virtual one,
    which is called through an object), a member of a class it defines, its
    data."""
    declared, virtuals = {}, set()
    for header, text in headers.items():
        names, virtual = declared_names(text)
        virtuals |= virtual
        for name in names:
            declared.setdefault(name, set()).add(header)
    defined, _ = symbol_tables(listing)
    owners = {header: set() for header in headers}
    for symbol, folders in defined.items():
        path = entity_path(symbol)
        if symbol.startswith(MADE_WITH_A_CLASS) or path in virtuals:
            continue
        for n in range(1, len(path) + 1):
            for header in declared.get(path[:n], ()):
                owners[header] |= folders
    return owners


def public_includes(text):
    return [m.group(1) or m.group(2) for m in INCLUDE.finditer(text)
            if (m.group(1) or m.group(2)).startswith("orvaneui/")]


def header_homes(subsystems, headers, owners):
    """(own home: header -> its lowest owners, needs: header -> the subsystems an
    includer must stand on, counting the public headers it includes)."""
    home = {h: lowest(subsystems, owners.get(h, set())) for h in headers}
    needs = {}

    def visit(header, trail):
        if header in needs:
            return needs[header]
        if header in trail:  # include guards end a cycle
            return home.get(header, set())
        total = set(home.get(header, set()))
        for inc in public_includes(headers.get(header, "")):
            total |= visit(inc, trail | {header})
        needs[header] = highest(subsystems, total)
        return needs[header]

    for header in headers:
        visit(header, frozenset())
    return home, needs


# --- includes ------------------------------------------------------------------

def check_public_headers(subsystems, headers, home):
    """A public header includes another only when its home stands on that one's."""
    faults = []
    for header, text in sorted(headers.items()):
        own = home.get(header)
        if not own:
            continue
        for m in INCLUDE.finditer(text):
            target = m.group(1) or m.group(2)
            if not target.startswith("orvaneui/"):
                continue
            for above in sorted(home.get(target, set())):
                if not all(above in allowed(subsystems, o) for o in own):
                    faults.append('include/%s:%d: "%s" is defined in %s; its include of "%s", whose code lives'
                                  ' in %s, reaches every includer of it'
                                  % (header, text.count("\n", 0, m.start()) + 1, header, " and ".join(sorted(own)),
                                     target, above))
    return faults


def check_includes(root, subsystems, headers, needs):
    framework = os.path.join(root, "src", "framework")
    faults = []
    for dirpath, dirnames, files in os.walk(os.path.join(root, "src")):
        dirnames.sort()
        for name in sorted(files):
            if not name.endswith((".cpp", ".hpp", ".inc", ".h", ".c")):
                continue
            path = os.path.join(dirpath, name)
            rel = os.path.relpath(path, framework).replace(os.sep, "/")
            with open(path, encoding="utf-8", errors="replace") as f:
                text = f.read()
            own = owner(subsystems, rel)
            ok = allowed(subsystems, own) if own else set()
            for m in INCLUDE.finditer(text):
                quoted, target = m.group(1) is not None, m.group(1) or m.group(2)
                line = text.count("\n", 0, m.start()) + 1
                where = "%s:%d" % (os.path.relpath(path, root), line)
                if target.startswith("../") or "/../" in target:
                    faults.append('%s: "%s" climbs out of its folder' % (where, target))
                    continue
                if own is None:
                    continue
                if target.startswith("orvaneui/"):
                    for above in sorted(needs.get(target, set()) - ok):
                        faults.append('%s: %s includes "%s", which needs %s above it'
                                      % (where, own, target, above))
                    continue
                included = owner(subsystems, target)
                if included is None:
                    if quoted and "/" not in target:
                        faults.append('%s: "%s" does not name its folder' % (where, target))
                    continue  # a third-party or system header
                if included not in ok:
                    faults.append('%s: %s includes "%s" of %s, which is not among its DEPS'
                                  % (where, own, target, included))
    return faults


def check_bindings(root, subsystems):
    faults = []
    folder = os.path.join(root, "bindings", "python", "src")
    for name in sorted(os.listdir(folder)) if os.path.isdir(folder) else []:
        path = os.path.join(folder, name)
        with open(path, encoding="utf-8", errors="replace") as f:
            text = f.read()
        for m in INCLUDE.finditer(text):
            target = m.group(1) or m.group(2)
            if target.startswith("orvaneui/") or ("/" not in target and os.path.exists(os.path.join(folder, target))):
                continue
            if m.group(1) is None and owner(subsystems, target) is None and "/../" not in target \
                    and not target.startswith("../"):
                continue  # a third-party or system header
            line = text.count("\n", 0, m.start()) + 1
            faults.append('%s:%d: the Python module includes "%s", which is no public header'
                          % (os.path.relpath(path, root), line, target))
    return faults


# --- driver --------------------------------------------------------------------

def check(root, listing, which="all"):
    """The faults of the checks named, over the sources under root and an nm listing."""
    with open(os.path.join(root, "src", "framework", "CMakeLists.txt"), encoding="utf-8") as f:
        subsystems = read_subsystems(f.read())
    faults = []
    if which in ("includes", "all"):
        headers = read_public_headers(root)
        home, needs = header_homes(subsystems, headers, header_owners(headers, listing))
        faults += check_public_headers(subsystems, headers, home)
        faults += check_includes(root, subsystems, headers, needs)
        faults += check_bindings(root, subsystems)
    if which in ("symbols", "all"):
        faults += check_symbols(subsystems, listing)
    return faults


def load_listing(root, objects_file):
    with open(os.path.join(root, "src", "framework", "CMakeLists.txt"), encoding="utf-8") as f:
        subsystems = read_subsystems(f.read())
    objects = read_objects(objects_file, subsystems)
    missing = [p for paths in objects.values() for p in paths if not os.path.exists(p)]
    if missing:
        raise SystemExit("%d object(s) not built, %s the first: build the library (ninja orvaneui) first"
                         % (len(missing), missing[0]))
    empty = [f for f, paths in objects.items() if not paths]
    if empty:
        raise SystemExit("no objects listed for %s in %s" % (", ".join(empty), objects_file))
    return subsystems, nm_listing(objects)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("root", nargs="?", default=os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    parser.add_argument("--objects", required=True, help="the objects list CMake writes")
    parser.add_argument("--check", choices=("includes", "symbols", "all"), default="all")
    parser.add_argument("--homes", action="store_true", help="print each public header's derived home")
    args = parser.parse_args()
    subsystems, listing = load_listing(args.root, args.objects)
    if args.homes:
        headers = read_public_headers(args.root)
        owners = header_owners(headers, listing)
        home, needs = header_homes(subsystems, headers, owners)
        for header in sorted(headers):
            print("%-34s home %-22s needs %-34s defined in %s"
                  % (header, ",".join(sorted(home[header])) or "-", ",".join(sorted(needs[header])) or "-",
                     ",".join(sorted(owners[header])) or "-"))
        return 0
    faults = check(args.root, listing, args.check)
    for fault in faults:
        print(fault)
    if faults:
        print("%d layering fault(s)" % len(faults))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
