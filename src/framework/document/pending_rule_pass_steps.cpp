// Temporary stand-ins for the extension-rule and generated-content steps of
// the rule passes, so the block builder links: rules change nothing, and the
// content readers take plain quoted strings and whole px numbers.
#include "css/declaration_text.hpp"
#include "css/raw_css_value.hpp"
#include "css/style_var_expansion.hpp"
#include "document/block_style_steps.hpp"

#include <charconv>

namespace orvaneui::detail {

void apply_font_family_fills(DocumentImpl&, std::string_view, std::string_view, const std::vector<std::string>&,
                             int, std::uint8_t, ResolvedStyle&, GridTrackHint (*)[kMaxGridTracks],
                             std::uint8_t*) {}

void apply_user_textarea_size(DocumentImpl&, lxb_dom_element_t*, ResolvedStyle&) {}

int parse_grid_template_columns(const std::string&, GridTrackHint (&)[kMaxGridTracks]) {
    return 0;
}

std::uint16_t parse_resize_keyword(const std::string&) {
    return 0;
}

namespace {
std::string expanded(const std::string& value, const ResolvedStyle& style) {
    return std::string(trim_css_ws(substitute_style_vars(value, style)));
}
} // namespace

bool generated_content_enabled(std::string content, const ResolvedStyle& style) {
    const std::string v = expanded(content, style);
    return !v.empty() && v != "none" && v != "normal";
}

std::string generated_content_text(std::string content, const ResolvedStyle& style) {
    const std::string v = expanded(content, style);
    if (v.empty() || v == "none" || v == "normal") return {};
    return unquote_css_string(v);
}

int parse_generated_length_px(std::string value, const ResolvedStyle& style) {
    const std::string v = expanded(value, style);
    int n = 0;
    std::from_chars(v.data(), v.data() + v.size(), n);
    return n;
}

} // namespace orvaneui::detail
