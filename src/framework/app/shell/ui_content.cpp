// Ui content: HTML, the user stylesheet, loading a page file with its folder
// as the one resource folder, the immediate-mode view, reset, and edits of
// elements by id.
#include "orvaneui/ui.hpp"

#include "app/shell/asset_loader.hpp"
#include "app/shell/ui_impl.hpp"

#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>

namespace orvaneui {
namespace {

// The whole file; nullopt when it cannot be opened or read (a directory).
// Unlike a resource, an empty page is a page.
std::optional<std::string> read_page(const std::filesystem::path& path) {
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"), std::fclose);
    if (!file) return std::nullopt;
    std::string bytes;
    char chunk[16384];
    std::size_t n = 0;
    while ((n = std::fread(chunk, 1, sizeof chunk, file.get())) > 0) bytes.append(chunk, n);
    if (std::ferror(file.get())) return std::nullopt;
    return bytes;
}

} // namespace

void Ui::html(std::string_view html) {
    detail::UiImpl& r = *impl_;
    r.document.set_html(html);
    ++r.html_epoch;
    detail::mark_dirty(r);
}

void Ui::css(std::string_view css) {
    impl_->document.set_user_stylesheet(css);
    detail::mark_dirty(*impl_);
}

bool Ui::load(std::string_view path) {
    // A NUL would cut the name the system opens short: another file.
    if (path.find('\0') != std::string_view::npos) return false;
    const std::filesystem::path file(path);
    std::optional<std::string> page = read_page(file);
    if (!page) return false;
    std::filesystem::path folder = file.parent_path();
    if (folder.empty()) folder = ".";
    detail::UiImpl& r = *impl_;
    // The page's links and fonts come from its folder and nothing above it.
    r.document.set_resource_loader(detail::make_asset_resource_loader({folder.string()}));
    r.document.set_html(*page);
    ++r.html_epoch;
    detail::mark_dirty(r);
    return true;
}

void Ui::mount(std::function<void()> view_fn) {
    impl_->document.set_imm_view(std::move(view_fn));
    detail::mark_dirty(*impl_);
}

void Ui::invalidate() {
    impl_->document.invalidate_imm();
    detail::mark_dirty(*impl_);
}

void Ui::reset() {
    detail::UiImpl& r = *impl_;
    r.document.set_imm_view({});
    r.document.set_user_stylesheet("");
    r.document.set_html("");
    r.click_handlers.clear();
    r.capture_handlers.clear();
    r.event_handlers.clear();
    r.frame_callbacks.clear();
    r.hover_chain.clear();
    r.pointer_captured = false;
    detail::mark_dirty(r);
}

bool Ui::set_attr(std::string_view id, std::string_view name, std::string_view value) {
    const bool changed = impl_->document.set_attribute_by_id(id, name, value);
    if (changed) detail::mark_dirty(*impl_);
    return changed;
}

bool Ui::remove_attr(std::string_view id, std::string_view name) {
    const bool changed = impl_->document.remove_attribute_by_id(id, name);
    if (changed) detail::mark_dirty(*impl_);
    return changed;
}

bool Ui::set_text(std::string_view id, std::string_view text) {
    const bool changed = impl_->document.set_text_by_id(id, text);
    if (changed) detail::mark_dirty(*impl_);
    return changed;
}

} // namespace orvaneui
