// The Tavrin class vocabulary: every tvr-* class name the code writes or
// matches, named once. The view builder emits these classes; controls, dock,
// paint and document find elements by them, so the names are a contract
// between layers and live here, in the lowest one, where a misspelling is a
// compile error. Tavrin's stylesheets style them (a test checks that the
// built-in sheet names only classes of this list, and that no "tvr-" literal
// is spelled outside this file).
//
// Names follow the class: block, __element, --modifier, in CamelCase
// ("tvr-dockpane__tab-close" is kDockpaneTabClose); one paragraph per block,
// blocks in alphabetical order.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace orvaneui::tvr {

// inline gives each name one object shared by the whole program. JoinedText takes the names by
// reference, so the same names then yield the same instantiation in each source file; a plain
// constexpr at namespace scope has internal linkage and would give every file its own.
inline constexpr std::string_view kBtn = "tvr-btn";
// A modifier repeats the block's whole name but does not stand in for it: class_list<kBtn, kBtnSm>
// gives "tvr-btn tvr-btn--sm", while kBtnSm alone leaves the element without the class tvr-btn.
inline constexpr std::string_view kBtnGhost = "tvr-btn--ghost";
inline constexpr std::string_view kBtnIcon = "tvr-btn--icon";
inline constexpr std::string_view kBtnPrimary = "tvr-btn--primary";
inline constexpr std::string_view kBtnSm = "tvr-btn--sm";

// A block of its own: the single hyphen belongs to the name, so this is neither an element nor a
// modifier of tvr-btn, though it starts with the same seven characters. Compare whole class names,
// since a prefix test for kBtn would accept this one too.
inline constexpr std::string_view kBtnGroup = "tvr-btn-group";

inline constexpr std::string_view kCheck = "tvr-check";
inline constexpr std::string_view kCheckBox = "tvr-check__box";
inline constexpr std::string_view kCheckInput = "tvr-check__input";

inline constexpr std::string_view kColorSquare = "tvr-color-square";
inline constexpr std::string_view kColorSquareCursor = "tvr-color-square__cursor";

inline constexpr std::string_view kColorfield = "tvr-colorfield";
inline constexpr std::string_view kColorfieldCaret = "tvr-colorfield__caret";
inline constexpr std::string_view kColorfieldChip = "tvr-colorfield__chip";
inline constexpr std::string_view kColorfieldHex = "tvr-colorfield__hex";
inline constexpr std::string_view kColorfieldPicker = "tvr-colorfield__picker";
// Elements do not nest in the class text: this is the element "picker-chip" of tvr-colorfield, not
// a chip inside an element "picker", and it is a different class from kColorfieldChip.
inline constexpr std::string_view kColorfieldPickerChip = "tvr-colorfield__picker-chip";
inline constexpr std::string_view kColorfieldPickerEyedropper = "tvr-colorfield__picker-eyedropper";
inline constexpr std::string_view kColorfieldPickerInput = "tvr-colorfield__picker-input";
inline constexpr std::string_view kColorfieldPickerRow = "tvr-colorfield__picker-row";

inline constexpr std::string_view kCombo = "tvr-combo";
inline constexpr std::string_view kComboFill = "tvr-combo__fill";
inline constexpr std::string_view kComboLabel = "tvr-combo__label";
inline constexpr std::string_view kComboValue = "tvr-combo__value";

inline constexpr std::string_view kDock = "tvr-dock";
// Inside a paragraph the names follow the byte order of the class text. '-' sorts before '_',
// which puts modifiers ahead of elements, and before letters, which puts "tab-close" ahead of
// "tabbar" in the next paragraph.
inline constexpr std::string_view kDockFloathost = "tvr-dock--floathost";
inline constexpr std::string_view kDockV = "tvr-dock--v";
inline constexpr std::string_view kDockFloatLayer = "tvr-dock__float-layer";

