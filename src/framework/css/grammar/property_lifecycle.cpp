// Creation and destruction of property records: zero-filled, from the CSS
// memory's mraw, one allocation per declaration.
#include <lexbor/core/mraw.h>
#include <lexbor/core/str.h>

#include "css/grammar/property_functions.hpp"

namespace {

// Backs the C create and destroy functions of each property record with two templates, specialised
// where a record needs more than zero-filling or a plain free. Memory comes from and returns to
// the same mraw, so create and destroy must be given the same CSS memory. The font-family
// specialisation releases its entry list first, then hands the record to the general destroy.
template <typename Record>
void* create_record(lxb_css_memory_t* memory) {
    return lexbor_mraw_calloc(memory->mraw, sizeof(Record));
}

// The animation rows start with one iteration.
template <>
void* create_record<lxb_css_property_animation_t>(lxb_css_memory_t* memory) {
    auto* animation = static_cast<lxb_css_property_animation_t*>(
        lexbor_mraw_calloc(memory->mraw, sizeof(lxb_css_property_animation_t)));
    // The longhand records are typedefs of this type, so they get this start value too. Left at
    // zero, the count would mean infinite.
    if (animation != nullptr) animation->iteration_count = 1.0;
    return animation;
}

template <typename Record>
void* destroy_record(lxb_css_memory_t* memory, void* style, bool self_destroy) {
    if (self_destroy && style != nullptr) {
        lexbor_mraw_free(memory->mraw, style);
        return nullptr;
    }
    return style;
}

// The family entries go back to the mraw whatever self_destroy says.
template <>
void* destroy_record<lxb_css_property_font_family_t>(lxb_css_memory_t* memory, void* style,
                                                     bool self_destroy) {
    auto* family = static_cast<lxb_css_property_font_family_t*>(style);
    if (family != nullptr) {
        lxb_css_property_family_name_t* entry = family->first;
        while (entry != nullptr) {
            // Read before the entry is freed, since the link lives inside it.
            lxb_css_property_family_name_t* next = entry->next;
            // The union holds a string only for non-generic entries; false keeps the embedded
            // string header from being freed separately.
            if (!entry->generic) lexbor_str_destroy(&entry->u.str, memory->mraw, false);
            lexbor_mraw_free(memory->mraw, entry);
            entry = next;
        }
        // With self_destroy false the record lives on, so it must not keep pointers to freed
        // entries.
        family->first = nullptr;
        family->last = nullptr;
        family->count = 0;
    }
    return destroy_record<void>(memory, style, self_destroy);
}

} // namespace

extern "C" {

#define ORV_CSS_RECORD_LIFECYCLE(record)                                                           \
    void* lxb_css_property_##record##_create(lxb_css_memory_t* memory) {                           \
        return create_record<lxb_css_property_##record##_t>(memory);                               \
    }                                                                                              \
    void* lxb_css_property_##record##_destroy(lxb_css_memory_t* memory, void* style,               \
                                              bool self_destroy) {                                 \
        return destroy_record<lxb_css_property_##record##_t>(memory, style, self_destroy);         \
    }

ORV_CSS_PROPERTY_RECORDS(ORV_CSS_RECORD_LIFECYCLE)

#undef ORV_CSS_RECORD_LIFECYCLE

} // extern "C"
