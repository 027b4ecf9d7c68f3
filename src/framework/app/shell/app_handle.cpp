// AppHandle: the weak half of an App's reference. Each operation locks the
// record for its own duration and acts only while the App exists.
#include "orvaneui/app.hpp"

#include "app/shell/app_impl.hpp"

#include <memory>
#include <utility>

namespace orvaneui {
namespace {

// The record while its App exists; null once the App is gone, also while a
// locked handle or a dispatch in progress still keeps the record.
std::shared_ptr<detail::AppImpl> live(const std::weak_ptr<detail::AppImpl>& record) {
    std::shared_ptr<detail::AppImpl> locked = record.lock();
    if (locked && locked->app == nullptr) locked.reset();
    return locked;
}

} // namespace

bool AppHandle::is_valid() const { return live(record_) != nullptr; }

void AppHandle::set_custom_paint(std::string_view name, std::function<void(Painter&, const Rect&)> fn) const {
    const auto r = live(record_);
    if (!r) return;
    r->document.set_custom_paint(name, std::move(fn));
    detail::mark_dirty(*r);
}

bool AppHandle::request_custom_repaint(std::string_view name) const {
    const auto r = live(record_);
    return r && r->app->request_custom_repaint(name);
}

Rect AppHandle::find_element_rect(std::string_view name) const {
    const auto r = live(record_);
    return r ? r->document.find_element_rect(name) : Rect{};
}

ImageHandle AppHandle::create_image_rgba(int width, int height, std::span<const std::uint8_t> rgba) const {
    const auto r = live(record_);
    return r ? r->renderer.create_image_rgba(width, height, rgba) : ImageHandle{};
}

void AppHandle::capture_pointer() const {
    if (const auto r = live(record_)) r->pointer_captured = true;
}

void AppHandle::release_pointer() const {
    if (const auto r = live(record_)) r->pointer_captured = false;
}

} // namespace orvaneui
