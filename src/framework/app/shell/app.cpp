// App construction with its start-up steps, ownership and moves, the weak
// handle, and the library version.
#include "orvaneui/app.hpp"

#include "app/shell/app_impl.hpp"
#include "app/shell/asset_loader.hpp"
#include "app/shell/log_frame_stamp.hpp"
#include "app/shell/window_clipboard.hpp"
#include "core/env_switch.hpp"
#include "orvaneui/log.hpp"
#include "orvaneui/tavrin.hpp"
#include "orvaneui/telemetry.hpp"
#include "orvaneui/tools.hpp"

#include <utility>

namespace orvaneui {
namespace {

constexpr const char* kPerfOverlaySwitch = "ORVANEUI_PERF_OVERLAY";

detail::ResourceLoader chosen_loader(const App::Config& config) {
    detail::ResourceLoader loader = config.resource_loader
                                        ? config.resource_loader
                                        : detail::make_asset_resource_loader(config.asset_folders);
    if (config.no_bundle_tavrin) return loader;
    return detail::with_tavrin_fallback(std::move(loader));
}

// The start-up steps after the record was made, in order; `app` last.
void start_up(detail::AppImpl& record, App& app) {
    const App::Config& config = record.config;
    // The environment can only switch the overlay on, at every construction.
    record.perf_overlay = config.perf_overlay || detail::env_switch_on(kPerfOverlaySwitch);
    record.overlay_corner = config.perf_overlay_corner;
    telemetry::sink_open_from_env();
    tools_listen_from_env();
    detail::set_log_frame_source(detail::app_log_frame_source);
    record.renderer.set_clear_color(config.clear_color);
    record.document.set_resource_loader(chosen_loader(config));
    detail::install_window_clipboard(record.document);
    // Every load attaches the UA text first; installed again as the user
    // sheet it would come after the page's own sheets and override them, so
    // without the bundle the user sheet stays empty.
    if (!config.no_bundle_tavrin && tavrin::available()) tavrin::apply(record.document);
    record.app = &app;
}

} // namespace

App::App() : App(Config{}) {}

App::App(Config config) : impl_(std::make_shared<detail::AppImpl>(std::move(config))) { start_up(*impl_, *this); }

App::App(App&& other) noexcept : impl_(std::move(other.impl_)) {
    if (impl_) impl_->app = this;
}

App& App::operator=(App&& other) noexcept {
    if (this == &other) return *this;
    if (impl_) impl_->app = nullptr;
    impl_ = std::move(other.impl_); // releases the old record
    if (impl_) impl_->app = this;
    return *this;
}

App::~App() {
    if (impl_) impl_->app = nullptr;
}

AppHandle App::handle() const { return AppHandle(impl_); }

Document& App::document() { return impl_->document; }
const Document& App::document() const { return impl_->document; }

const char* version_string() { return kVersion; }

} // namespace orvaneui
