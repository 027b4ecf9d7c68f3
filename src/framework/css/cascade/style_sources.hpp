// Everything a document's styles come from and are kept in: the attached
// sheets, the rule lists of the own passes, font faces, media blocks,
// keyframes, the selector-relevance memos, the resolver and the per-element
// style store. The document holds one; css functions take this record (or a
// part of it), never the document.
#pragma once

#include "css/cascade/extension_rules.hpp"
#include "css/cascade/font_faces.hpp"
#include "css/cascade/generated_content_rules.hpp"
#include "css/cascade/keyframes.hpp"
#include "css/cascade/media_block.hpp"
#include "css/cascade/pseudo_state_rules.hpp"
#include "css/cascade/rule_index.hpp"
#include "css/cascade/sheet_cache.hpp"
#include "css/cascade/subject_class_index.hpp"
#include "css/compute/resolved_style.hpp"
#include "css/cascade/style_store.hpp"

#include <lexbor/html/interfaces/document.h>

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

struct lxb_css_stylesheet;

namespace orvaneui::detail {

class StyleResolver;

struct StyleSources {
    // The parses of the attached sheets, kept across loads. First, so that
    // it goes last: everything below may point into its sheets.
    SheetCache sheet_cache;
    // Sheets attached to the lexbor document; the cache owns them.
    std::vector<lxb_css_stylesheet*> stylesheets;
    // Their style rules by rightmost compound, in attach order: the matching
    // of whole documents and of single elements goes through it.
    RuleIndex rule_index;
    // Rule lists of the attached sheets that our own passes apply; emptied
    // when new HTML is loaded.
    std::vector<PseudoRule> pseudo_rules;                      // in extraction order
    std::vector<ExtensionRule> extension_rules;                // by (specificity, order)
    SubjectClassIndex extension_index;                         // over extension_rules, side 0
    std::vector<GeneratedContentRule> generated_content_rules; // by (specificity, order)
    SubjectClassIndex generated_content_index;                 // over generated_content_rules, by `after`
    // The candidate lists of the own passes, kept for their capacity only.
    std::vector<std::uint32_t> generated_content_scratch;
    std::vector<std::uint32_t> extension_scratch;
    std::vector<FontFaceRule> font_faces;
    std::vector<MediaBlock> media_blocks;
    std::vector<KeyframesRule> keyframes;
    // Which media blocks matched the viewport when they were last attached.
    std::uint64_t media_signature = 0;
    // Answers of the selector-relevance questions per attribute name; they
    // depend on the set of attached rules and are cleared when it changes.
    std::unordered_map<std::string, bool> attr_sibling_free_memo;
    std::unordered_map<std::string, bool> attr_subject_only_memo;
    std::unordered_map<std::string, bool> attr_referenced_memo;
    // Whether matching and the block list builder let alike elements share
    // their matches and resolved styles; off only to check that sharing
    // gives what matching and resolving each element gives.
    bool share_styles = true;
    // Refers to the lexbor document: dropped before it.
    std::unique_ptr<StyleResolver> resolver;
    ResolvedStyle root_style;
    // The body's background colour word, painted under every block; kept
    // with the root style (transparent without a body).
    std::uint32_t root_background = 0;
    StyleStore style_store;
};

// What attaching a sheet needs of the document it goes into: the lexbor
// document whose cascade takes it, the loader of linked sheets and the
// viewport width that decides which media blocks apply (0: not known yet).
struct SheetTarget {
    lxb_html_document_t* html_document = nullptr;
    const ResourceLoader* resource_loader = nullptr;
    int viewport_width = 0;
};

} // namespace orvaneui::detail
