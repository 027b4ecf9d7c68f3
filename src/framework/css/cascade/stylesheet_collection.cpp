#include "css/cascade/stylesheet_collection.hpp"

#include "css/text/at_rule_text.hpp"
#include "css/cascade/font_faces.hpp"
#include "css/cascade/keyframes.hpp"
#include "css/cascade/extension_rules.hpp"
#include "css/cascade/generated_content_rules.hpp"
#include "css/cascade/pseudo_state_rules.hpp"
#include "css/cascade/rule_index.hpp"
#include "css/text/raw_css_value.hpp"
#include "css/cascade/style_sources.hpp"

#include <lexbor/css/rule.h>
#include <lexbor/css/stylesheet.h>
#include <lexbor/dom/interfaces/element.h>
#include <lexbor/style/dom/interfaces/document.h>
#include <lexbor/style/html/interfaces/document.h>

namespace orvaneui::detail {

namespace {

std::string_view qualified_name(lxb_dom_element_t* element) {
    size_t len = 0;
    const lxb_char_t* name = lxb_dom_element_qualified_name(element, &len);
    return name != nullptr ? std::string_view(reinterpret_cast<const char*>(name), len) : std::string_view();
}

std::string_view attribute(lxb_dom_element_t* element, std::string_view name) {
    size_t len = 0;
    const lxb_char_t* value = lxb_dom_element_get_attribute(
        element, reinterpret_cast<const lxb_char_t*>(name.data()), name.size(), &len);
    return value != nullptr ? std::string_view(reinterpret_cast<const char*>(value), len) : std::string_view();
}

bool is_html_ws(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\f' || c == '\r'; }

// rel is a token list; "Alternate StyleSheet" counts, "stylesheets" does not.
bool rel_has_stylesheet(std::string_view rel) {
    std::size_t i = 0;
    while (i < rel.size()) {
        while (i < rel.size() && is_html_ws(rel[i])) ++i;
        const std::size_t start = i;
        while (i < rel.size() && !is_html_ws(rel[i])) ++i;
        if (i > start && lowercase_copy(rel.data() + start, i - start) == "stylesheet") return true;
    }
    return false;
}

void append_style_text(lxb_dom_node_t* style, StyleSources& styles, std::string& out) {
    size_t len = 0;
    lxb_char_t* text = lxb_dom_node_text_content(style, &len);
    if (text == nullptr) return;
    const std::string_view css(reinterpret_cast<const char*>(text), len);
    if (!css.empty()) {
        scan_font_face_rules(css, {}, styles.font_faces);
        out.append(css).push_back('\n');
    }
    lxb_dom_document_destroy_text(style->owner_document, text);
}

void append_linked_sheet(lxb_dom_element_t* link, StyleSources& styles, const ResourceLoader* loader,
                         std::string& out) {
    if (loader == nullptr || !*loader) return;
    const std::string_view href = attribute(link, "href");
    if (href.empty() || !rel_has_stylesheet(attribute(link, "rel"))) return;
    // The loader may touch the DOM; keep our own copy of the URL.
    const std::string url(href);
    const std::string css = (*loader)(url);
    if (css.empty()) return;
    const std::size_t slash = url.find_last_of("/\\");
    const std::string_view base =
        slash == std::string::npos ? std::string_view() : std::string_view(url).substr(0, slash + 1);
    scan_font_face_rules(css, base, styles.font_faces);
    out.append(css).push_back('\n');
}

lxb_dom_document_css_t* document_css(const SheetTarget& target) {
    if (target.html_document == nullptr) return nullptr;
    return lxb_dom_interface_document(target.html_document)->css;
}

enum class FontFaceScan { run, already_recorded };

// Attaches the kept parse of `css` (parsed now unless kept), clears the
// selector-relevance memos and adds what the own passes read from it. The
// attached sheet, or null when nothing was attached.
const ParsedSheet* attach_sheet(StyleSources& styles, const SheetTarget& target, std::string_view css,
                                std::string_view base, FontFaceScan fonts) {
    lxb_dom_document_css_t* dom_css = document_css(target);
    if (dom_css == nullptr) return nullptr;
    const ParsedSheet* parsed = styles.sheet_cache.take(css, base, dom_css->parser);
    if (parsed == nullptr) return nullptr;
    lxb_css_stylesheet_t* sheet = parsed->sheet;
    // A failed add leaves the kept sheet to the cache.
    if (lxb_html_document_stylesheet_add(target.html_document, sheet) != LXB_STATUS_OK) return nullptr;
    // lexbor's own attach searches the whole document once per rule; ours
    // visits each element once and tests only the rules its keys select. A
    // failed apply (out of memory) leaves the sheet in lexbor's list, so it
    // stays ours too rather than dangling there.
    const std::uint32_t first_rule = styles.rule_index.size();
    styles.rule_index.add_sheet(sheet);
    apply_rules_element_major(lxb_dom_interface_document(target.html_document), styles.rule_index, first_rule,
                              styles.share_styles);
    styles.stylesheets.push_back(sheet);
    // Their answers depend on the set of attached rules.
    if (!styles.attr_sibling_free_memo.empty()) styles.attr_sibling_free_memo.clear();
    if (!styles.attr_subject_only_memo.empty()) styles.attr_subject_only_memo.clear();
    if (!styles.attr_referenced_memo.empty()) styles.attr_referenced_memo.clear();

    styles.pseudo_rules.insert(styles.pseudo_rules.end(), parsed->pseudo_rules.begin(), parsed->pseudo_rules.end());
    append_extension_rules(parsed->extension_rules, styles.extension_rules);
    styles.extension_index.rebuild(styles.extension_rules, [](const ExtensionRule&) { return 0; });
    if (fonts == FontFaceScan::run) {
        styles.font_faces.insert(styles.font_faces.end(), parsed->font_faces.begin(), parsed->font_faces.end());
    }
    append_generated_content_rules(parsed->generated_content_rules, styles.generated_content_rules);
    styles.generated_content_index.rebuild(styles.generated_content_rules,
                                           [](const GeneratedContentRule& rule) { return rule.after; });
    if (dom_css->parser != nullptr && dom_css->memory != nullptr) {
        extract_keyframes(sheet, parsed->css, dom_css->parser, dom_css->memory, styles.keyframes);
    }
    return parsed;
}

// Sets aside the sheet's top-level @media rules and attaches those that match
// a known viewport width (attaching a block never adds media blocks).
void collect_media_blocks(StyleSources& styles, const SheetTarget& target, const ParsedSheet& parsed) {
    const std::size_t first_new = styles.media_blocks.size();
    styles.media_blocks.insert(styles.media_blocks.end(), parsed.media_blocks.begin(), parsed.media_blocks.end());
    // Width 0: no layout yet; the document attaches matching blocks once it
    // knows the viewport.
    if (target.viewport_width <= 0) return;
    const std::size_t end = styles.media_blocks.size();
    for (std::size_t i = first_new; i < end; ++i) {
        const MediaBlock& block = styles.media_blocks[i];
        if (media_block_matches(block, target.viewport_width)) attach_media_block(styles, target, block);
    }
}

void attach_with_media(StyleSources& styles, const SheetTarget& target, std::string_view css,
                       std::string_view base, FontFaceScan fonts) {
    if (css.empty()) return;
    if (const ParsedSheet* parsed = attach_sheet(styles, target, css, base, fonts)) {
        collect_media_blocks(styles, target, *parsed);
    }
}

} // namespace

void collect_author_stylesheets(lxb_dom_node_t* node, StyleSources& styles, const ResourceLoader* loader,
                                std::string& out) {
    if (node == nullptr) return;
    // Iterative pre-order below `node`: documents may nest arbitrarily deep.
    lxb_dom_node_t* n = node->first_child;
    while (n != nullptr) {
        bool descend = true;
        if (n->type == LXB_DOM_NODE_TYPE_ELEMENT) {
            lxb_dom_element_t* element = lxb_dom_interface_element(n);
            const std::string_view name = qualified_name(element);
            if (name == "style") {
                append_style_text(n, styles, out);
                descend = false;
            } else if (name == "link") {
                append_linked_sheet(element, styles, loader, out);
            }
        }
        if (descend && n->first_child != nullptr) {
            n = n->first_child;
            continue;
        }
        while (n != node && n->next == nullptr) n = n->parent;
        n = n == node ? nullptr : n->next;
    }
}

void attach_stylesheet(StyleSources& styles, const SheetTarget& target, std::string_view css,
                       std::string_view base) {
    attach_with_media(styles, target, css, base, FontFaceScan::run);
}

void attach_author_stylesheets(StyleSources& styles, const SheetTarget& target) {
    if (target.html_document == nullptr) return;
    std::string css;
    collect_author_stylesheets(lxb_dom_interface_node(target.html_document), styles, target.resource_loader, css);
    attach_with_media(styles, target, css, {}, FontFaceScan::already_recorded);
}

void attach_media_block(StyleSources& styles, const SheetTarget& target, const MediaBlock& block) {
    attach_sheet(styles, target, block.css, {}, FontFaceScan::already_recorded);
}

} // namespace orvaneui::detail
