/*
 * Narrows a rule list down to the positions worth testing against one element. Building files each
 * position under the first class its subject names, or in the side's rest when it names none. A
 * lookup copies one side's rest, appends the bucket of each class token it finds, and sorts the
 * result only if several lists went in. Positions must therefore be added in ascending order,
 * since a single list is returned as it stands.
 */
#include "css/cascade/subject_class_index.hpp"

#include <algorithm>

namespace orvaneui::detail {

namespace {

bool is_class_separator(char c) { return c == ' ' || c == '\t' || c == '\n'; }

// A subject such as .a.b is filed under a alone; b is left to the caller's own test.
const std::string* first_class(const CompoundSelector& compound) {
    for (const CompoundSelector::Part& part : compound.parts) {
        if (part.kind == CompoundSelector::Part::Kind::Class) return &part.name;
    }
    return nullptr;
}

} // namespace

void SubjectClassIndex::clear() {
    for (Side& side : sides_) {
        side.by_class.clear();
        side.rest.clear();
    }
    rule_count_ = 0;
}

void SubjectClassIndex::add(std::uint8_t side_number, const CompoundSelector& subject, std::uint32_t position) {
    Side& side = sides_[side_number != 0 ? 1 : 0];
    const std::string* key = first_class(subject);
    (key != nullptr ? side.by_class[*key] : side.rest).push_back(position);
}

bool SubjectClassIndex::add_bucket(const Side& side, std::string_view token, std::vector<std::uint32_t>& out) const {
    const auto hit = side.by_class.find(token);
    if (hit == side.by_class.end()) return false;
    out.insert(out.end(), hit->second.begin(), hit->second.end());
    return true;
}

void SubjectClassIndex::finish(const Side& side, std::size_t buckets, std::vector<std::uint32_t>& out) {
    // The rest alone, or one bucket alone, is in order already.
    if (buckets == 0 || (buckets == 1 && side.rest.empty())) return;
    std::sort(out.begin(), out.end());
    // A class repeated in the attribute appends its bucket twice: for "a a" with bucket 1, 4 the
    // list is 1, 4, 1, 4, and this brings it back to 1, 4.
    out.erase(std::unique(out.begin(), out.end()), out.end());
}

void SubjectClassIndex::candidates(std::string_view classes, std::uint8_t side_number,
                                   std::vector<std::uint32_t>& out) const {
    const Side& side = sides_[side_number != 0 ? 1 : 0];
    out.assign(side.rest.begin(), side.rest.end());
    if (side.by_class.empty()) return;
    std::size_t buckets = 0;
    std::size_t i = 0;
    while (i < classes.size()) {
        while (i < classes.size() && is_class_separator(classes[i])) ++i;
        const std::size_t start = i;
        while (i < classes.size() && !is_class_separator(classes[i])) ++i;
        // Trailing separators end the scan with an empty token, which must not be looked up.
        if (i > start && add_bucket(side, classes.substr(start, i - start), out)) ++buckets;
    }
    finish(side, buckets, out);
}

void SubjectClassIndex::candidates(const std::vector<std::string>& classes, std::uint8_t side_number,
                                   std::vector<std::uint32_t>& out) const {
    const Side& side = sides_[side_number != 0 ? 1 : 0];
    out.assign(side.rest.begin(), side.rest.end());
    if (side.by_class.empty()) return;
    std::size_t buckets = 0;
    for (const std::string& token : classes) {
        if (add_bucket(side, token, out)) ++buckets;
    }
    finish(side, buckets, out);
}

} // namespace orvaneui::detail
