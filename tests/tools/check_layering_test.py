"""tools/check_layering.py on a fabricated framework: three subsystems, public
headers and nm listings written here, so each rule is seen to fire (and to
stay quiet) without breaking the real build."""

import os
import sys
import tempfile
import textwrap
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools"))
import check_layering as cl  # noqa: E402

CMAKE = """
orvaneui_add_subsystem(low)
orvaneui_add_subsystem(mid DEPS low)
orvaneui_add_subsystem(side DEPS low)
orvaneui_add_subsystem(high DEPS mid side)
"""

HEADERS = {
    # Widget::draw and helper are defined in high, paint() is virtual.
    "widget.hpp": """
        #pragma once
        #include "orvaneui/plain.hpp"
        namespace orvaneui {
        class Widget {
        public:
            virtual ~Widget();
            void draw();
            virtual void paint(int x) const;
        };
        int helper(int n);
        } // namespace orvaneui
        """,
    # Defined in low and mid: its home is low.
    "model.hpp": """
        #pragma once
        namespace orvaneui {
        class Model {
        public:
            int size() const;
            void grow();
        };
        }
        """,
    # Nothing defined anywhere: anyone may include it...
    "plain.hpp": """
        #pragma once
        namespace orvaneui { struct Plain { int x = 0; }; }
        """,
    # ...but this one brings widget.hpp with it.
    "bundle.hpp": """
        #pragma once
        #include <orvaneui/widget.hpp>
        """,
    # Defined in low, yet it includes a header of high's.
    "leaky.hpp": """
        #pragma once
        #include "orvaneui/widget.hpp"
        namespace orvaneui::leaky { void open(); }
        """,
}

W_DRAW = "_ZN8orvaneui6Widget4drawEv"
W_PAINT = "_ZNK8orvaneui6Widget5paintEi"
W_VTABLE = "_ZTVN8orvaneui6WidgetE"
HELPER = "_ZN8orvaneui6helperEi"
M_SIZE = "_ZNK8orvaneui5Model4sizeEv"
M_GROW = "_ZN8orvaneui5Model4growEv"
OPEN = "_ZN8orvaneui5leaky4openEv"
INLINE = "_ZN8orvaneui6inlinedEv"


def nm(folder, obj, *symbols):
    """nm -g -P -A lines of one object: (name, type) pairs."""
    return ["%s/%s.o: %s %s %s" % (folder, obj, name, kind, "0 0" if kind != "U" else "")
            for name, kind in symbols]


# What each subsystem's objects define and leave undefined when nothing climbs.
SOUND = {
    "low": nm("low", "model", (M_SIZE, "T"), (OPEN, "T"), ("memcpy", "U"), (INLINE, "W")),
    "mid": nm("mid", "grow", (M_GROW, "T"), (M_SIZE, "U")),
    "side": nm("side", "side", (M_SIZE, "U")),
    "high": nm("high", "widget", (W_DRAW, "T"), (W_PAINT, "T"), (W_VTABLE, "V"), (HELPER, "T"),
               (M_GROW, "U"), ("_ZNSt6vectorIiSaIiEE9push_backEOi", "W")),
}


