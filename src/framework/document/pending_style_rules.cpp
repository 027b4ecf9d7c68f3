// Temporary stand-in for the extension rules, only so that loading links;
// removed when the real piece arrives.
#include "document/pending_pieces.hpp"

namespace orvaneui::detail {

void apply_font_family_fills(DocumentImpl&, std::string_view, std::string_view, const std::vector<std::string>&, int,
                             std::uint8_t, ResolvedStyle&, GridTrackHint*, std::uint8_t*) {}

} // namespace orvaneui::detail
