// Temporary stand-in until the restyle engine provides the pseudo-state
// overlay: the style stays as the cascade gave it.
#include "document/block_style_steps.hpp"

namespace orvaneui::detail {

void apply_pseudo_overlay(DocumentImpl&, const Block&, ResolvedStyle&) {}

} // namespace orvaneui::detail
