// Checkboxes, radios, switches, buttons and button groups driven through
// Document::dispatch on laid-out documents, and the class-list helpers.
#include "support/controls_page.hpp"

#include "document/class_tokens.hpp"
#include "document/settle.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orvaneui {
namespace {

using Change = Document::WidgetChange;
using Changes = std::vector<Change>;
using Names = std::vector<std::string>;
using ButtonControls = test::ControlsPage;

// The value is wrapped in single quotes so that it can sit inside the double-quoted markup
// strings. A test that clicks by offset counts on the 60 x 20 size.
constexpr char kBox[] = "style='display:block;width:60px;height:20px'";

TEST_F(ButtonControls, LabelAroundACheckboxTogglesInputLabelAndQueue) {
    load_controls(std::string("<label id=l class=tvr-check data-orv-name=agree ") + kBox +
                  "><input id=i type=checkbox checked style='display:block;width:10px;height:10px'></label>");
    // The point lies inside the 60 x 20 label but misses the 10 x 10 input on both axes, so the
    // press lands on the label itself.
    click_at({40, rect("l").y + 15});
    EXPECT_FALSE(has("i", "checked"));
    EXPECT_EQ(attr("l", "aria-checked"), "false");
    // changes() hands over the queued changes and empties the queue, so each later comparison
    // holds only what happened since the previous call.
    EXPECT_EQ(changes(), (Changes{{"agree", "false", false}}));

    // On the input itself: the bare input keeps only its checked attribute;
    // the change still goes under the wrapper's name.
    click("i");
    EXPECT_TRUE(has("i", "checked"));
    EXPECT_FALSE(has("i", "aria-checked"));
    EXPECT_EQ(changes(), (Changes{{"agree", "true", false}}));
}

TEST_F(ButtonControls, SwitchWithoutInputFlipsItsAriaChecked) {
    // The switch starts as aria-checked=true and holds no input, so that attribute is its whole
    // state: the first click must give false and the second true.
    load_controls(std::string("<div id=sw class=tvr-switch aria-checked=true data-orv-name=dark ") + kBox + "></div>");
    click("sw");
    EXPECT_EQ(attr("sw", "aria-checked"), "false");
    click("sw");
    EXPECT_EQ(attr("sw", "aria-checked"), "true");
    EXPECT_EQ(changes(), (Changes{{"dark", "false", false}, {"dark", "true", false}}));
}

TEST_F(ButtonControls, CheckboxWidgetWrapperMirrorsTheStateAndNamesTheChange) {
    // The box and the input are siblings under the wrapper with no label around them, so a press
    // on either one reaches the other only through the wrapper.
    load_controls("<div id=w data-orv-widget=checkbox data-orv-name=opt aria-checked=true style='display:block'>"
                  "<span id=box class=tvr-check__box style='display:block;width:10px;height:10px'></span>"
                  "<input id=ci type=checkbox checked style='display:block;width:10px;height:10px'></div>");
    click("ci");
    EXPECT_FALSE(has("ci", "checked"));
    EXPECT_FALSE(has("w", "aria-checked")) << "the wrapper loses aria-checked when unchecked";
    click("ci");
    EXPECT_EQ(attr("w", "aria-checked"), "true");
    // A press on the box belongs to the wrapper control: its box is marked.
    click("box");
    // Two clicks on the input have left the control checked, so this press unchecks it. On this
    // path the wrapper gets aria-checked=false, while an uncheck through the input removes the
    // attribute.
    EXPECT_EQ(attr("box", "aria-checked"), "false");
    EXPECT_EQ(attr("w", "aria-checked"), "false");
    EXPECT_EQ(changes(), (Changes{{"opt", "false", false}, {"opt", "true", false}, {"opt", "false", false}}));
}

TEST_F(ButtonControls, RadioGroupByNameWithinTheParent) {
    // All four radios share this text and so the name "size"; only the enclosing div tells the far
    // one apart from the other three.
    const std::string radio = "type=radio name=size style='display:block;width:10px;height:10px'";
    load_controls("<div><input id=r1 checked " + radio + "><input id=r2 " + radio + "><input id=r3 " + radio +
                  "></div><div><input id=far checked " + radio + "></div>");
    click("r2");
    EXPECT_FALSE(has("r1", "checked"));
    EXPECT_TRUE(has("r2", "checked"));
    EXPECT_FALSE(has("r3", "checked"));
    EXPECT_TRUE(has("far", "checked")) << "a radio of the same name outside the parent is not touched";
    // The change carries the clicked radio's id, not its name attribute "size", and r1 losing its
    // mark queues no change of its own.
    EXPECT_EQ(changes(), (Changes{{"r2", "true", false}}));
    click("r2");
    EXPECT_TRUE(has("r2", "checked")) << "a selected radio stays selected";
    // The comparison above emptied the queue, so this shows that a click on the selected radio
    // queues nothing at all.
    EXPECT_TRUE(changes().empty());
}

TEST_F(ButtonControls, UnnamedRadiosGroupByParentAndMarkedRadiosUseAria) {
    const std::string radio = "type=radio style='display:block;width:10px;height:10px'";
    // These marks are spans without an input, so the selection lives in aria-checked, and
    // data-tvr-name is what names their group.
    const std::string mark = "class=tvr-radio data-tvr-name=tone style='display:block;width:10px;height:10px'";
    load_controls("<div><input id=a1 checked " + radio + "><input id=a2 " + radio + "></div>"
                  "<div><input id=b1 checked " + radio + "><input id=b2 " + radio + "></div>"
                  "<div><span id=m1 aria-checked=true " + mark + "></span><span id=m2 " + mark + "></span></div>");
    click("a2");
    EXPECT_FALSE(has("a1", "checked"));
    // Neither pair of inputs has a name, so the parent div bounds the group: selecting a2 clears
    // a1 and must leave b1 alone.
    EXPECT_TRUE(has("b1", "checked"));
    click("m2");
    // The mark that loses the selection keeps aria-checked with the value false; the attribute is
    // not removed.
    EXPECT_EQ(attr("m1", "aria-checked"), "false");
    EXPECT_EQ(attr("m2", "aria-checked"), "true");
    EXPECT_EQ(changes(), (Changes{{"a2", "true", false}, {"m2", "true", false}}));
}

TEST_F(ButtonControls, DisabledControlsArePassedOverForAnEnabledAncestor) {
    // Each disabled control sits inside an enabled one of a kind that can take the click: a check
    // in a check, and a button in a role=button element.
    load_controls(std::string("<div id=outer class=tvr-check data-orv-name=outer ") + kBox +
                  "><span id=dis class=tvr-check disabled style='display:block;width:10px;height:10px'></span></div>"
                  "<div id=ob role=button style='display:block;height:20px'>"
                  "<button id=inner disabled style='display:block;width:30px;height:10px'>x</button></div>");
    click("dis");
    EXPECT_FALSE(has("dis", "aria-checked"));
    // The outer box has no aria-checked in the markup, which counts as unchecked, so its first
    // flip writes true.
    EXPECT_EQ(attr("outer", "aria-checked"), "true") << "the outer box is the one whose state flips";
    EXPECT_EQ(changes().size(), 1u);
    click("inner");
    EXPECT_EQ(activated(), (Names{"ob"}));
}

TEST_F(ButtonControls, ButtonsActivateByTheirOwnNameOrIdOnly) {
    const std::string b = "style='display:block;width:60px;height:20px'";
    load_controls("<div data-orv-name=panel><button id=b1 data-orv-name=save " + b + ">Save</button>"
                  "<button id=b2 " + b + ">Id</button><button class=anon " + b + ">None</button>"
                  "<div id=c data-orv-clickable " + b + ">c</div></div>");
    click("b1");
    click("b2");
    // The unnamed button has no id to look up, so its position comes from b2: it lies directly
    // below and is 20 px high, so 10 px past b2's bottom edge is its middle.
    click_at({30, rect("b2").y + rect("b2").h + 10}); // the unnamed button: its ancestor's name is not used
    click("c");
    // Three names come from four clicks. The data-orv-name wins where there is one, the id serves
    // otherwise, and the unnamed button adds nothing, not even "panel".
    EXPECT_EQ(activated(), (Names{"save", "b2", "c"}));
    // Pressed on one button and released on another: nothing.
    const Point p1 = centre("b1");
    const Point p2 = centre("b2");
    down(p1.x, p1.y);
    up(p2.x, p2.y);
    // activated() empties its list as well, so the three names read above cannot hide an
    // activation from this mismatched press and release.
    EXPECT_TRUE(activated().empty());
}

TEST_F(ButtonControls, ButtonGroupRewritesOptionStateAndClasses) {
    const std::string b = "style='display:block;width:40px;height:20px'";
    // The options mix two class families, btn and tvr-btn, and two value attributes. The second
    // option with value b sits inside a span, so options need not be direct children of the group.
    load_controls("<div id=g data-orv-widget=button-group data-orv-name=mode>"
                  "<button id=a value=a class='btn btn-lg' " + b + ">A</button>"
                  "<button id=b value=b class='btn btn-outline-primary' " + b + ">B</button>"
                  "<span><button id=b2 data-tvr-value=b class=tvr-btn " + b + ">B too</button></span></div>");
    click("b");
    EXPECT_EQ(attr("g", "data-value"), "b");
    EXPECT_EQ(attr("b", "aria-pressed"), "true");
    // In the btn family the selected option ends as "btn btn-primary" and the others as "btn
    // btn-outline-primary". The class text is replaced as a whole, which is why a loses btn-lg
    // already on this click.
    EXPECT_EQ(attr("b", "class"), "btn btn-primary");
    EXPECT_EQ(attr("a", "aria-pressed"), "false");
    EXPECT_EQ(attr("a", "class"), "btn btn-outline-primary");
    EXPECT_EQ(attr("b2", "aria-pressed"), "true") << "options with the same value are selected together";
    // In the tvr-btn family only the modifier tvr-btn--primary comes and goes; an unselected
    // option keeps the bare tvr-btn.
    EXPECT_EQ(attr("b2", "class"), "tvr-btn tvr-btn--primary");
    EXPECT_EQ(changes(), (Changes{{"mode", "b", false}}));
    EXPECT_TRUE(activated().empty()) << "a group option that changed the group is no plain button";
    // The group's value is already b, so this click leaves the group as it is and counts as a
    // press on an ordinary button.
    click("b");
    EXPECT_TRUE(changes().empty());
    EXPECT_EQ(activated(), (Names{"b"})) << "an option that changed nothing falls through to the button";
    click("a");
    EXPECT_EQ(attr("a", "class"), "btn btn-primary") << "btn-lg is dropped";
    EXPECT_EQ(attr("b2", "class"), "tvr-btn");
    EXPECT_EQ(changes(), (Changes{{"mode", "a", false}}));
}

TEST_F(ButtonControls, PlainButtonGroupTakesUnnamedOptionsByTheirText) {
    const std::string b = "class=tvr-btn style='display:block;width:60px;height:20px'";
    // The group is recognised by its class alone, without data-orv-widget, and its options carry
    // no value attribute.
    load_controls("<div id=tg class=tvr-btn-group data-orv-name=align>"
                  "<button id=l " + b + ">Left</button><button id=r " + b + ">  Far \n right </button>"
                  "<button id=own data-orv-name=reset " + b + ">Reset</button></div>");
    click("r");
    // The text is trimmed and each run of whitespace, line break included, becomes one space: "
    // Far \n right " gives "Far right".
    EXPECT_EQ(attr("tg", "data-value"), "Far right");
    EXPECT_EQ(attr("r", "class"), "tvr-btn tvr-btn--primary");
    EXPECT_EQ(changes(), (Changes{{"align", "Far right", false}}));
    // An option named on its own is an ordinary button.
    click("own");
    EXPECT_EQ(activated(), (Names{"reset"}));
    // Pressing the separately named option leaves the group's value where the earlier click put
    // it.
    EXPECT_EQ(attr("tg", "data-value"), "Far right");
}

TEST_F(ButtonControls, ClassListHelpers) {
    load_controls("<div id=x class='a  b a'></div><div id=y class='a  b'></div>");
    // class_text_with_token only computes the new text. All three calls start from the same "a  b
    // a", and the double space collapses even when the token is already present, as with b below.
    EXPECT_EQ(detail::class_text_with_token(el("x"), "a", false), "b a") << "only the first occurrence goes";
    EXPECT_EQ(detail::class_text_with_token(el("x"), "c", true), "a b a c");
    EXPECT_EQ(detail::class_text_with_token(el("x"), "b", true), "a b a");
    // set_element_class_token writes the attribute and returns whether it changed something: false
    // for a token that is already there, and false for a null element.
    EXPECT_TRUE(detail::set_element_class_token(doc(), el("y"), "tvr-splitter--active", true));
    EXPECT_EQ(attr("y", "class"), "a b tvr-splitter--active");
    EXPECT_FALSE(detail::set_element_class_token(doc(), el("y"), "tvr-splitter--active", true));
    EXPECT_FALSE(detail::set_element_class_token(doc(), nullptr, "a", true));
}

// A click that checks or unchecks a box restyles what :checked rules reach,
// like a page that loads checked.
TEST_F(ButtonControls, CheckedRulesFollowEveryClick) {
    struct Case {
        const char* what;
        const char* html;
    };
    // The sibling cases differ in what reaches the box: the paragraph in the third one rules out
    // the + selector and leaves only ~. In the last case the input is the box.
    const Case cases[] = {
        {"next sibling at the top", "<input id=c type=checkbox {box}><div id=box class=box {box}></div>"},
        {"next sibling in a parent", "<div><input id=c type=checkbox {box}><div id=box class=box {box}></div></div>"},
        {"later sibling", "<input id=c type=checkbox {box}><p>x</p><div id=box class=box {box}></div>"},
        {"the box itself", "<input id=box class=box type=checkbox {box}>"},
    };
    const std::string css = "<style>input:checked + .box, input:checked ~ .box, .box:checked{background:#0000ff}</style>";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string html = c.html;
        // Each {box} is five characters long and gives way to the shared style. That text holds no
        // {box} itself, so the loop ends once the last one is replaced.
        for (std::size_t at; (at = html.find("{box}")) != std::string::npos;) html.replace(at, 5, kBox);
        load_controls(css + html);
        auto blue = [&] {
            // The colour is packed as red, green, blue, alpha, so an opaque #0000ff reads
            // 0x0000ffff. The block is looked up again on every call, so no element is held across
            // a restyle.
            return doc().styles.style_store.animated(block("box").element).background_color == 0x0000ffffu;
        };
        // Only the last case has no "id=c "; there the click goes to the box itself.
        const char* input = std::string(c.html).find("id=c ") != std::string::npos ? "c" : "box";
        EXPECT_FALSE(blue());
        click(input);
        EXPECT_TRUE(blue()) << "checked by a click";
        click(input);
        EXPECT_FALSE(blue()) << "unchecked";
        click(input);
        EXPECT_TRUE(blue()) << "checked again";
    }
}

