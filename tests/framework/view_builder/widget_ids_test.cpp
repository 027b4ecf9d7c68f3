// The ids and numbers the widget calls make: slugs, menu and colour field
// ids, the "%g" numbers in every C locale, and the diagnostics of vector
// fields and repeated keys.
#include "view_builder/format_number.hpp"
#include "view_builder/slugify_id.hpp"
#include "orvaneui/view.hpp"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace orvaneui {
namespace {

// One pass without a sink. (Refs made in it stay valid: the View is not
// moved afterwards.)
View& built(View& view, const std::function<void(View&)>& build) {
    // Scopes opened in build are its locals, so they close when it returns, before end() runs.
    view.begin(nullptr);
    build(view);
    view.end();
    return view;
}

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

TEST(WidgetIds, SlugifyKeepsLowerCaseLettersDigitsAndSingleHyphens) {
    struct Case {
        const char* text;
        const char* slug;
    };
    // Spaces, underscores and hyphens are separators: a run of them becomes one hyphen, and runs
    // at either end vanish. Other characters are dropped without separating, so A+B gives ab and
    // both bytes of é go from Café Menu. When nothing is left, the slug is color. A text that is
    // already a slug comes back unchanged.
    const Case cases[] = {
        {"__Hello  World__", "hello-world"},
        {"A+B", "ab"},
        {"2024_Q1", "2024-q1"},
        {"\xc3\xa9\xc3\xa9\xc3\xa9", "color"}, // "ééé"
        {"", "color"},
        {"-_ -", "color"},
        {"Caf\xc3\xa9 Menu", "caf-menu"},
        {"a - b", "a-b"},
        {"orv-0123456789abcdef", "orv-0123456789abcdef"},
    };
    for (const Case& c : cases) EXPECT_EQ(detail::slugify_id(c.text), c.slug) << c.text;
}

TEST(WidgetIds, AMenuButtonNamesItsMenuAfterItsKeyElseItsDomId) {
    struct Case {
        const char* key;
        const char* id; // null: "orv-menu-" + the button's dom id
    };
    // The key passes through the slug rules before the prefix is added: __Tools loses its
    // underscores and becomes orv-menu-tools. With an empty key the expected id depends on the
    // built button, so the row holds null.
    const Case cases[] = {{"File Menu", "orv-menu-file-menu"}, {"", nullptr}, {"__Tools", "orv-menu-tools"}};
    for (const Case& c : cases) {
        WidgetRef button;
        View view(ViewTheme::Tavrin);
        built(view, [&](View& v) {
            View::Scope bar = v.menu_bar();
            button = v.menu_button(
                "File", [](View& m) { m.menu_item("Open"); }, c.key);
        });
        ASSERT_TRUE(button) << c.key;
        const std::string id = c.id ? std::string(c.id) : "orv-menu-" + button.node()->dom_id;
        EXPECT_EQ(button.attr_value("data-tvr-target"), "#" + id) << c.key;
        // The menu's id is also its widget name, so one string serves both the lookup and the id
        // attribute.
        WidgetRef menu = view.find_widget(id);
        ASSERT_TRUE(menu) << c.key;
        EXPECT_EQ(menu.attr_value("id"), id);
        EXPECT_TRUE(menu.has_attr("hidden"));
        // The menu follows its button.
        const WidgetNode& bar = view.root().children[0];
        ASSERT_EQ(bar.children.size(), 2u);
        EXPECT_EQ(bar.children[1].id, menu.id());
        EXPECT_EQ(view.diagnostics(), std::vector<std::string>{});
    }
}

TEST(WidgetIds, AColourFieldsIdsComeFromItsKeyElseItsDomId) {
    struct Case {
        const char* key;
        const char* id; // null: "orv-cf-" + the field's dom id
    };
    // The last key has no character that a slug keeps, so it takes the slug fallback and gives
    // orv-cf-color. It does not fall through to the dom id as the empty key does.
    const Case cases[] = {{"Base Color", "orv-cf-base-color"}, {"", nullptr}, {"\xc3\xa9", "orv-cf-color"}};
    for (const Case& c : cases) {
        WidgetRef field;
        View view(ViewTheme::Tavrin);
        built(view, [&](View& v) { field = v.colorfield("Base", "#fff", c.key); });
        const std::string id = c.id ? std::string(c.id) : "orv-cf-" + field.node()->dom_id;
        const std::string html = view.to_html_fragment();
        // Each part of the picker adds a suffix to one base id: Base Color gives
        // orv-cf-base-color, then -picker, -picker-sv and -picker-hue. The trigger's target must
        // spell the picker's id exactly, or it points at nothing.
        for (const std::string& part :
             {"id=\"" + id + "\"", "data-tvr-target=\"#" + id + "-picker\"", "id=\"" + id + "-picker\"",
              "id=\"" + id + "-picker-sv\"", "id=\"" + id + "-picker-hue\""}) {
            EXPECT_TRUE(contains(html, part)) << c.key << ": " << part;
        }
    }
}

// The repaired colour field: unkeyed fields no longer share one menu id, so
// each trigger opens its own swatches. Keyed ids are as before.
TEST(WidgetIds, ColourFieldsWithoutKeysGetMenusOfTheirOwn) {
    WidgetRef first, second;
    View view(ViewTheme::Tavrin);
    built(view, [&](View& v) {
        first = v.color_field("A", "#f00", {"#f00"});
        second = v.color_field("B", "#0f0", {"#0f0"});
        v.color_field("C", "#00f", {"#00f"}, "a");
        v.color_field("D", "#00f", {"#00f"}, "b");
    });
    const std::string html = view.to_html_fragment();
    // Without a key the dom id takes the key's place in front of __picker.
    const std::string first_menu = first.node()->dom_id + "__picker";
    const std::string second_menu = second.node()->dom_id + "__picker";
    EXPECT_NE(first_menu, second_menu);
    for (const std::string& menu : {first_menu, second_menu, std::string("a__picker"), std::string("b__picker")}) {
        EXPECT_TRUE(contains(html, "data-tvr-target=\"#" + menu + "\"")) << menu;
        EXPECT_TRUE(contains(html, "id=\"" + menu + "\"")) << menu;
    }
    EXPECT_FALSE(contains(html, "color__picker"));
    EXPECT_EQ(view.diagnostics(), std::vector<std::string>{});
}

struct NumberCase {
    double value;
    const char* text;
};

// %g keeps six significant digits and drops trailing zeros. It writes an exponent when that is
// below -4 or at least 6: 123456 has exponent 5 and stays plain, 1234567.891 has 6 and becomes
// 1.23457e+06, and 1e-5 becomes 1e-05. Negative zero keeps its sign.
const NumberCase kNumbers[] = {
    {0.01, "0.01"},
    {50, "50"},
    {1234567.891, "1.23457e+06"},
    {0.1, "0.1"},
    {-2.5, "-2.5"},
    {1e-5, "1e-05"},
    {123456, "123456"},
    {0, "0"},
    {-0.0, "-0"},
    {1e300, "1e+300"},
    {std::numeric_limits<double>::infinity(), "inf"},
    {-std::numeric_limits<double>::infinity(), "-inf"},
    {std::numeric_limits<double>::quiet_NaN(), "nan"},
};

TEST(WidgetIds, NumbersAreWrittenAsPercentGInTheCLocale) {
    for (const NumberCase& c : kNumbers) {
        EXPECT_EQ(detail::format_number(c.value), c.text) << c.text;
        char reference[64];
        // snprintf checks the table itself, row by row. It follows the process locale, so this
        // holds only while the decimal point is a dot.
        std::snprintf(reference, sizeof reference, "%g", c.value);
        EXPECT_STREQ(reference, c.text);
    }
}

// Switches the process to a comma-decimal locale for one test.
class CommaDecimalLocale : public ::testing::Test {
protected:
    void SetUp() override {
        // A null locale only queries the current setting. The result is copied because a later
        // setlocale call may overwrite the string it points to, and it is saved before the first
        // assertion because TearDown runs even when SetUp fails.
        saved_ = std::setlocale(LC_ALL, nullptr);
        ASSERT_NE(std::setlocale(LC_ALL, "de_DE.UTF-8"), nullptr)
            << "the de_DE.UTF-8 locale is missing: tools/setup.sh generates it";
        char probe[16];
        std::snprintf(probe, sizeof probe, "%g", 0.5);
        ASSERT_STREQ(probe, "0,5"); // the locale really writes a comma
    }
    void TearDown() override { std::setlocale(LC_ALL, saved_.c_str()); }

private:
    std::string saved_;
};

// The repaired numbers: a comma-decimal C locale changes neither what the
// widgets write nor how the Tavrin number input reads its value.
TEST_F(CommaDecimalLocale, WidgetNumbersIgnoreTheLocale) {
    for (const NumberCase& c : kNumbers) EXPECT_EQ(detail::format_number(c.value), c.text) << c.text;
    View view(ViewTheme::Tavrin);
    built(view, [](View& v) {
        // Read by the locale's rules, 2.5kg would stop at the dot and give 2. The expected value
        // is 2.5 with the unit ignored, and the fill range reaches one to either side: 1.5 to 3.5,
        // with 2.5 in the middle.
        v.input("Gain", "2.5kg", "number", "g");
        v.combo("Step", 0.1, 0.01, "c");
        v.slider("Mix", 0.25, 0, 1, "s");
    });
    const std::string html = view.to_html_fragment();
    for (const char* part :
         {"aria-valuenow=\"2.5\"", "data-fill-min=\"1.5\"", "data-fill-max=\"3.5\"", "data-step=\"0.01\"",
          "data-value=\"0.1\"", "style=\"width:25%\"", "left:25%", "aria-valuenow=\"0.25\"", "--fill:50%"}) {
        EXPECT_TRUE(contains(html, part)) << part;
    }
    // No label, value or key above contains a comma, and a widget added here must keep to that.
    EXPECT_FALSE(contains(html, ",")) << html;
}

TEST(WidgetIds, VectorFieldsReportChannelCountsOutsideTwoToFour) {
    struct Case {
        std::size_t channels;
        std::vector<std::string> diagnostics;
    };
    const Case cases[] = {
        {0, {"View::vec expects 2-4 channels; got 0"}},
        {1, {"View::vec expects 2-4 channels; got 1"}},
        {2, {}},
        {4, {}},
        {5, {"View::vec expects 2-4 channels; got 5"}},
    };
    for (const Case& c : cases) {
        const std::vector<std::string> channels(c.channels, "c");
        View view(ViewTheme::Tavrin);
        // Three values are passed whatever the channel count, so the table covers surplus values
        // (2 channels) as well as too few (4 and 5).
        built(view, [&](View& v) { v.vec("V", channels, {1, 2, 3}, "v"); });
        EXPECT_EQ(view.diagnostics(), c.diagnostics) << c.channels;
        // Built all the same, one combo per channel given; missing values are 0.
        for (std::size_t i = 0; i < c.channels; ++i) {
            WidgetRef combo = view.find_widget("v-" + std::to_string(i));
            ASSERT_TRUE(combo) << c.channels << " " << i;
            EXPECT_EQ(combo.attr_value("data-value"), i < 3 ? std::to_string(i + 1) : "0");
        }
        // One past the last channel must not exist. For 0 channels the loop above does nothing and
        // this asks for v-0.
        EXPECT_FALSE(view.find_widget("v-" + std::to_string(c.channels)));
    }
}

// As specified: names that repeat are built and reported, not renamed.
TEST(WidgetIds, RepeatedNamesFromUnkeyedVectorsAndSharedMenuKeysAreReported) {
    View vectors(ViewTheme::Tavrin);
    built(vectors, [](View& v) {
        // With no key both vectors name their channels from vec, so the second repeats vec-0 and
        // vec-1, and each repeat is reported once.
        v.vec("A", {"x", "y"}, {});
        v.vec("B", {"x", "y"}, {});
    });
    EXPECT_EQ(vectors.diagnostics(),
              (std::vector<std::string>{"Duplicate widget id: vec-0", "Duplicate widget id: vec-1"}));

    View menus(ViewTheme::Tavrin);

    built(menus, [](View& v) {
        View::Scope bar = v.menu_bar();
        v.menu_button(
            "One", [](View&) {}, "file");
        v.menu_button(
            "Two", [](View&) {}, "file");
    });
    // The button takes the key itself as its name and the menu a name derived from it, so the
    // second call repeats two names, the button's first.
    EXPECT_EQ(menus.diagnostics(),
              (std::vector<std::string>{"Duplicate widget id: file", "Duplicate widget id: orv-menu-file"}));
    const std::string html = menus.to_html_fragment();
    // The first and last match differ only if the id occurs at least twice. With no match both are
    // npos and the check fails as well.
    EXPECT_NE(html.find("id=\"orv-menu-file\""), html.rfind("id=\"orv-menu-file\""));
}

TEST(WidgetIds, AMenuBarMakesAShellLayoutOnlyDirectlyUnderTheRoot) {
    View at_root(ViewTheme::Tavrin), nested(ViewTheme::Tavrin);
    EXPECT_TRUE(built(at_root, [](View& v) { View::Scope bar = v.menu_bar(); }).shell());
    EXPECT_FALSE(built(nested, [](View& v) {
                     // The panel scope is still open when the bar is made, so the bar is the
                     // panel's child and not the root's.
                     View::Scope panel = v.panel();
                     View::Scope bar = v.menu_bar();
                 }).shell());
}

} // namespace
} // namespace orvaneui
