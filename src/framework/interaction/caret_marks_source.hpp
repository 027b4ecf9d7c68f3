// Painting draws the focused control's caret and composition underlines
// from answers interaction gives, through a source installed below both.
#pragma once

namespace orvaneui::detail {

// Installs the source; called whenever focus moves, the only way a caret
// comes to show.
void install_caret_marks_source();

} // namespace orvaneui::detail
