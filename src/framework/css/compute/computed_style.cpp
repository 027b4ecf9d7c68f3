#include "orvaneui/computed_style.hpp"

namespace orvaneui {

void ComputedStyle::release() const {
    // acq_rel: the deleting thread must see every write made by the holders
    // that released before it.
    if (ref_count.fetch_sub(1, std::memory_order_acq_rel) == 1) delete this;
}

} // namespace orvaneui
