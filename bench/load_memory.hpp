// Heap bytes of a loaded document's records, shared by the load and the
// element-memory benchmarks.
#pragma once

#include "css/cascade/style_store.hpp"
#include "document/document_impl.hpp"
#include "orvaneui/memory.hpp"

#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>

namespace orvaneui::bench {

inline std::size_t heap_bytes(const std::string& s) { return s.capacity() > 15 ? s.capacity() + 1 : 0; }

// The block list: the records and the heap text they own.
inline double block_bytes(const orvaneui::detail::DocumentImpl& doc) {
    // Records in use: reserved capacity never touched is not resident.
    std::size_t bytes = doc.blocks.size() * sizeof(orvaneui::Block);
    for (const orvaneui::Block& b : doc.blocks) {
        const orvaneui::BlockControl& control = b.control();
        for (const std::string* s : {&b.tag, &b.id, &b.text, &control.img_src, &control.placeholder, &control.value,
                                     &control.input_type, &control.role}) {
            bytes += heap_bytes(*s);
        }
        if (b.control_record.present()) bytes += sizeof(orvaneui::BlockControl);
        if (b.animation_record.present()) bytes += sizeof(orvaneui::BlockAnimation);
        bytes += b.classes.capacity() * sizeof(std::string);
        for (const std::string& c : b.classes) bytes += heap_bytes(c);
        bytes += b.attrs.heap_bytes();
    }
    return double(bytes);
}

// Who holds a loaded document's bytes: lexbor's DOM, style entries and
// sheets (through the counted allocator), the block list, the rule index,
// the kept HTML text, the id map and the style store.
struct LoadSplit {
    double lexbor = 0;
    double blocks = 0;
    double rule_index = 0;
    double html_text = 0;
    double id_map = 0;
    double style_store = 0;
    double total() const { return lexbor + blocks + rule_index + html_text + id_map + style_store; }
};

// `counted_before`: the counted allocator's live bytes before the load.
inline LoadSplit load_split(const orvaneui::detail::DocumentImpl& doc, std::uint64_t counted_before) {
    LoadSplit s;
    s.lexbor = double(orvaneui::mem::stats().live_bytes - counted_before);
    s.blocks = block_bytes(doc);
    s.rule_index = double(doc.styles.rule_index.memory_bytes());
    s.html_text = double(doc.html.capacity());
    s.id_map = double(doc.id_map.heap_bytes());
    s.style_store = double(doc.styles.style_store.heap_bytes());
    return s;
}

// Each share per element as the counter "<prefix><record><suffix>".
inline void report_load_split(benchmark::State& state, const LoadSplit& s, double elements, const std::string& prefix,
                              const std::string& suffix) {
    const std::pair<const char*, double> shares[] = {{"lexbor", s.lexbor},         {"blocks", s.blocks},
                                                     {"rule_index", s.rule_index}, {"html_text", s.html_text},
                                                     {"id_map", s.id_map},         {"style_store", s.style_store}};
    for (const auto& [name, bytes] : shares) state.counters[prefix + name + suffix] = bytes / elements;
}

} // namespace orvaneui::bench