// Also a separate block, although its text begins with that of kDock; kMenu and kMenubar are
// related in the same way.
inline constexpr std::string_view kDockpane = "tvr-dockpane";
inline constexpr std::string_view kDockpaneCenter = "tvr-dockpane--center";
inline constexpr std::string_view kDockpaneMultiTab = "tvr-dockpane--multi-tab";
inline constexpr std::string_view kDockpaneShelved = "tvr-dockpane--shelved";
inline constexpr std::string_view kDockpaneSingleTab = "tvr-dockpane--single-tab";
inline constexpr std::string_view kDockpaneTitleOnly = "tvr-dockpane--title-only";
inline constexpr std::string_view kDockpaneBody = "tvr-dockpane__body";
inline constexpr std::string_view kDockpaneShelf = "tvr-dockpane__shelf";
// Tab, tabs and tabbar are three different elements, as are toolbar and toolbars. The constants
// catch a misspelling, but picking the wrong one of these still compiles.
inline constexpr std::string_view kDockpaneTab = "tvr-dockpane__tab";
inline constexpr std::string_view kDockpaneTabClose = "tvr-dockpane__tab-close";
inline constexpr std::string_view kDockpaneTabGhost = "tvr-dockpane__tab-ghost";
inline constexpr std::string_view kDockpaneTabLabel = "tvr-dockpane__tab-label";
inline constexpr std::string_view kDockpaneTabbar = "tvr-dockpane__tabbar";
inline constexpr std::string_view kDockpaneTabs = "tvr-dockpane__tabs";
inline constexpr std::string_view kDockpaneTitlebar = "tvr-dockpane__titlebar";
inline constexpr std::string_view kDockpaneToolbar = "tvr-dockpane__toolbar";
inline constexpr std::string_view kDockpaneToolbars = "tvr-dockpane__toolbars";

inline constexpr std::string_view kDrop = "tvr-drop";
inline constexpr std::string_view kDropValid = "tvr-drop--valid";

inline constexpr std::string_view kFader = "tvr-fader";

inline constexpr std::string_view kField = "tvr-field";
inline constexpr std::string_view kFieldVec = "tvr-field--vec";
// One modifier, "vec-stacked", not kFieldVec plus a second one: an element with this class alone
// does not match tvr-field--vec. The modifier of tvr-vec, kVecStacked, is yet another class.
inline constexpr std::string_view kFieldVecStacked = "tvr-field--vec-stacked";
inline constexpr std::string_view kFieldFill = "tvr-field__fill";
inline constexpr std::string_view kFieldLabel = "tvr-field__label";

inline constexpr std::string_view kFoldout = "tvr-foldout";
inline constexpr std::string_view kFoldoutCollapsed = "tvr-foldout--collapsed";
inline constexpr std::string_view kFoldoutBody = "tvr-foldout__body";
inline constexpr std::string_view kFoldoutChevron = "tvr-foldout__chevron";
// This modifier belongs to the chevron element and is worded in the opposite sense to
// kFoldoutCollapsed, which belongs to the block. The tvr-subpanel names have the same pair.
inline constexpr std::string_view kFoldoutChevronOpen = "tvr-foldout__chevron--open";
inline constexpr std::string_view kFoldoutHeader = "tvr-foldout__header";
inline constexpr std::string_view kFoldoutTools = "tvr-foldout__tools";

inline constexpr std::string_view kForm = "tvr-form";

inline constexpr std::string_view kGrip = "tvr-grip";
inline constexpr std::string_view kGripH = "tvr-grip--h";
inline constexpr std::string_view kGripV = "tvr-grip--v";

inline constexpr std::string_view kHueBar = "tvr-hue-bar";
inline constexpr std::string_view kHueBarCursor = "tvr-hue-bar__cursor";

inline constexpr std::string_view kInput = "tvr-input";

inline constexpr std::string_view kKnob = "tvr-knob";
inline constexpr std::string_view kKnobCap = "tvr-knob__cap";
inline constexpr std::string_view kKnobValue = "tvr-knob__value";

inline constexpr std::string_view kList = "tvr-list";
inline constexpr std::string_view kListItem = "tvr-list__item";
inline constexpr std::string_view kListItemDisabled = "tvr-list__item--disabled";
// The three drop modifiers exist again for kTreeRow under its own block. Since the block is part
// of the text, "tvr-list__item--drop-into" never matches a tree row's class, and code serving both
// needs both sets.
inline constexpr std::string_view kListItemDropAfter = "tvr-list__item--drop-after";
inline constexpr std::string_view kListItemDropBefore = "tvr-list__item--drop-before";
inline constexpr std::string_view kListItemDropInto = "tvr-list__item--drop-into";

