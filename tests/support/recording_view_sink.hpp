// ViewSinks for tests, benchmarks and the demo: one that logs every call as
// one text line, one that only counts.
//
// Lines look like
//   create_element orv-e3b960faa78ea764 parent=null index=0
//   create_text orv-... parent=orv-... index=1
//   set_text orv-e3b960faa78ea764 a
//   set_attribute orv-e3b960faa78ea764 data-orv-name=a
//   remove_attribute orv-... class
//   remove orv-...
//   create_raw_html orv-... parent=null index=2
//   set_raw_html orv-... <b>x</b>
//   reset
// A null parent (the View's root) prints as "null"; texts and values print
// exactly as received.
#pragma once

#include "orvaneui/view_sink.hpp"

#include "support/line_log.hpp"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace orvaneui::test {

class RecordingViewSink : public ViewSink {
public:
    std::vector<std::string> calls;

    // The whole log, one call per line.
    std::string log() const { return join_lines(calls); }
    // Returns the calls so far and forgets them.
    std::vector<std::string> take() {
        std::vector<std::string> out;
        out.swap(calls);
        return out;
    }

    void reset() override { calls.emplace_back("reset"); }
    void create_element(const WidgetNode& node, const WidgetNode* parent, std::uint64_t index) override {
        creation("create_element", node, parent, index);
    }
    void create_text(const WidgetNode& node, const WidgetNode* parent, std::uint64_t index) override {
        creation("create_text", node, parent, index);
    }
    void remove(const WidgetNode& node) override { calls.push_back("remove " + node.dom_id); }
    void set_text(const WidgetNode& node, std::string_view text) override {
        calls.push_back("set_text " + node.dom_id + " " + std::string(text));
    }
    void set_attribute(const WidgetNode& node, std::string_view name, std::string_view value) override {
        calls.push_back("set_attribute " + node.dom_id + " " + std::string(name) + "=" + std::string(value));
    }
    void remove_attribute(const WidgetNode& node, std::string_view name) override {
        calls.push_back("remove_attribute " + node.dom_id + " " + std::string(name));
    }
    void create_raw_html(const WidgetNode& node, const WidgetNode* parent, std::uint64_t index) override {
        creation("create_raw_html", node, parent, index);
    }
    void set_raw_html(const WidgetNode& node, std::string_view html) override {
        calls.push_back("set_raw_html " + node.dom_id + " " + std::string(html));
    }

private:
    void creation(const char* op, const WidgetNode& node, const WidgetNode* parent, std::uint64_t index) {
        calls.push_back(std::string(op) + " " + node.dom_id + " parent=" + (parent ? parent->dom_id : "null") +
                        " index=" + std::to_string(index));
    }
};

// Counts the calls, for measuring what a pass costs without a receiver's work.
class CountingViewSink : public ViewSink {
public:
    std::uint64_t count = 0;

    void reset() override { ++count; }
    void create_element(const WidgetNode&, const WidgetNode*, std::uint64_t) override { ++count; }
    void create_text(const WidgetNode&, const WidgetNode*, std::uint64_t) override { ++count; }
    void remove(const WidgetNode&) override { ++count; }
    void set_text(const WidgetNode&, std::string_view) override { ++count; }
    void set_attribute(const WidgetNode&, std::string_view, std::string_view) override { ++count; }
    void remove_attribute(const WidgetNode&, std::string_view) override { ++count; }
    void create_raw_html(const WidgetNode&, const WidgetNode*, std::uint64_t) override { ++count; }
    void set_raw_html(const WidgetNode&, std::string_view) override { ++count; }
};

} // namespace orvaneui::test
