// Dropdowns, menus, popovers and the menubar driven through dispatch on laid
// out documents, and the clicks that keep or close the open layers.
#include "support/controls_page.hpp"

#include "support/child_process.hpp"
#include "controls/transient_layers.hpp"
#include "input/input_state.hpp"
#include "support/document_probe.hpp"
#include "document/block_rects.hpp"
#include "orvaneui/view.hpp"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace orvaneui {
namespace {

using Change = Document::WidgetChange;
using TransientLayers = test::ControlsPage;

// The body margin and the rows' padding and borders are zero so that positions can be worked out
// by hand: a trigger is 30 px high, a row 24 and a plain block 40.
const std::string kBase =
    "<style>body{margin:0} [hidden]{display:none} .trig{display:block;width:100px;height:30px}"
    " .row{display:block;height:24px;padding:0;border:0;margin:0} .plain{height:40px}</style>";

// The select and its options carry the value, while the buttons in list are what the user picks
// from. ic is disabled and id lacks both the option role and the item class, so neither can be
// chosen. m starts open so that the closing of other layers can be seen.
const std::string kDropdown =
    kBase +
    "<div id=dd data-orv-widget=dropdown data-orv-name=size data-value=a style='margin-left:20px;width:120px'>"
    "<select id=sel style='display:block;width:120px;height:24px' value=a>"
    "<option id=oa value=a selected>A</option><option id=ob value=b>B</option></select>"
    "<div id=list class=orv-select__menu hidden>"
    "<button id=ia class='row dropdown-item' role=option value=a aria-selected=true>A</button>"
    "<button id=ib class='row dropdown-item' role=option value=b>B</button>"
    "<button id=ic class=row role=option value=c disabled>C</button>"
    "<button id=id class=row value=d>D</button></div></div>"
    "<div id=plain class=plain>plain</div>"
    "<div id=m class=tvr-menu><div class=row>open menu</div></div>";

TEST_F(TransientLayers, DropdownOpensChoosesAndCloses) {
    load_controls(kDropdown);
    click("sel");
    EXPECT_FALSE(has("list", "hidden"));
    // The list takes the select's left edge 20 and width 120 and starts at its bottom, 24, with no
    // gap. Four rows of 24 px give the height limit of 96.
    EXPECT_EQ(attr("list", "style"),
              "display:flex;position:fixed;left:20px;top:24px;width:120px;min-width:120px;max-width:120px;"
              "max-height:96px;overflow:auto;flex-direction:column;align-items:stretch;z-index:400");
    EXPECT_TRUE(has("m", "hidden")) << "opening the list closes every other layer";
    relayout();

    click("ib");
    // One choice is written in several places that have to agree: the wrapper's data-value, the
    // select's value, the selected option, and the mark and active class of the item. Closing also
    // takes away the placement style.
    EXPECT_EQ(attr("dd", "data-value"), "b");
    EXPECT_EQ(attr("sel", "value"), "b");
    EXPECT_EQ(attr("ob", "selected"), "selected");
    EXPECT_FALSE(has("oa", "selected"));
    EXPECT_EQ(attr("ib", "aria-selected"), "true");
    EXPECT_FALSE(has("ia", "aria-selected"));
    EXPECT_EQ(attr("ib", "class"), "row dropdown-item active");
    EXPECT_TRUE(has("list", "hidden"));
    EXPECT_FALSE(has("list", "style"));
    EXPECT_EQ(changes(), (std::vector<Change>{{"size", "b", false}}));

    // Choosing the chosen item again with the list closed changes nothing.
    EXPECT_FALSE(detail::update_dropdown_control(doc(), el("dd"), el("ib")));
    EXPECT_TRUE(changes().empty());
}

TEST_F(TransientLayers, DropdownTriggerClosesItsOpenListAndIgnoresDisabledAndPlainItems) {
    load_controls(kDropdown);
    click("sel");
    relayout();
    for (const char* id : {"ic", "id"}) {
        click(id);
        EXPECT_FALSE(has("list", "hidden")) << id;
    }
    EXPECT_EQ(attr("dd", "data-value"), "a");
    click("sel");
    EXPECT_TRUE(has("list", "hidden"));
    EXPECT_FALSE(has("list", "style"));
    EXPECT_TRUE(changes().empty());
}

TEST_F(TransientLayers, DropdownNearTheBottomOpensAbove) {
    std::string items;
    for (int i = 0; i < 20; ++i) items += "<button class=row role=option value=v" + std::to_string(i) + ">v</button>";
    // The spacer puts the select at y 500 to 524. The 240 px list ends at its upper edge, so top
    // is 500 - 240 = 260, and the left edge 0 moves in to the 8 px margin.
    load_controls(kBase + "<div style='height:500px'></div><div id=dd data-orv-widget=dropdown style='width:120px'>"
                          "<select id=sel style='display:block;width:120px;height:24px'></select>"
                          "<div id=list class=orv-select__menu hidden>" + items + "</div></div>");
    click("sel");
    // 20 rows of 24 px are capped at 240; above the trigger there is room.
    EXPECT_EQ(attr("list", "style"),
              "display:flex;position:fixed;left:8px;top:260px;width:120px;min-width:120px;max-width:120px;"
              "max-height:240px;overflow:auto;flex-direction:column;align-items:stretch;z-index:400");
}

// tf and te sit in the menubar and tx outside it, which decides whether hovering switches menus.
// td shares its target with tx but is disabled. tx has no aria-expanded, to show that closing adds
// none. msub has no name, so a value chosen in it needs the name of a menu further up.
const std::string kMenus =
    kBase +
    "<div id=bar class=tvr-menubar style='display:flex'>"
    "<div id=tf class=trig data-tvr-toggle=menu data-tvr-target='#mfile' aria-expanded=false>File</div>"
    "<div id=te class=trig data-tvr-toggle=menu data-tvr-target='#medit' aria-expanded=false>Edit</div></div>"
    "<div id=tx class=trig data-tvr-toggle=menu data-tvr-target='#mx'>X</div>"
    "<div id=td class=trig data-tvr-toggle=menu data-tvr-target='#mx' disabled>disabled</div>"
    "<div id=plain class=plain>plain</div>"
    "<div id=mfile class=tvr-menu data-orv-name=file hidden>"
    "<div id=open class='row tvr-menu__item' data-orv-name=open-cmd>Open</div>"
    "<div id=recent class='row tvr-menu__item tvr-menu__item--has-sub' data-tvr-value=recent>Recent</div>"
    "<div id=msub class='tvr-menu tvr-menu__sub'>"
    "<div id=r1 class='row tvr-menu__item' data-tvr-value=doc1.txt>doc1</div></div>"
    "<div id=dis class='row tvr-menu__item' aria-disabled=true data-tvr-value=no>Disabled</div>"
    "<div id=act class='row tvr-menu__item tvr-menu__item--active' data-tvr-value=act>Active</div></div>"
    "<div id=medit class=tvr-menu data-orv-name=edit hidden>"
    "<div id=undo class='row tvr-menu__item' data-tvr-value=undo>Undo</div></div>"
    "<div id=mx class=tvr-menu hidden><div class=row>x</div></div>";

TEST_F(TransientLayers, MenuOpensBelowItsTriggerOnThePress) {
    load_controls(kMenus);
    const Point p = centre("tf");
    // Only the press is sent here, to show that the menu opens without waiting for the release.
    // Left 0 moves to the 8 px margin and top is the trigger's bottom, 30.
    down(p.x, p.y);
    EXPECT_FALSE(has("mfile", "hidden"));
    EXPECT_EQ(attr("tf", "aria-expanded"), "true");
    // Five rows of 24 px fit below: no max-height.
    EXPECT_EQ(attr("mfile", "style"),
              "display:flex;position:fixed;left:8px;top:30px;flex-direction:column;align-items:stretch;z-index:400");
    up(p.x, p.y);
    EXPECT_FALSE(has("mfile", "hidden")) << "the release leaves the menu the press opened";
    click("tf");
    EXPECT_TRUE(has("mfile", "hidden"));
    EXPECT_FALSE(has("mfile", "style"));
    EXPECT_EQ(attr("tf", "aria-expanded"), "false");
    click("td");
    EXPECT_TRUE(has("mx", "hidden")) << "a disabled trigger opens nothing";
}

TEST_F(TransientLayers, SubmenuValueIsQueuedUnderTheOutermostMenu) {
    load_controls(kMenus);
    click("tf");
    relayout();
    click("r1");
    // The value goes under the name file from mfile, as msub between them has none. The activation
    // list is separate and holds the item's id, since r1 has no data-orv-name.
    EXPECT_EQ(changes(), (std::vector<Change>{{"file", "doc1.txt", false}}));
    EXPECT_EQ(activated(), (std::vector<std::string>{"r1"}));
    EXPECT_TRUE(has("mfile", "hidden"));
    EXPECT_EQ(attr("tf", "aria-expanded"), "false");
    EXPECT_EQ(attr("te", "aria-expanded"), "false");
    EXPECT_FALSE(has("tx", "aria-expanded")) << "no attribute is added when closing";
    EXPECT_EQ(attr("r1", "class"), "row tvr-menu__item") << "the pressed mark is cleared";
}

TEST_F(TransientLayers, MenuItemsWithSubmenusDisabledOrAlreadyActive) {
    load_controls(kMenus);
    click("tf");
    relayout();
    click("recent");
    EXPECT_EQ(changes(), (std::vector<Change>{{"file", "recent", false}}));
    EXPECT_FALSE(has("mfile", "hidden")) << "an item that opens a submenu keeps the menu open";
    click("dis");
    EXPECT_TRUE(changes().empty());
    EXPECT_FALSE(has("mfile", "hidden"));
    click("open");
    EXPECT_TRUE(changes().empty()) << "no value";
    // open has no data-tvr-value, so no change is queued; it is announced by its data-orv-name
    // instead of its id. This click also closes the menu, hence the new click on tf below.
    EXPECT_EQ(activated(), (std::vector<std::string>{"open-cmd"}));
    click("tf");
    relayout();
    click("act");
    // act had the active class before the press. The release clears only a pressed mark that the
    // press itself added, so the class is still there.
    EXPECT_EQ(attr("act", "class"), "row tvr-menu__item tvr-menu__item--active");
}

TEST_F(TransientLayers, ReleaseOutsideThePressedItemDoesNotActivateIt) {
    load_controls(kMenus);
    click("tf");
    relayout();
    const Point p = centre("undo");
    const Point q = centre("open");
    ASSERT_TRUE(has("medit", "hidden"));
    down(q.x, q.y);
    EXPECT_EQ(attr("open", "class"), "row tvr-menu__item tvr-menu__item--active");
    up(p.x + 2000, p.y);
    EXPECT_EQ(attr("open", "class"), "row tvr-menu__item");
    EXPECT_TRUE(activated().empty());
}

TEST_F(TransientLayers, MenubarHoverSwitchesToTheSiblingMenu) {
    load_controls(kMenus);
    click("tf");
    relayout();
    // Moving without a press is enough here because mfile is already open in the same menubar. The
    // open menu and both expanded marks change over together.
    move_to("te");
    EXPECT_TRUE(has("mfile", "hidden"));
    EXPECT_FALSE(has("medit", "hidden"));
    EXPECT_EQ(attr("tf", "aria-expanded"), "false");
    EXPECT_EQ(attr("te", "aria-expanded"), "true");
    relayout();
    move_to("tx");
    EXPECT_FALSE(has("medit", "hidden")) << "a trigger outside the menubar does not switch";
    EXPECT_TRUE(has("mx", "hidden"));
}

// Run only in a fresh process by MenubarTrace.HoverSwitchLines: the trace
// switch is read once per process.
TEST(DISABLED_MenubarTraceFreshProcess, HoverOverTriggers) {
    Document document;
    document.attach_script(DocumentScript::UiControls);
    document.set_html(kMenus);
    document.layout(800, 600, nullptr);
    // The box is looked up at each call, as the menus that open and close between events can
    // change the layout.
    auto at = [&](EventType type, std::string_view id) {
        const Rect r = detail::block_rect(*probe::record_of(document), std::size_t(test::block_index(document, id)));
        document.dispatch(test::mouse(type, r.x + r.w / 2, r.y + r.h / 2));
    };
    at(EventType::MouseDown, "tf");
    at(EventType::MouseUp, "tf");
    document.layout(800, 600, nullptr);
    // The reader drops trace lines before this marker, so the opening click does not count.
    std::fprintf(stderr, "--- start\n");
    at(EventType::MouseMove, "te");
    document.layout(800, 600, nullptr);
    at(EventType::MouseMove, "tx");
    at(EventType::MouseMove, "plain");
    // The last trace line names a block by number. Printing the hovered block lets the reader
    // compare the two without a number fixed in the test.
    std::fprintf(stderr, "--- plain %d\n", detail::input_state(*probe::record_of(document)).hovered_block);
}

TEST(MenubarTrace, HoverSwitchLines) {
    const std::string dir = test::make_temp_dir();
    ASSERT_FALSE(dir.empty());
    const int rc = test::run_in_child([&] {
        // The variable is set before execl, so the new program finds it the first time it looks.
        setenv("ORVANEUI_MENU_TRACE", "", 1);
        // Standard output, with the test runner's own lines, is thrown away; standard error goes
        // to the file from which the trace and the markers are read back.
        dup2(open("/dev/null", O_WRONLY), 1);
        dup2(open((dir + "/lines").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600), 2);
        // The same test binary is started again with only the disabled test selected; the extra
        // flag is needed because GoogleTest otherwise skips names that begin with DISABLED_. execl
        // returns only on failure, and then 127 fails the check of rc below.
        execl("/proc/self/exe", "interaction_test", "--gtest_filter=DISABLED_MenubarTraceFreshProcess.*",
              "--gtest_also_run_disabled_tests", static_cast<char*>(nullptr));
        return 127;
    });
    ASSERT_EQ(rc, 0);
    std::istringstream in(test::read_file(dir + "/lines"));
    std::vector<std::string> lines;
    bool started = false;
    std::string plain;
    for (std::string line; std::getline(in, line);) {
        if (line == "--- start") started = true;
        if (line.starts_with("--- plain ")) plain = line.substr(10);
        if (started && line.starts_with("[menu]")) lines.push_back(line);
    }
    ASSERT_EQ(lines.size(), 3u) << test::read_file(dir + "/lines");
    // The menu's address differs from run to run, so this line is matched by pattern and the other
    // two by exact text.
    EXPECT_TRUE(std::regex_match(lines[0], std::regex(R"(\[menu\] hover-switch: sibling trigger id='tf' expanded='true' menu=0x[0-9a-f]+ hidden=0)")))
        << lines[0];
    EXPECT_EQ(lines[1], "[menu] hover-switch: trigger not in menubar");
    EXPECT_EQ(lines[2], "[menu] hover-switch: no trigger at " + plain);
}

TEST_F(TransientLayers, PopoverRestoresItsOwnStyle) {
    load_controls(kBase +
        "<div id=pt class=trig data-tvr-toggle=popover data-tvr-target='#pop' style='margin-left:40px'>Pop</div>"
        "<div id=plain class=plain>plain</div>"
        "<div id=pop class=tvr-popover hidden style='color:red'><div id=inpop style='height:20px'>in</div></div>"
        "<div id=m class=tvr-menu><div class=row>open menu</div></div>");
    click("pt");
    EXPECT_FALSE(has("pop", "hidden"));
    EXPECT_EQ(attr("pop", "data-tvr-base-style"), "color:red");
    // The popover's own declarations come first and the placement after them, so the placement
    // wins where both set a property. Top is the trigger's bottom 30 plus a gap of 6, and
    // max-height is the 20 px of the child.
    EXPECT_EQ(attr("pop", "style"),
              "color:red;display:flex;position:fixed;left:40px;top:36px;width:220px;max-height:20px;overflow:auto;"
              "z-index:400");
    EXPECT_EQ(attr("pt", "aria-expanded"), "true");
    EXPECT_TRUE(has("m", "hidden"));
    relayout();
    click("inpop");
    EXPECT_FALSE(has("pop", "hidden")) << "a click inside an open popover keeps it";
    click("plain");
    EXPECT_TRUE(has("pop", "hidden"));
    // Closing puts back the text saved in data-tvr-base-style and removes that attribute, so the
    // next opening starts from the popover's own style and not from an old placement.
    EXPECT_EQ(attr("pop", "style"), "color:red");
    EXPECT_FALSE(has("pop", "data-tvr-base-style"));
    EXPECT_EQ(attr("pt", "aria-expanded"), "false");
}

TEST_F(TransientLayers, PopoverWithoutABaseStyleLosesItsPlacement) {
    load_controls(kBase + "<div id=pt class=trig data-tvr-toggle=popover data-tvr-target='#pop' "
                          "data-tvr-placement=right>Pop</div><div id=pop class=tvr-popover hidden>x</div>");
    click("pt");
    EXPECT_EQ(attr("pop", "data-tvr-base-style"), "");
    // Right of the trigger means 100 + 6 = 106; the top edge 0 moves to the 8 px margin.
    EXPECT_TRUE(attr("pop", "style").starts_with("display:flex;position:fixed;left:106px;top:8px;")) << attr("pop", "style");
    click("pt");
    EXPECT_TRUE(has("pop", "hidden"));
    EXPECT_FALSE(has("pop", "style"));
    EXPECT_FALSE(has("pop", "data-tvr-base-style"));
}

TEST_F(TransientLayers, WhichClicksKeepTheLayers) {
    load_controls(kMenus + "<select id=native></select><div id=dd data-orv-widget=dropdown class=plain></div>"
                           "<div id=pop class=tvr-popover><div class=row>in</div></div>");
    click("tx");
    relayout();
    ASSERT_FALSE(has("mx", "hidden"));
    struct Case {
        const char* id;
        bool keeps;
    };
    // Enabled triggers, selects and dropdowns keep the layers because a click on them does its own
    // opening and closing; a disabled trigger counts as plain page.
    const Case cases[] = {{"plain", false}, {"td", false}, {"tf", true}, {"native", true}, {"dd", true}, {"mx", true}};
    for (const Case& c : cases) {
        // The question changes nothing, so all six cases run against the same open mx.
        EXPECT_EQ(detail::click_preserves_transient_layers(doc(), index(c.id), centre(c.id)), c.keeps) << c.id;
    }
    // Outside every block, but inside the open menu's box.
    EXPECT_TRUE(detail::click_preserves_transient_layers(doc(), -1, centre("mx")));
    EXPECT_FALSE(detail::click_preserves_transient_layers(doc(), -1, {790, 590}));
    click("plain");
    EXPECT_TRUE(has("mx", "hidden"));
    EXPECT_TRUE(has("pop", "hidden"));
    EXPECT_EQ(attr("tx", "aria-expanded"), "false");
}

TEST_F(TransientLayers, ClosingKeepsOneLayerButNotTheMenusInsideIt) {
    load_controls(kBase +
        "<div id=k class=tvr-menu><div id=inner class=tvr-menu>i</div><div id=sub class='tvr-menu tvr-menu__sub'>"
        "s</div></div><div id=other class=orv-select__menu style='top:1px'>o</div>"
        "<a id=pt data-tvr-toggle=popover aria-expanded=true></a><a id=pn data-tvr-toggle=popover></a>");
    // k is the layer to keep, but a menu nested in it that is not a submenu is closed. other is
    // closed as well and loses its style.
    EXPECT_TRUE(detail::close_transient_layers(doc(), el("k")));
    EXPECT_FALSE(has("k", "hidden"));
    EXPECT_EQ(attr("inner", "hidden"), "");
    EXPECT_FALSE(has("sub", "hidden")) << "submenus close with their menu";
    EXPECT_EQ(attr("other", "hidden"), "");
    EXPECT_FALSE(has("other", "style"));
    EXPECT_EQ(attr("pt", "aria-expanded"), "false");
    EXPECT_FALSE(has("pn", "aria-expanded"));
    // Nothing is left to close and the kept layer does not count, so the second call reports
    // false.
    EXPECT_FALSE(detail::close_transient_layers(doc(), el("k")));
}

TEST_F(TransientLayers, ColourMenuWritesItsField) {
    load_controls(kBase +
        "<div id=cf class=tvr-colorfield data-orv-name=accent data-value='#000000'>"
        "<span id=chip class=tvr-colorfield__chip style='width:4px'></span>"
        "<div id=hex class=tvr-colorfield__hex>#000000</div>"
        "<div id=ct class=trig data-tvr-toggle=menu data-tvr-target='#cm' style='width:96px'>c</div></div>"
        "<div id=cm class='tvr-menu orv-color-menu' data-orv-colorfield=cf hidden>"
        "<div id=red class='row tvr-menu__item' data-tvr-value='#FF0000'>red</div></div>");
    click("ct");
    // A colour menu takes the width of its trigger, 96 px, fixed by all three width properties.
    EXPECT_TRUE(attr("cm", "style").ends_with(";width:96px;min-width:96px;max-width:96px")) << attr("cm", "style");
    relayout();
    click("red");
    // The menu names its field by id in data-orv-colorfield. The choice is written to the field's
    // value, its chip and its hex text, and is queued under the field's name accent. The chip's
    // style is replaced as a whole, so its width:4px is gone.
    EXPECT_EQ(attr("cf", "data-value"), "#FF0000");
    EXPECT_EQ(attr("chip", "style"), "--c:#FF0000;background:#FF0000");
    EXPECT_EQ(test::text_of(el("hex")), "#FF0000");
    EXPECT_EQ(changes(), (std::vector<Change>{{"accent", "#FF0000", false}}));
    EXPECT_TRUE(has("cm", "hidden"));
    EXPECT_EQ(attr("ct", "aria-expanded"), "false");
}

// Layers and triggers that come after the load: made by a view pass (as
// elements and as verbatim markup) or given their class or trigger attribute
// by a later write. The document lists them as they come, so an outside
// click still finds and closes them.
class LateLayers : public test::ControlsPage {
protected:
    // The first three elements are built either way. The trigger, the menu and the popover come
    // only with layers set, so a later pass can bring them into a document that is already loaded.
    void page(View& v, bool layers) {
        v.element("div").attr("id", "plain").attr("style", "height:40px").text("plain");
        v.element("div").attr("id", "late").attr("style", "height:20px").text("late");
        v.element("div").attr("id", "tlate").attr("style", "height:20px").text("t");
        if (!layers) return;
        v.element("div").attr("id", "vt").attr("style", "height:20px").attr("data-tvr-toggle", "menu")
            .attr("data-tvr-target", "#vm").attr("aria-expanded", "true").text("menu");
        {
            View::Scope menu = v.element("div");
            menu.attr("id", "vm").attr("class", "tvr-menu").attr("style", "position:fixed;left:600px;top:500px;"
                                                                          "width:100px;height:50px");
            v.element("div").attr("id", "vitem").attr("style", "height:20px").text("item");
        }
        v.html("<div id=vpop class=tvr-popover style='height:20px'>pop</div>", "markup");
    }
    void pass(bool layers) {
        // The view gets its mutation target from the document, so the document's begin and end
        // calls have to enclose the view's own pair.
        view.begin(document.begin_view_mutations());
        page(view, layers);
        view.end();
        document.end_view_mutations();
    }
    void start() {
        // The first build has no document and only makes the markup to load. The view is then
        // cleared and the same page run as a pass against the loaded document, so the pass with
        // layers in a test has just the layers to add.
        view.begin(nullptr);
        page(view, false);
        view.end();
        load_controls(view.to_html_shell());
        view.clear();
        pass(false);
        relayout();
    }

