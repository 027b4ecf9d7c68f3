// Temporary: the rule list lives beside the document until the record holds it.
#include "document/pending_generated_content_rules.hpp"

#include <unordered_map>

namespace orvaneui::detail {

namespace {
std::unordered_map<const DocumentImpl*, std::vector<GeneratedContentRule>>& lists() {
    static std::unordered_map<const DocumentImpl*, std::vector<GeneratedContentRule>> map;
    return map;
}
} // namespace

std::vector<GeneratedContentRule>& generated_content_rules_of(DocumentImpl& doc) {
    return lists()[&doc];
}

void forget_generated_content_rules(const DocumentImpl& doc) {
    lists().erase(&doc);
}

} // namespace orvaneui::detail
