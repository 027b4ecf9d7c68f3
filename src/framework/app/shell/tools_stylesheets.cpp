// The devtools stylesheet list and its two replies.
#include "app/shell/tools_stylesheets.hpp"

#include "app/shell/tools_replies.hpp"
#include "app/shell/tools_reply_json.hpp"
#include "css/cascade/style_text.hpp"
#include "document/block_helpers.hpp"
#include "document/dom_walk.hpp"

#include <lexbor/dom/interfaces/element.h>

namespace orvaneui::detail {
namespace {

// What one entry of the list costs beside its label.
constexpr std::size_t kSheetEntryBytes = 64;

} // namespace

// The names go into the JSON unescaped, so they must stay free of quotes and backslashes.
const char* tools_sheet_origin_name(ToolsSheetOrigin origin) {
    switch (origin) {
    case ToolsSheetOrigin::Link: return "link";
    case ToolsSheetOrigin::Style: return "style";
    case ToolsSheetOrigin::User: return "user";
    }
    return "link";
}

// A sheet's position in this vector is the index the viewer sends back. Both replies must
// therefore build the list the same way, and an index holds only while the document's sheets stay
// the same.
std::vector<ToolsSheet> tools_collect_stylesheets(const DocumentImpl& doc) {
    std::vector<ToolsSheet> sheets;
    if (doc.html_document != nullptr) {
        lxb_dom_node_t* top = lxb_dom_interface_node(doc.html_document);
        int style_count = 0;
        for (lxb_dom_node_t* n = top; n != nullptr; n = next_in_subtree(n, top)) {
            if (!is_element_node(n)) continue;
            lxb_dom_element_t* element = lxb_dom_interface_element(n);
            const std::string_view tag = tag_view(element);
            // The whole attribute value is compared, so a rel of "alternate stylesheet" is not
            // listed.
            if (tag == "link" && attr_view(element, "rel") == "stylesheet") {
                sheets.push_back({ToolsSheetOrigin::Link, attr_string(element, "href"), {}, false});
            } else if (tag == "style") {
                // The number counts style elements alone and differs from the list index: a link
                // followed by two style elements gives indexes 0, 1 and 2, with the styles
                // labelled #1 and #2.
                sheets.push_back({ToolsSheetOrigin::Style, "<style> #" + std::to_string(++style_count),
                                  node_text(n, ComputedStyle::WhiteSpace::Pre), true});
            }
        }
    }
    // The user sheet comes last, so adding or removing it does not shift the indexes of the page's
    // own sheets.
    if (!doc.user_css.empty()) {
        sheets.push_back({ToolsSheetOrigin::User,
                          doc.user_css_base_url.empty() ? std::string("user stylesheet") : doc.user_css_base_url,
                          doc.user_css, true});
    }
    return sheets;
}

// Without a document this answers an empty list rather than an error. Every sheet's text is
// gathered for the byte counts, but only the labels and sizes are sent.
std::string tools_stylesheets_reply(DocumentImpl* doc, const ToolsCommand& command) {
    const std::vector<ToolsSheet> sheets = doc != nullptr ? tools_collect_stylesheets(*doc) : std::vector<ToolsSheet>();
    std::string result = "{\"sheets\":[";
    ToolsTextBudget budget{kToolsMaxHtmlBytes};
    for (std::size_t i = 0; i < sheets.size(); ++i) {
        const ToolsSheet& sheet = sheets[i];
        // Each entry costs its label and its fixed part: a page of many
        // style elements fills the budget too.
        if (budget.left < kSheetEntryBytes) {
            budget.cut = true;
            break;
        }
        // The test above keeps this subtraction from wrapping. At 64 bytes each, a budget of
        // 0x80000 bytes ends the list after 8192 entries even when all labels are empty.
        budget.left -= kSheetEntryBytes;
        if (i > 0) result += ',';
        result += "{\"index\":";
        tools_json_append_int(result, i);
        result += ",\"origin\":\"";
        result += tools_sheet_origin_name(sheet.origin);
        result += "\",\"label\":";
        tools_append_string(result, sheet.label, budget);
        result += ",\"bytes\":";
        // -1 marks a link whose text has not been loaded, to tell it from an empty style element,
        // which reports 0.
        tools_json_append_int(result, sheet.loaded ? static_cast<long long>(sheet.text.size()) : -1LL);
        result += '}';
    }
    result += ']';
    if (budget.cut) result += ",\"truncated\":true";
    result += '}';
    return tools_result_reply(command.id, result);
}

std::string tools_stylesheet_text_reply(DocumentImpl* doc, const ToolsCommand& command) {
    std::vector<ToolsSheet> sheets = doc != nullptr ? tools_collect_stylesheets(*doc) : std::vector<ToolsSheet>();
    // The sign is tested before the cast, which would turn a negative index into a huge one. A
    // null document has an empty list and always ends here, so the code below may dereference doc.
    if (command.index < 0 || std::size_t(command.index) >= sheets.size()) {
        return tools_error_reply(command.id, ToolsError::NoSuchStylesheet);
    }
    // The list is a local copy, so text loaded below is not kept: each request for a link asks the
    // loader again. With no loader or an empty href the text stays empty and the reply still
    // succeeds.
    ToolsSheet& sheet = sheets[std::size_t(command.index)];
    // A link's text is only what the document's loader (and its confinement)
    // hands out for the href.
    if (!sheet.loaded && doc->resource_loader && !sheet.label.empty()) sheet.text = doc->resource_loader(sheet.label);
    // The cut is made on the raw text; escaping afterwards can make the reply longer than the
    // limit.
    const bool truncated = tools_cut_text(sheet.text, kToolsMaxSheetBytes);
    std::string result;
    result.reserve(sheet.text.size() + sheet.text.size() / 8 + 48);
    result += "{\"index\":";
    tools_json_append_int(result, command.index);
    result += ",\"text\":";
    tools_append_string(result, sheet.text);
    if (truncated) result += ",\"truncated\":true";
    result += '}';
    return tools_result_reply(command.id, result);
}

} // namespace orvaneui::detail
