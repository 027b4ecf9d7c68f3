// A seeded walk of random view mutations below #orv-root: the draw, the
// elements to pick from, and the view-sink steps (create under a made node,
// remove a made node, settle the batch) that per-document index tests check
// against a scan after every step.
#pragma once

#include "document/dom_walk.hpp"
#include "orvaneui/document.hpp"
#include "orvaneui/view_sink.hpp"
#include "support/loaded_document.hpp"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace orvaneui::test {

class ViewMutationWalk {
public:
    // Opens a view batch on `document`; the destructor closes it.
    ViewMutationWalk(Document& document, std::uint32_t seed)
        : document_(document), seed_(seed), sink_(document.begin_view_mutations()) {}
    ~ViewMutationWalk() { document_.end_view_mutations(); }
    ViewMutationWalk(const ViewMutationWalk&) = delete;
    ViewMutationWalk& operator=(const ViewMutationWalk&) = delete;

    // A number below `bound` (> 0), from a linear congruential draw.
    std::uint32_t next(std::uint32_t bound) {
        seed_ = seed_ * 1664525u + 1013904223u;
        return (seed_ >> 8) % bound;
    }

    // Every element below #orv-root, in pre-order.
    std::vector<lxb_dom_element_t*> elements() {
        std::vector<lxb_dom_element_t*> out;
        lxb_dom_node_t* root = lxb_dom_interface_node(by_id_in(document_, "orv-root"));
        for (lxb_dom_node_t* n = root->first_child; n != nullptr; n = detail::next_in_subtree(n, root)) {
            if (detail::is_element_node(n)) out.push_back(lxb_dom_interface_element(n));
        }
        return out;
    }

    lxb_dom_element_t* pick(const std::vector<lxb_dom_element_t*>& from) {
        return from[next(std::uint32_t(from.size()))];
    }

    ViewSink& sink() { return *sink_; }
    bool has_made() const { return !made_.empty(); }

    // Creates `node` under the view root or a node made earlier, at a random index.
    void create(WidgetNode node) {
        // By index: the push may move the nodes.
        const std::size_t parent = made_.empty() || next(2) == 0 ? made_.size() : next(std::uint32_t(made_.size()));
        made_.push_back(std::move(node));
        sink_->create_element(made_.back(), parent + 1 < made_.size() ? &made_[parent] : nullptr, next(4));
    }

    // Removes a node made earlier; there must be one.
    void remove_made() {
        const std::size_t victim = next(std::uint32_t(made_.size()));
        sink_->remove(made_[victim]);
        made_.erase(made_.begin() + std::ptrdiff_t(victim));
    }

    // Ends the batch, which settles it, and opens the next.
    void settle() {
        document_.end_view_mutations();
        sink_ = document_.begin_view_mutations();
    }

private:
    Document& document_;
    std::uint32_t seed_;
    ViewSink* sink_;
    std::vector<WidgetNode> made_;
};

} // namespace orvaneui::test
