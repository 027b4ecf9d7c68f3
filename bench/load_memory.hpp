// Heap bytes of a loaded document's block list, shared by the load and the
// element-memory benchmarks.
#pragma once

#include "document/document_impl.hpp"

#include <cstddef>
#include <string>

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
        bytes += b.attrs.capacity() * sizeof(b.attrs[0]);
        for (const auto& [name, value] : b.attrs) bytes += heap_bytes(name) + heap_bytes(value);
    }
    return double(bytes);
}

} // namespace orvaneui::bench
