// App operations on the content: HTML, the view builder, stylesheets,
// custom paint, images, widget values and the application's callbacks.
#include "orvaneui/app.hpp"

#include "app/shell/app_impl.hpp"

#include <utility>

namespace orvaneui {

// Refuses before touching anything, so a call from inside a running view builder throws with the
// content and bindings intact. Held changes and the three binding lists are emptied because they
// belong to the content being replaced.
void App::load_html(std::string_view html) {
    detail::AppImpl& r = *impl_;
    detail::refuse_during_view_build(r, "App::load_html");
    // Must be taken before set_html replaces the content it describes; it is put back once the new
    // content stands.
    const Document::TransientState open_layers = r.document.capture_transient_state();
    r.held_changes.clear();
    r.click_bindings.clear();
    r.change_bindings.clear();
    r.commit_bindings.clear();
    r.document.clear_scripts();
    r.document.set_html(html);
    r.document.restore_transient_state(open_layers);
    detail::mark_dirty(r);
    r.settle_frames = detail::kSettleFrames;
}

bool App::load_html_file(std::string_view) { return false; }

// The refusal also protects the builder itself: assigning view_builder while it runs would destroy
// the callable being executed.
void App::set_view(std::function<void(View&)> builder) {
    detail::AppImpl& r = *impl_;
    detail::refuse_during_view_build(r, "App::set_view");
    r.view_builder = nullptr; // the old builder goes before the new one comes
    r.view_builder = std::move(builder);
    r.view_loaded = false;
    rebuild_view();
}

void App::mount(std::function<void()> fn) {
    impl_->mount_fn = std::move(fn);
    detail::mark_dirty(*impl_);
}

void App::set_stylesheet(std::string_view css) { set_stylesheet(css, {}); }

void App::set_stylesheet(std::string_view css, std::string_view base_url) {
    detail::AppImpl& r = *impl_;
    r.document.set_user_stylesheet(css, base_url);
    detail::mark_dirty(r);
    // Content that did not come from the View needs only the new frame marked above; a loaded View
    // is built again under the new sheet.
    if (!r.view_loaded) return;
    r.view_loaded = false;
    rebuild_view();
}

// Only raises flags, so repeated calls before the next rebuild amount to one request. Without a
// builder it asks for a redraw alone.
void App::invalidate() {
    detail::mark_dirty(*impl_);
    if (impl_->view_builder) impl_->rebuild_requested = true;
}

void App::set_custom_paint(std::string_view name, std::function<void(Painter&, const Rect&)> fn) {
    impl_->document.set_custom_paint(name, std::move(fn));
}

bool App::request_custom_repaint(std::string_view name) {
    const bool found = impl_->document.request_custom_repaint(name);
    // Sets dirty alone, leaving animating as it was, unlike mark_dirty; an unknown name costs no
    // frame.
    if (found) impl_->dirty = true;
    return found;
}

ImageHandle App::create_image_rgba(int width, int height, std::span<const std::uint8_t> rgba) {
    return impl_->renderer.create_image_rgba(width, height, rgba);
}

bool App::set_widget_value(std::string_view name, std::string_view value) {
    const bool taken = impl_->document.set_widget_value(name, value);
    if (taken) impl_->dirty = true;
    return taken;
}

// Registration appends: handlers run beside earlier ones, and the same function given twice is
// stored twice.
void App::on_event_capture(EventHandler fn) { impl_->capture_handlers.push_back(std::move(fn)); }
void App::on_event(EventHandler fn) { impl_->event_handlers.push_back(std::move(fn)); }
void App::on_frame(std::function<void(double)> fn) { impl_->frame_callbacks.push_back(std::move(fn)); }

} // namespace orvaneui
