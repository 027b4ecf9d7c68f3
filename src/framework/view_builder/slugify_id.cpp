// Free text made into an element id.
#include "view_builder/slugify_id.hpp"

namespace orvaneui::detail {

std::string slugify_id(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    // Dropped bytes leave this flag alone, so separators on both sides of one still make a single
    // hyphen: "a-é-b" becomes "a-b".
    bool separated = false;
    for (const char c : text) {
        if (c >= 'A' && c <= 'Z') {
            out += char(c - 'A' + 'a');
            separated = false;
        } else if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) {
            out += c;
            separated = false;
        } else if (c == ' ' || c == '_' || c == '-') {
            if (!out.empty() && !separated) out += '-';
            separated = true;
        }
    }
    while (!out.empty() && out.back() == '-') out.pop_back();
    // The result is never empty, but different texts can share an id.
    return out.empty() ? std::string("color") : out;
}

} // namespace orvaneui::detail
