// The property table: rows with fixed ids, lookup by name and id, and the
// generic destroy/serialize entry points that lexbor's rules call.
#include <cstring>
#include <cstddef>

#include <lexbor/core/shs.h>
#include <lexbor/core/str.h>

#include "css/grammar/empty_value_guard.hpp"
#include "css/grammar/property_functions.hpp"
#include "css/grammar/property_initial.hpp"

namespace {

// lexbor's row keeps a mutable lxb_char_t name; arrays of their own keep the
// table statically initialized.
#define ORV_CSS_PROPERTY_NAME(id, enum_name, name, stem, state, record, initial, inherited, layout) \
    lxb_char_t row_name_##stem[] = name;

// Expands to one writable array per row. It has to come before property_rows, whose rows point at
// these arrays.
ORV_CSS_PROPERTY_ROWS(ORV_CSS_PROPERTY_NAME)

#undef ORV_CSS_PROPERTY_NAME

#define ORV_CSS_PROPERTY_ROW(id, enum_name, name, stem, state, record, initial, inherited, layout) \
    {row_name_##stem,                                                                              \
     sizeof(name) - 1,                                                                             \
     id,                                                                                           \
     orvaneui::detail::css_guarded_value_state<lxb_css_property_state_##state>,                    \
     lxb_css_property_##record##_create,                                                           \
     lxb_css_property_##record##_destroy,                                                          \
     lxb_css_property_##record##_serialize,                                                        \
     ORV_CSS_INITIAL_COLUMN_##initial(id, stem)},

// Not constinit: clang does not fold the marker rows' numeric initial column.
const lxb_css_entry_data_t property_rows[ORV_CSS_PROPERTY__LAST_ENTRY] = {
    ORV_CSS_PROPERTY_ROWS(ORV_CSS_PROPERTY_ROW)};

#undef ORV_CSS_PROPERTY_ROW

// The address of a row as the plain void* that a lexbor hash entry holds. The cast drops const
// only to fit that type; the rows are const objects and must not be written through it.
constexpr void* row_pointer(std::size_t id) {
    return const_cast<lxb_css_entry_data_t*>(&property_rows[id]);
}

// Here id is used directly as an index into property_rows, so a row's position in the table must
// equal its id.
struct OutsideHashName {
    std::size_t length;
    const char* name;
    orv_css_property_id id;
};

#include "css/grammar/property_name_hash.inc"

// Compares exactly length bytes, ignoring ASCII case. It does not check where candidate ends, so
// the caller must have found the two lengths equal first.
bool same_name(const lxb_char_t* name, const char* candidate, std::size_t length) {
    return lexbor_str_data_ncasecmp(name, reinterpret_cast<const lxb_char_t*>(candidate), length);
}

// The names that are not in the hash; their table is in ascending length.
const lxb_css_entry_data_t* by_name_outside_hash(const lxb_char_t* name, std::size_t length) {
    for (const OutsideHashName& c : outside_hash_names) {
        // Ascending order allows the early stop: for a name of 5 characters the first entry of 6
        // ends the search. An entry placed out of order could be missed.
        if (c.length > length) break;
        if (c.length == length && same_name(name, c.name, length)) return &property_rows[c.id];
    }
    return nullptr;
}

} // namespace

extern "C" {

// Looks in the short list first and then in the hash, ignoring case in both, so `WIDTH` and
// `width` find the same row. The name is bounded by length and needs no terminator; an unknown or
// empty name gives nullptr.
const lxb_css_entry_data_t* lxb_css_property_by_name(const lxb_char_t* name, size_t length) {
    if (name == nullptr || length == 0) return nullptr;
    if (const lxb_css_entry_data_t* row = by_name_outside_hash(name, length)) return row;
    const lexbor_shs_entry_t* entry =
        lexbor_shs_entry_get_lower_static(property_name_hash, name, length);
    return entry != nullptr ? static_cast<const lxb_css_entry_data_t*>(entry->value) : nullptr;
}

// The id indexes the table directly, so it must be below ORV_CSS_PROPERTY__LAST_ENTRY.
const lxb_css_entry_data_t* lxb_css_property_by_id(uintptr_t id) {
    return &property_rows[id];
}

const void* lxb_css_property_initial_by_id(uintptr_t id) {
    // ORV_CSS_PROPERTY__LAST_ENTRY is the array's size and so the first id past its end.
    if (id >= ORV_CSS_PROPERTY__LAST_ENTRY) return nullptr;
    return property_rows[id].initial;
}

// Style is untyped here, so type must be the one the record was created for: the row's own destroy
// function decides how the memory is read. Its result is passed back unchanged.
void* lxb_css_property_destroy(lxb_css_memory_t* memory, void* style, lxb_css_property_type_t type,
                               bool self_destroy) {
    return property_rows[type].destroy(memory, style, self_destroy);
}

lxb_status_t lxb_css_property_serialize(const void* style, lxb_css_property_type_t type,
                                        lexbor_serialize_cb_f cb, void* ctx) {
    return property_rows[type].serialize(style, cb, ctx);
}

// Lets the row's callback serializer write into a string; the handler takes str before mraw, the
// reverse of this function's parameters.
lxb_status_t lxb_css_property_serialize_str(const void* style, lxb_css_property_type_t type,
                                            lexbor_mraw_t* mraw, lexbor_str_t* str) {
    return lxb_css_serialize_str_handler(style, str, mraw, property_rows[type].serialize);
}

// The record's own type names the property that was declared, so the name printed is that
// property's and not the marker row's. When even that is undefined, nothing is written and the
// status is still OK.
lxb_status_t lxb_css_property__undef_serialize_name(const void* style, lexbor_serialize_cb_f cb,
                                                    void* ctx) {
    const auto* undef = static_cast<const lxb_css_property__undef_t*>(style);
    if (undef->type == ORV_CSS_PROPERTY__UNDEF) return LXB_STATUS_OK;
    const lxb_css_entry_data_t& row = property_rows[undef->type];
    return cb(row.name, row.length, ctx);
}

// All custom properties share one row, so the name has to come from the record.
lxb_status_t lxb_css_property__custom_serialize_name(const void* style, lexbor_serialize_cb_f cb,
                                                     void* ctx) {
    const auto* custom = static_cast<const lxb_css_property__custom_t*>(style);
    return cb(custom->name.data, custom->name.length, ctx);
}

lxb_status_t lxb_css_property_serialize_name(const void* style, lxb_css_property_type_t type,
                                             lexbor_serialize_cb_f cb, void* ctx) {
    // Only the two marker types read style; for the others the name comes from the row and style
    // is not touched.
    switch (type) {
    case ORV_CSS_PROPERTY__UNDEF: return lxb_css_property__undef_serialize_name(style, cb, ctx);
    case ORV_CSS_PROPERTY__CUSTOM: return lxb_css_property__custom_serialize_name(style, cb, ctx);
    default: return cb(property_rows[type].name, property_rows[type].length, ctx);
    }
}

lxb_status_t lxb_css_property_serialize_name_str(const void* style, lxb_css_property_type_t type,
                                                 lexbor_mraw_t* mraw, lexbor_str_t* str) {
    switch (type) {
    case ORV_CSS_PROPERTY__UNDEF:
        return lxb_css_serialize_str_handler(style, str, mraw,
                                             lxb_css_property__undef_serialize_name);
    case ORV_CSS_PROPERTY__CUSTOM:
        return lxb_css_serialize_str_handler(style, str, mraw,
                                             lxb_css_property__custom_serialize_name);
    default: break;
    }
    // An ordinary name is already in the table with its length, so it is appended directly without
    // going through a callback.
    const lxb_css_entry_data_t& row = property_rows[type];
    // Null data marks a string that has no buffer yet, and one is allocated for the name. A string
    // that already holds text keeps it, and the name is added at its end.
    if (str->data == nullptr) {
        if (lexbor_str_init(str, mraw, row.length) == nullptr) {
            return LXB_STATUS_ERROR_MEMORY_ALLOCATION;
        }
    }
    if (lexbor_str_append(str, mraw, row.name, row.length) == nullptr) {
        return LXB_STATUS_ERROR_MEMORY_ALLOCATION;
    }
    return LXB_STATUS_OK;
}

} // extern "C"
