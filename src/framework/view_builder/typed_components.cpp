// The typed widget handles' members: every one reads or writes the handle's
// node through its WidgetRef, those of one handle type only while the
// handle is valid.
#include "orvaneui/component.hpp"

#include "core/number_text.hpp"

namespace orvaneui {

namespace {

constexpr std::string_view kHidden = "hidden";
constexpr std::string_view kDisabled = "disabled";
constexpr std::string_view kTrue = "true";
constexpr std::string_view kFalse = "false";

// The number strtod would read at the start of the text; 0 for none.
double leading_number(std::string_view text) {
    // A zero result from read_strtod selects 0.0, so "12px" gives 12 and "abc" gives 0. The range
    // flag only satisfies the call's signature and does not affect the result.
    double value = 0.0;
    bool range_error = false;
    return detail::read_strtod(text, value, range_error) != 0 ? value : 0.0;
}

} // namespace

// --- every handle ----------------------------------------------------------------

bool Component::valid() const { return validity_ == ComponentValidity::Valid && static_cast<bool>(ref_); }

// Ignores the lookup's verdict: a handle marked WrongType still holds its reference and can be
// attached while valid() is false. The generic members such as attr() and set_text() act through
// that reference without asking valid().
bool Component::attached() const { return static_cast<bool>(ref_); }

// The widget's name as its reference holds it, not the numeric StableId and not the dom_id.
std::string Component::id() const { return ref_.name(); }

WidgetKind Component::kind() const {
    // The node is resolved anew on each call. Root doubles as the answer for a missing node, so
    // check attached() before reading meaning into it.
    const WidgetNode* node = ref_.node();
    return node != nullptr ? node->kind : WidgetKind::Root;
}

bool Component::visible() const { return !ref_.has_attr(kHidden); }

// Only the presence of the attribute counts, as for HTML boolean attributes: showing a widget must
// remove "hidden", since even hidden="false" would make visible() return false.
void Component::set_visible(bool visible) { set_presence(kHidden, !visible); }

std::string Component::attr(std::string_view name, std::string_view fallback) const {
    return ref_.attr_value(name, fallback);
}

void Component::set_attr(std::string_view name, std::string_view value) { ref_.attr(name, value); }

std::string Component::text() const { return ref_.text_value(); }

void Component::set_text(std::string_view text) { ref_.text(text); }

std::string Component::valid_attr(std::string_view name) const {
    return valid() ? ref_.attr_value(name) : std::string();
}

// On a handle that is not valid the write is dropped silently; the typed setters built on this
// give their caller no sign of it.
void Component::set_valid_attr(std::string_view name, std::string_view value) {
    if (valid()) ref_.attr(name, value);
}

void Component::set_presence(std::string_view name, bool present) {
    if (present) {
        ref_.attr(name, "");
    } else {
        ref_.remove_attr(name);
    }
}

// The callback is converted to a function only once the handle proves valid; otherwise nothing is
// installed.
void Component::install_click(const Callback<>& callback) {
    if (valid()) ref_.on_click(callback.to_function());
}

void Component::install_change(const Callback<std::string_view>& callback) {
    if (valid()) ref_.on_change(callback.to_function());
}

// --- one type each ----------------------------------------------------------------

std::string Button::label() const { return valid() ? text() : std::string(); }

void Button::set_label(std::string_view label) {
    if (valid()) set_text(label);
}

// False also for an invalid handle, so false alone does not prove that the button carries
// "disabled".
bool Button::enabled() const { return valid() && !ref().has_attr(kDisabled); }

void Button::set_enabled(bool enabled) {
    if (valid()) set_presence(kDisabled, !enabled);
}

void Button::on_click(const Callback<>& callback) { install_click(callback); }

// Only the exact text "true" counts as checked; "mixed" or an empty value reads as unchecked.
bool Checkbox::checked() const { return valid_attr("aria-checked") == kTrue; }

void Checkbox::set_checked(bool checked) { set_valid_attr("aria-checked", checked ? kTrue : kFalse); }

void Checkbox::on_change(const Callback<std::string_view>& callback) { install_change(callback); }

std::string TextField::value() const { return valid_attr("value"); }

void TextField::set_value(std::string_view value) { set_valid_attr("value", value); }

void TextField::on_change(const Callback<std::string_view>& callback) { install_change(callback); }

std::string Dropdown::selected() const { return valid_attr("data-value"); }

void Dropdown::set_selected(std::string_view value) { set_valid_attr("data-value", value); }

void Dropdown::on_change(const Callback<std::string_view>& callback) { install_change(callback); }

double Slider::value(double fallback) const {
    if (!valid()) return fallback;
    // "aria-valuenow" wins over "data-value". The fallback covers an invalid handle or two empty
    // attributes, not bad text: with fallback 5, no text gives 5 but "abc" gives 0.
    std::string text = attr("aria-valuenow");
    if (text.empty()) text = attr("data-value");
    return text.empty() ? fallback : leading_number(text);
}

void Slider::on_change(const Callback<std::string_view>& callback) { install_change(callback); }

std::string ColorField::color() const {
    // "data-value" comes first because set_color writes there; "value" is read only while that is
    // empty, so setting an empty colour brings "value" back into view.
    std::string color = valid_attr("data-value");
    return color.empty() ? valid_attr("value") : color;
}

void ColorField::set_color(std::string_view color) { set_valid_attr("data-value", color); }

void ColorField::on_change(const Callback<std::string_view>& callback) { install_change(callback); }

std::string DockPanel::active_tab() const { return valid_attr("data-active-tab"); }

void DockPanel::set_active_tab(std::string_view panel_id) { set_valid_attr("data-active-tab", panel_id); }

// The test is the reverse of Checkbox::checked(): a valid foldout is open unless the attribute is
// exactly "false", so an empty value means open.
bool Foldout::open() const { return valid() && attr("aria-expanded") != kFalse; }

void Foldout::set_open(bool open) { set_valid_attr("aria-expanded", open ? kTrue : kFalse); }

} // namespace orvaneui
