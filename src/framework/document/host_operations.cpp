// What the application asks of a live document besides loading, layout,
// painting and dispatch: the queues it drains, values and text set by name or
// id, scroll and animation questions and custom painters. Lookups that find
// nothing answer false or empty, quietly.
#include "orvaneui/document.hpp"

#include "core/utf8_text.hpp"
#include "document/animation_progress.hpp"
#include "css/cascade/style_text.hpp"
#include "document/block_helpers.hpp"
#include "document/block_recollection.hpp"
#include "document/dirty_rects.hpp"
#include "document/document_impl.hpp"
#include "document/dom_queries.hpp"
#include "document/live_mutation.hpp"
#include "document/settle.hpp"
#include "document/restyle.hpp"
#include "document/writes.hpp"

#include <chrono>
#include <cmath>
#include <utility>

#include <lexbor/dom/interfaces/node.h>
#include <lexbor/html/interfaces/document.h>

namespace orvaneui {

namespace {

// A moved-from vector is valid but its contents are unspecified, so the clear is what guarantees
// an empty queue. The caller owns the result, and a second take without new entries answers empty.
template <class T>
std::vector<T> take(std::vector<T>& queue) {
    std::vector<T> out = std::move(queue);
    queue.clear();
    return out;
}

// Far beyond any animation, and small enough that the clock arithmetic
// cannot overflow.
constexpr double kMaxPinnedSeconds = 1e9;

} // namespace

// --- queues ---------------------------------------------------------------------------

// Each is a read: the writes before it are settled first.
std::vector<std::string> Document::take_activated_widgets() {
    if (!impl) return {};
    detail::settle(*impl);
    return take(impl->activated_widgets);
}
std::vector<Document::WidgetChange> Document::take_widget_changes() {
    if (!impl) return {};
    detail::settle(*impl);
    return take(impl->widget_changes);
}
std::vector<Document::WidgetChange> Document::take_widget_scrolls() {
    if (!impl) return {};
    detail::settle(*impl);
    return take(impl->widget_scrolls);
}
std::vector<Rect> Document::take_dirty_rects() {
    if (!impl) return {};
    detail::settle(*impl);
    return take(impl->dirty_rects);
}

bool Document::take_paint_dirty() {
    if (!impl) return false;
    detail::settle(*impl);
    // Resets the flag alone. The rectangles stay queued until take_dirty_rects, so a host that
    // uses both has to take both.
    return std::exchange(impl->paint_dirty, false);
}

// --- attributes and text by id ------------------------------------------------------

bool Document::set_attribute_by_id(std::string_view id, std::string_view name, std::string_view value) {
    if (!impl) return false;
    detail::DocumentImpl& doc = *impl;
    // The lexbor document is null when its creation failed in set_html, and the id lookup below
    // needs one.
    if (doc.html_document == nullptr || name.empty()) return false;
    lxb_dom_element_t* element = detail::find_dom_element_by_id(doc, id);
    // The null test has to stand first, as && then keeps the write from running on a missing
    // element. What the write answers is passed on unchanged.
    return element != nullptr && detail::set_attribute_on_element(doc, element, name, value);
}

bool Document::remove_attribute_by_id(std::string_view id, std::string_view name) {
    if (!impl) return false;
    detail::DocumentImpl& doc = *impl;
    if (doc.html_document == nullptr || name.empty()) return false;
    lxb_dom_element_t* element = detail::find_dom_element_by_id(doc, id);
    return element != nullptr && detail::remove_attribute_on_element(doc, element, name);
}

// Goes to the body element directly, so the body needs no id. A document whose tree has no body
// answers false.
bool Document::set_body_attribute(std::string_view name, std::string_view value) {
    if (!impl) return false;
    detail::DocumentImpl& doc = *impl;
    if (doc.html_document == nullptr) return false;
    lxb_html_body_element_t* body = lxb_html_document_body_element(doc.html_document);
    if (body == nullptr) return false;
    return detail::set_attribute_on_element(doc, lxb_dom_interface_element(body), name, value);
}

bool Document::set_text_by_id(std::string_view id, std::string_view text) {
    if (!impl) return false;
    detail::DocumentImpl& doc = *impl;
    if (doc.html_document == nullptr) return false;
    lxb_dom_element_t* element = detail::find_dom_element_by_id(doc, id);
    // An empty text is not refused here; it is passed on like any other.
    return element != nullptr && detail::set_text_by_id_on_element(doc, element, text);
}

// --- queries --------------------------------------------------------------------------

Size Document::content_size() const {
    if (!impl) return {};
    // Settling may change the document although the method is const, since the constness of
    // Document does not reach through the impl pointer. The size would otherwise be read before
    // pending writes took effect.
    detail::settle(*impl);
    return laid_out_size(*impl);
}

bool Document::has_active_animations() const {
    if (!impl) return false;
    const detail::DocumentImpl& doc = *impl;
    // The counter spares pages without running animations the walk over the blocks. It must
    // therefore be kept in step with them, as set_html does after collecting; a stale zero would
    // hide a running animation.
    if (doc.active_animation_count == 0) return false;
    const auto now = std::chrono::steady_clock::now();
    for (const Block& b : doc.blocks) {
        const auto& animation = b.animation();
        // An animation whose name has no @keyframes has nothing to play and does not count as
        // active.
        if (!animation.runs() || detail::find_keyframes(doc, animation.name_hash) == nullptr) continue;
        const double elapsed = std::chrono::duration<double>(now - b.animation_start).count();
        float progress = 0;
        bool active = false;
        // One active animation decides the answer, so the walk stops there.
        if (animation_progress_at(animation, elapsed, progress, active)) return true;
    }
    return false;
}

// Pins the time by moving the start back rather than stopping the clock: 2.5 sets each start to
// now minus 2.5 s, so elapsed time reads 2.5 s at first and goes on growing.
void Document::set_animation_time_for_testing(double seconds) {
    if (!impl) return;
    detail::DocumentImpl& doc = *impl;
    // Negative, NaN and huge values would overflow the nanosecond conversion.
    if (!(seconds > 0)) seconds = 0;
    // The upper cap leaves at most 1e18 nanoseconds, below the 64-bit limit of about 9.2e18. NaN
    // has to be replaced before this line, because std::min with NaN as its first argument returns
    // NaN.
    seconds = std::min(seconds, kMaxPinnedSeconds);
    const auto start = std::chrono::steady_clock::now() -
                       std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                           std::chrono::nanoseconds(static_cast<std::int64_t>(seconds * 1e9)));
    doc.animation_epoch = start;
    // Blocks and epoch share one start value, computed once, so that animations keep their phase
    // relative to each other.
    for (Block& b : doc.blocks) b.animation_start = start;
}

