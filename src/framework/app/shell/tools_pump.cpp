// tools_pump: the UI thread answers the devtools viewer's queued document
// requests, one reply per request, in arrival order.
#include "orvaneui/tools_pump.hpp"

#include "app/shell/tools_replies.hpp"
#include "document/document_impl.hpp"
#include "document/settle.hpp"
#include "orvaneui/document.hpp"

#include <vector>

namespace orvaneui {
namespace detail {

std::string tools_reply(DocumentImpl* doc, const ToolsCommand& command) {
    switch (command.kind) {
    case ToolsCommandKind::DomDocument: return tools_dom_document_reply(doc, command);
    case ToolsCommandKind::DomChildren: return tools_dom_children_reply(doc, command);
    case ToolsCommandKind::DomHtml: return tools_dom_html_reply(doc, command);
    case ToolsCommandKind::CssBoxModel: return tools_box_model_reply(doc, command);
    case ToolsCommandKind::Stylesheets: return tools_stylesheets_reply(doc, command);
    case ToolsCommandKind::StylesheetText: return tools_stylesheet_text_reply(doc, command);
    }
    return tools_error_reply(command.id, ToolsError::UnknownMethod);
}

} // namespace detail

void tools_pump(Document& doc) {
    if (!detail::tools_has_pending_commands()) return;
    std::vector<detail::ToolsCommand> commands;
    if (!detail::tools_take_commands(commands)) return;
    detail::DocumentImpl* impl = detail::document_impl(doc);
    // The replies read the live document: the writes before them settle first.
    if (impl != nullptr) detail::settle(*impl);
    for (const detail::ToolsCommand& command : commands) {
        detail::tools_push_response(command.generation, detail::tools_reply(impl, command));
    }
}

} // namespace orvaneui
