// One document fuzz input: HTML, then a byte-coded sequence of operations on
// the loaded document (attribute, text, view batch, host, hit-test and reload
// operations), so hostile pages and hostile hosts meet the live DOM; the
// result is laid out and drawn into a recording painter.
//
// Layout: u16 little-endian HTML length (cut to what is there), the HTML, then
// operations until the input ends. Each operation is one code byte (taken
// modulo the number of operations) and its arguments; a string argument is a
// length byte followed by that many bytes (cut to what is there), a number is
// one byte. Ids and names are read as strings, so inputs can name elements of
// the page; view nodes come from a pool of eight, numbered by one byte.
#pragma once

#include "dock/dock_hit_test.hpp"
#include "document/hit_test.hpp"
#include "paint/display_list_builder.hpp"
#include "orvaneui/document.hpp"
#include "orvaneui/view_sink.hpp"
#include "orvaneui/widget_node.hpp"
#include "support/document_probe.hpp"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace orvaneui::fuzz {

class ByteReader {
public:
    ByteReader(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    bool done() const { return pos_ >= size_; }
    std::uint8_t byte() { return pos_ < size_ ? data_[pos_++] : 0; }
    std::string_view bytes(std::size_t n) {
        n = n < size_ - pos_ ? n : size_ - pos_;
        std::string_view out(reinterpret_cast<const char*>(data_ + pos_), n);
        pos_ += n;
        return out;
    }
    std::string_view text() { return done() ? std::string_view() : bytes(byte()); }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t pos_ = 0;
};

// The view nodes a batch works on; their tree is whatever the input makes it.
struct ViewPool {
    std::array<WidgetNode, 8> nodes;
    ViewPool() {
        for (std::size_t i = 0; i < nodes.size(); ++i) {
            nodes[i].dom_id = "orv-" + std::to_string(i);
            nodes[i].tag = "div";
        }
    }
    WidgetNode& at(std::uint8_t b) { return nodes[b % nodes.size()]; }
    // null for the view's root container
    const WidgetNode* parent(std::uint8_t b) { return b % 9 == 8 ? nullptr : &nodes[b % 9]; }
};

inline void run_batch(Document& document, ByteReader& in, ViewPool& pool) {
    ViewSink* sink = document.begin_view_mutations();
    if (sink == nullptr) return;
    for (int n = in.byte() % 16; n > 0 && !in.done(); --n) {
        const std::uint8_t op = in.byte();
        WidgetNode& node = pool.at(in.byte());
        switch (op % 9) {
        case 0:
            node.kind = WidgetKind::Container;
            node.tag = std::string(in.text());
            node.attrs = {{"id", std::string(in.text())}};
            node.text = std::string(in.text());
            sink->create_element(node, pool.parent(in.byte()), in.byte());
            break;
        case 1:
            node.kind = WidgetKind::Text;
            node.tag = "#text";
            node.text = std::string(in.text());
            sink->create_text(node, pool.parent(in.byte()), in.byte());
            break;
        case 2: sink->remove(node); break;
        case 3: sink->set_text(node, in.text()); break;
        case 4: {
            const std::string_view name = in.text();
            sink->set_attribute(node, name, in.text());
            break;
        }
        case 5: sink->remove_attribute(node, in.text()); break;
        case 6:
            node.kind = WidgetKind::RawHtml;
            node.tag = "#html";
            sink->create_raw_html(node, pool.parent(in.byte()), in.byte());
            break;
        case 7: sink->set_raw_html(node, in.text()); break;
        case 8: {
            // Make one node the child of another, as a view's tree would be.
            // Children are copied without their own children, so trees stay small.
            WidgetNode& child = pool.at(in.byte());
            if (&child != &node && node.children.size() < 4) {
                WidgetNode leaf = child;
                leaf.children.clear();
                node.children.push_back(std::move(leaf));
            }
            break;
        }
        }
    }
    document.end_view_mutations();
}

inline void run_document_input(const std::uint8_t* data, std::size_t size) {
    ByteReader in(data, size);
    const std::size_t html_length = in.byte() | (std::size_t(in.byte()) << 8);
    Document document;
    document.set_html(in.bytes(html_length));
    ViewPool pool;
    for (int budget = 64; budget > 0 && !in.done(); --budget) {
        switch (in.byte() % 14) {
        case 0: {
            const std::string_view id = in.text();
            const std::string_view name = in.text();
            document.set_attribute_by_id(id, name, in.text());
            break;
        }
        case 1: {
            const std::string_view id = in.text();
            document.remove_attribute_by_id(id, in.text());
            break;
        }
        case 2: {
            const std::string_view id = in.text();
            document.set_text_by_id(id, in.text());
            break;
        }
        case 3: {
            const std::string_view name = in.text();
            document.set_body_attribute(name, in.text());
            break;
        }
        case 4: run_batch(document, in, pool); break;
        case 5: {
            const std::string_view name = in.text();
            document.set_widget_value(name, in.text());
            break;
        }
        case 6: {
            const int x = in.byte() * 4, y = in.byte() * 4;
            const int block = detail::hit_test_blocks(*probe::record_of(document), x, y);
            detail::hit_chain_summary(*probe::record_of(document), block);
            detail::hit_test_blocks_for_dock_target(*probe::record_of(document), x, y);
            break;
        }
        case 7: document.reload_stylesheets(); break;
        case 8: document.set_user_stylesheet(in.text()); break;
        case 9: {
            const Document::TransientState state = document.capture_transient_state();
            document.set_html(in.text());
            document.restore_transient_state(state);
            break;
        }
        case 10: {
            const DomHandle handle = document.weak_handle_for_id(in.text());
            document.weak_handle_valid(handle);
            break;
        }
        case 11:
            document.take_activated_widgets();
            document.take_widget_changes();
            document.take_dirty_rects();
            document.take_paint_dirty();
            document.dock_pane_sizes();
            document.dock_overrides();
            document.virtual_scroll_geometry(in.text(), in.byte() & 1);
            break;
        case 12: document.set_animation_time_for_testing(in.byte() / 8.0); break;
        case 13: {
            // A moved-from document must answer every call harmlessly.
            Document moved = std::move(document);
            document.set_attribute_by_id("x", "class", "y");
            document.begin_view_mutations();
            document = std::move(moved);
            break;
        }
        }
    }
    // Whatever the operations left, the page lays out and draws.
    document.layout(320, 240, nullptr);
    detail::DisplayListBuilder recorder;
    recorder.begin_frame(320, 240, 1);
    document.draw(recorder);
    recorder.end_frame();
}

} // namespace orvaneui::fuzz
