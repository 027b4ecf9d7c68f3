// Extension rules applied to an element of the block list.
#include "document/extension_rule_fills.hpp"

#include "document/block_selector_matching.hpp"
#include "document/document_impl.hpp"

#include <algorithm>
#include <iterator>

namespace orvaneui::detail {

// Selects the extension rules that match one element and writes their declared values over its
// computed style. Matching narrows the rule list to candidate positions, tests each in full and
// passes the survivors on as indexes into the same list. Applying them walks those positions in
// order, so for each property the last matching rule that sets it wins. A separate step lets a
// stored textarea size override the computed one.
void apply_font_family_fills(DocumentImpl& doc, std::string_view tag, std::string_view id,
                             const std::vector<std::string>& classes, int parent_index,
                             std::uint8_t state_bits, ResolvedStyle& style,
                             GridTrackHint (*tracks_out)[kMaxGridTracks], std::uint8_t* track_count_out) {
    // Kept per thread so its capacity is reused from one element to the next; the matching call
    // clears it first.
    thread_local std::vector<std::uint32_t> positions;
    matching_extension_rules(doc, tag, id, classes, parent_index, state_bits, positions);
    apply_extension_rules(doc, positions, style, tracks_out, track_count_out);
}

void matching_extension_rules(DocumentImpl& doc, std::string_view tag, std::string_view id,
                              const std::vector<std::string>& classes, int parent_index, std::uint8_t state_bits,
                              std::vector<std::uint32_t>& out) {
    out.clear();
    const std::vector<ExtensionRule>& rules = doc.styles.extension_rules;
    // Most rules name a class the element lacks: the index leaves those out.
    std::vector<std::uint32_t>& candidates = doc.styles.extension_scratch;
    const SubjectClassIndex& index = doc.styles.extension_index.get();
    if (index.covers(rules.size())) {
        index.candidates(classes, 0, candidates);
    } else {
        // When the index does not cover the current rule count, every position becomes a
        // candidate, so the loop below tests the whole list.
        candidates.resize(rules.size());
        for (std::uint32_t i = 0; i < rules.size(); ++i) candidates[i] = i;
    }
    for (const std::uint32_t position : candidates) {
        const ExtensionRule& rule = rules[position];
        // One shared bit is enough: mask 0b011 with state 0b010 passes, with 0b100 it is skipped.
        // A zero mask matches in any state.
        if (rule.state_mask != 0 && (rule.state_mask & state_bits) == 0) continue;
        if (!compound_matches(rule.subject, tag, id, classes, nullptr)) continue;
        if (!ancestor_chain_matches(rule.ancestors, parent_index, doc.blocks)) continue;
        out.push_back(position);
    }
}

// Positions must come from the current rule list, as they index it directly. A property that no
// rule sets keeps its value.
void apply_extension_rules(DocumentImpl& doc, const std::vector<std::uint32_t>& positions, ResolvedStyle& style,
                           GridTrackHint (*tracks_out)[kMaxGridTracks], std::uint8_t* track_count_out) {
    ComputedStyle& computed = style.computed;
    for (const std::uint32_t position : positions) {
        const ExtensionRule& rule = doc.styles.extension_rules[position];
        if (!rule.font_family.empty()) {
            computed.font_family = doc.styles.style_store.intern_font_family(rule.font_family);
        }
        if (rule.has_resize) computed.resize = rule.resize;
        if (rule.has_cursor) computed.cursor = rule.cursor;
        if (rule.has_background_clip) computed.background_clip = rule.background_clip;
        if (rule.grid_track_count != 0 && tracks_out != nullptr && track_count_out != nullptr) {
            // The whole array is replaced, so tracks from an earlier rule never mix with these.
            std::copy(std::begin(rule.grid_tracks), std::end(rule.grid_tracks), std::begin(*tracks_out));
            *track_count_out = rule.grid_track_count;
        }
    }
}

void apply_user_textarea_size(DocumentImpl& doc, lxb_dom_element_t* element, ResolvedStyle& style) {
    if (element == nullptr) return;
    const auto size = doc.user_textarea_sizes.find(element);
    if (size == doc.user_textarea_sizes.end()) return;
    // Each axis is overridden on its own, and only by a positive size; the percentage is reset
    // with it so none from the cascade remains.
    if (size->second.width > 0) {
        style.computed.width = size->second.width;
        style.computed.width_percent = -1;
    }
    if (size->second.height > 0) {
        style.computed.height = size->second.height;
        style.computed.height_percent = 255;
    }
}

} // namespace orvaneui::detail
