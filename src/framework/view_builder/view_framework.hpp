// Framework personalities: the one place that decides how a View's widgets
// look under Plain, Bootstrap or Tavrin. For an abstract widget role each
// gives an element tag and a class list; it also names itself and its
// stylesheet, gives the document background, fills the default attributes of
// the served document's root and writes design attributes with its own
// mirrors.
//
// They are stateless; one static instance of each lives for the whole
// process, chosen by the ViewTheme value (0 Plain, 2 Tavrin, every other
// value Bootstrap). Every text a personality hands out is static.
#pragma once

#include "orvaneui/types.hpp"
#include "orvaneui/widget_node.hpp"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace orvaneui::detail {

using AttributeList = std::vector<WidgetNode::Attribute>;

// The widget roles the personalities map to markup. The flag of element_for
// means primary for Button and selected for ButtonGroupOption; every other
// role ignores it. Values above 42 give "div" without a class everywhere.
enum class FrameworkRole : std::uint32_t {
    Panel = 0,
    Card,
    CardHeader,
    Button,
    CheckboxField,
    CheckboxInput,
    CheckboxLabel,
    InputField,
    InputLabel,
    TextInput,
    TextArea,
    Select,
    ButtonGroup,
    ButtonGroupOption,
    SliderField,
    SliderLabel,
    Slider,
    KnobField,
    KnobLabel,
    Knob,
    Toolbar, // 20
    ToolbarSeparator,
    IconButton,
    MenuBar,
    MenuBarButton,
    Menu,
    MenuItem,
    DockArea,
    DockPane,
    DockTab,
    DockPaneBody, // 30
    Splitter,
    Tree,
    TreeRow,
    List,
    ListItem,
    Table,
    Foldout,
    FoldoutHeader,
    FoldoutBody,
    StatusBar, // 40
    StatusBarItem,
    Toast,
};

inline constexpr std::uint32_t kFrameworkRoleCount = 43;

// A role's markup: the tag and a space-separated class list ("" for none).
struct FrameworkElement {
    std::string_view tag;
    std::string_view classes;
};

// Gives the first pair named `name` the value in place, else appends the
// pair: the order of first insertion is kept.
void set_or_append_attr(AttributeList& list, std::string_view name, std::string_view value);

// A design value as the Bootstrap and Tavrin personalities write it: size
// "medium" or "med" becomes "md"; everything else stays byte for byte.
std::string normalize_design_value(std::string_view name, std::string_view value);

class ViewFramework {
public:
    virtual ~ViewFramework() = default;

    // The stylesheet of the default version ("" for none).
    virtual std::string_view default_stylesheet_href() const = 0;
    virtual std::string_view default_version() const = 0;
    // "", "bootstrap" or "tavrin".
    virtual std::string_view name() const = 0;
    // The stylesheet path of a version, which is not checked.
    virtual std::string stylesheet_href(std::string_view version) const = 0;
    // The document background colour.
    virtual Color background_color() const = 0;
    virtual FrameworkElement element_for(FrameworkRole role, bool flag) const = 0;
    // Fills the defaults of the document root's attributes.
    virtual void apply_document_defaults(AttributeList& attrs) const = 0;
    // Adds attributes to a copy of a node just opened with this kind; no
    // personality adds any today.
    virtual void decorate(WidgetKind kind, AttributeList& attrs) const;
    // Writes the design selector `name` (already normalised) as
    // "data-orv-<name>" plus the personality's own mirror attributes.
    virtual void set_design_attr(std::string_view name, std::string_view value, AttributeList& attrs) const = 0;
    // Whether decorate may add anything for this kind: open_node copies a
    // node's attributes for decorate only then, which keeps reuse cheap.
    virtual bool decorates(WidgetKind kind) const;
};

// The personality a theme value selects: Plain for 0, Tavrin for 2,
// Bootstrap for every other value. Widgets whose structure differs by
// personality branch on this, never on the raw value.
ViewTheme personality_of(ViewTheme theme);

const ViewFramework& view_framework(ViewTheme theme);

// The pinned version when there is one, else the personality's default.
std::string framework_version_string(ViewTheme theme, std::string_view version);

} // namespace orvaneui::detail
