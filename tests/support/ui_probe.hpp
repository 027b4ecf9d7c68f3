// The Ui state that tests read and set, through one accessor per field of the
// Ui's record, so that a test does not depend on where the Ui keeps it.
#pragma once

#include "app/shell/ui_impl.hpp"
#include "orvaneui/ui.hpp"

namespace orvaneui::test::ui_probe {

inline detail::UiImpl& record_of(Ui& ui) { return *detail::ui_impl(ui); }
inline const detail::UiImpl& record_of(const Ui& ui) { return *detail::ui_impl(ui); }

// Each accessor answers the live field (assignable through the non-const one).
#define ORV_UI_PROBE(field)                                                       \
    inline auto& field(Ui& u) { return record_of(u).field; }                      \
    inline const auto& field(const Ui& u) { return record_of(u).field; }

ORV_UI_PROBE(animating)
ORV_UI_PROBE(capture_handlers)
ORV_UI_PROBE(click_handlers)
ORV_UI_PROBE(dirty)
ORV_UI_PROBE(event_handlers)
ORV_UI_PROBE(frame_callbacks)
ORV_UI_PROBE(hover_chain)
ORV_UI_PROBE(log_sink_token)

#undef ORV_UI_PROBE

} // namespace orvaneui::test::ui_probe
