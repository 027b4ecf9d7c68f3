// What the change queue reports for text and number controls fed hostile
// values: page values and typed text with ill-formed UTF-8 come back with
// U+FFFD in place of each bad sequence, and number fields and ranges report
// finite numbers as HTML sanitises them (an invalid number field is empty, a
// range defaults to its middle and holds its minimum when its maximum is
// below it), never "inf" or hundreds of digits.
#include "support/controls_page.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orvaneui {
namespace {

using Change = Document::WidgetChange;
using Changes = std::vector<Change>;
using WidgetChangeValues = test::ControlsPage;

const std::string kFffd = "\xEF\xBF\xBD";

TEST_F(WidgetChangeValues, TextEntersControlsAsValidUtf8) {
    struct Case {
        const char* name;
        std::string html;        // holds a control with id f and name f
        std::string set_value;   // given through set_widget_value first, when not empty
        std::string typed;
        std::string reported;
    };
    const std::string input = "<input id=f data-orv-name=f style='display:block;width:200px;height:20px' value='";
    const std::string area = "<textarea id=f data-orv-name=f style='display:block;width:200px;height:60px'>";
    const Case cases[] = {
        {"a page input value", input + "a\xFF" "b'>", "", "x", "a" + kFffd + "bx"},
        {"a truncated sequence in a value", input + "\xE2\x82'>", "", "x", kFffd + "x"},
        {"a textarea's text", area + "\xC3(</textarea>", "", "x", kFffd + "(x"},
        {"typed text", input + "'>", "", "a\xF0\x9F" "b", "a" + kFffd + "b"},
        {"a stray continuation byte typed", input + "ok'>", "", "\x80", "ok" + kFffd},
        {"a value set by the application", input + "'>", "\xF0\x9F\x98", "y", kFffd + "y"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        load_controls(c.html);
        if (!c.set_value.empty()) {
            EXPECT_TRUE(document.set_widget_value("f", c.set_value));
        }
        const Point at = centre("f");
        down(at.x, at.y);
        up(at.x, at.y);
        Event end = test::key_down(Key::End);
        end.ctrl = true;
        document.dispatch(end);
        changes();
        document.dispatch(test::text_event(EventType::TextInput, c.typed));
        EXPECT_EQ(changes(), (Changes{{"f", c.reported, false}}));
    }
}

TEST_F(WidgetChangeValues, NumberFieldsReportFiniteNumbersOrNothing) {
    struct Case {
        const char* value;
        const char* typed;
        const char* reported;
    };
    // Typed at the end of the loaded value.
    for (const Case c : {Case{"1e999", "5", "5"}, Case{"12", "x", ""}, Case{"-1.5e3", "1", "-1.5e31"},
                         Case{"1e30", "0", "1e300"}, Case{"1e308", "9", ""}, Case{"0x10", "1", "1"}}) {
        SCOPED_TRACE(c.value);
        load_controls(std::string("<input id=n type=number data-orv-name=n value='") + c.value +
                      "' style='display:block;width:200px;height:20px'>");
        const Point at = centre("n");
        down(at.x, at.y);
        up(at.x, at.y);
        document.dispatch(test::key_down(Key::End));
        changes();
        document.dispatch(test::text_event(EventType::TextInput, c.typed));
        EXPECT_EQ(changes(), (Changes{{"n", c.reported, false}}));
    }
}

TEST_F(WidgetChangeValues, ScrubbingANumberFieldStartsFromItsSanitisedValue) {
    for (const char* value : {"1e999", "-1e999", "nan", "inf"}) {
        SCOPED_TRACE(value);
        load_controls(std::string("<input id=n type=number data-orv-name=n step=1 value='") + value +
                      "' style='display:block;width:80px;height:20px'>");
        const Point at = centre("n");
        down(at.x, at.y);
        document.dispatch(test::mouse(EventType::MouseMove, at.x + 10, at.y));
        up(at.x + 10, at.y);
        EXPECT_EQ(changes(), (Changes{{"n", "10", true}, {"n", "10", false}}));
    }
}

TEST_F(WidgetChangeValues, RangesReportNumbersUnderHtmlRules) {
    struct Case {
        const char* attrs;
        int percent; // where the press lands across the track
        const char* reported;
    };
    for (const Case c : {Case{"min=1e308 max=-1e308", 50, "1e+308"}, Case{"min=-1e308 max=1e308", 0, "-1e+308"},
                         Case{"min=-1e308 max=1e308", 99, "1e+308"}, Case{"", 25, "25"},
                         Case{"min=5 max=1 step=1", 90, "5"}, Case{"min=1e999 max=10 step=1", 50, "5"},
                         Case{"max=nan", 50, "50"}}) {
        SCOPED_TRACE(c.attrs);
        load_controls(std::string("<input id=r type=range data-orv-name=r ") + c.attrs +
                      " style='display:block;width:100px;height:20px;border:0;padding:0;margin:0'>");
        const Rect r = rect("r");
        down(r.x + r.w * c.percent / 100, r.y + 5);
        up(r.x + r.w * c.percent / 100, r.y + 5);
        EXPECT_EQ(changes(), (Changes{{"r", c.reported, true}}));
    }
}

TEST_F(WidgetChangeValues, ANumberFieldSetByTheApplicationIsSanitised) {
    load_controls("<input id=n type=number data-orv-name=n value=3 style='display:block;width:80px;height:20px'>");
    EXPECT_TRUE(document.set_widget_value("n", "1e999"));
    EXPECT_EQ(attr("n", "value"), "");
    EXPECT_TRUE(document.set_widget_value("n", "2.5e1"));
    EXPECT_EQ(attr("n", "value"), "2.5e1");
}

} // namespace
} // namespace orvaneui
