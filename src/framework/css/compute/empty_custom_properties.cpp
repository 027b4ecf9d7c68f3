/*
 * Hands out one shared immutable empty map, built on first call.
 */
#include "css/compute/empty_custom_properties.hpp"

namespace orvaneui::detail {

const CustomPropertyMap& empty_custom_properties() {
    static const CustomPropertyMap empty;
    return empty;
}

} // namespace orvaneui::detail
