// The rules that test a state bit, and what a change of it can restyle.
#include "css/cascade/state_rule_reach.hpp"

namespace orvaneui::detail {

StateRuleReach::StateRuleReach(const StyleSources& styles, std::uint8_t bit) {
    if (bit == 0) return;
    for (const PseudoRule& rule : styles.pseudo_rules) {
        if ((pseudo_state_bit(rule.pseudo) & bit) == 0) continue;
        holders_.push_back({&rule.holder, !rule.holder_is_subject});
    }
    // Extension rules test the element's own bits, wherever the selector
    // named the pseudo-class.
    for (const ExtensionRule& rule : styles.extension_rules) {
        if ((rule.state_mask & bit) != 0) holders_.push_back({&rule.subject, false});
    }
}

StateReach StateRuleReach::of(std::string_view tag, std::string_view id, const std::vector<std::string>& classes,
                              AttributeLookup attributes) const {
    StateReach reach;
    for (const Holder& holder : holders_) {
        bool& side = holder.descendants ? reach.descendants : reach.self;
        if (side || !compound_matches(*holder.compound, tag, id, classes, attributes)) continue;
        side = true;
        if (reach.self && reach.descendants) break;
    }
    return reach;
}

} // namespace orvaneui::detail
