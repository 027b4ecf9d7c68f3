// One fuzz input: parsed as a stylesheet and as a style attribute's
// declaration list through lexbor with our property table, then serialized
// back, so parsers, destroyers and serializers all run on hostile text.
#pragma once

#include <lexbor/css/css.h>

#include <cstddef>
#include <cstdint>
#include <string>

namespace orvaneui::fuzz {

inline lxb_status_t append_to_string(const lxb_char_t* data, size_t len, void* ctx) {
    static_cast<std::string*>(ctx)->append(reinterpret_cast<const char*>(data), len);
    return LXB_STATUS_OK;
}

// Returns the serialized text (for callers that want to look at it).
inline std::string run_css_input(const std::uint8_t* data, std::size_t size) {
    std::string out;
    lxb_css_parser_t* parser = lxb_css_parser_create();
    if (!parser || lxb_css_parser_init(parser, nullptr) != LXB_STATUS_OK) {
        lxb_css_parser_destroy(parser, true);
        return out;
    }
    lxb_css_memory_t* memory = lxb_css_memory_create();
    if (memory && lxb_css_memory_init(memory, 128) == LXB_STATUS_OK) {
        lxb_css_stylesheet_t* sheet = lxb_css_stylesheet_create(memory);
        if (sheet) {
            if (lxb_css_stylesheet_parse(sheet, parser, data, size) == LXB_STATUS_OK && sheet->root) {
                lxb_css_rule_serialize_chain(sheet->root, append_to_string, &out);
            }
            lxb_css_stylesheet_destroy(sheet, false);
        }
    }
    lxb_css_memory_destroy(memory, true);

    // A style attribute: the declaration list lives in the parser's memory.
    lxb_css_parser_clean(parser);
    memory = lxb_css_memory_create();
    if (memory && lxb_css_memory_init(memory, 128) == LXB_STATUS_OK) {
        lxb_css_parser_memory_set(parser, memory);
        lxb_css_rule_declaration_list_t* list = lxb_css_declaration_list_parse(parser, data, size);
        if (list) {
            out.push_back('\n');
            lxb_css_rule_declaration_list_serialize(list, append_to_string, &out);
            lxb_css_rule_declaration_list_destroy(list, true);
        }
        lxb_css_parser_memory_set(parser, nullptr);
    }
    lxb_css_memory_destroy(memory, true);
    lxb_css_parser_destroy(parser, true);
    return out;
}

} // namespace orvaneui::fuzz
