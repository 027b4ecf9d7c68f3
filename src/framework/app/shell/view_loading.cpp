// Loading views into an App's document: a built View whole (load_view), and
// the installed builder run into the persistent View (rebuild_view). The
// first rebuild, and any after the view was unloaded, loads the View's shell
// and replays every node through the document's sink; later ones send only
// the differences of the pass, inside one view-mutation batch.
#include "orvaneui/app.hpp"

#include "app/shell/app_impl.hpp"
#include "app/shell/failure_line.hpp"
#include "app/shell/view_bindings.hpp"
#include "app/shell/view_host_functions.hpp"
#include "view_builder/replay_view_node.hpp"

#include <cstdio>
#include <exception>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace orvaneui {
namespace {

using Builder = std::function<void(View&)>;

// The View's background becomes the colour every frame is cleared with.
void adopt_background(detail::AppImpl& r, const View& view) {
    r.config.clear_color = view.background_color();
    r.renderer.set_clear_color(r.config.clear_color);
}

// The builder's call, with the calls that would pull the pass away refused
// (refuse_during_view_build) until it returns or throws.
void run_builder(detail::AppImpl& r, const Builder& builder, View& view) {
    struct Building {
        detail::AppImpl& record;
        ~Building() { record.building_view = false; }
    } building{r};
    r.building_view = true;
    builder(view);
}

// After a builder failed, possibly inside a nested begin: back to one level
// and end the pass, so the nodes made so far stay and the View can build
// again. A failure here is printed and goes no further.
void end_failed_pass(View& view) {
    if (view.pass_depth() > 1) view.set_pass_depth(1);
    detail::call_contained("view cleanup", [&view] { view.end(); });
}

// The builder's pass into the document's sink; the batch closes whatever
// happens. A failure is printed and passed on.
void rebuild_incrementally(detail::AppImpl& r, const Builder& builder) {
    View& view = *r.view;
    Document& document = r.document;
    view.begin(document.begin_view_mutations());
    bool pass_open = true;
    try {
        run_builder(r, builder, view);
        pass_open = false; // a throwing end is not ended twice
        view.end();
    } catch (...) {
        if (pass_open) end_failed_pass(view);
        document.end_view_mutations();
        detail::print_current_failure("view builder");
        throw;
    }
    for (const View::Attribute& attr : view.resolved_document_attrs()) document.set_body_attribute(attr.first, attr.second);
    document.end_view_mutations();
}

// A pass without a sink, then the View's shell loaded and every node of the
// pass replayed into it. False when the App went away during the builder
// (the document is then left as it was). A failing builder leaves the
// document as it was and the view unloaded.
bool load_whole(detail::AppImpl& r, const Builder& builder) {
    View& view = *r.view;
    view.begin(nullptr);
    try {
        run_builder(r, builder, view);
    } catch (...) {
        end_failed_pass(view);
        throw;
    }
    view.end();
    adopt_background(r, view);
    if (r.app == nullptr) return false;
    r.app->load_html(view.to_html_shell());
    Document& document = r.document;
    document.attach_script(DocumentScript::UiControls);
    if (ViewSink* sink = document.begin_view_mutations()) {
        const std::vector<WidgetNode>& children = view.root().children;
        for (std::size_t i = 0; i < children.size(); ++i) detail::replay_view_node(*sink, children[i], nullptr, i);
    }
    document.end_view_mutations();
    r.view_loaded = true;
    return true;
}

// Each distinct diagnostic once per App; the View's list is emptied.
void print_new_diagnostics(detail::AppImpl& r) {
    View& view = *r.view;
    for (const std::string& text : view.diagnostics()) {
        if (r.printed_diagnostics.insert(text).second)
            std::fprintf(stderr, "OrvaneUI view diagnostic: %s\n", text.c_str());
    }
    view.clear_diagnostics();
}

} // namespace

namespace detail {

void refuse_during_view_build(const AppImpl& record, const char* call) {
    if (record.building_view) throw std::logic_error(std::string(call) + ": the view builder is running");
}

} // namespace detail

void App::load_view(const View& view) {
    detail::AppImpl& r = *impl_;
    detail::refuse_during_view_build(r, "App::load_view");
    adopt_background(r, view);
    load_html(view.to_html_document());
    r.document.attach_script(DocumentScript::UiControls);
    detail::copy_view_bindings(r, view);
}

void App::rebuild_view() {
    // The builder may destroy or move this App: from here on only the
    // record is used, kept alive until the rebuild ends.
    const std::shared_ptr<detail::AppImpl> keep = impl_;
    detail::AppImpl& r = *keep;
    if (!r.view_builder) return;
    detail::refuse_during_view_build(r, "App::rebuild_view");
    if (!r.view) r.view = std::make_unique<View>(ViewTheme::Tavrin);
    // A dock gesture rewrote the document's structure: the View's tree no
    // longer matches it, so the whole view is loaded again.
    if (r.view_loaded && r.document.take_dock_structure_changed()) r.view_loaded = false;
    detail::install_view_host_functions(*r.view, keep);
    // A copy: the builder may install another one while it runs.
    const Builder builder = r.view_builder;
    if (r.view_loaded) {
        rebuild_incrementally(r, builder);
    } else if (!load_whole(r, builder)) {
        return;
    }
    print_new_diagnostics(r);
    detail::copy_view_bindings(r, *r.view);
    r.dirty = true;
    r.rebuild_requested = false;
    r.animating = false;
}

} // namespace orvaneui
