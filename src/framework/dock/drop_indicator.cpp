// The drop indicator's two states, written into its style and hidden flag.
#include "dock/drop_indicator.hpp"

#include "document/document_impl.hpp"
#include "document/dom_queries.hpp"
#include "document/live_mutation.hpp"

#include <string>

namespace orvaneui::detail {

// Switches the one indicator element between shown and hidden by writing its whole style together
// with the hidden attribute, and does nothing when the element is missing.
bool set_drop_indicator(DocumentImpl& doc, const DropTarget* target) {
    lxb_dom_element_t* indicator = find_dom_element_by_id(doc, "__dropind");
    if (indicator == nullptr) return false;
    if (target != nullptr && target->valid) {
        const Rect& r = target->preview;
        // With box-sizing:border-box the 2 px border lies within the preview, so a preview of
        // (10,20,300x200) covers just that area.
        const std::string style =
            "position:absolute;pointer-events:none;z-index:200;border:2px solid rgb(0,184,212);"
            "background:rgba(0,184,212,0.18);box-sizing:border-box;left:" +
            std::to_string(r.x) + "px;top:" + std::to_string(r.y) + "px;width:" + std::to_string(r.w) +
            "px;height:" + std::to_string(r.h) + "px";
        const bool styled = set_attribute_on_element(doc, indicator, "style", style);
        // The call stands left of the || so that it runs even when the style has changed; swapped,
        // a changed style would leave the element hidden.
        return remove_attribute_on_element(doc, indicator, "hidden") || styled;
    }
    const bool hidden = set_attribute_on_element(doc, indicator, "hidden", "");
    return set_attribute_on_element(doc, indicator, "style",
                                    "position:absolute;pointer-events:none;z-index:200;display:none;left:0px;"
                                    "top:0px;width:0px;height:0px") ||
           hidden;
}

} // namespace orvaneui::detail
