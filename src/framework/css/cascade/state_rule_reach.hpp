// Which styles a change of one element's hover, active or focus bit can
// reach. Lexbor matches no state, so only two kinds of rule test the bits:
// the pseudo-state rules and the extension rules with a state mask. A bit
// reaches the element's own style when such a rule holds the pseudo-class on
// its subject, and its descendants' when the pseudo-class sits on an
// ancestor compound. The answers are supersets (only the compound holding
// the pseudo-class is tested): a false answer is exact, a true one says the
// style may change.
#pragma once

#include "css/cascade/compound_selector.hpp"
#include "css/cascade/style_sources.hpp"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace orvaneui::detail {

struct StateReach {
    bool self = false;        // the element's own style may change
    bool descendants = false; // styles below it may change
};

// The rules of a document that test one state bit. Points into the
// document's rule lists: valid while they are not changed.
class StateRuleReach {
public:
    StateRuleReach(const StyleSources& styles, std::uint8_t bit);

    // Whether no rule tests the bit: a change of it restyles nothing.
    bool empty() const { return holders_.empty(); }
    // What a change of the bit on an element with these names can restyle.
    StateReach of(std::string_view tag, std::string_view id, const std::vector<std::string>& classes,
                  AttributeLookup attributes) const;

private:
    struct Holder {
        const CompoundSelector* compound = nullptr; // the one carrying the pseudo-class
        bool descendants = false;                   // it sits on an ancestor of the subject
    };
    std::vector<Holder> holders_;
};

} // namespace orvaneui::detail
