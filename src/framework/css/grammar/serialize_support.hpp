// Pieces that property serializers share: writing literal text, keywords
// and the lexbor value shapes through the serialize callback, stopping at
// the first non-zero status.
#pragma once

#include <cstring>
#include <string_view>

#include <lexbor/css/value.h>

#define ORV_CSS_TRY(expr)                                                                          \
    do {                                                                                           \
        lxb_status_t orv_css_status_ = (expr);                                                     \
        if (orv_css_status_ != LXB_STATUS_OK) return orv_css_status_;                              \
    } while (false)

namespace orvaneui::detail {

inline lxb_status_t css_write(lexbor_serialize_cb_f cb, void* ctx, std::string_view text) {
    return cb(reinterpret_cast<const lxb_char_t*>(text.data()), text.size(), ctx);
}

inline lxb_status_t css_blank(lexbor_serialize_cb_f cb, void* ctx) {
    return css_write(cb, ctx, " ");
}

// A length-percentage: nothing when unset; `_length` and `_number` print the
// length, `_percentage` the percentage, any other type its keyword.
inline lxb_status_t css_length_percentage(const lxb_css_value_length_percentage_t& lp,
                                          lexbor_serialize_cb_f cb, void* ctx) {
    switch (lp.type) {
    case 0: return LXB_STATUS_OK;
    case LXB_CSS_VALUE__LENGTH:
    case LXB_CSS_VALUE__NUMBER: return lxb_css_value_length_sr(&lp.u.length, cb, ctx);
    case LXB_CSS_VALUE__PERCENTAGE: return lxb_css_value_percentage_sr(&lp.u.percentage, cb, ctx);
    default: return lxb_css_value_serialize(lp.type, cb, ctx);
    }
}

// A length-type: nothing when unset; `_length` and `_number` the length, else
// the keyword.
inline lxb_status_t css_length_type(const lxb_css_value_length_type_t& lt,
                                    lexbor_serialize_cb_f cb, void* ctx) {
    switch (lt.type) {
    case 0: return LXB_STATUS_OK;
    case LXB_CSS_VALUE__LENGTH:
    case LXB_CSS_VALUE__NUMBER: return lxb_css_value_length_sr(&lt.length, cb, ctx);
    default: return lxb_css_value_serialize(lt.type, cb, ctx);
    }
}

// Two length-percentages are equal when their types are, and for `_length`
// and `_number` their numbers and units, for `_percentage` their numbers.
inline bool css_same_length_percentage(const lxb_css_value_length_percentage_t& a,
                                       const lxb_css_value_length_percentage_t& b) {
    if (a.type != b.type) return false;
    switch (a.type) {
    case LXB_CSS_VALUE__LENGTH:
    case LXB_CSS_VALUE__NUMBER:
        return a.u.length.num == b.u.length.num && a.u.length.unit == b.u.length.unit;
    case LXB_CSS_VALUE__PERCENTAGE: return a.u.percentage.num == b.u.percentage.num;
    default: return true;
    }
}

} // namespace orvaneui::detail
