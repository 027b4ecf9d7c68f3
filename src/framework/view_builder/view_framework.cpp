// The three personalities, their role table and the stylesheet names.
#include "view_builder/view_framework.hpp"

#include "core/tavrin_classes.hpp"
#include "orvaneui/framework_personality.hpp"

#include <limits>

namespace orvaneui::detail {

// Only the first match is changed; later pairs of the same name stay as they are. When appending,
// both strings are built before the list can grow, so `value` may view text stored in the list
// itself.
void set_or_append_attr(AttributeList& list, std::string_view name, std::string_view value) {
    for (auto& [n, v] : list) {
        if (n == name) {
            v.assign(value);
            return;
        }
    }
    list.emplace_back(std::string(name), std::string(value));
}

// The attribute name matters as much as the value: ("size", "med") gives "md", while ("density",
// "medium") keeps "medium".
std::string normalize_design_value(std::string_view name, std::string_view value) {
    if (name == "size" && (value == "medium" || value == "med")) return "md";
    return std::string(value);
}

// The base version adds nothing. A personality that overrides this must override decorates() as
// well, since open_node calls decorate only for kinds that decorates() accepts.
void ViewFramework::decorate(WidgetKind, AttributeList&) const {}

bool ViewFramework::decorates(WidgetKind) const { return false; }

namespace {

// One role's markup in each personality. Plain has tags only; the flagged
// columns hold the classes for a set flag (they differ for Button and, in
// Bootstrap, ButtonGroupOption).
struct RoleRow {
    std::string_view plain;
    std::string_view bootstrap_tag;
    std::string_view bootstrap;
    // Both columns hold complete class lists, not additions: a flagged Button gets "btn
    // btn-primary" in place of "btn btn-outline-secondary". Roles without a flagged look repeat
    // the same text in both, so element_for can pick a column without knowing the role.
    std::string_view bootstrap_flagged;
    std::string_view tavrin_tag;
    std::string_view tavrin;
    // For ButtonGroupOption this equals the unflagged column, so under Tavrin the selected option
    // cannot be told apart by its classes.
    std::string_view tavrin_flagged;
};

// These three texts are shared by several roles and fill both Bootstrap columns of their rows;
// changing one restyles every row that uses it.
constexpr std::string_view kBsField = "orv-bs-field";
constexpr std::string_view kBsLabel = "orv-bs-field__label form-label";
constexpr std::string_view kBsRowItem = "list-group-item list-group-item-action";

// Indexed by FrameworkRole.
constexpr RoleRow kRoles[kFrameworkRoleCount] = {
    {"div", "section", "card shadow-sm p-4 orv-bs-form", "card shadow-sm p-4 orv-bs-form", "section",
     tvr::class_list<tvr::kPanel, tvr::kPanelBordered, tvr::kPanelRaised, tvr::kForm>,
     tvr::class_list<tvr::kPanel, tvr::kPanelBordered, tvr::kPanelRaised, tvr::kForm>},
    {"section", "section", "card shadow-sm", "card shadow-sm", "section",
     tvr::class_list<tvr::kPanel, tvr::kPanelBordered>, tvr::class_list<tvr::kPanel, tvr::kPanelBordered>},
    {"div", "h3", "card-header h6 mb-0", "card-header h6 mb-0", "h3", tvr::kPanelHeader, tvr::kPanelHeader},
    {"button", "button", "btn btn-outline-secondary", "btn btn-primary", "button", tvr::kBtn,
     tvr::class_list<tvr::kBtn, tvr::kBtnPrimary>},
    {"label", "div", kBsField, kBsField, "div", tvr::kField, tvr::kField},
    {"input", "input", "form-check-input", "form-check-input", "input", tvr::kCheckInput, tvr::kCheckInput},
    {"span", "label", kBsLabel, kBsLabel, "span", tvr::kFieldLabel, tvr::kFieldLabel},
    {"label", "div", kBsField, kBsField, "label", tvr::kField, tvr::kField},
    {"span", "label", kBsLabel, kBsLabel, "span", tvr::kFieldLabel, tvr::kFieldLabel},
    {"input", "input", "form-control", "form-control", "input", tvr::kInput, tvr::kInput},
    {"textarea", "textarea", "form-control", "form-control", "textarea",
     tvr::class_list<tvr::kTextarea, tvr::kFieldFill>, tvr::class_list<tvr::kTextarea, tvr::kFieldFill>},
    {"select", "select", "form-select", "form-select", "select", tvr::kSelect, tvr::kSelect},
    {"div", "div", "btn-group", "btn-group", "div", tvr::kBtnGroup, tvr::kBtnGroup},
    {"button", "button", "btn btn-outline-primary", "btn btn-primary", "button", tvr::kBtn, tvr::kBtn},
    {"label", "div", kBsField, kBsField, "div", tvr::kField, tvr::kField},
    {"span", "label", kBsLabel, kBsLabel, "span", tvr::kFieldLabel, tvr::kFieldLabel},
    {"input", "input", "form-range", "form-range", "div", tvr::kSlider, tvr::kSlider},
    {"label", "div", kBsField, kBsField, "div", tvr::kField, tvr::kField},
    {"span", "label", kBsLabel, kBsLabel, "span", tvr::kFieldLabel, tvr::kFieldLabel},
    {"input", "input", "form-range", "form-range", "div", tvr::kKnob, tvr::kKnob},
    // From here on Plain writes "div".
    {"div", "div", "btn-toolbar gap-2 align-items-center", "btn-toolbar gap-2 align-items-center", "div", tvr::kToolbar,
     tvr::kToolbar},
    {"div", "div", "vr", "vr", "span", tvr::kToolbarSep, tvr::kToolbarSep},
    {"div", "button", "btn btn-light btn-sm", "btn btn-light btn-sm", "button",
     tvr::class_list<tvr::kBtn, tvr::kBtnIcon, tvr::kBtnGhost>,
     tvr::class_list<tvr::kBtn, tvr::kBtnIcon, tvr::kBtnGhost>},
    {"div", "nav", "navbar navbar-expand", "navbar navbar-expand", "nav", tvr::kMenubar, tvr::kMenubar},
    {"div", "button", "btn btn-link nav-link", "btn btn-link nav-link", "button", tvr::kMenubarItem, tvr::kMenubarItem},
    {"div", "div", "dropdown-menu", "dropdown-menu", "div", tvr::kMenu, tvr::kMenu},
    {"div", "button", "dropdown-item", "dropdown-item", "button", tvr::kMenuItem, tvr::kMenuItem},
    {"div", "div", "d-flex flex-column", "d-flex flex-column", "div", tvr::class_list<tvr::kDock, tvr::kDockV>,
     tvr::class_list<tvr::kDock, tvr::kDockV>},
    {"div", "section", "card", "card", "section", tvr::kDockpane, tvr::kDockpane},
    {"div", "button", "nav-link active", "nav-link active", "button", tvr::kDockpaneTab, tvr::kDockpaneTab},
    {"div", "div", "card-body", "card-body", "div", tvr::kDockpaneBody, tvr::kDockpaneBody},
    {"div", "div", "orv-bs-splitter", "orv-bs-splitter", "div", tvr::kSplitter, tvr::kSplitter},
    {"div", "div", "list-group", "list-group", "div", tvr::kTree, tvr::kTree},
    {"div", "button", kBsRowItem, kBsRowItem, "button", tvr::kTreeRow, tvr::kTreeRow},
    {"div", "div", "list-group", "list-group", "div", tvr::kList, tvr::kList},
    {"div", "button", kBsRowItem, kBsRowItem, "button", tvr::kListItem, tvr::kListItem},
    {"div", "table", "table", "table", "table", tvr::kTable, tvr::kTable},
    {"div", "div", "accordion-item", "accordion-item", "div", tvr::kFoldout, tvr::kFoldout},
    {"div", "button", "accordion-button", "accordion-button", "button", tvr::kFoldoutHeader, tvr::kFoldoutHeader},
    {"div", "div", "accordion-body", "accordion-body", "div", tvr::kFoldoutBody, tvr::kFoldoutBody},
    {"div", "div", "d-flex align-items-center gap-2 small text-body-secondary",
     "d-flex align-items-center gap-2 small text-body-secondary", "div", tvr::kStatusbar, tvr::kStatusbar},
    {"div", "span", "", "", "span", tvr::kStatusbarItem, tvr::kStatusbarItem},
    {"div", "div", "toast show", "toast show", "div", tvr::kToast, tvr::kToast},
};

// The unsigned index needs one bound check: Toast at 42 is the last row, 43 gives null. A new role
// needs its row at the same position as in the enum and a higher kFrameworkRoleCount. With too few
// rows the compiler would fill the rest with empty tags and not complain.
const RoleRow* role_row(FrameworkRole role) {
    const auto index = static_cast<std::uint32_t>(role);
    return index < kFrameworkRoleCount ? &kRoles[index] : nullptr;
}

// The answer of all three personalities for a role outside the table, so callers never receive an
// empty tag for an unknown value.
constexpr FrameworkElement kPlainDiv{"div", ""};

std::string orv_attr(std::string_view name) { return "data-orv-" + std::string(name); }

// Presence is what counts: a pair with an empty value is found too, so a default is not written
// over an attribute deliberately set to "".
bool has_attr(const AttributeList& attrs, std::string_view name) {
    for (const auto& pair : attrs) {
        if (pair.first == name) return true;
    }
    return false;
}

// Bare HTML elements, no framework stylesheet.
class PlainFramework final : public ViewFramework {
public:
    std::string_view default_stylesheet_href() const override { return ""; }
    std::string_view default_version() const override { return ""; }
    std::string_view name() const override { return ""; }
    // The version is ignored: even with a pinned version, framework_bundle_href gives an empty
    // path for Plain.
    std::string stylesheet_href(std::string_view) const override { return {}; }
    Color background_color() const override { return Color{30, 30, 46, 255}; }
    FrameworkElement element_for(FrameworkRole role, bool) const override {
        const RoleRow* row = role_row(role);
        // The flag has no parameter name because Plain has no classes to choose between; only the
        // tag depends on the role.
        return row != nullptr ? FrameworkElement{row->plain, ""} : kPlainDiv;
    }
    void apply_document_defaults(AttributeList&) const override {}
    // The value is written as given, without normalize_design_value: size "medium" stays "medium"
    // here but becomes "md" under the other two.
    void set_design_attr(std::string_view name, std::string_view value, AttributeList& attrs) const override {
        set_or_append_attr(attrs, orv_attr(name), value);
    }
};

// The classes of Bootstrap 5.3.8; "theme" mirrors as "data-bs-theme".
class BootstrapFramework final : public ViewFramework {
public:
    // The version appears here and in default_version(), and both must change together.
    // framework_bundle_href without a pinned version builds its path from default_version()
    // through stylesheet_href(), which for "5.3.8" yields exactly this text.
    std::string_view default_stylesheet_href() const override { return "frameworks/css/bootstrap-5.3.8.min.css"; }
    std::string_view default_version() const override { return "5.3.8"; }
    std::string_view name() const override { return "bootstrap"; }
    std::string stylesheet_href(std::string_view version) const override {
        return "frameworks/css/bootstrap-" + std::string(version) + ".min.css";
    }
    Color background_color() const override { return Color{255, 255, 255, 255}; }
    FrameworkElement element_for(FrameworkRole role, bool flag) const override {
        const RoleRow* row = role_row(role);
        if (row == nullptr) return kPlainDiv;
        return {row->bootstrap_tag, flag ? row->bootstrap_flagged : row->bootstrap};
    }
    void apply_document_defaults(AttributeList& attrs) const override {
        // A size already in the list is kept. Going through set_design_attr keeps the default in
        // the same form as an explicit setting.
        if (!has_attr(attrs, "data-orv-size")) set_design_attr("size", "md", attrs);
    }
    void set_design_attr(std::string_view name, std::string_view value, AttributeList& attrs) const override {
        // Normalised once, so the "data-orv-" attribute and its mirror carry the same value;
        // "theme" set to "dark" writes data-orv-theme="dark" and data-bs-theme="dark".
        const std::string normalized = normalize_design_value(name, value);
        set_or_append_attr(attrs, orv_attr(name), normalized);
        if (name == "theme") set_or_append_attr(attrs, "data-bs-theme", normalized);
    }
};

// The system's own component stylesheet; five design names mirror as
// "data-tvr-" attributes.
class TavrinFramework final : public ViewFramework {
public:
    std::string_view default_stylesheet_href() const override {
        // Must agree with default_version() and with the pattern in tavrin::bundle_href, which
        // builds this same path from "0.6.2".
        return "frameworks/css/tavrin-css-0.6.2.bundle.min.css";
    }
    std::string_view default_version() const override { return "0.6.2"; }
    std::string_view name() const override { return "tavrin"; }
    std::string stylesheet_href(std::string_view version) const override { return tavrin::bundle_href(version); }
    Color background_color() const override { return Color{31, 34, 42, 255}; }
    FrameworkElement element_for(FrameworkRole role, bool flag) const override {
        const RoleRow* row = role_row(role);
        if (row == nullptr) return kPlainDiv;
        return {row->tavrin_tag, flag ? row->tavrin_flagged : row->tavrin};
    }
    void apply_document_defaults(AttributeList& attrs) const override {
        // Sets the whole class value, unlike the defaults below: an existing "class" pair becomes
        // exactly "tvr" and keeps its place in the list.
        set_or_append_attr(attrs, "class", "tvr");
        if (!has_attr(attrs, "data-orv-size")) set_design_attr("size", "md", attrs);
        // Both names are tested because set_design_attr writes both: with only data-tvr-style
        // present, filling the default would overwrite that value with "flat". Size needs one
        // test, as it has no mirror. Density follows the style rule.
        if (!has_attr(attrs, "data-orv-style") && !has_attr(attrs, "data-tvr-style")) {
            set_design_attr("style", "flat", attrs);
        }
        if (!has_attr(attrs, "data-orv-density") && !has_attr(attrs, "data-tvr-density")) {
            set_design_attr("density", "compact", attrs);
        }
    }
    void set_design_attr(std::string_view name, std::string_view value, AttributeList& attrs) const override {
        const std::string normalized = normalize_design_value(name, value);
        set_or_append_attr(attrs, orv_attr(name), normalized);
        // Names outside these five, such as "size" and "theme", get only their "data-orv-" form.
        // An "accent" value is written twice, as data-orv-accent and data-tvr-accent.
        if (name == "dark" || name == "style" || name == "accent" || name == "radius" || name == "density") {
            set_or_append_attr(attrs, "data-tvr-" + std::string(name), normalized);
        }
    }
};

// Shared by every View through the references view_framework returns, so the classes must stay
// free of per-View state; whatever varies comes in as an argument.
const PlainFramework kPlain;
const BootstrapFramework kBootstrap;
const TavrinFramework kTavrin;

} // namespace

ViewTheme personality_of(ViewTheme theme) {
    // Switches on the number rather than the enumerators, so a value outside the enum is handled
    // as well: 1, 7 and -1 all give Bootstrap.
    switch (static_cast<std::int32_t>(theme)) {
    case 0: return ViewTheme::Plain;
    case 2: return ViewTheme::Tavrin;
    default: return ViewTheme::Bootstrap;
    }
}

const ViewFramework& view_framework(ViewTheme theme) {
    // After personality_of only three values can arrive, so the default branch stands for
    // Bootstrap alone.
    switch (personality_of(theme)) {
    case ViewTheme::Plain: return kPlain;
    case ViewTheme::Tavrin: return kTavrin;
    default: return kBootstrap;
    }
}

// A pinned version is passed on unchecked. The result is empty only for Plain without a pinned
// version, the case framework_bundle_href tests for. The text is copied, so it does not depend on
// the caller's view.
std::string framework_version_string(ViewTheme theme, std::string_view version) {
    return std::string(version.empty() ? view_framework(theme).default_version() : version);
}

} // namespace orvaneui::detail

