// The call sites of the View methods: one constant location per native
// builder call that a binding makes, all in this one file, each on its own
// line. A keyless widget's identity hashes its location, so from Python it
// depends only on the parent, the kind and the binding method (with its
// form: container, panel and element have a leaf and a scope location, the
// two forms of menu_button one each), never on where the Python caller
// stands. Keep one location per line: two on a line would share an
// identity.
#pragma once

#include <source_location>

namespace orvaneui::python::call_sites {

using Site = std::source_location;

inline constexpr Site kHeading = Site::current();
inline constexpr Site kParagraph = Site::current();
inline constexpr Site kText = Site::current();
inline constexpr Site kHtml = Site::current();
inline constexpr Site kButton = Site::current();
inline constexpr Site kCheckbox = Site::current();
inline constexpr Site kToggle = Site::current();
inline constexpr Site kCombo = Site::current();
inline constexpr Site kColorfield = Site::current();
inline constexpr Site kInput = Site::current();
inline constexpr Site kPassword = Site::current();
inline constexpr Site kTextarea = Site::current();
inline constexpr Site kDropdown = Site::current();
inline constexpr Site kButtonGroup = Site::current();
inline constexpr Site kVirtualList = Site::current();
inline constexpr Site kVirtualTree = Site::current();
inline constexpr Site kVirtualStringList = Site::current();
inline constexpr Site kSlider = Site::current();
inline constexpr Site kKnob = Site::current();
inline constexpr Site kColorField = Site::current();
inline constexpr Site kContainerLeaf = Site::current();
inline constexpr Site kContainerScope = Site::current();
inline constexpr Site kCanvas = Site::current();
inline constexpr Site kPanelLeaf = Site::current();
inline constexpr Site kPanelScope = Site::current();
inline constexpr Site kElementLeaf = Site::current();
inline constexpr Site kElementScope = Site::current();
inline constexpr Site kCard = Site::current();
inline constexpr Site kFoldout = Site::current();
inline constexpr Site kToolbar = Site::current();
inline constexpr Site kToolbarSeparator = Site::current();
inline constexpr Site kIconButton = Site::current();
inline constexpr Site kMenuBar = Site::current();
inline constexpr Site kMenuButtonId = Site::current();
inline constexpr Site kMenuButtonBuilder = Site::current();
inline constexpr Site kMenu = Site::current();
inline constexpr Site kMenuItem = Site::current();
inline constexpr Site kMenuItemCustom = Site::current();
inline constexpr Site kMenuSeparator = Site::current();
inline constexpr Site kSubmenu = Site::current();
inline constexpr Site kMenuBrand = Site::current();
inline constexpr Site kMenuSpacer = Site::current();
inline constexpr Site kMenuMeta = Site::current();
inline constexpr Site kDockPanel = Site::current();
inline constexpr Site kDocumentView = Site::current();
inline constexpr Site kDocument = Site::current();
inline constexpr Site kDockpanel = Site::current();
inline constexpr Site kSplitter = Site::current();
inline constexpr Site kTree = Site::current();
inline constexpr Site kTreeRow = Site::current();
inline constexpr Site kStatusBar = Site::current();

// Every location above, for the tests that pin them apart.
inline constexpr const Site* kAll[] = {
    &kHeading, &kParagraph, &kText, &kHtml, &kButton, &kCheckbox, &kToggle, &kCombo, &kColorfield, &kInput,
    &kPassword, &kTextarea, &kDropdown, &kButtonGroup, &kVirtualList, &kVirtualTree, &kVirtualStringList, &kSlider,
    &kKnob, &kColorField, &kContainerLeaf, &kContainerScope, &kCanvas, &kPanelLeaf, &kPanelScope, &kElementLeaf,
    &kElementScope, &kCard, &kFoldout, &kToolbar, &kToolbarSeparator, &kIconButton, &kMenuBar, &kMenuButtonId,
    &kMenuButtonBuilder, &kMenu, &kMenuItem, &kMenuItemCustom, &kMenuSeparator, &kSubmenu, &kMenuBrand,
    &kMenuSpacer, &kMenuMeta, &kDockPanel, &kDocumentView, &kDocument, &kDockpanel, &kSplitter, &kTree, &kTreeRow,
    &kStatusBar
};

} // namespace orvaneui::python::call_sites
