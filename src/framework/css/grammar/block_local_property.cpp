// The block-local rows, looked up by name through the property table.
#include "css/grammar/block_local_property.hpp"

#include "css/grammar/property_ids.hpp"

#include <lexbor/css/css.h>

namespace orvaneui::detail {

// Finds the table row for the name by pointer and length, then tests the row's id against the
// block-local set.
bool css_property_is_block_local(std::string_view name) {
    if (name.empty()) return false;
    const lxb_css_entry_data_t* row =
        lxb_css_property_by_name(reinterpret_cast<const lxb_char_t*>(name.data()), name.size());
    if (row == nullptr) return false;
    switch (row->unique) {
// Turns each listed row into a case label, so extending the list needs no edit here.
#define ORV_CSS_BLOCK_LOCAL_CASE(enum_name) case enum_name:
        ORV_CSS_BLOCK_LOCAL_ROWS(ORV_CSS_BLOCK_LOCAL_CASE)
#undef ORV_CSS_BLOCK_LOCAL_CASE
        return true;
    default:
        return false;
    }
}

} // namespace orvaneui::detail