// --- custom painting ------------------------------------------------------------------

void Document::set_custom_paint(std::string_view name, std::function<void(Painter&, const Rect&)> painter) {
    if (!impl) return;
    if (name.empty()) return;
    // A callable painter replaces one already registered under the name, and an empty function
    // removes it; removing an unknown name does nothing. Nothing is marked for redrawing here: a
    // host that swaps a painter asks for that with request_custom_repaint.
    if (painter) {
        impl->custom_paint[std::string(name)] = std::move(painter);
    } else {
        impl->custom_paint.erase(std::string(name));
    }
}

// Goes by the data-orv-paint attribute of the blocks, not by the registered painters, so true
// means that a block carries the name, even if no painter is set for it. Several blocks may share
// a name, and each adds its own rectangle.
bool Document::request_custom_repaint(std::string_view name) {
    if (!impl) return false;
    detail::DocumentImpl& doc = *impl;
    if (name.empty()) return false;
    bool matched = false;
    for (std::size_t i = 0; i < doc.blocks.size(); ++i) {
        const std::optional<std::string_view> value = detail::block_attr_value(doc.blocks[i], "data-orv-paint");
        if (!value || *value != name) continue;
        // Where it shows (scrolled, transformed): the renderer redraws only
        // there what equal commands may draw differently now.
        detail::add_dirty_rect(doc, detail::block_visual_rect(doc, int(i)));
        matched = true;
    }
    // Without a match the flag keeps its former value, so an unknown name causes no repaint.
    if (matched) doc.paint_dirty = true;
    return matched;
}

} // namespace orvaneui
