/*
 * Turns sheet text into a kept parse and hands each parse to a document at most once. A take first
 * looks for a kept entry with equal text and base that the current document does not have yet, and
 * only parses when there is none. Parsing copies the text, lets lexbor read the copy, then runs
 * the extraction passes and builds the indexes over their results. The serial in document_ ties it
 * together: take stamps entries with it, and document_gone frees by it before moving on to the
 * next.
 */
#include "css/cascade/sheet_cache.hpp"

#include "css/text/at_rule_text.hpp"

#include <lexbor/css/rule.h>

#include <algorithm>

namespace orvaneui::detail {

namespace {

// Walks the top-level rules only, so an @media nested in another at-rule gives no block of its
// own. The block text is copied out, while the prelude is reduced to its two width limits.
void read_media_blocks(const lxb_css_stylesheet_t* sheet, std::string_view css, std::vector<MediaBlock>& out) {
    if (sheet->root == nullptr || sheet->root->type != LXB_CSS_RULE_LIST) return;
    for (lxb_css_rule_t* rule = lxb_css_rule_list(sheet->root)->first; rule != nullptr; rule = rule->next) {
        if (rule->type != LXB_CSS_RULE_AT_RULE) continue;
        const lxb_css_rule_at_t& at = *lxb_css_rule_at(rule);
        if (at.type != LXB_CSS_AT_RULE_MEDIA) continue;
        const AtRuleText text = at_rule_text(at, css);
        if (text.block.empty()) continue;
        out.push_back({media_feature_px(text.prelude, "min-width"), media_feature_px(text.prelude, "max-width"),
                       std::string(text.block)});
    }
}

} // namespace

ParsedSheet::~ParsedSheet() {
    if (sheet != nullptr) lxb_css_stylesheet_destroy(sheet, true);
}

// The sheet is made in a memory of its own, which it frees with itself.
std::unique_ptr<ParsedSheet> SheetCache::parse(std::string_view css, std::string_view base,
                                               lxb_css_parser_t* parser) {
    if (parser == nullptr) return nullptr;
    // The unique_ptr owns the sheet from its creation on, so each early return below frees
    // whatever was made.
    auto parsed = std::make_unique<ParsedSheet>();
    parsed->css.assign(css);
    parsed->base.assign(base);
    parsed->sheet = lxb_css_stylesheet_create(nullptr);
    if (parsed->sheet == nullptr) return nullptr;
    lxb_css_stylesheet_t* sheet = parsed->sheet;
    // Everything reads the kept text: keyframes and media blocks are found
    // by offsets into the text the sheet was parsed from.
    const std::string_view text = parsed->css;
    // The parse points the parser at the sheet's memory.
    lxb_css_memory_t* lent = lxb_css_parser_memory(parser);
    const lxb_status_t status =
        lxb_css_stylesheet_parse(sheet, parser, reinterpret_cast<const lxb_char_t*>(text.data()), text.size());
    // Restored before the status is looked at, so that a failed parse also hands the parser back
    // as it came.
    lxb_css_parser_memory_set(parser, lent);
    if (status != LXB_STATUS_OK) return nullptr;
    extract_pseudo_rules(sheet, parsed->pseudo_rules);
    extract_extension_rules(text, parsed->extension_rules);
    scan_font_face_rules(text, parsed->base, parsed->font_faces);
    // Given the sheet's own memory, not the parser's, so that the declaration lists made here live
    // as long as the sheet.
    extract_generated_content_rules(parser, sheet->memory, text, parsed->generated_content_rules);
    read_media_blocks(sheet, text, parsed->media_blocks);
    parsed->rule_index = std::make_unique<const SheetRuleIndex>(sheet);
    parsed->extension_index.rebuild(parsed->extension_rules, [](const ExtensionRule&) { return 0; });
    parsed->generated_content_index.rebuild(parsed->generated_content_rules,
                                            [](const GeneratedContentRule& rule) { return rule.after; });
    return parsed;
}

const ParsedSheet* SheetCache::take(std::string_view css, std::string_view base, lxb_css_parser_t* parser) {
    for (const std::unique_ptr<ParsedSheet>& entry : entries_) {
        // The same text asked for twice by document 1 gives two entries, as the first is already
        // stamped 1. Document 2 then gets the first entry on its first take and the second on its
        // next, without parsing.
        if (entry->document != document_ && entry->css == css && entry->base == base) {
            entry->document = document_;
            return entry.get();
        }
    }
    std::unique_ptr<ParsedSheet> parsed = parse(css, base, parser);
    if (parsed == nullptr) return nullptr;
    parsed->document = document_;
    // Entries are held by pointer, so growing the list leaves the ParsedSheet addresses handed out
    // earlier valid. A failed parse adds nothing, and the same text is parsed again when next
    // asked for.
    entries_.push_back(std::move(parsed));
    return entries_.back().get();
}

void SheetCache::document_gone() {
    // Must run before the serial goes up: with document_ at 2, entries stamped 2 stay and those
    // still at 1 are freed. After the increment no entry carries the current serial, so all that
    // stayed can be taken again.
    std::erase_if(entries_, [this](const std::unique_ptr<ParsedSheet>& entry) { return entry->document != document_; });
    ++document_;
}

} // namespace orvaneui::detail
