// A document changed in place against a fresh load of its markup, block by
// block: the first block that differs in the aspects a test asks about.
#pragma once

#include "document/document_impl.hpp"
#include "orvaneui/document.hpp"
#include "support/document_probe.hpp"

#include <string>

namespace orvaneui::test {

// What is compared besides the block list itself (count, tag, id) and each
// block's computed style, which are always compared.
struct BlockAspects {
    bool grid_tracks = false;   // count and every slot: a box that is no grid container holds none
    bool attributes = false;    // the attribute and class lists
    bool animated = false;      // the animated style, anonymous runs left out
    bool custom_props = false;  // the custom properties
    bool rect = false;          // where layout put the box
};

inline std::string rect_text(const Rect& r) {
    return std::to_string(r.x) + "," + std::to_string(r.y) + " " + std::to_string(r.w) + "x" + std::to_string(r.h);
}

// "" when every block agrees, else which block and what differs.
inline std::string first_block_difference(const Document& written, const Document& fresh, const BlockAspects& aspects) {
    const auto& a = probe::blocks(written);
    const auto& b = probe::blocks(fresh);
    if (a.size() != b.size()) return "block counts differ";
    const auto& sa = probe::styles(written).style_store;
    const auto& sb = probe::styles(fresh).style_store;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const std::string where = "block " + std::to_string(i) + " " + a[i].tag + "#" + a[i].id;
        if (a[i].tag != b[i].tag || a[i].id != b[i].id) return where + ": another block";
        if (aspects.grid_tracks) {
            if (a[i].grid_track_count() != b[i].grid_track_count()) return where + ": track count";
            for (int t = 0; t < detail::kMaxGridTracks; ++t) {
                if (a[i].grid_tracks()[t].px != b[i].grid_tracks()[t].px ||
                    a[i].grid_tracks()[t].fr_x100 != b[i].grid_tracks()[t].fr_x100) {
                    return where + ": track " + std::to_string(t);
                }
            }
        }
        if (aspects.attributes && (a[i].attrs != b[i].attrs || a[i].classes != b[i].classes)) {
            return where + ": attributes";
        }
        if (!(sa.computed(a[i].element) == sb.computed(b[i].element))) return where + ": computed style";
        // A load leaves an anonymous run's colours unset (its text blocks
        // carry their own), where a restyle copies the parent's.
        if (aspects.animated && !a[i].anonymous_run && !(sa.animated(a[i].element) == sb.animated(b[i].element))) {
            return where + ": animated style";
        }
        if (aspects.custom_props) {
            const bool a_props = a[i].custom_props != nullptr && !a[i].custom_props->empty();
            const bool b_props = b[i].custom_props != nullptr && !b[i].custom_props->empty();
            if (a_props != b_props || (a_props && *a[i].custom_props != *b[i].custom_props)) {
                return where + ": custom properties";
            }
        }
        if (aspects.rect) {
            const Rect& ra = probe::block_rect(written, i);
            const Rect& rb = probe::block_rect(fresh, i);
            if (ra.x != rb.x || ra.y != rb.y || ra.w != rb.w || ra.h != rb.h) {
                return where + ": at " + rect_text(ra) + ", a fresh load at " + rect_text(rb);
            }
        }
    }
    return "";
}

} // namespace orvaneui::test