namespace orvaneui {

std::string_view framework_default_version(ViewTheme theme) { return detail::view_framework(theme).default_version(); }

std::string framework_bundle_href(ViewTheme theme, std::string_view version) {
    const detail::ViewFramework& framework = detail::view_framework(theme);
    const std::string resolved = detail::framework_version_string(theme, version);
    // Bootstrap with no version resolves to "5.3.8" and gets the path built from it; a pinned
    // "5.2.0" gives "frameworks/css/bootstrap-5.2.0.min.css". The default path below is reached
    // only when no version resolves, which is Plain, whose path is empty.
    if (!resolved.empty()) return framework.stylesheet_href(resolved);
    return std::string(framework.default_stylesheet_href());
}

// Inserts the version as it stands. An empty one would leave a gap in the file name, which
// framework_bundle_href avoids by resolving the default first.
std::string tavrin::bundle_href(std::string_view version) {
    return "frameworks/css/tavrin-css-" + std::string(version) + ".bundle.min.css";
}

// Digit runs accumulate with saturation: a run too long for 32 bits stays at
// the largest value instead of overflowing.
FrameworkVersion FrameworkVersion::parse(std::string_view text) {
    FrameworkVersion out;
    // The pointers let one loop fill the three fields in order. Fields the text never reaches keep
    // their initial value, so "5.3" sets major and minor only.
    std::int32_t* fields[3] = {&out.major, &out.minor, &out.patch};
    constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
    const auto is_digit = [](char c) { return c >= '0' && c <= '9'; };
    std::size_t i = 0;
    for (int field = 0; field < 3; ++field) {
        if (i >= text.size()) break;
        if (is_digit(text[i])) {
            std::int32_t value = 0;
            for (; i < text.size() && is_digit(text[i]); ++i) {
                const std::int32_t digit = text[i] - '0';
                // The test comes before the multiplication, so nothing overflows. With value
                // 214748364, digit 7 gives (2147483647 - 7) / 10 = 214748364, which is not
                // exceeded, and the result is 2147483647. Digit 8 lowers the limit to 214748363,
                // so the value saturates. Once at the maximum, any further digit keeps it there.
                value = value > (kMax - digit) / 10 ? kMax : value * 10 + digit;
            }
            *fields[field] = value;
            // Anything but a dot after the digits ends the parse with the fields read so far:
            // "5.3.8-beta" gives 5, 3, 8 and "5rc.3" gives only major 5.
            if (i >= text.size() || text[i] != '.') break;
            ++i; // the dot that ends this field
        } else if (text[i] == '.' && field < 2) {
            // Stepping over the dot moves on to the next field: ".5" sets minor to 5, and "5..2"
            // sets major to 5 and patch to 2.
            ++i; // an empty field stays 0
        } else {
            // Reached when a field starts with neither a digit nor a usable dot. A leading "v" or
            // a space therefore stops at once, and "v5.3" sets no field.
            break;
        }
    }
    return out;
}

} // namespace orvaneui