    View view{ViewTheme::Plain};
};

TEST_F(LateLayers, LayersFromAViewPassCloseOnAnOutsideClick) {
    start();
    pass(true);
    relayout();
    ASSERT_NE(test::by_id_in(document, "vm"), nullptr);
    ASSERT_NE(test::by_id_in(document, "vpop"), nullptr);
    ASSERT_FALSE(has("vm", "hidden"));
    // The fixed menu lies outside every hit chain but its own.
    EXPECT_TRUE(detail::click_preserves_transient_layers(doc(), -1, centre("vitem")));
    EXPECT_TRUE(detail::click_preserves_transient_layers(doc(), -1, centre("vpop")));
    EXPECT_FALSE(detail::click_preserves_transient_layers(doc(), -1, {790, 590}));
    click("plain");
    EXPECT_EQ(attr("vm", "hidden"), "");
    EXPECT_FALSE(has("vm", "style"));
    EXPECT_EQ(attr("vpop", "hidden"), "");
    EXPECT_EQ(attr("vt", "aria-expanded"), "false");
}

TEST_F(LateLayers, ALaterClassOrTriggerAttributeIsFollowed) {
    start();
    // The class is one word among others, so it has to be found within the list and not compared
    // as a whole.
    ASSERT_TRUE(document.set_attribute_by_id("late", "class", "x tvr-popover"));
    ASSERT_TRUE(document.set_attribute_by_id("tlate", "data-tvr-toggle", "menu"));
    ASSERT_TRUE(document.set_attribute_by_id("tlate", "aria-expanded", "true"));
    relayout();
    EXPECT_TRUE(detail::click_preserves_transient_layers(doc(), -1, centre("late")));
    EXPECT_FALSE(detail::click_preserves_transient_layers(doc(), -1, centre("plain")));
    click("plain");
    EXPECT_EQ(attr("late", "hidden"), "");
    EXPECT_EQ(attr("tlate", "aria-expanded"), "false");
}

TEST_F(LateLayers, AnElementThatLostItsClassIsLeftAlone) {
    start();
    ASSERT_TRUE(document.set_attribute_by_id("late", "class", "tvr-popover"));
    // Each element first gets the mark of a layer or trigger and then loses it. It must be judged
    // by what it carries when the layers are closed, not by having been listed once, or late would
    // be hidden and tlate's aria-expanded rewritten.
    ASSERT_TRUE(document.set_attribute_by_id("late", "class", "plain"));
    ASSERT_TRUE(document.set_attribute_by_id("tlate", "data-tvr-toggle", "menu"));
    ASSERT_TRUE(document.set_attribute_by_id("tlate", "data-tvr-toggle", "other"));
    ASSERT_TRUE(document.set_attribute_by_id("tlate", "aria-expanded", "true"));
    relayout();
    EXPECT_FALSE(detail::close_transient_layers(doc(), nullptr));
    EXPECT_FALSE(has("late", "hidden"));
    EXPECT_EQ(attr("tlate", "aria-expanded"), "true");
}

} // namespace
} // namespace orvaneui
