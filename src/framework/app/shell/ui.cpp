// Ui construction, ownership and moves, init, and the queries that read
// through to the document and renderer.
#include "orvaneui/ui.hpp"

#include "app/shell/ui_impl.hpp"
#include "orvaneui/log.hpp"

#include <memory>
#include <utility>

namespace orvaneui {
namespace {

// Removes the record's sink, unless someone installed another since.
void release_log_sink(detail::UiImpl* record) {
    // Token 0 means this record installed no sink. The record itself is null in a Ui that was
    // moved from.
    if (record != nullptr && record->log_sink_token != 0) detail::clear_log_sink(record->log_sink_token);
}

} // namespace

Ui::Ui() : impl_(std::make_shared<detail::UiImpl>()) {}

Ui::~Ui() { release_log_sink(impl_.get()); }

// The source is left without a record, so its destructor releases nothing and the sink stays with
// the new owner. A moved-from Ui may only be destroyed or assigned to, as the other methods
// dereference impl_.
Ui::Ui(Ui&& other) noexcept = default;

Ui& Ui::operator=(Ui&& other) noexcept {
    // Without this test a self-move would clear the log sink of a record that stays in use.
    if (this == &other) return *this;
    release_log_sink(impl_.get()); // the replaced record's owner goes
    impl_ = std::move(other.impl_);
    return *this;
}

// Each part of the description is optional; one left empty keeps what an earlier init set.
void Ui::init(const InitDesc& desc) {
    detail::UiImpl& r = *impl_;
    if (desc.log_sink != nullptr) {
        // The old sink must go before its token is overwritten, or nothing could clear it later.
        release_log_sink(&r);
        r.log_sink_token = detail::set_log_sink(desc.log_sink, desc.log_user_data);
    }
    if (desc.resource_loader) r.document.set_resource_loader(desc.resource_loader);
    if (desc.gpu != nullptr) r.renderer.init_embedded(*desc.gpu, desc.allocator);
    detail::mark_dirty(r);
}

// The colour lives in the renderer, so the record is marked dirty here to have the change drawn.
void Ui::set_clear_color(Color color) {
    impl_->renderer.set_clear_color(color);
    impl_->dirty = true;
}

Color Ui::clear_color() const { return impl_->renderer.clear_color(); }

void Ui::capture_pointer() { impl_->pointer_captured = true; }
void Ui::release_pointer() { impl_->pointer_captured = false; }
bool Ui::pointer_captured() const { return impl_->pointer_captured; }

int Ui::hovered_cursor() const { return impl_->document.hovered_cursor(); }
bool Ui::text_input_active() const { return impl_->document.text_input_active(); }
Rect Ui::caret_rect() const { return impl_->renderer.caret_rect(impl_->document); }
std::vector<Document::HoverInfo> Ui::hovered_info_chain() const { return impl_->document.hovered_info_chain(); }

Document& Ui::document() { return impl_->document; }
const Document& Ui::document() const { return impl_->document; }
Renderer& Ui::renderer() { return impl_->renderer; }
const Renderer& Ui::renderer() const { return impl_->renderer; }

} // namespace orvaneui
