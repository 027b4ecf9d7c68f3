// Finding the element a trigger names.
#include "document/trigger_target.hpp"

#include "css/text/css_whitespace.hpp"
#include "document/block_helpers.hpp"
#include "document/dom_queries.hpp"

#include <algorithm>
#include <string_view>

namespace orvaneui::detail {

lxb_dom_element_t* tvr_target_for_trigger(DocumentImpl& doc, lxb_dom_element_t* trigger) {
    if (trigger == nullptr) return nullptr;
    std::string_view text = attr_view(trigger, "data-tvr-target");
    // Tested before trimming: a data-tvr-target of spaces alone still keeps href from being read,
    // and the result is null.
    if (text.empty()) text = attr_view(trigger, "href");
    text = trim_css_ws(text);
    if (text.empty() || text.front() != '#') return nullptr;
    text = trim_css_ws(text.substr(1));
    // The id ends at the first whitespace: " # menu open " trims to "# menu open", then "menu
    // open", and yields "menu". Without whitespace the whole text stays.
    const std::size_t end = std::find_if(text.begin(), text.end(), is_css_ws) - text.begin();
    text = text.substr(0, end);
    if (text.empty()) return nullptr;
    return find_dom_element_by_id(doc, text);
}

} // namespace orvaneui::detail
