// The widget catalogue as written HTML: menus, rich controls, form controls,
// foldouts and trees in each personality, and the bad input they accept.
#include "orvaneui/view.hpp"
#include "support/view_fragment.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace orvaneui {
namespace {

using test::fragment;

// Pins the exact HTML that builder calls produce under the Plain, Bootstrap and Tavrin themes. The
// first test is a table: each row names a theme, a build callback and the expected markup, and a
// loop at the end passes theme and callback to fragment and compares the whole string. The later
// tests use the same helper for narrower questions: how a number is read from loose text, whether
// two calls give equal markup, and whether markup characters are escaped. Rows share no View, so
// they can be added or reordered freely.
TEST(WidgetCatalogue, FragmentsPerWidgetAndPersonality) {
    struct Case {
        // Printed when a row fails. Several rows share the same text, so it identifies a row only
        // together with the theme.
        const char* what;
        ViewTheme theme;
        // Receives the View to fill. Scopes opened inside it close when the callback returns,
        // before the HTML is compared.
        std::function<void(View&)> build;
        // The complete expected output, not a part of it: attribute order, spacing and attributes
        // without a value all count.
        const char* html;
    };
    // Adjacent literals join with nothing between them, so a space at a break belongs to the
    // markup and must be kept when lines are rewrapped. An attribute with an empty value is
    // written bare, as in data-value. A state that is off can be left out altogether: an unchecked
    // checkbox has no aria-checked, rather than aria-checked="false". The toggle has markup of its
    // own in Tavrin, with role="switch", while in Bootstrap it gives the same output as a
    // checkbox, down to data-orv-widget="checkbox".
    const Case cases[] = {
        {"checkbox checked", ViewTheme::Plain, [](View& v) { v.checkbox("Wrap", true, "wrap"); },
         "<label data-orv-name=\"wrap\" data-orv-widget=\"checkbox\" aria-checked=\"true\">"
         "<input type=\"checkbox\" checked=\"checked\"><span>Wrap</span></label>"},
        {"checkbox checked", ViewTheme::Bootstrap, [](View& v) { v.checkbox("Wrap", true, "wrap"); },
         "<div data-orv-name=\"wrap\" class=\"orv-bs-field\" data-orv-widget=\"checkbox\" aria-checked=\"true\">"
         "<label class=\"orv-bs-field__label form-label\">Wrap</label><label class=\"form-check orv-bs-check\">"
         "<input class=\"form-check-input\" type=\"checkbox\" checked=\"checked\"></label></div>"},
        {"checkbox checked", ViewTheme::Tavrin, [](View& v) { v.checkbox("Wrap", true, "wrap"); },
         "<div data-orv-name=\"wrap\" class=\"tvr-field\" data-orv-widget=\"checkbox\" aria-checked=\"true\">"
         "<span class=\"tvr-field__label\">Wrap</span>"
         "<div class=\"tvr-check\" role=\"checkbox\" aria-checked=\"true\"><div class=\"tvr-check__box\">"
         "<i class=\"ti ti-check\"></i></div><input class=\"tvr-check__input\" type=\"checkbox\" "
         "style=\"display:none\" checked=\"checked\"></div></div>"},
        {"checkbox unchecked", ViewTheme::Tavrin, [](View& v) { v.checkbox("Wrap", false, "wrap"); },
         "<div data-orv-name=\"wrap\" class=\"tvr-field\" data-orv-widget=\"checkbox\">"
         "<span class=\"tvr-field__label\">Wrap</span><div class=\"tvr-check\" role=\"checkbox\">"
         "<div class=\"tvr-check__box\"><i class=\"ti ti-check\"></i></div>"
         "<input class=\"tvr-check__input\" type=\"checkbox\" style=\"display:none\"></div></div>"},
        {"toggle is the checkbox", ViewTheme::Bootstrap, [](View& v) { v.toggle("Live", true, "live"); },
         "<div data-orv-name=\"live\" class=\"orv-bs-field\" data-orv-widget=\"checkbox\" aria-checked=\"true\">"
         "<label class=\"orv-bs-field__label form-label\">Live</label><label class=\"form-check orv-bs-check\">"
         "<input class=\"form-check-input\" type=\"checkbox\" checked=\"checked\"></label></div>"},
        {"toggle on", ViewTheme::Tavrin, [](View& v) { v.toggle("Live", true, "live"); },
         "<div data-orv-name=\"live\" class=\"tvr-field\" data-orv-widget=\"toggle\" aria-checked=\"true\">"
         "<span class=\"tvr-field__label\">Live</span><div class=\"tvr-switch\" role=\"switch\" aria-checked=\"true\">"
         "<input type=\"checkbox\" style=\"display:none\" checked=\"checked\"></div></div>"},
        {"toggle off", ViewTheme::Tavrin, [](View& v) { v.toggle("Live", false, "live"); },
         "<div data-orv-name=\"live\" class=\"tvr-field\" data-orv-widget=\"toggle\"><span class=\"tvr-field__label\">"
         "Live</span><div class=\"tvr-switch\" role=\"switch\"><input type=\"checkbox\" style=\"display:none\"></div>"
         "</div>"},
        {"input with empty type", ViewTheme::Plain, [](View& v) { v.input("Name", "Ada", "", "name"); },
         "<label data-orv-name=\"name\" data-orv-widget=\"input\" data-orv-type=\"text\"><span>Name</span>"
         "<input type=\"text\" value=\"Ada\" data-orv-name=\"name\"></label>"},
        {"input number", ViewTheme::Bootstrap, [](View& v) { v.input("Gain", "0.5", "number", "gain"); },
         "<div data-orv-name=\"gain\" class=\"orv-bs-field\" data-orv-widget=\"input\" data-orv-type=\"number\">"
         "<label class=\"orv-bs-field__label form-label\">Gain</label>"
         "<input class=\"form-control\" type=\"number\" value=\"0.5\" style=\"cursor:ew-resize\" "
         "data-orv-name=\"gain\"></div>"},
        {"input color", ViewTheme::Bootstrap, [](View& v) { v.input("Tint", "#ff0000", "color", "tint"); },
         "<div data-orv-name=\"tint\" class=\"orv-bs-field\" data-orv-widget=\"input\" data-orv-type=\"color\">"
         "<label class=\"orv-bs-field__label form-label\">Tint</label>"
         "<input class=\"form-control form-control-color\" type=\"color\" value=\"#ff0000\" data-orv-name=\"tint\">"
         "</div>"},
        {"password", ViewTheme::Tavrin, [](View& v) { v.password("Secret", "x<y", "pw"); },
         "<label data-orv-name=\"pw\" class=\"tvr-field\" data-orv-widget=\"input\" data-orv-type=\"password\">"
         "<span class=\"tvr-field__label\">Secret</span>"
         "<input class=\"tvr-input\" type=\"password\" value=\"x&lt;y\" data-orv-name=\"pw\"></label>"},
        {"textarea rows 0, 1 and 12", ViewTheme::Bootstrap,
         [](View& v) {
             // Zero rows would be no usable height, so the count is raised to 1 in the output. The
             // name is written on both the wrapper and the inner textarea, and the text is escaped
             // to a&lt;b.
             v.textarea("Notes", "a<b", 0, "notes");
             // With no label and no name, the label element is still written, though empty, while
             // data-orv-name is left off both elements.
             v.textarea("", "", 1);
             v.textarea("More", "", 12);
         },
         "<div data-orv-name=\"notes\" class=\"orv-bs-field\" data-orv-widget=\"textarea\">"
         "<label class=\"orv-bs-field__label form-label\">Notes</label>"
         "<textarea class=\"form-control\" rows=\"1\" data-orv-name=\"notes\">a&lt;b</textarea></div>"
         "<div class=\"orv-bs-field\" data-orv-widget=\"textarea\"><label class=\"orv-bs-field__label form-label\">"
         "</label><textarea class=\"form-control\" rows=\"1\"></textarea></div>"
         "<div class=\"orv-bs-field\" data-orv-widget=\"textarea\"><label class=\"orv-bs-field__label form-label\">"
         "More</label><textarea class=\"form-control\" rows=\"12\"></textarea></div>"},
        {"dropdown with and without a match", ViewTheme::Plain,
         [](View& v) {
             // The options are written twice, once in the select and once as buttons in the hidden
             // listbox. "Slow" has to be marked in both: selected on its option and aria-selected
             // on its button.
             v.dropdown("Mode", {"Fast", "Slow"}, "Slow", "mode");
             // "Z" is not among the options, so nothing is marked. It is kept as it stands in
             // data-value and in the select's value, and is not replaced by the first option "A".
             v.dropdown("Empty", {"A"}, "Z");
         },
         "<label data-orv-name=\"mode\" data-orv-widget=\"dropdown\" data-value=\"Slow\"><span>Mode</span>"
         "<div class=\"orv-select\"><select value=\"Slow\" data-orv-name=\"mode\"><option value=\"Fast\">Fast</option>"
         "<option value=\"Slow\" selected=\"selected\">Slow</option></select>"
         "<div class=\"orv-select__menu\" hidden role=\"listbox\">"
         "<button class=\"orv-select__item\" type=\"button\" role=\"option\" value=\"Fast\">Fast</button>"
         "<button class=\"orv-select__item\" type=\"button\" role=\"option\" value=\"Slow\" aria-selected=\"true\">"
         "Slow</button></div></div></label><label data-orv-widget=\"dropdown\" data-value=\"Z\"><span>Empty</span>"
         "<div class=\"orv-select\"><select value=\"Z\"><option value=\"A\">A</option></select>"
         "<div class=\"orv-select__menu\" hidden role=\"listbox\">"
         "<button class=\"orv-select__item\" type=\"button\" role=\"option\" value=\"A\">A</button></div></div>"
         "</label>"},
        {"dropdown", ViewTheme::Bootstrap,
         [](View& v) {
             // The selected entry is found by comparing text, not by position. With "Slow" listed
             // twice, both options are marked selected and both buttons get the active class, and
             // the duplicate is not dropped.
             v.dropdown("Mode", {"Fast", "Slow", "Slow"}, "Slow", "mode");
         },
         "<div data-orv-name=\"mode\" class=\"orv-bs-field\" data-orv-widget=\"dropdown\" data-value=\"Slow\">"
         "<label class=\"orv-bs-field__label form-label\">Mode</label><div class=\"orv-select\">"
         "<select class=\"form-select\" value=\"Slow\" data-orv-name=\"mode\"><option value=\"Fast\">Fast</option>"
         "<option value=\"Slow\" selected=\"selected\">Slow</option><option value=\"Slow\" selected=\"selected\">"
         "Slow</option></select><div class=\"dropdown-menu orv-select__menu\" hidden role=\"listbox\">"
         "<button class=\"dropdown-item\" type=\"button\" role=\"option\" value=\"Fast\">Fast</button>"
         "<button class=\"dropdown-item active\" type=\"button\" role=\"option\" value=\"Slow\" "
         "aria-selected=\"true\">Slow</button><button class=\"dropdown-item active\" type=\"button\" role=\"option\" "
         "value=\"Slow\" aria-selected=\"true\">Slow</button></div></div></div>"},
        {"dropdown without options", ViewTheme::Tavrin, [](View& v) { v.dropdown("", {}, "", "mode"); },
         "<label data-orv-name=\"mode\" class=\"tvr-field\" data-orv-widget=\"dropdown\" data-value>"
         "<span class=\"tvr-field__label\"></span><div class=\"orv-select\">"
         "<select class=\"tvr-select\" value data-orv-name=\"mode\"></select>"
         "<div class=\"tvr-menu tvr-menu--select orv-select__menu\" hidden role=\"listbox\"></div></div></label>"},
        {"button group", ViewTheme::Plain,
         [](View& v) {
             // Only the button whose text equals "R" carries aria-pressed. The other one has no
             // such attribute at all, so a selector for aria-pressed="false" would not find it.
             v.button_group("Align", {"L", "R"}, "R", "align");
         },
         "<div data-orv-name=\"align\" data-orv-widget=\"button-group\" data-value=\"R\"><span>Align</span><div>"
         "<button type=\"button\" value=\"L\">L</button><button type=\"button\" value=\"R\" aria-pressed=\"true\">"
         "R</button></div></div>"},
        {"button group", ViewTheme::Bootstrap,
         [](View& v) {
             // Here the choice changes the class as well: the pressed button is btn-primary and
             // the other is btn-outline-primary, besides the aria-pressed attribute.
             v.button_group("Align", {"L", "R"}, "R", "align");
         },
         "<div data-orv-name=\"align\" class=\"orv-bs-field\" data-orv-widget=\"button-group\" data-value=\"R\">"
         "<label class=\"orv-bs-field__label form-label\">Align</label><div class=\"btn-group\">"
         "<button class=\"btn btn-outline-primary\" type=\"button\" value=\"L\">L</button>"
         "<button class=\"btn btn-primary\" type=\"button\" value=\"R\" aria-pressed=\"true\">R</button></div></div>"},
        {"button group", ViewTheme::Tavrin,
         [](View& v) {
             // A value without a button is accepted: data-value keeps "Z", and neither "L" nor "R"
             // is pressed.
             v.button_group("Align", {"L", "R"}, "Z", "align");
         },
         "<div data-orv-name=\"align\" class=\"tvr-field\" data-orv-widget=\"button-group\" data-value=\"Z\">"
         "<span class=\"tvr-field__label\">Align</span><div class=\"tvr-btn-group\">"
         "<button class=\"tvr-btn\" type=\"button\" value=\"L\">L</button>"
         "<button class=\"tvr-btn\" type=\"button\" value=\"R\">R</button></div></div>"},
        {"slider 15 in 0..10 and an empty range", ViewTheme::Tavrin,
         [](View& v) {
             // Only the drawing is limited to the range. The position works out as (15 - 0) / (10
             // - 0) = 150%, which is held at 100% for both fill and thumb, while aria-valuenow,
             // value and data-value still say 15.
             v.slider("Vol", 15, 0, 10, "vol");
             // A range of 5 to 5 has no width to divide by, so the position is written as 0%. The
             // value 3 stays as given although it lies below the minimum.
             v.slider("Flat", 3, 5, 5);
         },
         "<div data-orv-name=\"vol\" class=\"tvr-field\" data-orv-widget=\"slider\" role=\"slider\" "
         "aria-valuemin=\"0\" aria-valuemax=\"10\" aria-valuenow=\"15\"><span class=\"tvr-field__label\">Vol</span>"
         "<div class=\"tvr-slider\" min=\"0\" max=\"10\" value=\"15\" data-tvr-slider data-min=\"0\" data-max=\"10\" "
         "data-value=\"15\"><div class=\"tvr-slider__track\"><div class=\"tvr-slider__fill\" style=\"width:100%\">"
         "</div><div class=\"tvr-slider__thumb\" style=\"left:100%\"></div></div></div></div>"
         "<div class=\"tvr-field\" data-orv-widget=\"slider\" role=\"slider\" aria-valuemin=\"5\" aria-valuemax=\"5\" "
         "aria-valuenow=\"3\"><span class=\"tvr-field__label\">Flat</span>"
         "<div class=\"tvr-slider\" min=\"5\" max=\"5\" value=\"3\" data-tvr-slider data-min=\"5\" data-max=\"5\" "
         "data-value=\"3\"><div class=\"tvr-slider__track\"><div class=\"tvr-slider__fill\" style=\"width:0%\"></div>"
         "<div class=\"tvr-slider__thumb\" style=\"left:0%\"></div></div></div></div>"},
        {"slider", ViewTheme::Bootstrap, [](View& v) { v.slider("Vol", 2.5, 0, 10, "vol"); },
         "<div data-orv-name=\"vol\" class=\"orv-bs-field\" data-orv-widget=\"slider\" role=\"slider\" "
         "aria-valuemin=\"0\" aria-valuemax=\"10\" aria-valuenow=\"2.5\">"
         "<label class=\"orv-bs-field__label form-label\">Vol</label>"
         "<input class=\"form-range\" min=\"0\" max=\"10\" value=\"2.5\" type=\"range\"></div>"},
        {"knob 9 in 0..1 and 5..5", ViewTheme::Tavrin,
         [](View& v) {
             // Unlike the slider, the knob limits the value itself: 9 in 0 to 1 becomes 1 in every
             // value attribute and in the visible text. The true after the range is what adds
             // data-bipolar.
             v.knob("Pan", 9, 0, 1, true, "pan");
             // An empty range is widened by one instead of being kept, so 5 to 5 becomes 5 to 6.
             // The value is limited afterwards, which turns 2 into 5. The default for the flag
             // left out here gives no data-bipolar.
             v.knob("Trim", 2, 5, 5);
         },
         "<div data-orv-name=\"pan\" class=\"tvr-field\" data-orv-widget=\"knob\"><span class=\"tvr-field__label\">"
         "Pan</span><div class=\"tvr-knob\" data-tvr-knob role=\"slider\" aria-valuemin=\"0\" aria-valuemax=\"1\" "
         "aria-valuenow=\"1\" data-min=\"0\" data-max=\"1\" data-value=\"1\" value=\"1\" data-orv-name=\"pan\" "
         "data-bipolar><div class=\"tvr-knob__cap\"></div><div class=\"tvr-knob__value\">1</div></div></div>"
         "<div class=\"tvr-field\" data-orv-widget=\"knob\"><span class=\"tvr-field__label\">Trim</span>"
         "<div class=\"tvr-knob\" data-tvr-knob role=\"slider\" aria-valuemin=\"5\" aria-valuemax=\"6\" "
         "aria-valuenow=\"5\" data-min=\"5\" data-max=\"6\" data-value=\"5\" value=\"5\"><div class=\"tvr-knob__cap\">"
         "</div><div class=\"tvr-knob__value\">5</div></div></div>"},
        {"knob", ViewTheme::Bootstrap, [](View& v) { v.knob("Pan", 0.25, 0, 1, false, "pan"); },
         "<div data-orv-name=\"pan\" class=\"orv-bs-field\" data-orv-widget=\"knob\">"
         "<label class=\"orv-bs-field__label form-label\">Pan</label>"
         "<div class=\"orv-knob\" data-orv-name=\"pan\" data-orv-widget=\"knob\" role=\"slider\" aria-valuemin=\"0\" "
         "aria-valuemax=\"1\" aria-valuenow=\"0.25\" data-orv-knob data-min=\"0\" data-max=\"1\" data-value=\"0.25\" "
         "value=\"0.25\"><div class=\"orv-knob__cap\"></div><div class=\"orv-knob__value\">0.25</div>"
         "<div class=\"orv-knob__label\">Pan</div></div></div>"},
        {"knob", ViewTheme::Plain, [](View& v) { v.knob("Pan", -3, -1, 1, true, "pan"); },
         "<label data-orv-name=\"pan\" data-orv-widget=\"knob\" class=\"orv-knob\" role=\"slider\" "
         "aria-valuemin=\"-1\" aria-valuemax=\"1\" aria-valuenow=\"-1\" data-orv-knob data-min=\"-1\" data-max=\"1\" "
         "data-value=\"-1\" value=\"-1\" data-bipolar><div class=\"orv-knob__cap\"></div>"
         "<div class=\"orv-knob__value\">-1</div><div class=\"orv-knob__label\">Pan</div></label>"},
        {"menu bar, menus and rows", ViewTheme::Tavrin,
         [](View& v) {
             // The returned scope keeps the bar open until the callback ends. It has to be held in
             // a variable, since an unnamed temporary would end at once and the calls below would
             // land outside the nav element.
             View::Scope bar = v.menu_bar("bar");
             v.menu_brand("Orvane", "tavrin");
             // This form takes a callback and writes two siblings: the button, and straight after
             // it the hidden menu that the callback fills. They are tied together by an id made
             // from the name, not from the label: "File Menu" becomes orv-menu-file-menu, which
             // the button targets with a leading #.
             v.menu_button(
                 "File",
                 [](View& m) {
                     // The arguments are label, icon, shortcut and name, in that order. The icon
                     // name gets its prefix in the output, where "folder-open" becomes the class
                     // ti-folder-open.
                     m.menu_item("Open", "folder-open", "Ctrl+O", "open");
                     m.menu_separator();
                     // A submenu without an icon has no icon span, whereas the plain item inside
                     // it writes an empty one. The submenu's own menu is nested within its row, so
                     // no id or target is needed to link them.
                     m.submenu("Recent", [](View& s) { s.menu_item("a.txt"); });
                     // The third argument is the icon and not a name: "export" shows up as
                     // ti-export, and the row has no data-orv-name. The empty callback is accepted
                     // and leaves an empty submenu.
                     m.submenu("Export", {}, "export");
                 },
                 "File Menu");
             // With a string in place of the callback, the button only points at a menu by id. No
             // menu element is written for it, so the caller has to supply one, as the Plain case
             // further down does.
             v.menu_button("Edit", "edit-menu", "edit");
             v.menu_spacer();
             v.menu_meta("v1");
         },
         "<nav data-orv-name=\"bar\" class=\"tvr-menubar\"><div class=\"tvr-menubar__brand\">"
         "<i class=\"ti ti-tavrin\"></i><span>Orvane</span></div>"
         "<button data-orv-name=\"File Menu\" class=\"tvr-menubar__item\" type=\"button\" data-tvr-toggle=\"menu\" "
         "data-tvr-target=\"#orv-menu-file-menu\">File</button>"
         "<div data-orv-name=\"orv-menu-file-menu\" class=\"tvr-menu\" id=\"orv-menu-file-menu\" hidden>"
         "<div data-orv-name=\"open\" class=\"tvr-menu__item\"><span class=\"tvr-menu__icon\">"
         "<i class=\"ti ti-folder-open\"></i></span><span class=\"tvr-menu__label-text\">Open</span>"
         "<span class=\"tvr-menu__shortcut\">Ctrl+O</span></div><div class=\"tvr-menu__sep\"></div>"
         "<div class=\"tvr-menu__item tvr-menu__item--has-sub\"><span class=\"tvr-menu__label-text\">Recent</span>"
         "<span class=\"tvr-menu__caret\"><i class=\"ti ti-chevron-right\"></i></span>"
         "<div class=\"tvr-menu tvr-menu__sub\"><div class=\"tvr-menu__item\"><span class=\"tvr-menu__icon\"></span>"
         "<span class=\"tvr-menu__label-text\">a.txt</span></div></div></div>"
         "<div class=\"tvr-menu__item tvr-menu__item--has-sub\"><span class=\"tvr-menu__icon\">"
         "<i class=\"ti ti-export\"></i></span><span class=\"tvr-menu__label-text\">Export</span>"
         "<span class=\"tvr-menu__caret\"><i class=\"ti ti-chevron-right\"></i></span>"
         "<div class=\"tvr-menu tvr-menu__sub\"></div></div></div>"
         "<button data-orv-name=\"edit\" class=\"tvr-menubar__item\" type=\"button\" data-tvr-toggle=\"menu\" "
         "data-tvr-target=\"#edit-menu\">Edit</button><div class=\"tvr-menubar__spacer\"></div>"
         "<div class=\"tvr-menubar__meta\">v1</div></nav>"},
        {"brand, spacer and meta", ViewTheme::Bootstrap,
         [](View& v) {
             // Neither the bar nor the brand gets its optional arguments, which leaves out
             // data-orv-name and the brand's icon element. The spacer and meta text use Bootstrap
             // utility classes here instead of the tvr-menubar ones.
             View::Scope bar = v.menu_bar();
             v.menu_brand("Orvane");
             v.menu_spacer();
             v.menu_meta("v1");
         },
         "<nav class=\"navbar navbar-expand\"><span class=\"navbar-brand\"><span>Orvane</span></span>"
         "<div class=\"ms-auto\" style=\"flex:1\"></div><div class=\"navbar-text text-body-secondary\">v1</div></nav>"},
        {"menu bar", ViewTheme::Plain,
         [](View& v) {
             // Plain has no nav element and no bar class. The menu button is written as a div and
             // yet keeps type="button" and the data-tvr attributes that connect it to its menu.
             View::Scope bar = v.menu_bar();
             v.menu_button("Edit", "edit-menu", "edit");
             {
                 // This row is a container whose content the caller writes. The inner braces
                 // matter: the scope has to end before the menu is added below, or that menu would
                 // become a child of this row instead of its sibling.
                 View::Scope item = v.menu_item_custom("custom");
                 v.text("Custom");
             }
             // The one string serves as both data-orv-name and id, without the orv-menu- prefix or
             // any rewriting, and so matches the #edit-menu target of the button above. The empty
             // callback gives an empty menu, which starts hidden.
             v.menu("edit-menu", {});
         },
         "<div><div data-orv-name=\"edit\" type=\"button\" data-tvr-toggle=\"menu\" data-tvr-target=\"#edit-menu\">"
         "Edit</div><div data-orv-name=\"custom\" class=\"tvr-menu__item\">Custom</div>"
         "<div data-orv-name=\"edit-menu\" class=\"tvr-menu\" id=\"edit-menu\" hidden></div></div>"},
        {"colorfield", ViewTheme::Tavrin, [](View& v) { v.colorfield("Base", "#4d9fff", "Base Color"); },
         "<label data-orv-name=\"Base Color\" class=\"tvr-field\" data-orv-widget=\"colorfield\" "
         "data-value=\"#4d9fff\"><span class=\"tvr-field__label\">Base</span>"
         "<div class=\"tvr-colorfield\" id=\"orv-cf-base-color\" style=\"position:relative\">"
         "<span class=\"tvr-colorfield__chip\" data-tvr-color=\"#4d9fff\" title=\"drag: ←→ hue · ↕ value · Ctrl "
         "saturation\" style=\"background:#4d9fff\"></span>"
         "<input class=\"tvr-colorfield__hex\" type=\"text\" value=\"#4d9fff\" spellcheck=\"false\">"
         "<span class=\"tvr-colorfield__caret\" data-tvr-toggle=\"popover\" "
         "data-tvr-target=\"#orv-cf-base-color-picker\"><i class=\"ti ti-chevron-down\"></i></span>"
         "<div class=\"tvr-popover\" id=\"orv-cf-base-color-picker\" style=\"width:204px\" hidden>"
         "<div class=\"tvr-popover__body\" style=\"padding:var(--tvr-s-3);display:flex;flex-direction:column;gap:var(--"
         "tvr-s-2);flex-grow:0;flex-shrink:0;width:100%;box-sizing:border-box;align-items:stretch\">"
         "<div class=\"tvr-colorfield__picker\" style=\"width:100%;min-width:188px;box-sizing:border-box;align-self:str"
         "etch;display:flex;flex-direction:column;gap:8px;flex-grow:0;flex-shrink:0\">"
         "<div class=\"tvr-color-square\" id=\"orv-cf-base-color-picker-sv\" "
         "style=\"width:100%;height:134px;aspect-ratio:1.4/1;box-sizing:border-box;align-self:stretch;flex-grow:0;flex-"
         "shrink:0\"><div class=\"tvr-color-square__cursor\"></div></div>"
         "<div class=\"tvr-hue-bar\" id=\"orv-cf-base-color-picker-hue\" "
         "style=\"width:100%;height:12px;box-sizing:border-box;align-self:stretch;flex-grow:0;flex-shrink:0\">"
         "<div class=\"tvr-hue-bar__cursor\"></div></div>"
         "<div class=\"tvr-colorfield__picker-row\" "
         "style=\"display:flex;align-items:center;gap:6px;flex-grow:0;flex-shrink:0\">"
         "<div class=\"tvr-colorfield__picker-chip\" style=\"--c:#4d9fff;background:#4d9fff\"></div>"
         "<input class=\"tvr-input tvr-mono tvr-colorfield__picker-input\" type=\"text\" value=\"#4d9fff\" "
         "spellcheck=\"false\"><button class=\"tvr-btn tvr-btn--icon tvr-btn--sm tvr-colorfield__picker-eyedropper\" "
         "type=\"button\" title=\"Pick colour from screen\"><i class=\"ti ti-eyedropper\"></i></button></div></div>"
         "</div></div></div></label>"},
        {"colorfield", ViewTheme::Plain, [](View& v) { v.colorfield("Base", "#4d9fff", "base"); },
         "<label data-orv-name=\"base\" data-orv-widget=\"colorfield\" data-value=\"#4d9fff\"><span>Base</span>"
         "<input class=\"form-control\" type=\"color\" value=\"#4d9fff\"></label>"},
        {"color field with swatches", ViewTheme::Bootstrap,
         [](View& v) {
             // A different widget from colorfield above, and it builds ids differently. Here the
             // name is used as it is with a suffix, "tint" giving tint__picker; colorfield
             // rewrites its name first, "Base Color" giving orv-cf-base-color and then
             // orv-cf-base-color-picker. The first button shows the current colour and opens the
             // menu, which holds one swatch for each listed colour. The swatch classes stay tvr-
             // even under Bootstrap.
             v.color_field("Tint", "#f00", {"#f00", "#0f0", "#00f"}, "tint");
             // A plain button after the field proves that the field closes all of its own
             // elements: it has to appear after the wrapper, not inside the swatch menu.
             v.button("Next");
         },
         "<div data-orv-name=\"tint\" class=\"orv-bs-field\" data-orv-widget=\"color\" data-value=\"#f00\">"
         "<label class=\"orv-bs-field__label form-label\">Tint</label>"
         "<button class=\"tvr-swatch\" type=\"button\" data-tvr-toggle=\"menu\" data-tvr-target=\"#tint__picker\" "
         "data-tvr-placement=\"bottom\" style=\"background:#f00\"></button>"
         "<div class=\"tvr-menu tvr-menu--swatches\" id=\"tint__picker\" hidden>"
         "<button class=\"tvr-swatch\" type=\"button\" data-tvr-value=\"#f00\" style=\"background:#f00\"></button>"
         "<button class=\"tvr-swatch\" type=\"button\" data-tvr-value=\"#0f0\" style=\"background:#0f0\"></button>"
         "<button class=\"tvr-swatch\" type=\"button\" data-tvr-value=\"#00f\" style=\"background:#00f\"></button>"
         "</div></div><button class=\"btn btn-outline-secondary\" type=\"button\">Next</button>"},
        {"vec of three channels and two values", ViewTheme::Tavrin,
         [](View& v) {
             // The channel list decides how many boxes there are, and missing values count as 0,
             // so Z is written with 0 when only {1, 2} is given. Each box takes the field's name
             // plus its index, pos-0 to pos-2. The last two arguments become data-step="0.1" and
             // data-linear.
             v.vec("Pos", {"X", "Y", "Z"}, {1, 2}, "pos", 0.1, true);
         },
         "<label data-orv-name=\"pos\" class=\"tvr-field tvr-field--vec\" data-orv-widget=\"vec\">"
         "<span class=\"tvr-field__label\">Pos</span><div class=\"tvr-vec\">"
         "<div data-orv-name=\"pos-0\" class=\"tvr-combo\" role=\"spinbutton\" aria-valuenow=\"1\" data-tvr-combo "
         "data-value=\"1\" data-step=\"0.1\" data-linear data-label=\"X\" style=\"--fill:50%\">"
         "<div class=\"tvr-combo__fill\"></div><div class=\"tvr-combo__label\">X</div>"
         "<input class=\"tvr-combo__value\" type=\"number\" value=\"1\"></div>"
         "<div data-orv-name=\"pos-1\" class=\"tvr-combo\" role=\"spinbutton\" aria-valuenow=\"2\" data-tvr-combo "
         "data-value=\"2\" data-step=\"0.1\" data-linear data-label=\"Y\" style=\"--fill:50%\">"
         "<div class=\"tvr-combo__fill\"></div><div class=\"tvr-combo__label\">Y</div>"
         "<input class=\"tvr-combo__value\" type=\"number\" value=\"2\"></div>"
         "<div data-orv-name=\"pos-2\" class=\"tvr-combo\" role=\"spinbutton\" aria-valuenow=\"0\" data-tvr-combo "
         "data-value=\"0\" data-step=\"0.1\" data-linear data-label=\"Z\" style=\"--fill:50%\">"
         "<div class=\"tvr-combo__fill\"></div><div class=\"tvr-combo__label\">Z</div>"
         "<input class=\"tvr-combo__value\" type=\"number\" value=\"0\"></div></div></label>"},
        {"vec", ViewTheme::Plain,
         [](View& v) {
             // Without a step argument the inputs use 0.01. Plain writes ordinary number inputs,
             // and as these have no visible channel label, "W" and "H" go into aria-label.
             v.vec("Size", {"W", "H"}, {640, 480}, "size");
         },
         "<label data-orv-name=\"size\" data-orv-widget=\"vec\"><span>Size</span><div class=\"orv-vec\">"
         "<input data-orv-name=\"size-0\" class=\"form-control\" type=\"number\" value=\"640\" step=\"0.01\" "
         "aria-label=\"W\"><input data-orv-name=\"size-1\" class=\"form-control\" type=\"number\" value=\"480\" "
         "step=\"0.01\" aria-label=\"H\"></div></label>"},
        {"floating toolbar, vertical and small", ViewTheme::Tavrin,
         [](View& v) {
             // The two flags give the --v and --sm classes, and the strings become the drag bounds
             // and the inline style. The grip lies across the bar, so a vertical toolbar has the
             // --h grip and a horizontal one, as in the next case, has --v.
             View::Scope t = v.floating_toolbar({true, true, "parent", "left:8px"}, "tools");
             v.icon_button("cog");
         },
         "<div data-orv-name=\"tools\" class=\"tvr-toolbar tvr-toolbar--v tvr-toolbar--sm tvr-toolbar--floating\" "
         "style=\"left:8px\" data-tvr-drag data-tvr-drag-bounds=\"parent\">"
         "<span class=\"tvr-grip tvr-grip--h\" data-tvr-drag-handle></span>"
         "<button class=\"tvr-btn tvr-btn--icon tvr-btn--ghost\" type=\"button\"><i class=\"ti ti-cog\"></i></button>"
         "</div>"},
        {"floating toolbar", ViewTheme::Plain,
         [](View& v) {
             // Default options give a horizontal toolbar. Empty bounds and style are left out
             // entirely rather than written as bare attributes, but the toolbar can still be
             // dragged by its handle.
             View::Scope t = v.floating_toolbar();
             v.button("B");
         },
         "<div class=\"tvr-toolbar tvr-toolbar--h tvr-toolbar--floating\" data-tvr-drag>"
         "<span class=\"tvr-grip tvr-grip--v\" data-tvr-drag-handle></span><button type=\"button\">B</button></div>"},
        {"foldout Advanced, collapsed", ViewTheme::Bootstrap,
         [](View& v) {
             {
                 // Collapsed affects only the class: the body and the button inside it are still
                 // written, so hiding them is left to styling. The scope stands for two open
                 // elements, the body and the foldout around it, and its end closes both. When
                 // expanded, the Tavrin case below has an open class on the chevron instead.
                 View::Scope f = v.foldout("Advanced", false, "adv");
                 v.button("Inside");
             }
             // Comes after the closing brace on purpose: it shows that the next widget lands
             // beside the foldout and not in its body.
             v.button("After");
         },
         "<div data-orv-name=\"adv\" class=\"orv-foldout orv-foldout--collapsed\"><div class=\"orv-foldout__header\">"
         "<span class=\"orv-foldout__chevron\"><i class=\"ti ti-chevron-right\"></i></span>"
         "<span class=\"orv-foldout__title\">Advanced</span></div><div class=\"orv-foldout__body\">"
         "<button class=\"btn btn-outline-secondary\" type=\"button\">Inside</button></div></div>"
         "<button class=\"btn btn-outline-secondary\" type=\"button\">After</button>"},
        {"foldout, expanded", ViewTheme::Tavrin, [](View& v) { View::Scope f = v.foldout("Advanced", true, "adv"); },
         "<div data-orv-name=\"adv\" class=\"tvr-foldout\"><div class=\"tvr-foldout__header\">"
         "<span class=\"tvr-foldout__chevron tvr-foldout__chevron--open\"><i class=\"ti ti-chevron-right\"></i></span>"
         "<span class=\"tvr-foldout__title\">Advanced</span></div><div class=\"tvr-foldout__body\"></div></div>"},
        {"tree rows", ViewTheme::Tavrin,
         [](View& v) {
             View::Scope t = v.tree("outline");
             // The short form takes label, selected, depth and name. Depth 2 is passed on as
             // --depth:2 in the style, not as nested elements. Rows made this way are draggable
             // and keep an empty chevron span, so their labels line up with those of rows that
             // have one.
             v.tree_row("Mesh", true, 2, "mesh");
             // The options are filled by position, so a new field in the middle would shift the
             // meaning of those after it. The first is the depth, where 0 writes no style, "cube"
             // is the icon before the label and "eye" the one after it. The fourth value puts an
             // icon in the chevron, and the fifth, false here, leaves it closed. No draggable
             // attribute is written, unlike in the short form.
             v.tree_row("Scene", TreeRowOptions{0, false, "cube", true, false, false, "eye"}, "scene");
             // The same row kind with the chevron open and depth 1. Empty strings for the two
             // icons drop their spans completely, while the chevron span is always present in
             // these Tavrin rows.
             v.tree_row("Open", TreeRowOptions{1, false, {}, true, true, false, {}}, "open");
         },
         "<div data-orv-name=\"outline\" class=\"tvr-tree\" data-tvr-select=\"single\">"
         "<div data-orv-name=\"mesh\" class=\"tvr-tree__row\" aria-selected=\"true\" draggable=\"true\" "
         "style=\"--depth:2\"><span class=\"tvr-tree__chevron\"></span><span class=\"tvr-tree__label\">Mesh</span>"
         "</div><div data-orv-name=\"scene\" class=\"tvr-tree__row\" aria-selected=\"false\">"
         "<span class=\"tvr-tree__chevron\"><i class=\"ti ti-chevron-right\"></i></span>"
         "<span class=\"tvr-tree__icon\"><i class=\"ti ti-cube\"></i></span><span class=\"tvr-tree__label\">"
         "Scene</span><span class=\"tvr-tree__meta\"><i class=\"ti ti-eye\"></i></span></div>"
         "<div data-orv-name=\"open\" class=\"tvr-tree__row\" aria-selected=\"false\" style=\"--depth:1\">"
         "<span class=\"tvr-tree__chevron tvr-tree__chevron--open\"><i class=\"ti ti-chevron-right\"></i></span>"
         "<span class=\"tvr-tree__label\">Open</span></div></div>"},
        {"tree rows", ViewTheme::Plain,
         [](View& v) {
             View::Scope t = v.tree("outline");
             // Plain reduces a row to its label, with no chevron or label spans, but the state
             // needed by scripts stays: aria-selected, draggable and --depth.
             v.tree_row("Mesh", true, 2, "mesh");
         },
         "<div data-orv-name=\"outline\" data-tvr-select=\"single\">"
         "<div data-orv-name=\"mesh\" aria-selected=\"true\" draggable=\"true\" style=\"--depth:2\" type=\"button\">"
         "Mesh</div></div>"},
        {"tree rows", ViewTheme::Bootstrap,
         [](View& v) {
             View::Scope t = v.tree();
             // Bootstrap rows are real buttons in a list group. An unselected row says
             // aria-selected="false" outright, unlike aria-checked on a checkbox, which is left
             // out when off.
             v.tree_row("Mesh", false, 0, "mesh");
         },
         "<div class=\"list-group\" data-tvr-select=\"single\">"
         "<button data-orv-name=\"mesh\" class=\"list-group-item list-group-item-action\" aria-selected=\"false\" "
         "draggable=\"true\" type=\"button\">Mesh</button></div>"},
    };
    // EXPECT lets the loop go on after a mismatch, so one run reports every broken row. The theme
    // is cast to int to have something printable next to the text.
    for (const Case& c : cases) EXPECT_EQ(fragment(c.theme, c.build), c.html) << c.what << " " << int(c.theme);
}

TEST(WidgetCatalogue, TavrinNumberInputIsADragComboOverTheLeadingNumber) {
    // Text without a number reads as 0 for the combo, yet the inner input still holds "abc". The
    // whole markup is compared once here, so that the table below needs to check only the parts
    // that vary.
    EXPECT_EQ(fragment(ViewTheme::Tavrin, [](View& v) { v.input("Gain", "abc", "number", "g"); }),
              "<label data-orv-name=\"g\" class=\"tvr-field\" data-orv-widget=\"input\" data-orv-type=\"number\">"
              "<span class=\"tvr-field__label\">Gain</span><div class=\"tvr-combo\" role=\"spinbutton\" "
              "aria-valuenow=\"0\" data-tvr-combo data-value=\"0\" data-step=\"0.01\" style=\"--fill:50%\">"
              "<div class=\"tvr-combo__fill\"></div><input class=\"tvr-combo__value\" type=\"number\" "
              "value=\"abc\" data-fill-min=\"-1\" data-fill-max=\"1\" data-orv-name=\"g\"></div></label>");

    // The value as the combo reads it; the inner input keeps the text.
    struct Case {
        // Handed to input as typed, and expected back unchanged in the inner input.
        const char* value;
        // The number as it must be printed in the attributes, kept as text so that formatting is
        // checked too: 16 and not 16.0.
        const char* number;
        // The bounds lie one below and one above the number that was read, so 2.5 gives 1.5 and
        // 3.5. That puts the number in the middle, in keeping with the fixed --fill:50%.
        const char* fill_min;
        const char* fill_max;
    };
    // Reading stops at the first character that cannot continue the number: "2.5kg" gives 2.5 and
    // "3,5" gives 3. Leading spaces are skipped, and hexadecimal is understood, so "0x10" is 16
    // and not 0. Values too large for a double, such as 1e999, fall back to 0 in both directions
    // instead of becoming infinite or the largest double, and 1e-999, too small to represent, is 0
    // as well. Empty text also counts as 0.
    const Case cases[] = {
        {"abc", "0", "-1", "1"},        {"1e999", "0", "-1", "1"},  {"-1e999", "0", "-1", "1"},
        {"2.5kg", "2.5", "1.5", "3.5"}, {"0x10", "16", "15", "17"}, {"", "0", "-1", "1"},
        {"  -4", "-4", "-5", "-3"},     {"1e-999", "0", "-1", "1"}, {"3,5", "3", "2", "4"},
    };
    for (const Case& c : cases) {
        const std::string html = fragment(ViewTheme::Tavrin, [&](View& v) { v.input("Gain", c.value, "number", "g"); });
        // Made a std::string so that the + below joins text; two C strings cannot be added.
        const std::string number(c.number);
        // Both attributes are searched for as one piece, which ties them to the combo element.
        // Looking for value="0" alone could also match the inner input.
        EXPECT_NE(html.find("aria-valuenow=\"" + number + "\" data-tvr-combo data-value=\"" + number + "\""),
                  std::string::npos)
            << c.value << ": " << html;
        // Empty text appears as a bare value attribute, so the expected piece has two forms. The
        // text is inserted without escaping, which fits the values above; a new one containing a
        // quote, ampersand or angle bracket would have to be escaped here first.
        const std::string inner = std::string(*c.value ? "value=\"" + std::string(c.value) + "\"" : "value") +
                                  " data-fill-min=\"" + c.fill_min + "\" data-fill-max=\"" + c.fill_max + "\"";
        EXPECT_NE(html.find(inner), std::string::npos) << c.value << ": " << html;
    }
}

TEST(WidgetCatalogue, TavrinColourInputIsTheColourField) {
    // Compares two outputs instead of repeating the long literal, so the colour field's markup is
    // spelled out only in the table above. "red" also shows that a colour that is not in hex form
    // takes the same path through both calls. The argument orders differ: input has the type
    // before the name.
    EXPECT_EQ(fragment(ViewTheme::Tavrin, [](View& v) { v.input("Tint", "red", "color", "t"); }),
              fragment(ViewTheme::Tavrin, [](View& v) { v.colorfield("Tint", "red", "t"); }));
}

TEST(WidgetCatalogue, TextWithMarkupCharactersIsEscapedEverywhere) {
    // The widgets go into one fragment, so each search below covers the output of all of them, and
    // a single unescaped spot is enough to fail.
    const std::string html = fragment(ViewTheme::Tavrin, [](View& v) {
        // Holds all four characters that matter in text and in quoted attributes: both angle
        // brackets, the ampersand and the double quote.
        v.checkbox("<b>&\"", true, "c");
        // Option and selected value are the same string, so it reaches the option text, the value
        // attributes and data-value, and also goes through the comparison that marks the selected
        // entry.
        v.dropdown("L", {"a\"><script>"}, "a\"><script>", "d");
        // The icon name ends up inside a class attribute, where a raw quote would end the
        // attribute early. The label and shortcut are written as element text.
        v.menu_item("<i>", "x\"y", "<kbd>", "m");
        v.tree_row("<row>", false, 0, "r");
        // The colour is written into value and data attributes and into inline styles. Left raw,
        // its quote would close the attribute and turn the rest into an onclick attribute.
        v.colorfield("C", "red\" onclick=\"x", "cf");
    });
    EXPECT_EQ(html.find("<b>"), std::string::npos);
    EXPECT_EQ(html.find("<script>"), std::string::npos);
    EXPECT_EQ(html.find("<kbd>"), std::string::npos);
    EXPECT_EQ(html.find("<row>"), std::string::npos);
    // The search includes the raw quote. Correct output has &quot; before the space, and as that
    // ends in a semicolon it does not match, although the word onclick itself is still there as
    // text.
    EXPECT_EQ(html.find("\" onclick"), std::string::npos);
    // The searches above would also pass if the text had been dropped, so this one demands the
    // escaped form. It also rules out escaping twice, which would turn &lt; into &amp;lt;.
    EXPECT_NE(html.find("&lt;b&gt;&amp;&quot;"), std::string::npos);
    // The prefix and the name have to stay within one class attribute, with the quote turned into
    // &quot; and the closing quote directly after y.
    EXPECT_NE(html.find("class=\"ti ti-x&quot;y\""), std::string::npos);
}

} // namespace
} // namespace orvaneui