class Fixture(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.TemporaryDirectory()
        self.root = self.tmp.name
        self.write("src/framework/CMakeLists.txt", CMAKE)
        for name, text in HEADERS.items():
            self.write("include/orvaneui/" + name, text)
        for folder in ("low", "mid", "side", "high"):
            self.write("src/framework/%s/%s.cpp" % (folder, folder), "// nothing\n")

    def tearDown(self):
        self.tmp.cleanup()

    def write(self, rel, text):
        path = os.path.join(self.root, rel)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w", encoding="utf-8") as f:
            f.write(textwrap.dedent(text))

    def faults(self, listing=SOUND, which="all"):
        return cl.check(self.root, listing, which)


class SymbolCheck(Fixture):
    def test_a_sound_listing_passes(self):
        self.assertEqual(self.faults(which="symbols"), [])

    def test_a_call_up_a_floor_or_sideways_is_a_climb(self):
        listing = dict(SOUND)
        listing["low"] = SOUND["low"] + nm("low", "caller", (W_DRAW, "U"))   # up
        listing["side"] = SOUND["side"] + nm("side", "peer", (M_GROW, "U"))  # beside
        self.assertEqual(self.faults(listing, "symbols"), [
            "low (caller.o) uses orvaneui::Widget::draw(), defined in high, which is not among its DEPS",
            "side (peer.o) uses orvaneui::Model::grow(), defined in mid, which is not among its DEPS",
        ])

    def test_weak_definitions_and_outside_libraries_own_nothing(self):
        # An inline function or template instance emitted above, a vtable
        # emitted only above, a C library function: none is a climb from low.
        listing = dict(SOUND)
        listing["high"] = SOUND["high"] + nm("high", "inl", (INLINE, "W"))
        listing["low"] = SOUND["low"] + nm("low", "user", ("_ZNSt6vectorIiSaIiEE9push_backEOi", "U"),
                                           ("strlen", "U"))
        self.assertEqual(self.faults(listing, "symbols"), [])

    def test_a_vtable_defined_above_is_a_climb(self):
        listing = dict(SOUND)
        listing["high"] = SOUND["high"][:2] + nm("high", "key", (W_VTABLE, "D"))
        listing["mid"] = SOUND["mid"] + nm("mid", "sub", (W_VTABLE, "U"))
        self.assertEqual(self.faults(listing, "symbols"),
                         ["mid (sub.o) uses vtable for orvaneui::Widget, defined in high, which is not among its DEPS"])


class IncludeCheck(Fixture):
    def test_homes_come_from_where_the_symbols_are_defined(self):
        owners = cl.header_owners(cl.read_public_headers(self.root), SOUND)
        self.assertEqual(owners["orvaneui/widget.hpp"], {"high"})  # draw, helper; not paint or the vtable
        self.assertEqual(owners["orvaneui/model.hpp"], {"low", "mid"})
        self.assertEqual(owners["orvaneui/plain.hpp"], set())
        subsystems = cl.read_subsystems(CMAKE)
        home, needs = cl.header_homes(subsystems, cl.read_public_headers(self.root), owners)
        self.assertEqual(home["orvaneui/model.hpp"], {"low"})
        self.assertEqual(needs["orvaneui/bundle.hpp"], {"high"})
        self.assertEqual(needs["orvaneui/leaky.hpp"], {"high"})

    def test_public_headers_in_quotes_and_angles_directly_and_through_another(self):
        self.write("src/framework/low/a.cpp", """
            #include "orvaneui/model.hpp"
            #include "orvaneui/plain.hpp"
            #include <orvaneui/widget.hpp>
            #include <vector>
            """)
        self.write("src/framework/mid/b.cpp", '#include "orvaneui/bundle.hpp"\n')
        self.write("src/framework/high/c.cpp", '#include <orvaneui/bundle.hpp>\n#include "orvaneui/widget.hpp"\n')
        self.assertEqual(self.faults(which="includes"), [
            'include/orvaneui/leaky.hpp:3: "orvaneui/leaky.hpp" is defined in low; its include of'
            ' "orvaneui/widget.hpp", whose code lives in high, reaches every includer of it',
            'src/framework/low/a.cpp:4: low includes "orvaneui/widget.hpp", which needs high above it',
            'src/framework/mid/b.cpp:1: mid includes "orvaneui/bundle.hpp", which needs high above it',
        ])

    def test_internal_headers_by_folder_and_the_python_module(self):
        self.write("src/framework/mid/a.cpp", """
            #include "low/x.hpp"
            #include <side/y.hpp>
            #include "../low/x.hpp"
            #include "z.hpp"
            #include <zlib.h>
            """)
        self.write("bindings/python/src/m.cpp", """
            #include "orvaneui/widget.hpp"
            #include <orvaneui/model.hpp>
            #include "local.hpp"
            #include <pybind11/pybind11.h>
            #include <mid/grow.hpp>
            #include "low/x.hpp"
            """)
        self.write("bindings/python/src/local.hpp", "#pragma once\n")
        faults = [f for f in self.faults(which="includes") if not f.startswith("include/")]
        self.assertEqual(faults, [
            'src/framework/mid/a.cpp:3: mid includes "side/y.hpp" of side, which is not among its DEPS',
            'src/framework/mid/a.cpp:4: "../low/x.hpp" climbs out of its folder',
            'src/framework/mid/a.cpp:5: "z.hpp" does not name its folder',
            'bindings/python/src/m.cpp:6: the Python module includes "mid/grow.hpp", which is no public header',
            'bindings/python/src/m.cpp:7: the Python module includes "low/x.hpp", which is no public header',
        ])


class Names(unittest.TestCase):
    def test_entity_paths_of_mangled_symbols(self):
        cases = {
            "_ZNK8orvaneui8Renderer8dispatchERNS_8DocumentERKNS_5EventE": ("orvaneui", "Renderer", "dispatch"),
            "_ZN8orvaneui8RendererC2Ev": ("orvaneui", "Renderer"),
            "_ZTVN8orvaneui7PainterE": ("orvaneui", "Painter"),
            "_ZThn8_N8orvaneui4Sink5writeEv": ("orvaneui", "Sink", "write"),
            "_ZZN8orvaneui3fooEvE5cache": ("orvaneui", "foo"),
            "_ZGVZN8orvaneui3fooEvE5cache": ("orvaneui", "foo"),
            "_ZN8orvaneui6detail8allocateIiEEPT_m": ("orvaneui", "detail", "allocate"),
            "_ZNSt6vectorIiSaIiEE9push_backEOi": ("std", "vector"),
            "_ZN8orvaneui4nameB5cxx11Ev": ("orvaneui", "name"),
            "_Z8sapp_runPK9sapp_desc": ("sapp_run",),
            "_ZL5local": ("local",),
            "sapp_quit": ("sapp_quit",),
            "DW.ref.__gxx_personality_v0": (),
        }
        for symbol, path in cases.items():
            self.assertEqual(cl.entity_path(symbol), path, symbol)

    def test_declared_names_of_a_header(self):
        names, virtuals = cl.declared_names("""
            // void not_this(); in a comment
            #define ALSO_NOT(x) x
            namespace orvaneui {
            class Document;
            enum class Kind : int { A, B };
            struct Outer final : Base {
                struct Inner { int f(int) const; };
                Outer() = default;
                virtual void v() = 0;
                void o() override;
                std::function<void(int)> handler;
                bool operator==(const Outer&) const;
                int inline_body() const { return g(1); }
            private:
                friend void hidden(Outer&);
            };
            namespace tavrin::assets { std::string_view find(std::string_view name = "x(y)"); }
            template <class T> T* make(int n);
            using Callback = std::function<int(int)>;
            } // namespace orvaneui
            void sapp_run(const sapp_desc* desc);
            """)
        self.assertEqual(names, {
            ("orvaneui", "Outer"), ("orvaneui", "Outer", "Inner"), ("orvaneui", "Outer", "Inner", "f"),
            ("orvaneui", "Outer", "Outer"), ("orvaneui", "Outer", "v"), ("orvaneui", "Outer", "o"),
            ("orvaneui", "Outer", "inline_body"), ("orvaneui", "tavrin", "assets", "find"),
            ("orvaneui", "make"), ("sapp_run",),
        })
        self.assertEqual(virtuals, {("orvaneui", "Outer", "v"), ("orvaneui", "Outer", "o")})

    def test_the_objects_list_cmake_writes(self):
        with tempfile.NamedTemporaryFile("w", suffix=".txt", delete=False) as f:
            f.write("orvaneui_low\t/b/low/a.o\norvaneui_app_view\t/b/app/v.o\norvaneui_low\t/b/low/c.o\n\n")
        try:
            objects = cl.read_objects(f.name, {"low": [], "app/view": ["low"], "high": ["app/view"]})
        finally:
            os.unlink(f.name)
        self.assertEqual(objects, {"low": ["/b/low/a.o", "/b/low/c.o"], "app/view": ["/b/app/v.o"], "high": []})


if __name__ == "__main__":
    unittest.main()