inline constexpr std::string_view kMenu = "tvr-menu";
inline constexpr std::string_view kMenuSelect = "tvr-menu--select";
inline constexpr std::string_view kMenuSwatches = "tvr-menu--swatches";
inline constexpr std::string_view kMenuCaret = "tvr-menu__caret";
// The constant's name does not show whether a part is an element or a modifier: kMenuIcon is the
// element "tvr-menu__icon", but kBtnIcon is the modifier "tvr-btn--icon". Look at the text before
// combining names.
inline constexpr std::string_view kMenuIcon = "tvr-menu__icon";
inline constexpr std::string_view kMenuItem = "tvr-menu__item";
inline constexpr std::string_view kMenuItemActive = "tvr-menu__item--active";
inline constexpr std::string_view kMenuItemDisabled = "tvr-menu__item--disabled";
// A modifier of the item, whereas kMenuSub below is an element of the block; the two are not
// interchangeable in a selector.
inline constexpr std::string_view kMenuItemHasSub = "tvr-menu__item--has-sub";
inline constexpr std::string_view kMenuLabelText = "tvr-menu__label-text";
inline constexpr std::string_view kMenuSep = "tvr-menu__sep";
inline constexpr std::string_view kMenuShortcut = "tvr-menu__shortcut";
inline constexpr std::string_view kMenuSub = "tvr-menu__sub";

inline constexpr std::string_view kMenubar = "tvr-menubar";
inline constexpr std::string_view kMenubarBrand = "tvr-menubar__brand";
inline constexpr std::string_view kMenubarItem = "tvr-menubar__item";
inline constexpr std::string_view kMenubarMeta = "tvr-menubar__meta";
inline constexpr std::string_view kMenubarSpacer = "tvr-menubar__spacer";

inline constexpr std::string_view kMono = "tvr-mono";

inline constexpr std::string_view kPanel = "tvr-panel";
inline constexpr std::string_view kPanelBordered = "tvr-panel--bordered";
inline constexpr std::string_view kPanelFloating = "tvr-panel--floating";
inline constexpr std::string_view kPanelRaised = "tvr-panel--raised";
inline constexpr std::string_view kPanelHeader = "tvr-panel__header";
inline constexpr std::string_view kPanelResize = "tvr-panel__resize";
// Only the last letter separates this class from kPanelResizeZones, and kPanelResize is a third
// element.
inline constexpr std::string_view kPanelResizeZone = "tvr-panel__resize-zone";
inline constexpr std::string_view kPanelResizeZones = "tvr-panel__resize-zones";
inline constexpr std::string_view kPanelTitle = "tvr-panel__title";
// A modifier of the title element; despite the words in it, its text shares no block with
// kDockpaneTab.
inline constexpr std::string_view kPanelTitleDockTab = "tvr-panel__title--dock-tab";
inline constexpr std::string_view kPanelTools = "tvr-panel__tools";

inline constexpr std::string_view kPopover = "tvr-popover";
inline constexpr std::string_view kPopoverBody = "tvr-popover__body";

// Set by the app on a property sheet; the built-in stylesheet styles inside it.
inline constexpr std::string_view kProps = "tvr-props";

inline constexpr std::string_view kRadio = "tvr-radio";

inline constexpr std::string_view kSelect = "tvr-select";

inline constexpr std::string_view kSlider = "tvr-slider";
inline constexpr std::string_view kSliderFill = "tvr-slider__fill";
inline constexpr std::string_view kSliderThumb = "tvr-slider__thumb";
inline constexpr std::string_view kSliderTrack = "tvr-slider__track";

inline constexpr std::string_view kSplitter = "tvr-splitter";
inline constexpr std::string_view kSplitterActive = "tvr-splitter--active";
// Only --h is listed for this block, and only --v for tvr-dock, while tvr-grip and tvr-toolbar
// list both.
inline constexpr std::string_view kSplitterH = "tvr-splitter--h";

inline constexpr std::string_view kStatusbar = "tvr-statusbar";
inline constexpr std::string_view kStatusbarItem = "tvr-statusbar__item";

inline constexpr std::string_view kSubpanel = "tvr-subpanel";
inline constexpr std::string_view kSubpanelCollapsed = "tvr-subpanel--collapsed";
inline constexpr std::string_view kSubpanelChevron = "tvr-subpanel__chevron";
inline constexpr std::string_view kSubpanelChevronOpen = "tvr-subpanel__chevron--open";
inline constexpr std::string_view kSubpanelClose = "tvr-subpanel__close";
inline constexpr std::string_view kSubpanelHeader = "tvr-subpanel__header";

inline constexpr std::string_view kSwatch = "tvr-swatch";

inline constexpr std::string_view kSwitch = "tvr-switch";

inline constexpr std::string_view kTable = "tvr-table";

inline constexpr std::string_view kTextarea = "tvr-textarea";

inline constexpr std::string_view kToast = "tvr-toast";

inline constexpr std::string_view kToolbar = "tvr-toolbar";
inline constexpr std::string_view kToolbarFloating = "tvr-toolbar--floating";
inline constexpr std::string_view kToolbarH = "tvr-toolbar--h";
inline constexpr std::string_view kToolbarSm = "tvr-toolbar--sm";
inline constexpr std::string_view kToolbarV = "tvr-toolbar--v";
inline constexpr std::string_view kToolbarSep = "tvr-toolbar__sep";

