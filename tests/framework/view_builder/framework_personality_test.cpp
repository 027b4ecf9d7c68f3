// The three personalities: the role table, the stylesheet names, the
// document defaults and version parsing.
#include "view_builder/view_framework.hpp"
#include "orvaneui/framework_personality.hpp"
#include "orvaneui/view.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orvaneui {
namespace {

using detail::FrameworkRole;
using Attrs = std::vector<WidgetNode::Attribute>;

// Pins down what the three personalities hand out, calling them through detail::view_framework and
// the public helper functions. The tests are tables: a list of inputs with the exact expected text
// or attribute list, then a loop that compares and prints the input on failure. Tags and classes
// come first, then names, versions and stylesheet paths, then the attributes put on the document,
// and last the version parser, which needs no personality. The theme value 7 declared here has no
// enumerator of its own and stands for an out-of-range theme in the first two tests.
constexpr ViewTheme kBootstrap7 = static_cast<ViewTheme>(7);

// "tag" or "tag.classes" as element_for gives it.
std::string markup(ViewTheme theme, std::uint32_t role, bool flag) {
    // The role arrives as a plain number and is cast, so the table can also ask for roles past its
    // end, such as 43 and 1000. Only one dot is added, between tag and class list: "button" with
    // "btn btn-primary" becomes "button.btn btn-primary", spaces kept.
    const detail::FrameworkElement e = detail::view_framework(theme).element_for(FrameworkRole(role), flag);
    return e.classes.empty() ? std::string(e.tag) : std::string(e.tag) + "." + std::string(e.classes);
}

TEST(FrameworkPersonality, RoleTableInEveryPersonality) {
    // One role with its expected markup per personality. Plain gives a bare tag in all rows, so a
    // dot in that column would mean a class had leaked into it.
    struct Row {
        std::uint32_t role;
        const char* plain;
        const char* bootstrap;
        const char* tavrin;
    };
    // Flag clear.
    const Row rows[] = {
        {0, "div", "section.card shadow-sm p-4 orv-bs-form", "section.tvr-panel tvr-panel--bordered tvr-panel--raised tvr-form"},
        {1, "section", "section.card shadow-sm", "section.tvr-panel tvr-panel--bordered"},
        {2, "div", "h3.card-header h6 mb-0", "h3.tvr-panel__header"},
        {3, "button", "button.btn btn-outline-secondary", "button.tvr-btn"},
        {4, "label", "div.orv-bs-field", "div.tvr-field"},
        {5, "input", "input.form-check-input", "input.tvr-check__input"},
        {6, "span", "label.orv-bs-field__label form-label", "span.tvr-field__label"},
        {7, "label", "div.orv-bs-field", "label.tvr-field"},
        {8, "span", "label.orv-bs-field__label form-label", "span.tvr-field__label"},
        {9, "input", "input.form-control", "input.tvr-input"},
        {10, "textarea", "textarea.form-control", "textarea.tvr-textarea tvr-field__fill"},
        {11, "select", "select.form-select", "select.tvr-select"},
        {12, "div", "div.btn-group", "div.tvr-btn-group"},
        {13, "button", "button.btn btn-outline-primary", "button.tvr-btn"},
        {14, "label", "div.orv-bs-field", "div.tvr-field"},
        {15, "span", "label.orv-bs-field__label form-label", "span.tvr-field__label"},
        {16, "input", "input.form-range", "div.tvr-slider"},
        {17, "label", "div.orv-bs-field", "div.tvr-field"},
        {18, "span", "label.orv-bs-field__label form-label", "span.tvr-field__label"},
        {19, "input", "input.form-range", "div.tvr-knob"},
        {20, "div", "div.btn-toolbar gap-2 align-items-center", "div.tvr-toolbar"},
        {21, "div", "div.vr", "span.tvr-toolbar__sep"},
        {22, "div", "button.btn btn-light btn-sm", "button.tvr-btn tvr-btn--icon tvr-btn--ghost"},
        {23, "div", "nav.navbar navbar-expand", "nav.tvr-menubar"},
        {24, "div", "button.btn btn-link nav-link", "button.tvr-menubar__item"},
        {25, "div", "div.dropdown-menu", "div.tvr-menu"},
        {26, "div", "button.dropdown-item", "button.tvr-menu__item"},
        {27, "div", "div.d-flex flex-column", "div.tvr-dock tvr-dock--v"},
        {28, "div", "section.card", "section.tvr-dockpane"},
        {29, "div", "button.nav-link active", "button.tvr-dockpane__tab"},
        {30, "div", "div.card-body", "div.tvr-dockpane__body"},
        {31, "div", "div.orv-bs-splitter", "div.tvr-splitter"},
        {32, "div", "div.list-group", "div.tvr-tree"},
        {33, "div", "button.list-group-item list-group-item-action", "button.tvr-tree__row"},
        {34, "div", "div.list-group", "div.tvr-list"},
        {35, "div", "button.list-group-item list-group-item-action", "button.tvr-list__item"},
        {36, "div", "table.table", "table.tvr-table"},
        {37, "div", "div.accordion-item", "div.tvr-foldout"},
        {38, "div", "button.accordion-button", "button.tvr-foldout__header"},
        {39, "div", "div.accordion-body", "div.tvr-foldout__body"},
        {40, "div", "div.d-flex align-items-center gap-2 small text-body-secondary", "div.tvr-statusbar"},
        {41, "div", "span", "span.tvr-statusbar__item"},
        {42, "div", "div.toast show", "div.tvr-toast"},
        // Past the table: "div" without class everywhere.
        {43, "div", "div", "div"},
        {1000, "div", "div", "div"},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(markup(ViewTheme::Plain, r.role, false), r.plain) << r.role;
        EXPECT_EQ(markup(ViewTheme::Bootstrap, r.role, false), r.bootstrap) << r.role;
        // An out-of-range theme has to give the same markup as Bootstrap, so it is held against
        // the Bootstrap column and has none of its own.
        EXPECT_EQ(markup(kBootstrap7, r.role, false), r.bootstrap) << r.role;
        EXPECT_EQ(markup(ViewTheme::Tavrin, r.role, false), r.tavrin) << r.role;
    }
    // The flag changes Button everywhere but Plain, and ButtonGroupOption in
    // Bootstrap only; every other role ignores it.
    for (std::uint32_t role = 0; role < 44; ++role) {
        for (const ViewTheme theme : {ViewTheme::Plain, ViewTheme::Bootstrap, ViewTheme::Tavrin}) {
            // True for just three pairs: role 3 in Bootstrap, role 3 in Tavrin and role 13 in
            // Bootstrap. They are skipped here and compared with exact text after the loop. Role
            // 13 in Tavrin and both roles in Plain stay in the comparison, as the flag must leave
            // them alone.
            const bool changes = theme != ViewTheme::Plain && (role == 3 || (role == 13 && theme == ViewTheme::Bootstrap));
            if (changes) continue;
            EXPECT_EQ(markup(theme, role, true), markup(theme, role, false)) << role << " " << int(theme);
        }
    }
    // With the flag set, Bootstrap swaps its outline class for another, while Tavrin keeps
    // "tvr-btn" and adds a modifier.
    EXPECT_EQ(markup(ViewTheme::Bootstrap, 3, true), "button.btn btn-primary");
    EXPECT_EQ(markup(ViewTheme::Tavrin, 3, true), "button.tvr-btn tvr-btn--primary");
    EXPECT_EQ(markup(ViewTheme::Bootstrap, 13, true), "button.btn btn-primary");
}

TEST(FrameworkPersonality, NamesVersionsAndStylesheets) {
    struct Case {
        ViewTheme theme;
        const char* name;
        const char* version;
        const char* default_href;
        const char* href_of_1_0;
    };
    // Both 7 and -3 expect Bootstrap's row, so the fallback covers values above and below the
    // enumerators. Plain has neither a name nor a stylesheet, which is why its row is all empty
    // strings.
    const Case cases[] = {
        {ViewTheme::Plain, "", "", "", ""},
        {ViewTheme::Bootstrap, "bootstrap", "5.3.8", "frameworks/css/bootstrap-5.3.8.min.css",
         "frameworks/css/bootstrap-1.0.min.css"},
        {kBootstrap7, "bootstrap", "5.3.8", "frameworks/css/bootstrap-5.3.8.min.css",
         "frameworks/css/bootstrap-1.0.min.css"},
        {static_cast<ViewTheme>(-3), "bootstrap", "5.3.8", "frameworks/css/bootstrap-5.3.8.min.css",
         "frameworks/css/bootstrap-1.0.min.css"},
        {ViewTheme::Tavrin, "tavrin", "0.6.2", "frameworks/css/tavrin-css-0.6.2.bundle.min.css",
         "frameworks/css/tavrin-css-1.0.bundle.min.css"},
    };
    for (const Case& c : cases) {
        const detail::ViewFramework& f = detail::view_framework(c.theme);
        EXPECT_EQ(f.name(), c.name);
        EXPECT_EQ(f.default_version(), c.version);
        // The public function and the personality's own method must agree, so both are held to the
        // same column; the two stylesheet checks below do the same.
        EXPECT_EQ(framework_default_version(c.theme), c.version);
        EXPECT_EQ(f.default_stylesheet_href(), c.default_href);
        EXPECT_EQ(framework_bundle_href(c.theme, ""), c.default_href);
        // A given version is put into the path as it stands, "1.0" giving "bootstrap-1.0.min.css".
        // Plain still answers with an empty path, so pinning a version there adds no link.
        EXPECT_EQ(framework_bundle_href(c.theme, "1.0"), c.href_of_1_0);
        // An empty version means the default and a non-empty one comes back unchanged. That holds
        // for Plain too: "9" stays "9" although Plain has no default.
        EXPECT_EQ(detail::framework_version_string(c.theme, ""), c.version);
        EXPECT_EQ(detail::framework_version_string(c.theme, "9"), "9");
    }
    EXPECT_EQ(framework_bundle_href(ViewTheme::Tavrin, "0.7.0"), "frameworks/css/tavrin-css-0.7.0.bundle.min.css");
    // No default substitution, and the version is not checked.
    EXPECT_EQ(tavrin::bundle_href(""), "frameworks/css/tavrin-css-.bundle.min.css");
    // The quote stays raw in the path. Escaping happens when the page is written, so code that
    // puts this path into markup by itself has to escape it.
    EXPECT_EQ(tavrin::bundle_href("a\"b"), "frameworks/css/tavrin-css-a\"b.bundle.min.css");
}

TEST(FrameworkPersonality, DocumentDefaults) {
    struct Case {
        ViewTheme theme;
        Attrs given;
        Attrs expected;
    };
    // Order counts, since the lists are compared as vectors: given attributes keep their places
    // and missing defaults go to the end. A default is left out when either name of a pair is
    // present. With "data-orv-density" given as "comfortable", no "data-tvr-density" is added,
    // just as the mirror alone blocks the other name.
    const Case cases[] = {
        {ViewTheme::Plain, {}, {}},
        {ViewTheme::Plain, {{"data-orv-size", "lg"}}, {{"data-orv-size", "lg"}}},
        {ViewTheme::Bootstrap, {}, {{"data-orv-size", "md"}}},
        {ViewTheme::Bootstrap, {{"data-orv-size", "sm"}}, {{"data-orv-size", "sm"}}},
        {ViewTheme::Tavrin,
         {},
         {{"class", "tvr"},
          {"data-orv-size", "md"},
          {"data-orv-style", "flat"},
          {"data-tvr-style", "flat"},
          {"data-orv-density", "compact"},
          {"data-tvr-density", "compact"}}},
        // A class is replaced in place; a style given only as its mirror
        // keeps it and gets no "data-orv-style".
        {ViewTheme::Tavrin,
         {{"data-tvr-style", "glass"}, {"class", "mine"}, {"data-tvr-density", "spacious"}},
         {{"data-tvr-style", "glass"}, {"class", "tvr"}, {"data-tvr-density", "spacious"}, {"data-orv-size", "md"}}},
        {ViewTheme::Tavrin,
         {{"data-orv-size", "lg"}, {"data-orv-density", "comfortable"}},
         {{"data-orv-size", "lg"},
          {"data-orv-density", "comfortable"},
          {"class", "tvr"},
          {"data-orv-style", "flat"},
          {"data-tvr-style", "flat"}}},
    };
    for (const Case& c : cases) {
        // The defaults are written into the list passed in, so each case works on a copy and
        // leaves the table as it was.
        Attrs attrs = c.given;
        detail::view_framework(c.theme).apply_document_defaults(attrs);
        EXPECT_EQ(attrs, c.expected) << int(c.theme);
    }
}

TEST(FrameworkPersonality, DesignAttributeWithAnUnknownNameGetsNoMirror) {
    Attrs attrs;
    // Both calls share one list, which shows that the second appends and leaves the first entry
    // alone. Each name only gets the "data-orv-" prefix, unlike "style" in Tavrin, whose default
    // also appears as "data-tvr-style".
    detail::view_framework(ViewTheme::Tavrin).set_design_attr("glow", "high", attrs);
    detail::view_framework(ViewTheme::Bootstrap).set_design_attr("accent", "teal", attrs);
    EXPECT_EQ(attrs, (Attrs{{"data-orv-glow", "high"}, {"data-orv-accent", "teal"}}));
}

TEST(FrameworkVersion, ParseTable) {
    struct Case {
        const char* text;
        FrameworkVersion expected;
    };
    // Fields are split at dots, and a field without digits counts as 0. The first other character
    // ends the parse: "1.2a" keeps 1 and 2, and "v1" stops before any digit. Leading zeros are
    // decimal, so "08" is 8.
    const Case cases[] = {
        {"10.20.30", {10, 20, 30}},
        {"1.", {1, 0, 0}},
        {"1..3", {1, 0, 3}},
        {".5", {0, 5, 0}},
        {"..7", {0, 0, 7}},
        {"1.2..", {1, 2, 0}}, // the patch field takes digits only
        {"1.2.3.4", {1, 2, 3}},
        {"1.2a", {1, 2, 0}},
        {"2.x", {2, 0, 0}},
        {"v1", {0, 0, 0}},
        {"", {0, 0, 0}},
        {"007.08", {7, 8, 0}},
        {"2147483647.1", {2147483647, 1, 0}},
        // Runs too long for 32 bits saturate instead of overflowing.
        {"2147483648", {2147483647, 0, 0}},
        {"99999999999", {2147483647, 0, 0}},
        {"1.99999999999999999999999.3", {1, 2147483647, 3}},
    };
    // The last row shows that a saturated field still consumes all its digits. The middle run is
    // clamped to 2147483647, and the parser goes on to the next dot and reads the 3.
    for (const Case& c : cases) EXPECT_EQ(FrameworkVersion::parse(c.text), c.expected) << c.text;
}

} // namespace
} // namespace orvaneui
