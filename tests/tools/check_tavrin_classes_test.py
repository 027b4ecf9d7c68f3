"""tools/check_tavrin_classes.py on a fabricated tree: a header, a stylesheet
and sources written here, so each rule is seen to fire (and to stay quiet)
without touching the real sources."""

import os
import sys
import tempfile
import textwrap
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools"))
import check_tavrin_classes as ct  # noqa: E402

HEADER = """
    #pragma once
    // "tvr-quoted-in-a-comment" is fine here and anywhere.
    namespace orvaneui::tvr {
    inline constexpr std::string_view kDock = "tvr-dock";
    inline constexpr std::string_view kDockV = "tvr-dock--v";
    inline constexpr std::string_view kDockpaneTabClose = "tvr-dockpane__tab-close";
    inline constexpr std::string_view kProps = "tvr-props";
    }
    """

STYLESHEET = """
    /* .tvr-commented-out { } */
    .tvr-props .tvr-dock { gap: var(--tvr-s-3); }
    [data-tvr-tabpanel] { display: block; }
    """

CLEAN = """
    // Splits (class "tvr-dock"), vertical ones "tvr-dock--v".
    #include "core/tavrin_classes.hpp"
    bool split(Element* e) { return has_class(e, tvr::kDock) || has_class(e, tvr::kDockV); }
    void close(Element* e) { write_attr(e, "data-tvr-close", "x"); press(e, tvr::kDockpaneTabClose); }
    /* "tvr-in-a-block-comment" */
    const char c = '"';
    constexpr long kBig = 1'000'000'000; // digit separators are no character literals
    bool odd(const char* s) { return s[0] == '0'; }
    """


def write(root, rel, text):
    path = os.path.join(root, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        f.write(textwrap.dedent(text))


class CheckTavrinClassesTest(unittest.TestCase):
    def run_check(self, sources, header=HEADER, stylesheet=STYLESHEET):
        with tempfile.TemporaryDirectory() as root:
            write(root, ct.HEADER, header)
            write(root, ct.STYLESHEET, stylesheet)
            for rel, text in sources.items():
                write(root, rel, text)
            return ct.check(root)

    def test_a_tree_that_keeps_the_rules_passes(self):
        self.assertEqual(self.run_check({"src/framework/dock/splits.cpp": CLEAN}), [])

    def test_literals_outside_the_header_are_faults(self):
        cases = [
            # (where, source line, the class it names)
            ("src/framework/dock/a.cpp", 'bool f(E* e) { return has_class(e, "tvr-dock"); }', "tvr-dock"),
            ("src/framework/app/b.cpp", 'open("div", "orv-row tvr-dock--v", key);', "tvr-dock--v"),
            ("src/framework/app/c.cpp", 'set_attr(p, "data-bounds", ".tvr-dock");', "tvr-dock"),
            ("include/orvaneui/d.hpp", 'auto s = R"(<div class="tvr-dock">)";', "tvr-dock"),
            ("bindings/python/src/e.cpp", 'classes += " tvr-unknown";', "tvr-unknown"),
            ("src/framework/f.cpp", "long n = 1'000'000'000; f('0', \"tvr-dock\");", "tvr-dock"),
        ]
        for rel, line, cls in cases:
            with self.subTest(rel=rel):
                faults = self.run_check({"src/framework/dock/splits.cpp": CLEAN, rel: line + "\n"})
                self.assertEqual(len(faults), 1, faults)
                self.assertTrue(faults[0].startswith(rel + ":1: \"%s\" spelled outside" % cls), faults[0])

    def test_the_header_names_each_class_once_after_its_spelling(self):
        header = HEADER.replace('kDockV = "tvr-dock--v"', 'kDockVertical = "tvr-dock--v"')
        header = header.replace("}\n", 'inline constexpr std::string_view kDock = "tvr-dock";\n}\n', 1)
        faults = self.run_check({"src/framework/dock/splits.cpp": CLEAN.replace("kDockV", "kDockVertical")},
                                header=header)
        self.assertIn(ct.HEADER + ": \"tvr-dock--v\" should be named kDockV, not kDockVertical", faults)
        self.assertIn(ct.HEADER + ": \"tvr-dock\" is named twice", faults)

    def test_stylesheet_classes_must_be_constants_and_constants_must_be_used(self):
        faults = self.run_check({"src/framework/dock/splits.cpp": CLEAN.replace("tvr::kDockpaneTabClose", "0")},
                                stylesheet=STYLESHEET + ".tvr-dock > .tvr-stray { }\n")
        self.assertEqual(faults, [
            ct.STYLESHEET + ": \"tvr-stray\" is not in " + ct.HEADER,
            ct.HEADER + ": kDockpaneTabClose (\"tvr-dockpane__tab-close\") is used nowhere",
        ])

    def test_constant_names(self):
        for cls, name in [("tvr-dock", "kDock"), ("tvr-btn-group", "kBtnGroup"),
                          ("tvr-dockpane__tab-close", "kDockpaneTabClose"),
                          ("tvr-tree__row--drop-into", "kTreeRowDropInto")]:
            self.assertEqual(ct.constant_name(cls), name)


if __name__ == "__main__":
    unittest.main()