inline constexpr std::string_view kTree = "tvr-tree";
inline constexpr std::string_view kTreeChevron = "tvr-tree__chevron";
// Leaf and open are separate modifiers of the same chevron element, so neither class text implies
// anything about the other.
inline constexpr std::string_view kTreeChevronLeaf = "tvr-tree__chevron--leaf";
inline constexpr std::string_view kTreeChevronOpen = "tvr-tree__chevron--open";
inline constexpr std::string_view kTreeIcon = "tvr-tree__icon";
inline constexpr std::string_view kTreeLabel = "tvr-tree__label";
inline constexpr std::string_view kTreeMeta = "tvr-tree__meta";
inline constexpr std::string_view kTreeRow = "tvr-tree__row";
inline constexpr std::string_view kTreeRowDisabled = "tvr-tree__row--disabled";
inline constexpr std::string_view kTreeRowDraggable = "tvr-tree__row--draggable";
inline constexpr std::string_view kTreeRowDropAfter = "tvr-tree__row--drop-after";
inline constexpr std::string_view kTreeRowDropBefore = "tvr-tree__row--drop-before";
inline constexpr std::string_view kTreeRowDropInto = "tvr-tree__row--drop-into";

inline constexpr std::string_view kVec = "tvr-vec";
inline constexpr std::string_view kVecStacked = "tvr-vec--stacked";

// The text of a class attribute naming each of `Names` in order (Lead 0), or
// of a selector (Lead '.'), made at compile time. Any constant string_view
// with static storage may take part (an orv-* class too).
template <char Lead, char Sep, const std::string_view&... Names>
struct JoinedText {
    // With no names there is nothing to join: the sum below has no value for an empty pack, and
    // the separator count would be 0 - 1 in an unsigned type.
    static_assert(sizeof...(Names) > 0);
    // Lead character, the names, and one separator fewer than there are names. class_list<kDock,
    // kDockV> has 0 + (8 + 11) + 2 - 1 = 20 characters; class_selector<kDockFloathost> has 1 + 19
    // + 1 - 1 = 20.
    static constexpr std::size_t size = (Lead != 0) + (Names.size() + ...) + sizeof...(Names) - 1;
    // The lambda runs during compilation, so a mismatch between size and the characters written
    // past the array's end would be a compile error rather than a stray write.
    static constexpr std::array<char, size + 1> text = [] {
        // Zero-filled and one longer than the text: the loop never reaches the last byte, which
        // stays as a NUL, so value.data() can also serve as a C string.
        std::array<char, size + 1> out{};
        std::size_t at = 0;
        // A Lead of 0 means no lead character at all, not a NUL in front, in step with the (Lead
        // != 0) term of size.
        if constexpr (Lead != 0) out[at++] = Lead;
        bool first = true;
        // The list copies the views, not their characters. Names are taken in the order given, and
        // one given twice appears twice.
        for (std::string_view name : {std::string_view(Names)...}) {
            // The separator goes before each name but the first, so none trails. For a selector it
            // is '.' with no space, which asks for one element having all the classes:
            // class_selector<kGrip, kGripV> is ".tvr-grip.tvr-grip--v". A space there would mean a
            // descendant instead.
            if (!first) out[at++] = Sep;
            first = false;
            for (char c : name) out[at++] = c;
        }
        return out;
    }();
    // The view leaves out the closing NUL. It points into the static array above, so it stays
    // valid for the whole run and may be kept without copying.
    static constexpr std::string_view value{text.data(), size};
};

// class_list<kDock, kDockV> is "tvr-dock tvr-dock--v".
template <const std::string_view&... Names>
inline constexpr std::string_view class_list = JoinedText<0, ' ', Names...>::value;

// class_selector<kDockFloathost> is ".tvr-dock--floathost".
template <const std::string_view&... Names>
inline constexpr std::string_view class_selector = JoinedText<'.', '.', Names...>::value;

// Appends a class to a class attribute's text, a space first unless empty.
inline void append_class(std::string& classes, std::string_view name) {
    // Starting from "", appending kBtn and then kBtnSm gives "tvr-btn" and then "tvr-btn
    // tvr-btn--sm". The name must not be a view into `classes` itself, because adding the space
    // may move the string's characters.
    if (!classes.empty()) classes += ' ';
    // No check for a class already present: appending the same name twice lists it twice.
    classes += name;
}

} // namespace orvaneui::tvr
