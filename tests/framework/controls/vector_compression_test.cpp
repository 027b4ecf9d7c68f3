// Vector-field stacking inside real layout passes: thresholds with their
// hysteresis, the component minimum, rows outside a field, and the trace.
#include "support/controls_page.hpp"

#include "document/live_mutation.hpp"
#include "support/child_process.hpp"

#include <gtest/gtest.h>

#include <string>

namespace orvaneui {
namespace {

using VectorCompression = test::ControlsPage;

// A field of the given width holding a 50 px label and a row of three
// components 4 px apart: the row needs 3 * 72 + 2 * 4 = 224 px of the
// width less the label.
std::string field(int width, const std::string& vec_style = "") {
    return "<div id=f class=tvr-field style='display:flex;width:" + std::to_string(width) +
           "px'><span id=l style='display:block;flex:none;width:50px'>L</span>"
           "<div id=v class=tvr-vec style='display:flex;column-gap:4px;" + vec_style +
           "'><input style='width:10px'><input style='width:10px'><input style='width:10px'></div></div>";
}

TEST_F(VectorCompression, RowStacksBelowItsNeedAndReturnsWithEightPixelsToSpare) {
    struct Step {
        int avail;
        bool stacked;
    };
    // The field keeps its classes between passes: the table runs in order.
    load(field(223 + 50));
    EXPECT_EQ(attr("f", "class"), "tvr-field tvr-field--vec");
    EXPECT_EQ(attr("v", "class"), "tvr-vec");
    for (const Step s : {Step{222, true}, Step{223, true}, Step{230, true}, Step{231, false}, Step{223, false},
                         Step{222, true}}) {
        SCOPED_TRACE(s.avail);
        detail::set_attribute_on_element(doc(), el("f"), "style",
                                         "display:flex;width:" + std::to_string(s.avail + 50) + "px");
        document.layout(800, 600, nullptr);
        EXPECT_EQ(attr("v", "class"), s.stacked ? "tvr-vec tvr-vec--stacked" : "tvr-vec");
        EXPECT_EQ(attr("f", "class"),
                  s.stacked ? "tvr-field tvr-field--vec tvr-field--vec-stacked" : "tvr-field tvr-field--vec");
    }
}

TEST_F(VectorCompression, ComponentMinimumComesFromTheCustomProperty) {
    struct Case {
        const char* style;
        int avail; // the least room that keeps the row: its need less 1
    };
    for (const Case c : {Case{"--tvr-xform-minwidth:40px", 127}, Case{"--tvr-xform-minwidth: 30", 97},
                         Case{"--tvr-xform-minwidth:wide", 223}}) {
        SCOPED_TRACE(c.style);
        load(field(c.avail - 1 + 50, c.style));
        EXPECT_EQ(attr("v", "class"), "tvr-vec tvr-vec--stacked");
        load(field(c.avail + 50, c.style));
        EXPECT_EQ(attr("v", "class"), "tvr-vec");
    }
}

TEST_F(VectorCompression, RowOutsideAFieldUsesItsOwnWidthAndOneComponentAtLeast) {
    load("<div id=p><div id=a class=tvr-vec style='width:71px'></div><div id=b class=tvr-vec style='width:70px'>"
         "</div></div>");
    EXPECT_EQ(attr("a", "class"), "tvr-vec") << "72 px fit in 71 + 1";
    EXPECT_EQ(attr("b", "class"), "tvr-vec tvr-vec--stacked");
    EXPECT_FALSE(has("p", "class"));
}

// Scenarios run only through trace_of, in a process started with the trace on.
TEST(DISABLED_VecTraceScenario, FieldAndBareRow) {
    Document d;
    d.set_html(field(272) + "<div class=tvr-vec style='width:100px'></div>");
    d.layout(800, 600, nullptr);
}

std::string trace_of(const char* scenario) {
    const std::string path = test::make_temp_dir() + "/trace";
    const std::string filter = std::string("DISABLED_VecTraceScenario.") + scenario;
    EXPECT_EQ(test::run_filtered_in_fresh_process("ORVANEUI_VEC_TRACE", "", filter, path), 0);
    return test::read_file(path);
}

TEST(VecTrace, OneLinePerRowAndPassAndTheFieldAfterItsToggles) {
    // The field's row stacks (222 px for 224), so the pass runs once more;
    // the bare row is top-level and has no field.
    const std::string pass =
        "[vec 4] kids=3 min=72.0 gap=4.0 needed=224.0 avail=222.0 vec=38x21 field=272x21 y=0 -> STACKED\n"
        "[vec 4] post-toggle field style: h=-1 minh=0 hpct=255 classes=tvr-field tvr-field--vec "
        "tvr-field--vec-stacked\n"
        "[vec 8] kids=1 min=72.0 gap=0.0 needed=72.0 avail=100.0 vec=100x0 field=-1x-1 y=21 -> row\n";
    EXPECT_EQ(trace_of("FieldAndBareRow"), pass + pass);
}

} // namespace
} // namespace orvaneui
