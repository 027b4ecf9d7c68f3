// Open popovers and menus carried across Document::set_html.
#include "support/document_fixture.hpp"
#include "support/loaded_document.hpp"
#include "support/document_probe.hpp"

#include <gtest/gtest.h>

#include <string>

namespace orvaneui {
namespace {

using test::attr_of;
using test::by_id_in;

std::string attr(Document& document, std::string_view id, std::string_view name) {
    return attr_of(by_id_in(document, id), name);
}

// lexbor reads the owner document through the element, and by_id_in gives null for an id that
// isn't in the document, so the id passed here must exist. The name goes in as pointer plus length
// and needs no terminator.
bool has(Document& document, std::string_view id, std::string_view name) {
    return lxb_dom_element_has_attribute(by_id_in(document, id), reinterpret_cast<const lxb_char_t*>(name.data()),
                                         name.size());
}

// The markup as the application wrote it: every layer closed.
constexpr const char* kClosed =
    "<button id=trig data-tvr-target=#pop aria-expanded=false>t</button>"
    "<div id=pop class=tvr-popover hidden>p</div>"
    "<div id=menu class=tvr-menu hidden><div id=sub class='tvr-menu tvr-menu__sub' hidden>s</div></div>"
    "<div id=sel class=orv-select__menu hidden>o</div>"
    "<div class=tvr-popover hidden>no id</div>"
    "<div id=gone class=tvr-popover hidden>g</div>";

// The page has seven layers and four are carried. The sub-menu, the popover without an id and the
// hidden one drop out, which leaves menu, pop, sel and both in the order they stand in the markup.
TEST(TransientState, CaptureTakesOpenLayersWithIdsInDocumentOrder) {
    Document document;
    // A document that never got HTML gives an empty capture rather than failing.
    EXPECT_TRUE(document.capture_transient_state().layers.empty());
    document.set_html(
        "<div id=menu class=tvr-menu style='left:4px' data-tvr-base-style='top:1px'>"
        "<div id=sub class='tvr-menu tvr-menu__sub'>s</div></div>"
        "<div id=pop class='tvr-popover'>p</div><div class=tvr-popover>no id</div>"
        "<div id=shut class=tvr-popover hidden>h</div>"
        "<div id=sel class=orv-select__menu>o</div><div id=both class='tvr-menu tvr-popover'>b</div>");
    const auto state = document.capture_transient_state();
    ASSERT_EQ(state.layers.size(), 4u);
    const auto& menu = state.layers[0];
    EXPECT_EQ(menu.id, "menu");
    EXPECT_EQ(menu.style, "left:4px");
    EXPECT_EQ(menu.base_style, "top:1px");
    // The key is the id with a leading #, the same form a trigger uses in its data-tvr-target.
    EXPECT_EQ(menu.trigger_key, "#menu");
    EXPECT_TRUE(menu.menu);
    EXPECT_FALSE(menu.popover);
    EXPECT_EQ(state.layers[1].id, "pop");
    EXPECT_TRUE(state.layers[1].popover);
    EXPECT_FALSE(state.layers[1].menu);
    EXPECT_EQ(state.layers[2].id, "sel");
    // The select's list counts as a menu through its own class, without carrying tvr-menu.
    EXPECT_TRUE(state.layers[2].menu);
    EXPECT_FALSE(state.layers[2].popover);
    EXPECT_EQ(state.layers[3].id, "both");
    // The two kinds are independent flags: an element with both classes is one layer with both
    // set, not two layers.
    EXPECT_TRUE(state.layers[3].menu && state.layers[3].popover);
}

TEST(TransientState, OpenLayersSurviveAReload) {
    Document document;
    document.set_html("<button id=trig data-tvr-target=#pop aria-expanded=true>t</button>"
                      "<div id=pop class=tvr-popover style='left:9px' data-tvr-base-style='top:2px'>p</div>"
                      "<div id=menu class=tvr-menu>m</div><div id=sel class=orv-select__menu>o</div>"
                      "<div id=gone class=tvr-popover>g</div>");
    const auto state = document.capture_transient_state();
    // The reload replaces the open layers with closed ones, and only the ids link the two pages.
    // Whatever is open below was therefore reopened by the restore.
    document.set_html(std::string(kClosed) + "<p id=after>x</p>");
    // Gives the new page a known size, so that the width of 0 at the end can only come from the
    // restore discarding the layout.
    probe::set_laid_out(document, {200, 100});
    document.restore_transient_state(state);

    EXPECT_FALSE(has(document, "pop", "hidden"));
    EXPECT_EQ(attr(document, "pop", "style"), "left:9px");
    EXPECT_EQ(attr(document, "pop", "data-tvr-base-style"), "top:2px");
    // The reloaded button says aria-expanded=false, so the trigger is updated together with its
    // popover.
    EXPECT_EQ(attr(document, "trig", "aria-expanded"), "true");
    EXPECT_FALSE(has(document, "menu", "hidden"));
    EXPECT_TRUE(has(document, "sub", "hidden")); // sub-menus are not carried
    EXPECT_FALSE(has(document, "sel", "hidden"));
    EXPECT_EQ(probe::content_size(document).width, 0); // asks for layout
}

// A matching id isn't enough to reopen a layer. pop and menu come back with the same ids but
// without a layer class, and gone doesn't come back; the restore must skip all three and leave the
// layout valid.
TEST(TransientState, LayersThatChangedKindOrVanishedStayClosed) {
    Document document;
    document.set_html("<div id=pop class=tvr-popover>p</div><div id=menu class=tvr-menu>m</div>"
                      "<div id=gone class=tvr-popover>g</div>");
    const auto state = document.capture_transient_state();
    document.set_html("<div id=pop class=plain hidden>p</div><div id=menu class=other hidden>m</div>");
    probe::set_laid_out(document, {200, 100});
    document.restore_transient_state(state);
    EXPECT_TRUE(has(document, "pop", "hidden"));
    EXPECT_TRUE(has(document, "menu", "hidden"));
    EXPECT_EQ(by_id_in(document, "gone"), nullptr);
    EXPECT_EQ(probe::content_size(document).width, 200); // nothing changed
}

// Reopening a popover inside a colour field also fills in the field's parts. The markup sets no
// data-tvr-color on the chip and no value on the input; both get the field's data-value, written
// in upper case: #00ff00 becomes #00FF00.
TEST(TransientState, PopoverInsideAColourFieldShowsTheFieldsColour) {
    Document document;
    // The %s sits where the hidden attribute goes, so the open and the closed page differ in
    // nothing else.
    const char* html = "<div id=field class=tvr-colorfield data-value=#00ff00>"
                       "<span id=chip class=tvr-colorfield__chip></span>"
                       "<div id=pop class=tvr-popover %s><input id=pin class=tvr-colorfield__picker-input></div></div>";
    char open[512];
    char closed[512];
    std::snprintf(open, sizeof open, html, "");
    std::snprintf(closed, sizeof closed, html, "hidden");
    document.set_html(open);
    const auto state = document.capture_transient_state();
    ASSERT_EQ(state.layers.size(), 1u);
    document.set_html(closed);
    document.restore_transient_state(state);
    EXPECT_FALSE(has(document, "pop", "hidden"));
    EXPECT_EQ(attr(document, "chip", "data-tvr-color"), "#00FF00");
    EXPECT_EQ(attr(document, "pin", "value"), "#00FF00");
    // Showing the stored colour isn't an edit, so no widget change may be reported to the
    // application.
    EXPECT_TRUE(document.take_widget_changes().empty());
}

} // namespace
} // namespace orvaneui
