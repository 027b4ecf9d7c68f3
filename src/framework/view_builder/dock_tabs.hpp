// The tab buttons, tab panels and toolbars of dock panes, docked and
// floating. A hidden tab's content builder does not run: its panel stays
// empty until the tab is selected and the view rebuilt.
#pragma once

#include "view_builder/dock_recorder.hpp"
#include "orvaneui/view.hpp"

#include <optional>
#include <source_location>
#include <string_view>

namespace orvaneui::detail {

// A docked pane's tab: title, optional icon, the tab panel it selects and,
// when both sides are positive, the size it asks for when torn off.
void emit_dock_tab_button(View& view, std::string_view title, std::string_view icon, std::string_view panel_id,
                          bool selected, std::string_view key, const std::optional<Size>& tearout,
                          std::source_location loc);
// A docked pane's tab panel (key and id `panel_id`); the document's lies
// over its body.
void emit_dock_tab_panel(View& view, const View::DockNode& node, std::string_view panel_id, bool selected,
                         const View::Build& content, std::source_location loc);

// A floating pane's tab; `title_flag` makes it the title of a title bar.
void emit_floating_tab_button(View& view, const View::DockRecorder::PanelDecl& panel, bool selected,
                              std::string_view key, bool title_flag, std::source_location loc);
// The panel's toolbar on the shelf, hidden unless its tab is active; built
// either way. Nothing without a toolbar builder.
void emit_floating_tab_toolbar(View& view, const View::DockRecorder::PanelDecl& panel, bool active,
                               std::string_view key, std::source_location loc);
void emit_floating_tab_panel(View& view, const View::DockRecorder::PanelDecl& panel, bool selected,
                             std::source_location loc);

} // namespace orvaneui::detail
