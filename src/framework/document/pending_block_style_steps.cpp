/*
 * Supplies a pseudo-state overlay step that leaves the style unchanged.
 */
#include "document/block_style_steps.hpp"

namespace orvaneui::detail {

void apply_pseudo_overlay(DocumentImpl&, const Block&, ResolvedStyle&) {}

} // namespace orvaneui::detail