// A click writes several attributes (the input's checked, the label's and
// the wrapper's aria-checked), which wait for the one settle that ends the
// dispatch: the styles the writes reach show as it returns.
TEST_F(ButtonControls, ACheckboxClickNeedsOneSettle) {
    // The rule hangs on the wrapper's aria-checked but paints a descendant, so the box turns blue
    // only if the wrapper's write has been restyled too.
    load_controls("<style>#w[aria-checked=true] .tvr-check__box{background:#0000ff}</style>"
                  "<div id=w data-orv-widget=checkbox data-orv-name=opt style='display:block'>"
                  "<label id=l class=tvr-check aria-checked=false style='display:block'>"
                  "<span id=box class=tvr-check__box aria-checked=false style='display:block;width:10px;height:10px'>"
                  "</span><input id=ci type=checkbox style='display:block;width:10px;height:10px'></label></div>");
    auto blue = [&] { return doc().styles.style_store.animated(block("box").element).background_color == 0x0000ffffu; };
    ASSERT_FALSE(blue());
    for (const bool checked : {true, false, true}) {
        SCOPED_TRACE(checked ? "checking" : "unchecking");
        // The layout is brought up to date before the counter is read, so that its work does not
        // count towards the click.
        relayout();
        const std::uint64_t before = detail::settle_count(doc());
        click("ci");
        EXPECT_EQ(detail::settle_count(doc()) - before, 1u);
        EXPECT_EQ(has("ci", "checked"), checked);
        // Presence is enough to check here, since unchecking through the input removes the
        // wrapper's attribute.
        EXPECT_EQ(has("w", "aria-checked"), checked);
        EXPECT_EQ(blue(), checked);
    }
    // The queue is not read inside the loop, so it holds one change per click in order, although
    // each click writes several attributes.
    EXPECT_EQ(changes(), (Changes{{"opt", "true", false}, {"opt", "false", false}, {"opt", "true", false}}));
}

} // namespace
} // namespace orvaneui
