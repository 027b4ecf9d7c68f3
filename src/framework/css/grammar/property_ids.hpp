// Ids of the property table's rows, and the value ids that the added records
// use beyond lexbor's keyword table.
//
// lexbor's own LXB_CSS_PROPERTY_* constants (lexbor/css/property/const.h)
// number lexbor's smaller table and do NOT match these rows: never compare a
// declaration type against them.
#pragma once

#include <cstdint>

#include "css/grammar/property_rows.inc"

#define ORV_CSS_PROPERTY_ENUM_ENTRY(id, enum_name, name, stem, state, record, initial, inherited, layout) enum_name = id,

enum orv_css_property_id : std::uintptr_t {
    ORV_CSS_PROPERTY_ROWS(ORV_CSS_PROPERTY_ENUM_ENTRY)
    ORV_CSS_PROPERTY__LAST_ENTRY = ORV_CSS_PROPERTY_ROW_COUNT
};

#undef ORV_CSS_PROPERTY_ENUM_ENTRY

// list-style-type / list-style markers; outside lexbor's keyword table.
enum : std::uint32_t {
    ORV_CSS_LIST_MARKER_DISC = 8192,
    ORV_CSS_LIST_MARKER_CIRCLE = 8193,
    ORV_CSS_LIST_MARKER_SQUARE = 8194,
    ORV_CSS_LIST_MARKER_DECIMAL = 8195,
};

// content: the value is a string token.
enum : std::uint32_t { ORV_CSS_CONTENT_STRING = 65536 };
