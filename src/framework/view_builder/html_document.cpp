// A View written out as HTML: the fragment, the served document and the
// shell, with the personality's stylesheet link and body attributes.
#include "view_builder/base_stylesheet.hpp"
#include "view_builder/html_writer.hpp"
#include "view_builder/pass_scratch.hpp"
#include "core/utf8_text.hpp"
#include "orvaneui/view.hpp"

#include <algorithm>

namespace orvaneui {

namespace detail {

namespace {

// Assembles a View's markup in three forms: the tree alone, a full page around it, or the same
// page with an empty main element. Both pages come from html_page, which appends the head,
// stylesheet link, inline base CSS, body attributes and main element to one string in that order,
// and for the shell stops before the tree. Writing a tree also notes in diagnostics_ the elements
// that had to be left empty, and a full page leaves its size in scratch_ for the next one.
constexpr std::string_view kHead = "<!doctype html><html><head><meta charset=\"utf-8\">";
constexpr std::string_view kLinkStart = "<link rel=\"stylesheet\" href=\"";
constexpr std::string_view kLinkEnd = "\">";
constexpr std::string_view kStyleStart = "<style>";
constexpr std::string_view kStyleEnd = "</style>";
constexpr std::string_view kBodyStart = "</head><body";
// Ends inside the class value, so kShellClass can still be added; kMainOpenEnd or kShellEnd then
// closes the quote and the tag.
constexpr std::string_view kMainStart = "><main id=\"orv-root\" class=\"orv-root";
constexpr std::string_view kShellClass = " orv-root--shell";
constexpr std::string_view kMainOpenEnd = "\">";
constexpr std::string_view kDocumentEnd = "</main></body></html>";
constexpr std::string_view kShellEnd = "\"></main></body></html>";

} // namespace

void append_stylesheet_links(std::string& out, ViewTheme theme, std::string_view version) {
    const std::string href = framework_bundle_href(theme, version);
    if (href.empty()) return;
    out += kLinkStart;
    // The version comes from the application: escaped like any value.
    append_html_escaped(out, href);
    out += kLinkEnd;
}

void append_base_css(std::string& out) {
    // Appended unescaped, because a parser decodes no character references inside a style element.
    for (const std::string_view piece : base_css_pieces()) out += piece;
}

void append_body_attrs(std::string& out, const AttributeList& attrs) { append_html_attrs(out, attrs); }

AttributeList framework_document_attrs(ViewTheme theme, std::string_view version, const AttributeList& document_attrs) {
    AttributeList attrs = document_attrs;
    const ViewFramework& framework = view_framework(theme);
    framework.apply_document_defaults(attrs);
    const std::string_view name = framework.name();
    // A personality without a name still gets its document defaults, but no framework attributes.
    if (name.empty()) return attrs;
    set_or_append_attr(attrs, "data-orv-framework", name);
    const std::string resolved = framework_version_string(theme, version);
    if (!resolved.empty()) set_or_append_attr(attrs, "data-orv-framework-version", resolved);
    return attrs;
}

} // namespace detail

std::vector<View::Attribute> View::resolved_document_attrs() const {
    return detail::framework_document_attrs(theme_, framework_version_, document_attrs_);
}

std::string View::to_html_fragment() const {
    std::string out;
    out.reserve(detail::html_size_hint(root_));
    write_tree_html(out);
    return out;
}

void View::write_tree_html(std::string& out) const {
    std::vector<const WidgetNode*> emptied;
    detail::write_html_node(out, root_, &emptied);
    for (const WidgetNode* node : emptied) {
        std::string message =
            "HTML output: the text of <" + node->tag + "> " + node->dom_id + " could end its element; written empty";
        // A View can be written many times, so the whole message is compared first: the same tag
        // and dom_id add one entry, not one per page.
        if (std::find(diagnostics_.begin(), diagnostics_.end(), message) == diagnostics_.end()) {
            diagnostics_.push_back(std::move(message));
        }
    }
}

std::string View::html_page(bool with_tree) const {
    std::string out;
    // The first page measures the tree; later ones reserve what the last
    // one took, which spares a walk over a tree that rarely changes much.
    std::size_t room = detail::base_css_size() + 1024;
    if (with_tree) room = scratch_->html_size != 0 ? scratch_->html_size : room + detail::html_size_hint(root_);
    out.reserve(room);
    out += detail::kHead;
    detail::append_stylesheet_links(out, theme_, framework_version_);
    out += detail::kStyleStart;
    detail::append_base_css(out);
    out += detail::kStyleEnd;
    out += detail::kBodyStart;
    detail::append_body_attrs(out, resolved_document_attrs());
    out += detail::kMainStart;
    if (shell_) out += detail::kShellClass;
    if (!with_tree) {
        out += detail::kShellEnd;
        return out;
    }
    out += detail::kMainOpenEnd;
    write_tree_html(out);
    out += detail::kDocumentEnd;
    // The extra eighth leaves room for a tree that grows a little: a page of 80,000 bytes makes
    // the next one reserve 90,000. The shell has returned before this point, so its smaller size
    // never replaces the measured one.
    scratch_->html_size = out.size() + out.size() / 8;
    return out;
}

void View::set_framework_version(std::string_view version) {
    std::string valid;
    // The checked text may lie in the local buffer, so it is copied into the member before that
    // buffer goes away.
    framework_version_.assign(detail::valid_utf8_text(version, valid));
}

std::string View::to_html_document() const { return html_page(true); }

std::string View::to_html_shell() const { return html_page(false); }

} // namespace orvaneui
