// The call sites of the View methods: one constant location per native
// builder call that a binding makes, all in this one file, each on its own
// line. A keyless widget's identity hashes its location, so from Python it
// depends only on the parent, the kind and the binding method (with its
// form: container, panel and element have a leaf and a scope location, the
// two forms of menu_button one each), never on where the Python caller
// stands. Keep one location per line: two on a line would share an
// identity. The constants have internal linkage (each unit its own copy of
// the same values): shared inline source locations break at link time
// without optimisation.
#pragma once

#include <source_location>

namespace orvaneui::python::call_sites {

using Site = std::source_location;

constexpr Site kHeading = Site::current();
constexpr Site kParagraph = Site::current();
constexpr Site kText = Site::current();
constexpr Site kHtml = Site::current();
constexpr Site kButton = Site::current();
constexpr Site kCheckbox = Site::current();
constexpr Site kToggle = Site::current();
constexpr Site kCombo = Site::current();
constexpr Site kColorfield = Site::current();
constexpr Site kInput = Site::current();
constexpr Site kPassword = Site::current();
constexpr Site kTextarea = Site::current();
constexpr Site kDropdown = Site::current();
constexpr Site kButtonGroup = Site::current();
constexpr Site kVirtualList = Site::current();
constexpr Site kVirtualTree = Site::current();
constexpr Site kVirtualStringList = Site::current();
constexpr Site kSlider = Site::current();
constexpr Site kKnob = Site::current();
constexpr Site kColorField = Site::current();
constexpr Site kContainerLeaf = Site::current();
constexpr Site kContainerScope = Site::current();
constexpr Site kCanvas = Site::current();
constexpr Site kPanelLeaf = Site::current();
constexpr Site kPanelScope = Site::current();
constexpr Site kElementLeaf = Site::current();
constexpr Site kElementScope = Site::current();
constexpr Site kCard = Site::current();
constexpr Site kFoldout = Site::current();
constexpr Site kToolbar = Site::current();
constexpr Site kToolbarSeparator = Site::current();
constexpr Site kIconButton = Site::current();
constexpr Site kMenuBar = Site::current();
constexpr Site kMenuButtonId = Site::current();
constexpr Site kMenuButtonBuilder = Site::current();
constexpr Site kMenu = Site::current();
constexpr Site kMenuItem = Site::current();
constexpr Site kMenuItemCustom = Site::current();
constexpr Site kMenuSeparator = Site::current();
constexpr Site kSubmenu = Site::current();
constexpr Site kMenuBrand = Site::current();
constexpr Site kMenuSpacer = Site::current();
constexpr Site kMenuMeta = Site::current();
constexpr Site kDockPanel = Site::current();
constexpr Site kDocumentView = Site::current();
constexpr Site kDocument = Site::current();
constexpr Site kDockpanel = Site::current();
constexpr Site kSplitter = Site::current();
constexpr Site kTree = Site::current();
constexpr Site kTreeRow = Site::current();
constexpr Site kStatusBar = Site::current();

// Every location above, for the tests that pin them apart.
constexpr const Site* kAll[] = {
    &kHeading, &kParagraph, &kText, &kHtml, &kButton, &kCheckbox, &kToggle, &kCombo, &kColorfield, &kInput,
    &kPassword, &kTextarea, &kDropdown, &kButtonGroup, &kVirtualList, &kVirtualTree, &kVirtualStringList, &kSlider,
    &kKnob, &kColorField, &kContainerLeaf, &kContainerScope, &kCanvas, &kPanelLeaf, &kPanelScope, &kElementLeaf,
    &kElementScope, &kCard, &kFoldout, &kToolbar, &kToolbarSeparator, &kIconButton, &kMenuBar, &kMenuButtonId,
    &kMenuButtonBuilder, &kMenu, &kMenuItem, &kMenuItemCustom, &kMenuSeparator, &kSubmenu, &kMenuBrand,
    &kMenuSpacer, &kMenuMeta, &kDockPanel, &kDocumentView, &kDocument, &kDockpanel, &kSplitter, &kTree, &kTreeRow,
    &kStatusBar
};

} // namespace orvaneui::python::call_sites
