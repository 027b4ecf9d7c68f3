/*
 * Finds the first element in tree order that carries an id within a scope, without walking the
 * tree, and copes with duplicate ids. The first holder of an id is stored inline, and further ones
 * go to a set that is allocated when needed. Neither records tree order, so a lookup compares the
 * candidates by their place in the tree and remembers the winner until add or forget raises the
 * generation. The map does not own the elements, so an element must be forgotten before it is
 * freed.
 */
#include "document/id_map.hpp"

#include <algorithm>
#include <iterator>
#include <vector>

namespace orvaneui::detail {
namespace {

const lxb_dom_node_t* node_of(const lxb_dom_element_t* element) {
    return lxb_dom_interface_node(const_cast<lxb_dom_element_t*>(element));
}

// The walk starts at the element itself, so a scope lies below itself and can be the answer to its
// own lookup.
bool lies_below(const lxb_dom_element_t* element, const lxb_dom_node_t* scope) {
    for (const lxb_dom_node_t* n = node_of(element); n != nullptr; n = n->parent) {
        if (n == scope) return true;
    }
    return false;
}

// Ancestors from the root down to the node itself.
std::vector<const lxb_dom_node_t*> path_from_root(const lxb_dom_node_t* node) {
    std::vector<const lxb_dom_node_t*> path;
    for (const lxb_dom_node_t* n = node; n != nullptr; n = n->parent) path.push_back(n);
    std::reverse(path.begin(), path.end());
    return path;
}

// Whether a comes before b in tree order; both lie below one root.
bool precedes(const lxb_dom_element_t* a, const lxb_dom_element_t* b) {
    const std::vector<const lxb_dom_node_t*> pa = path_from_root(node_of(a));
    const std::vector<const lxb_dom_node_t*> pb = path_from_root(node_of(b));
    std::size_t i = 0;
    while (i < pa.size() && i < pb.size() && pa[i] == pb[i]) ++i;
    if (i == pa.size()) return true;  // a is an ancestor of b (or b itself)
    if (i == pb.size()) return false; // b is an ancestor of a
    // The paths part at i, so pa[i] and pb[i] are siblings. For html, body, p against html, body,
    // div, i is 2 and the walk looks for the div among the siblings after the p. Not finding it
    // means that b comes first.
    for (const lxb_dom_node_t* n = pa[i]->next; n != nullptr; n = n->next) {
        if (n == pb[i]) return true;
    }
    return false;
}

} // namespace

// The view points into the attribute's own storage and is good only until the attribute changes or
// goes away.
std::string_view element_id_view(const lxb_dom_element_t* element) {
    if (element == nullptr || element->attr_id == nullptr || element->attr_id->value == nullptr) return {};
    const lexbor_str_t* value = element->attr_id->value;
    return {reinterpret_cast<const char*>(value->data), value->length};
}

// The id is read from the element, so it has to be set before the call. Adding the same holder
// twice changes nothing but the generation, which merely costs a recomputed answer.
void IdMap::add(lxb_dom_element_t* element) {
    const std::string_view id = element_id_view(element);
    if (id.empty()) return;
    ++generation_;
    auto found = by_id_.find(id);
    if (found == by_id_.end()) {
        by_id_.emplace(std::string(id), Holders{element, {}});
        return;
    }
    Holders& holders = found->second;
    if (holders.first == element) return;
    if (holders.first == nullptr) {
        holders.first = element;
        return;
    }
    if (!holders.more) holders.more = std::make_unique<More>();
    holders.more->set.insert(element);
}

void IdMap::forget(const lxb_dom_element_t* element) {
    if (by_id_.empty() || element == nullptr) return;
    ++generation_;
    // Answers whether the element was a holder. When the inline one goes, an arbitrary one from
    // the set takes its place: with first = A and the set {B, C}, forgetting A may leave first = C
    // and {B}. A null first therefore means that no holder is left.
    auto drop_from = [element](Holders& holders) {
        if (holders.first == element) {
            if (!holders.more || holders.more->set.empty()) {
                holders.first = nullptr;
            } else {
                auto next = holders.more->set.begin();
                holders.first = *next;
                holders.more->set.erase(next);
            }
            return true;
        }
        return holders.more && holders.more->set.erase(const_cast<lxb_dom_element_t*>(element)) != 0;
    };
    // The quick way needs the id the element was added under, so forget belongs before an id
    // change, not after it.
    const std::string_view id = element_id_view(element);
    if (id.empty()) return;
    auto found = by_id_.find(id);
    if (found != by_id_.end() && drop_from(found->second)) {
        if (found->second.first == nullptr) by_id_.erase(found);
        return;
    }
    // Its id changed without a word: look everywhere, so that nothing is left
    // pointing at it.
    for (auto it = by_id_.begin(); it != by_id_.end(); ++it) {
        if (drop_from(it->second)) {
            if (it->second.first == nullptr) by_id_.erase(it);
            // Returning at once matters, as the erase has invalidated the iterator.
            return;
        }
    }
}

lxb_dom_element_t* IdMap::first_in(const lxb_dom_node_t* scope, std::string_view id) const {
    if (id.empty() || scope == nullptr) return nullptr;
    auto found = by_id_.find(id);
    if (found == by_id_.end()) return nullptr;
    const Holders& holders = found->second;
    // Checks the live id and position rather than trusting the entry, so a holder outside the
    // scope or with another id by now is passed over.
    auto qualifies = [&](const lxb_dom_element_t* e) { return element_id_view(e) == id && lies_below(e, scope); };
    More* more = holders.more.get();
    if (more != nullptr && more->answered_generation == generation_ && more->answered_scope == scope &&
        more->answer != nullptr && qualifies(more->answer)) {
        // Reached only when there are duplicates; a single holder is cheap enough to check
        // directly. A remembered null is not reused, so a failed lookup is worked out again.
        return more->answer;
    }
    lxb_dom_element_t* best = holders.first != nullptr && qualifies(holders.first) ? holders.first : nullptr;
    if (more != nullptr) {
        for (lxb_dom_element_t* e : more->set) {
            if (!qualifies(e)) continue;
            if (best == nullptr || precedes(e, best)) best = e;
        }
        // Written through a pointer from a const method, so lookups on one map must not run at the
        // same time.
        more->answered_scope = scope;
        more->answer = best;
        more->answered_generation = generation_;
    }
    return best;
}

std::size_t IdMap::heap_bytes() const {
    // A hash node holds the key, the holders, the cached hash and a link.
    constexpr std::size_t kNode = sizeof(std::string) + sizeof(Holders) + 2 * sizeof(void*);
    std::size_t bytes = by_id_.size() * kNode + by_id_.bucket_count() * sizeof(void*);
    for (const auto& [key, holders] : by_id_) {
        // Shorter keys are taken to sit inside the string object, already counted in the node.
        // With a 32-byte std::string, a key of 31 characters or more adds its capacity and
        // terminator. The total is an estimate, not a measurement.
        if (key.size() >= sizeof(std::string) - 1) bytes += key.capacity() + 1;
        if (holders.more) {
            // The set's record, its buckets and one node per element.
            bytes += sizeof(*holders.more) + holders.more->set.bucket_count() * sizeof(void*) +
                     holders.more->set.size() * 2 * sizeof(void*);
        }
    }
    return bytes;
}

} // namespace orvaneui::detail
