// The area floating panels live in: the float host's border box, or a smaller
// element that stands for it (data-tvr-float-host, such as the document
// pane's body). Tear-off places new panels by these too.
#pragma once

#include "orvaneui/types.hpp"

namespace orvaneui::detail {

struct DocumentImpl;

// Border box of the first block, in block order, whose element has class
// "tvr-dock--floathost"; all zero when none.
Rect root_float_host_bounds(const DocumentImpl& doc);

// The box dock panels must stay inside: of the blocks whose element has
// data-tvr-float-host but is not the float host itself and whose box is not
// empty, the one of smallest area (the earlier on a tie); else the root
// float host's box; all zero when neither exists.
Rect document_float_host_bounds(const DocumentImpl& doc);

} // namespace orvaneui::detail
