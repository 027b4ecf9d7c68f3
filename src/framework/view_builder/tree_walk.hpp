// Depth-first walks of a widget tree without recursion, so trees thousands
// of levels deep cost heap, not stack.
#pragma once

#include <vector>

namespace orvaneui::detail {

// Visits `start` and its subtree in document order (a node before its
// children) until `visit` returns true; returns that node, or null.
// `visit` must not change the children of nodes still to be visited.
template <class Node, class Visit>
Node* find_preorder(Node& start, Visit&& visit) {
    std::vector<Node*> pending{&start};
    while (!pending.empty()) {
        Node* node = pending.back();
        pending.pop_back();
        if (visit(*node)) return node;
        for (auto it = node->children.rbegin(); it != node->children.rend(); ++it) pending.push_back(&*it);
    }
    return nullptr;
}

// Visits every node of the subtree in document order.
template <class Node, class Visit>
void for_each_preorder(Node& start, Visit&& visit) {
    find_preorder(start, [&](Node& node) {
        visit(node);
        return false;
    });
}

} // namespace orvaneui::detail
