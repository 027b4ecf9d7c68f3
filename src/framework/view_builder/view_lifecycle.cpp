// A View's identity in the weak registry: construction, destruction, moves
// and clear(), and the weak reference to a View.
#include "orvaneui/view.hpp"

#include "view_builder/pass_scratch.hpp"
#include "view_builder/row_size_sums.hpp"
#include "view_builder/weak_registry.hpp"

#include <utility>

namespace orvaneui {

View::View(ViewTheme theme)
    : registry_(&detail::weak_registry()), theme_(theme), scratch_(std::make_unique<detail::PassScratch>()),
      row_sizes_(std::make_unique<detail::KeptRowSizes>()) {
    root_.id = kRootStableId;
    root_.kind = WidgetKind::Root;
    root_.tag = "#root";
    root_.dom_id = "orv-root";
    register_slot();
}

// The handles go stale first; the members then die in reverse order of
// declaration: the string lists' providers, the scroll provider,
// dispatches, diagnostics, bindings, names, the open-node stack, the tree,
// the document attributes. No sink is told.
View::~View() {
    self_ = nullptr;
    release_slot();
}

View::View(View&& other) noexcept : View(other.theme_) { move_state_from(other); }

View& View::operator=(View&& other) noexcept {
    if (this == &other) return *this;
    View taken(std::move(other));
    release_slot();
    register_slot();
    move_state_from(taken);
    return *this;
}

void View::register_slot() {
    slot_ = detail::weak_acquire(this);
    registered_ = 1;
    self_ = this;
}

void View::release_slot() {
    if (registered_) detail::weak_release(slot_);
    registered_ = 0;
}

void View::reset_pass_state() {
    open_nodes_.clear();
    sink_ = nullptr;
    generating_ = 0;
    building_children_ = 0;
    pass_depth_ = 0;
    patch_sink_.unbind();
}

void View::move_state_from(View& source) {
    source.self_ = nullptr;
    source.release_slot();
    reset_pass_state();
    source.reset_pass_state();
    std::swap(theme_, source.theme_);
    std::swap(framework_version_, source.framework_version_);
    std::swap(shell_, source.shell_);
    std::swap(attr_diffs_pending_, source.attr_diffs_pending_);
    std::swap(document_attrs_, source.document_attrs_);
    std::swap(root_, source.root_);
    std::swap(names_, source.names_);
    std::swap(click_bindings_, source.click_bindings_);
    std::swap(change_bindings_, source.change_bindings_);
    std::swap(commit_bindings_, source.commit_bindings_);
    std::swap(diagnostics_, source.diagnostics_);
    std::swap(mutation_dispatch_, source.mutation_dispatch_);
    std::swap(binding_dispatch_, source.binding_dispatch_);
    std::swap(patch_queue_, source.patch_queue_);
    std::swap(scroll_provider_, source.scroll_provider_);
    std::swap(owned_providers_, source.owned_providers_);
    std::swap(row_sizes_, source.row_sizes_);
    // The providers move with the View; a recorder belongs to a running
    // document_view of the source and stays with it.
    std::swap(dock_layout_provider_, source.dock_layout_provider_);
    std::swap(dock_placement_provider_, source.dock_placement_provider_);
    std::swap(dock_size_provider_, source.dock_size_provider_);
    std::swap(dock_active_tab_provider_, source.dock_active_tab_provider_);
    // The indexes describe nodes by address, which both Views just traded;
    // the binding indexes go with their lists.
    ++scratch_->name_epoch;
    ++source.scratch_->name_epoch;
    scratch_->declared.clear();
    source.scratch_->declared.clear();
    std::swap(scratch_->click_index, source.scratch_->click_index);
    std::swap(scratch_->change_index, source.scratch_->change_index);
    std::swap(scratch_->commit_index, source.scratch_->commit_index);
}

void View::clear() {
    if (refused_in_callback("clear")) return;
    root_.children.clear();
    root_.cursor = 0;
    shell_ = 0;
    open_nodes_.clear();
    names_.clear();
    click_bindings_.clear();
    change_bindings_.clear();
    commit_bindings_.clear();
    ++scratch_->name_epoch;
    scratch_->declared.clear();
    scratch_->click_index.at.clear();
    scratch_->change_index.at.clear();
    scratch_->commit_index.at.clear();
}

namespace detail {

// A View that no longer holds its slot (moved from) gives an empty handle:
// the slot may already belong to another object.
WeakViewRef::WeakViewRef(View* view) {
    if (view == nullptr || !view->registered_) return;
    view->self_ = view;
    handle_ = WeakHandle::to_slot(view->registry_, view->slot_);
}

View* WeakViewRef::get() const {
    void* object = handle_.get();
    return object != nullptr ? static_cast<View*>(object)->self_ : nullptr;
}

} // namespace detail

} // namespace orvaneui
