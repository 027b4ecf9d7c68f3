// The persistent View's host functions: mutation dispatch, binding dispatch
// and scroll provider, each over a weak reference to the App's record.
#include "app/shell/view_host_functions.hpp"

#include "app/shell/view_bindings.hpp"

#include <string_view>
#include <utility>

namespace orvaneui::detail {
namespace {

using WeakRecord = std::weak_ptr<AppImpl>;

// A change made outside a pass, in a batch of its own. The batch is closed
// also when the mutation throws; bindings and flags then stay.
void dispatch_mutation(const WeakRecord& weak, const View::Mutation& mutate) {
    const std::shared_ptr<AppImpl> record = weak.lock();
    if (!record) return;
    Document& document = record->document;
    ViewSink* sink = document.begin_view_mutations();
    if (sink == nullptr) return;
    try {
        mutate(*sink);
    } catch (...) {
        document.end_view_mutations();
        throw;
    }
    document.end_view_mutations();
    if (record->view) copy_view_bindings(*record, *record->view);
    mark_dirty(*record);
    record->settle_frames = kSettleFrames;
}

void dispatch_bindings(const WeakRecord& weak) {
    const std::shared_ptr<AppImpl> record = weak.lock();
    if (record && record->view) copy_view_bindings(*record, *record->view);
}

View::ScrollGeometry scroll_geometry(const WeakRecord& weak, std::string_view key, Axis axis) {
    const std::shared_ptr<AppImpl> record = weak.lock();
    if (!record) return View::ScrollGeometry{0, 0.0, false};
    return record->document.virtual_scroll_geometry(key, axis == Axis::Horizontal);
}

} // namespace

void install_view_host_functions(View& view, const std::shared_ptr<AppImpl>& record) {
    const WeakRecord weak = record;
    view.set_mutation_dispatch([weak](const View::Mutation& mutate) { dispatch_mutation(weak, mutate); });
    view.set_binding_dispatch([weak] { dispatch_bindings(weak); });
    view.set_scroll_provider(
        [weak](std::string_view key, Axis axis) { return scroll_geometry(weak, key, axis); });
}

} // namespace orvaneui::detail
