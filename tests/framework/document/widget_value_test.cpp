// Document::set_widget_value and text_editing_active on real pages.
#include "support/document_fixture.hpp"
#include "input/input_state.hpp"
#include "support/loaded_document.hpp"

#include "document/document_impl.hpp"
#include "support/document_probe.hpp"

#include <gtest/gtest.h>

#include <string>

namespace orvaneui {
namespace {

using test::attr_of;
using test::block_index;
using test::by_id_in;

// One element for each way a value can travel: a slider without bounds, one with its own, a combo
// whose bounds sit on the input inside it, a fader, a text input, a plain div, two divs sharing a
// name, and a colour field whose name is on the owner around it.
constexpr const char* kPage =
    "<div id=s class=tvr-slider data-orv-name=volume><div class=tvr-slider__fill id=fill></div>"
    "<div class=tvr-slider__thumb id=thumb></div></div>"
    "<div id=s2 class=tvr-slider data-orv-name=bounded data-min=0 data-max=10><div class=tvr-slider__fill></div></div>"
    "<div id=f class=tvr-fader data-orv-name=gain></div>"
    "<div id=w class=tvr-combo data-orv-name=amount><input type=number id=n class=tvr-combo__value min=0 max=100>"
    "</div>"
    "<input id=t type=text data-orv-name=title value=old>"
    "<div id=plain data-orv-name=plain></div>"
    "<div id=twin1 data-orv-name=twin></div><div id=twin2 data-orv-name=twin></div>"
    "<div id=owner data-orv-widget=colorfield data-orv-name=accent><div id=field class=tvr-colorfield>"
    "<input id=hex class=tvr-colorfield__hex></div></div>";

// Reads the DOM attribute, not the block. An absent attribute compares equal to an empty string,
// which the twin2 check relies on.
std::string attr(Document& document, std::string_view id, std::string_view name) {
    return attr_of(by_id_in(document, id), name);
}

// Three refusals: no page loaded yet, an empty name, and a name that no element carries.
TEST(WidgetValue, RefusedWithoutHtmlNameOrElement) {
    Document document;
    EXPECT_FALSE(document.set_widget_value("volume", "1"));
    document.set_html(kPage);
    EXPECT_FALSE(document.set_widget_value("", "1"));
    EXPECT_FALSE(document.set_widget_value("nobody", "1"));
}

TEST(WidgetValue, NumericControlsParseTheWholeText) {
    Document document;
    document.set_html(kPage);
    struct Case {
        const char* text;
        bool accepted;
        const char* value; // the slider's value afterwards
    };
    // The rows run in order on one slider, so a refused row must show the value the last accepted
    // row left. Spaces around the number are allowed, trailing text is not. 1e400 and 1e-400 lie
    // outside the range of a double and are refused, while 0x10 is read as hexadecimal 16.
    const Case cases[] = {
        {"42", true, "42"},      {" \t43 \n", true, "43"}, {"44px", false, "43"}, {"", false, "43"},
        {"nan", false, "43"},    {"inf", false, "43"},    {"1e400", false, "43"}, {"1e-400", false, "43"},
        {"-7.5", true, "-7.5"},  {"0x10", true, "16"},    {"4 2", false, "16"},
        {"16", false, "16"}, // unchanged: nothing to write
    };
    for (const Case& c : cases) {
        EXPECT_EQ(document.set_widget_value("volume", c.text), c.accepted) << c.text;
        EXPECT_EQ(attr(document, "s", "value"), c.value) << c.text;
    }
    // No widget change is queued for the application's own value.
    EXPECT_TRUE(document.take_widget_changes().empty());
}

TEST(WidgetValue, BoundsComeFromTheTargetThenTheValueElement) {
    Document document;
    document.set_html(kPage);
    // The target's own data-max applies: 25 is clamped to 10, and the call still answers true.
    EXPECT_TRUE(document.set_widget_value("bounded", "25"));
    EXPECT_EQ(attr(document, "s2", "value"), "10");
    // The combo itself has no bounds. They come from the number input inside it, and that input
    // also receives the clamped 100.
    EXPECT_TRUE(document.set_widget_value("amount", "250"));
    EXPECT_EQ(attr(document, "n", "value"), "100"); // the input's own max
    // For the fader only a non-empty style is checked, not which position it holds.
    EXPECT_TRUE(document.set_widget_value("gain", "3"));
    EXPECT_FALSE(attr(document, "f", "style").empty());
}

TEST(WidgetValue, PlainElementsTakeAValueAttributeAndTextControlsTheirText) {
    Document document;
    document.set_html(kPage);
    EXPECT_TRUE(document.set_widget_value("plain", "v1"));
    EXPECT_EQ(attr(document, "plain", "value"), "v1");
    EXPECT_FALSE(document.set_widget_value("plain", "v1")); // unchanged, no text control

    EXPECT_TRUE(document.set_widget_value("title", "new"));
    // Looked up after the write, so the reference is to the block as it stands now. The text must
    // reach both this live value and the attribute.
    const Block& t = probe::blocks(document)[std::size_t(block_index(document, "t"))];
    EXPECT_EQ(t.control().value, "new");
    EXPECT_EQ(attr(document, "t", "value"), "new");
    EXPECT_TRUE(document.set_widget_value("title", "new")); // a text control answers true

    // Only the first element with the name.
    EXPECT_TRUE(document.set_widget_value("twin", "x"));
    EXPECT_EQ(attr(document, "twin1", "value"), "x");
    EXPECT_EQ(attr(document, "twin2", "value"), "");
}

TEST(WidgetValue, ColourFieldTakesTheTextUnparsed) {
    Document document;
    document.set_html(kPage);
    // No number is parsed, but the text is stored in upper case, on the owner as data-value and in
    // the hex input as value.
    EXPECT_TRUE(document.set_widget_value("accent", "#ff0000"));
    // The named owner is the field the text goes to; its parts follow.
    EXPECT_EQ(attr(document, "owner", "data-value"), "#FF0000");
    EXPECT_EQ(attr(document, "hex", "value"), "#FF0000");
    EXPECT_FALSE(document.set_widget_value("accent", ""));
    EXPECT_TRUE(document.take_widget_changes().empty());
}

TEST(WidgetValue, TextEditingFollowsTheFocusedTextControl) {
    Document document;
    document.set_html(kPage);
    EXPECT_FALSE(document.text_editing_active());
    // Sets the focus by block index without any event. The index belongs to the present block
    // list, so it is looked up right here.
    input_state(*probe::record_of(document)).focused_block = block_index(document, "t");
    EXPECT_TRUE(document.text_editing_active());
    input_state(*probe::record_of(document)).focused_block = block_index(document, "plain");
    EXPECT_FALSE(document.text_editing_active());
}

} // namespace
} // namespace orvaneui
