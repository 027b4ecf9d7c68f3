// Declaring a docking workspace: panels, the centre document and their
// toolbars go into the recorder of the running document_view; the dock
// providers stay on the View for every later pass.
#include "view_builder/dock_recorder.hpp"
#include "view_builder/slugify_id.hpp"
#include "orvaneui/view.hpp"

#include <utility>

namespace orvaneui {

// Declarations are only stored here: dockpanel appends to the recorder, document overwrites the
// recorder's single document entry, and the content and toolbar builders are kept without being
// run. Each call returns a DockHandle with the panel's id, through which a toolbar can be attached
// later while the recorder is still set. With no recorder, a call leaves a diagnostic and changes
// nothing else.
DockHandle View::dockpanel(std::string_view title, const DockLocation& where, const Build& content,
                           std::string_view icon, std::string_view key, std::source_location) {
    if (dock_recorder_ == nullptr) {
        diagnostics_.push_back("View::dockpanel() called outside document_view");
        return {};
    }
    DockRecorder::PanelDecl panel;
    // Without a key the id comes from the title, so two panels with the same title need keys to
    // get separate ids.
    panel.id = key.empty() ? detail::slugify_id(title) : std::string(key);
    panel.title = title;
    panel.icon = icon;
    panel.parent = where.parent.value_or(std::string(detail::kDocumentPanelId));
    panel.side = static_cast<std::int32_t>(where.side.value_or(Dock::Left));
    panel.kind = where.kind;
    panel.px = where.px;
    panel.anchor = where.anchor;
    panel.pos = where.pos;
    panel.size = where.size;
    panel.content = content;
    dock_recorder_->panels.push_back(std::move(panel));
    // `panel` has been moved from, so the id is read from the stored copy. The handle keeps an id
    // and not a pointer because a later push_back may relocate the declarations.
    return DockHandle{dock_recorder_->panels.back().id, detail::WeakViewRef(this)};
}

DockHandle View::document(const Build& content, std::string_view title, std::string_view icon,
                          std::source_location) {
    if (dock_recorder_ == nullptr) {
        diagnostics_.push_back("View::document() called outside document_view");
        return {};
    }
    dock_recorder_->document_content = content;
    dock_recorder_->document_title = title;
    dock_recorder_->document_icon = icon;
    return DockHandle{std::string(detail::kDocumentPanelId), detail::WeakViewRef(this)};
}

void View::attach_dock_toolbar(std::string_view panel_id, const Build& build) {
    if (dock_recorder_ == nullptr) {
        diagnostics_.push_back("DockHandle::toolbar() called outside document_view");
        return;
    }
    if (panel_id == detail::kDocumentPanelId) {
        dock_recorder_->document_toolbar = build;
        return;
    }
    // The first match wins, the same rule as DockRecorder::find, so a toolbar reaches the
    // declaration that resolution will read.
    for (DockRecorder::PanelDecl& panel : dock_recorder_->panels) {
        if (panel.id == panel_id) {
            panel.toolbar = build;
            return;
        }
    }
}

DockHandle& DockHandle::toolbar(const std::function<void(View&)>& build) {
    if (View* owner = view.get(); owner != nullptr) owner->attach_dock_toolbar(id, build);
    return *this;
}

void View::set_dock_layout_provider(std::function<DockLayout()> provider) {
    dock_layout_provider_ = std::move(provider);
}

// An empty function switches the provider off, and panels then keep their declared placement.
void View::set_dock_placement_provider(std::function<DockPlacement(std::string_view)> provider) {
    dock_placement_provider_ = std::move(provider);
}

void View::set_dock_size_provider(std::function<int(std::string_view)> provider) {
    dock_size_provider_ = std::move(provider);
}

// The answer takes effect only if it names one of the pane's extra tabs.
void View::set_dock_active_tab_provider(std::function<std::string(std::string_view)> provider) {
    dock_active_tab_provider_ = std::move(provider);
}

} // namespace orvaneui
