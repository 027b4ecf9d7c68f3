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
    return std::exchange(impl->paint_dirty, false);
}

// --- attributes and text by id ------------------------------------------------------

bool Document::set_attribute_by_id(std::string_view id, std::string_view name, std::string_view value) {
    if (!impl) return false;
    detail::DocumentImpl& doc = *impl;
    if (doc.html_document == nullptr || name.empty()) return false;
    lxb_dom_element_t* element = detail::find_dom_element_by_id(doc, id);
    return element != nullptr && detail::set_attribute_on_element(doc, element, name, value);
}

bool Document::remove_attribute_by_id(std::string_view id, std::string_view name) {
    if (!impl) return false;
    detail::DocumentImpl& doc = *impl;
    if (doc.html_document == nullptr || name.empty()) return false;
    lxb_dom_element_t* element = detail::find_dom_element_by_id(doc, id);
    return element != nullptr && detail::remove_attribute_on_element(doc, element, name);
}

bool Document::set_body_attribute(std::string_view name, std::string_view value) {
    if (!impl) return false;
    detail::DocumentImpl& doc = *impl;
    if (doc.html_document == nullptr) return false;
    lxb_html_body_element_t* body = lxb_html_document_body_element(doc.html_document);
    if (body == nullptr) return false;
    return detail::set_attribute_on_element(doc, lxb_dom_interface_element(body), name, value);
}

bool Document::set_text_by_id(std::string_view id, std::string_view given_text) {
    if (!impl) return false;
    std::string valid;
    const std::string_view text = detail::valid_utf8_text(given_text, valid);
    detail::DocumentImpl& doc = *impl;
    if (doc.html_document == nullptr) return false;
    lxb_dom_element_t* element = detail::find_dom_element_by_id(doc, id);
    if (element == nullptr || detail::element_has_element_child(element)) return false;
    // It reads the blocks' styles and may rebuild them.
    detail::settle_before_scope(doc);
    const int own = detail::block_index_for_exact_element(doc, element);
    if (own < 0) return false;

    // Only plain text may stand below the element: generated content or other
    // boxes refuse the change.
    int text_block = -1;
    std::vector<int> later_texts;
    const std::size_t end = detail::subtree_end(doc.blocks, own);
    for (std::size_t i = std::size_t(own) + 1; i < end; ++i) {
        const Block& b = doc.blocks[i];
        if (b.anonymous_run) continue;
        if (b.tag != "#text") return false;
        if (text_block < 0) {
            text_block = int(i);
        } else {
            later_texts.push_back(int(i));
        }
    }
    const Block& shown = doc.blocks[std::size_t(text_block >= 0 ? text_block : own)];
    if (shown.text == text) return true;

    const Rect old_rect = detail::subtree_visual_rect(doc, own);
    if (!detail::write_text(doc, lxb_dom_interface_node(element), text)) return false;
    // Settled below, at once.
    if (!doc.batch_active) doc.journal.settled();
    // Text coming into an empty element is a run and a text block in a
    // load, not the element's own text: the blocks change shape.
    const std::string_view tag = doc.blocks[std::size_t(own)].tag;
    if (text_block < 0 && !text.empty() && tag != "input" && tag != "textarea" && tag != "select" && tag != "img") {
        detail::recollect_blocks_from_current_dom(doc);
        detail::mark_live_mutation_dirty(doc, -1, old_rect, true);
        return true;
    }
    const int target_index = text_block >= 0 ? text_block : own;
    Block& target = doc.blocks[std::size_t(target_index)];
    const detail::ComputedStyle& style = doc.styles.style_store.computed(target.element);
    std::string shown_text = detail::apply_text_transform(
        detail::node_text(lxb_dom_interface_node(element), style.white_space), style.text_transform);
    if (target.text != shown_text) doc.changed_blocks().note(target_index, detail::BlockChange::Text);
    target.text = std::move(shown_text);
    if (text_block >= 0) {
        for (int i : later_texts) {
            if (!doc.blocks[std::size_t(i)].text.empty()) doc.changed_blocks().note(i, detail::BlockChange::Text);
            doc.blocks[std::size_t(i)].text.clear();
        }
    } else {
        target.placeholder_shown = false;
    }
    detail::mark_live_mutation_dirty(doc, own, old_rect, true);
    return true;
}

// --- queries --------------------------------------------------------------------------

Size Document::content_size() const {
    if (!impl) return {};
    detail::settle(*impl);
    return laid_out_size(*impl);
}

bool Document::has_active_animations() const {
    if (!impl) return false;
    const detail::DocumentImpl& doc = *impl;
    if (doc.active_animation_count == 0) return false;
    const auto now = std::chrono::steady_clock::now();
    for (const Block& b : doc.blocks) {
        const auto& animation = b.animation();
        if (!animation.runs() || detail::find_keyframes(doc, animation.name_hash) == nullptr) continue;
        const double elapsed = std::chrono::duration<double>(now - b.animation_start).count();
        float progress = 0;
        bool active = false;
        if (animation_progress_at(animation, elapsed, progress, active)) return true;
    }
    return false;
}

void Document::set_animation_time_for_testing(double seconds) {
    if (!impl) return;
    detail::DocumentImpl& doc = *impl;
    // Negative, NaN and huge values would overflow the nanosecond conversion.
    if (!(seconds > 0)) seconds = 0;
    seconds = std::min(seconds, kMaxPinnedSeconds);
    const auto start = std::chrono::steady_clock::now() -
                       std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                           std::chrono::nanoseconds(static_cast<std::int64_t>(seconds * 1e9)));
    doc.animation_epoch = start;
    for (Block& b : doc.blocks) b.animation_start = start;
}

// --- custom painting ------------------------------------------------------------------

void Document::set_custom_paint(std::string_view name, std::function<void(Painter&, const Rect&)> painter) {
    if (!impl) return;
    if (name.empty()) return;
    if (painter) {
        impl->custom_paint[std::string(name)] = std::move(painter);
    } else {
        impl->custom_paint.erase(std::string(name));
    }
}

bool Document::request_custom_repaint(std::string_view name) {
    if (!impl) return false;
    detail::DocumentImpl& doc = *impl;
    if (name.empty()) return false;
    bool matched = false;
    for (std::size_t i = 0; i < doc.blocks.size(); ++i) {
        const std::string* value = detail::block_attr_value(doc.blocks[i], "data-orv-paint");
        if (value == nullptr || *value != name) continue;
        // Where it shows (scrolled, transformed): the renderer redraws only
        // there what equal commands may draw differently now.
        detail::add_dirty_rect(doc, detail::block_visual_rect(doc, int(i)));
        matched = true;
    }
    if (matched) doc.paint_dirty = true;
    return matched;
}

} // namespace orvaneui
