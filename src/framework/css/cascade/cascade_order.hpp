// The order in which the resolver applies one element's declarations: by
// cascade priority, then by the stylesheet they come from (a later sheet
// wins ties, so an author shorthand beats a built-in longhand of equal
// specificity), then by cascade group (within one sheet a longhand
// overrides its shorthand). Parsed declarations and the raw var()/calc()
// ones share this order and are merged by it in every pass.
#pragma once

#include "css/compute/cascade_group.hpp"

#include <lexbor/css/css.h>
#include <lexbor/html/interfaces/document.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace orvaneui::detail {

// Where a declaration stands in the cascade, smallest first.
struct CascadeKey {
    std::uint32_t priority = 0; // as lexbor's style walk reports it; larger wins
    std::uint32_t sheet = 0;    // attach order of its sheet; inline styles after all sheets
    int group = 0;              // property_cascade_group

    friend bool operator<(const CascadeKey& a, const CascadeKey& b) {
        if (a.priority != b.priority) return a.priority < b.priority;
        if (a.sheet != b.sheet) return a.sheet < b.sheet;
        return a.group < b.group;
    }
};

struct CascadeEntry {
    CascadeKey key;
    const lxb_css_rule_declaration_t* declaration = nullptr;
    std::uintptr_t property() const { return declaration->type; }
};

// A declaration lexbor kept unparsed because it holds var() or calc().
struct RawDeclaration {
    CascadeKey key;
    std::uintptr_t property_id = 0;
    std::string text;
    std::uintptr_t property() const { return property_id; }
};

// The attach position of the sheet holding `declaration` among the sheets
// of `document`; declarations in no attached sheet (style attributes) rank
// after every sheet.
std::uint32_t declaration_sheet_rank(const lxb_html_document_t* document,
                                     const lxb_css_rule_declaration_t* declaration);

// Applies the entries and raw declarations whose property `wanted` accepts,
// merged in cascade order; on equal keys the entry goes first. Both lists
// must be sorted by key.
template <typename Wanted, typename ApplyEntry, typename ApplyRaw>
void apply_in_cascade_order(const std::vector<CascadeEntry>& entries, const std::vector<RawDeclaration>& raws,
                            Wanted wanted, ApplyEntry apply_entry, ApplyRaw apply_raw) {
    std::size_t next_raw = 0;
    auto raws_before = [&](const CascadeEntry* entry) {
        for (; next_raw < raws.size() && (entry == nullptr || raws[next_raw].key < entry->key); ++next_raw) {
            if (wanted(raws[next_raw].property())) apply_raw(raws[next_raw]);
        }
    };
    for (const CascadeEntry& entry : entries) {
        if (!wanted(entry.property())) continue;
        raws_before(&entry);
        apply_entry(entry);
    }
    raws_before(nullptr);
}

} // namespace orvaneui::detail
