// Sheets parsed once and kept across loads: reloading a page, or loading
// another with the same user or author sheets, attaches the kept parse and
// the kept results of the own passes instead of parsing the text again.
//
// Invariants: each sheet lives in a lexbor CSS memory of its own (its rules,
// and the declaration lists of its ::before/::after records),
// so it outlives the lexbor documents it is attached to. One parse is
// attached to a document at most once: asking for the same text again while
// the document lives parses another copy, as a second sheet of that text
// ranks apart from the first in the cascade. When a document goes, the
// sheets it did not take are freed (no document refers to them then).
#pragma once

#include "css/cascade/extension_rules.hpp"
#include "css/cascade/font_faces.hpp"
#include "css/cascade/generated_content_rules.hpp"
#include "css/cascade/media_block.hpp"
#include "css/cascade/pseudo_state_rules.hpp"
#include "css/cascade/sheet_rule_index.hpp"
#include "css/cascade/subject_class_index.hpp"

#include <lexbor/css/parser.h>
#include <lexbor/css/stylesheet.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace orvaneui::detail {

// One sheet's parse and what the own passes read from it alone, as each
// pass gives into an empty list (font faces resolved against `base`).
// @keyframes are not kept: their steps go to the document's memory.
struct ParsedSheet {
    ParsedSheet() = default;
    ~ParsedSheet(); // frees the sheet with its memory
    ParsedSheet(const ParsedSheet&) = delete;
    ParsedSheet& operator=(const ParsedSheet&) = delete;

    std::string css;
    std::string base;
    lxb_css_stylesheet_t* sheet = nullptr; // never null in a kept entry
    std::vector<PseudoRule> pseudo_rules;
    std::vector<ExtensionRule> extension_rules;
    SubjectClassIndex extension_index; // over extension_rules, side 0
    std::vector<FontFaceRule> font_faces;
    std::vector<GeneratedContentRule> generated_content_rules;
    SubjectClassIndex generated_content_index; // over generated_content_rules, by `after`
    std::vector<MediaBlock> media_blocks; // the top-level @media rules
    // Its style rules by key, read by the rule index of every document the
    // parse goes into; built from the sheet alone, so never stale for it.
    std::unique_ptr<const SheetRuleIndex> rule_index;
    std::uint64_t document = 0;           // the serial of the last document it went into
};

class SheetCache {
public:
    SheetCache() = default;
    SheetCache(const SheetCache&) = delete;
    SheetCache& operator=(const SheetCache&) = delete;

    // The parse of (css, base) for the current document, made unless one
    // not yet handed out for it is kept; null when lexbor fails to parse or
    // there is no parser. A parse uses `parser` (the document's) and gives
    // it back with the memory it had.
    const ParsedSheet* take(std::string_view css, std::string_view base, lxb_css_parser_t* parser);

    // The current document is gone: the sheets it did not take are freed,
    // and the next take serves a new document.
    void document_gone();

    std::size_t size() const { return entries_.size(); }

private:
    static std::unique_ptr<ParsedSheet> parse(std::string_view css, std::string_view base, lxb_css_parser_t* parser);

    std::vector<std::unique_ptr<ParsedSheet>> entries_;
    std::uint64_t document_ = 1;
};

} // namespace orvaneui::detail
