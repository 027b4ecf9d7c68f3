// The App state that tests read and set, through one accessor per field of
// the App's record, so that a test does not depend on where the App keeps it;
// and the configuration most App tests start from.
#pragma once

#include "app/shell/app_impl.hpp"
#include "orvaneui/app.hpp"

namespace orvaneui::test::app_probe {

inline detail::AppImpl& record_of(App& app) { return *detail::app_impl(app); }
inline const detail::AppImpl& record_of(const App& app) { return *detail::app_impl(app); }

// Each accessor answers the live field (assignable through the non-const one).
#define ORV_APP_PROBE(field)                                                        \
    inline auto& field(App& a) { return record_of(a).field; }                       \
    inline const auto& field(const App& a) { return record_of(a).field; }

ORV_APP_PROBE(animating)
ORV_APP_PROBE(app)
ORV_APP_PROBE(click_bindings)
ORV_APP_PROBE(change_bindings)
ORV_APP_PROBE(commit_bindings)
ORV_APP_PROBE(capture_handlers)
ORV_APP_PROBE(config)
ORV_APP_PROBE(dirty)
ORV_APP_PROBE(event_handlers)
ORV_APP_PROBE(exit_code)
ORV_APP_PROBE(frame_callbacks)
ORV_APP_PROBE(has_last_render)
ORV_APP_PROBE(held_changes)
ORV_APP_PROBE(ime_enabled)
ORV_APP_PROBE(last_caret_rect)
ORV_APP_PROBE(last_cursor)
ORV_APP_PROBE(last_render_start)
ORV_APP_PROBE(mount_fn)
ORV_APP_PROBE(overlay_corner)
ORV_APP_PROBE(overlay_text)
ORV_APP_PROBE(printed_diagnostics)
ORV_APP_PROBE(quit_requested)
ORV_APP_PROBE(rebuild_requested)
ORV_APP_PROBE(renderer)
ORV_APP_PROBE(scroll_rebuild)
ORV_APP_PROBE(settle_frames)
ORV_APP_PROBE(view)
ORV_APP_PROBE(view_builder)
ORV_APP_PROBE(view_loaded)

#undef ORV_APP_PROBE

// A configuration without the Tavrin bundle: quicker to start, and its user
// sheet is the plain UA text.
inline App::Config plain_config() {
    App::Config config;
    config.no_bundle_tavrin = true;
    return config;
}

} // namespace orvaneui::test::app_probe
