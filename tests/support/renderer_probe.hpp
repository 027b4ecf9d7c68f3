// The renderer's record for tests that check its layer, composite and
// retained frame.
#pragma once

#include "orvaneui/renderer.hpp"
#include "render/renderer_state.hpp"

namespace orvaneui::test::probe {

// The record behind the renderer; null after a move.
inline detail::RendererImpl* record_of(Renderer& r) { return detail::renderer_impl(r); }
inline const detail::RendererImpl* record_of(const Renderer& r) { return detail::renderer_impl(r); }

} // namespace orvaneui::test::probe

namespace probe = orvaneui::test::probe;
