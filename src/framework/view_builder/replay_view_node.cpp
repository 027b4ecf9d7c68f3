/*
 * Turns a finished subtree into create calls on a sink, using a stack of pending steps that each
 * carry the parent and index their call needs. The steps point into the tree, so it must not
 * change during the walk.
 */
#include "view_builder/replay_view_node.hpp"

#include <vector>

namespace orvaneui::detail {

void replay_view_node(ViewSink& sink, const WidgetNode& node, const WidgetNode* parent, std::uint64_t index) {
    struct Step {
        const WidgetNode* node;
        const WidgetNode* parent;
        std::uint64_t index;
    };
    std::vector<Step> pending{{&node, parent, index}};
    while (!pending.empty()) {
        const Step step = pending.back();
        pending.pop_back();
        const WidgetNode& n = *step.node;
        if (n.kind == WidgetKind::RawHtml) {
            sink.create_raw_html(n, step.parent, step.index);
            if (!n.text.empty()) sink.set_raw_html(n, n.text);
        } else if (n.kind == WidgetKind::Text) {
            sink.create_text(n, step.parent, step.index);
        } else {
            sink.create_element(n, step.parent, step.index);
            // Pushed last to first, so child 0 is popped first and its whole subtree is sent
            // before child 1.
            for (std::size_t i = n.children.size(); i-- > 0;) pending.push_back({&n.children[i], &n, i});
        }
    }
}

} // namespace orvaneui::detail
