// Static records holding each row's initial value (the table's initial
// column). Shared by every document and never written after start-up.
#pragma once

#include <cstdint>

#include "css/grammar/property_records.hpp"

namespace orvaneui::detail {

#define ORV_CSS_INITIAL_DECLARE_record(stem, record) extern lxb_css_property_##record##_t css_initial_##stem;
#define ORV_CSS_INITIAL_DECLARE_none(stem, record)
#define ORV_CSS_INITIAL_DECLARE_marker(stem, record)
#define ORV_CSS_INITIAL_DECLARE(id, enum_name, name, stem, state, record, initial, inherited, layout) \
    ORV_CSS_INITIAL_DECLARE_##initial(stem, record)

ORV_CSS_PROPERTY_ROWS(ORV_CSS_INITIAL_DECLARE)

#undef ORV_CSS_INITIAL_DECLARE
#undef ORV_CSS_INITIAL_DECLARE_record
#undef ORV_CSS_INITIAL_DECLARE_none
#undef ORV_CSS_INITIAL_DECLARE_marker

} // namespace orvaneui::detail

// The initial column of a row: the record, null, or for the two marker rows
// their own id as a plain number.
#define ORV_CSS_INITIAL_COLUMN_record(id, stem) static_cast<void*>(&orvaneui::detail::css_initial_##stem)
#define ORV_CSS_INITIAL_COLUMN_none(id, stem) nullptr
#define ORV_CSS_INITIAL_COLUMN_marker(id, stem) reinterpret_cast<void*>(std::uintptr_t{id})
