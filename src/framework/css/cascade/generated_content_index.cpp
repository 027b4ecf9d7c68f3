/*
 * Keeps two sets of buckets, one per side, which rebuild fills in a single pass over the rules and
 * candidates reads by joining the rest list with the bucket of each class token. Both pick the
 * side by the same test on the after flag. The results are positions, not rules, so they mean
 * something only against the list last given to rebuild.
 */
#include "css/cascade/generated_content_index.hpp"

#include <algorithm>

namespace orvaneui::detail {

namespace {

bool is_class_separator(char c) { return c == ' ' || c == '\t' || c == '\n'; }

// One class is enough as a key, since an element must carry all the classes of a compound to match
// it.
const std::string* first_class(const CompoundSelector& compound) {
    for (const CompoundSelector::Part& part : compound.parts) {
        if (part.kind == CompoundSelector::Part::Kind::Class) return &part.name;
    }
    return nullptr;
}

} // namespace

void GeneratedContentIndex::clear() {
    for (Side& side : sides_) {
        side.by_class.clear();
        side.rest.clear();
    }
    rule_count_ = 0;
}

void GeneratedContentIndex::rebuild(const std::vector<GeneratedContentRule>& rules) {
    clear();
    for (std::uint32_t i = 0; i < rules.size(); ++i) {
        Side& side = sides_[rules[i].after != 0 ? 1 : 0];
        const std::string* key = first_class(rules[i].subject);
        (key != nullptr ? side.by_class[*key] : side.rest).push_back(i);
    }
    rule_count_ = rules.size();
}

void GeneratedContentIndex::candidates(std::string_view classes, std::uint8_t after,
                                       std::vector<std::uint32_t>& out) const {
    const Side& side = sides_[after != 0 ? 1 : 0];
    out.assign(side.rest.begin(), side.rest.end());
    if (side.by_class.empty()) return;
    std::size_t buckets = 0;
    std::size_t i = 0;
    while (i < classes.size()) {
        while (i < classes.size() && is_class_separator(classes[i])) ++i;
        const std::size_t start = i;
        while (i < classes.size() && !is_class_separator(classes[i])) ++i;
        if (i == start) continue;
        const auto hit = side.by_class.find(classes.substr(start, i - start));
        if (hit == side.by_class.end()) continue;
        out.insert(out.end(), hit->second.begin(), hit->second.end());
        ++buckets;
    }
    // The rest alone, or one bucket alone, is in order already.
    if (buckets == 0 || (buckets == 1 && side.rest.empty())) return;
    // Rest {0, 4} and bucket {2} join as {0, 4, 2}, hence the sort; class="a a" adds bucket a
    // twice, hence the unique.
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
}

} // namespace orvaneui::detail
