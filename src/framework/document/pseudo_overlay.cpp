#include "css/cascade/pseudo_state_rules.hpp"
#include "css/cascade/style_resolver.hpp"
#include "document/block_style_steps.hpp"
#include "document/document_impl.hpp"
#include "document/block_selector_matching.hpp"

namespace orvaneui::detail {

namespace {

// Selected and checked rows keep their own look under the pointer.
bool hover_suppressed(const Block& block) {
    for (const auto& [name, value] : block.attrs) {
        if ((name == "aria-selected" || name == "aria-checked") && value == "true") return true;
    }
    return false;
}

} // namespace

void apply_pseudo_overlay(DocumentImpl& doc, const Block& block, ResolvedStyle& style) {
    // Without a resolver nothing cascades, so there is nothing to lay over.
    if (doc.styles.resolver == nullptr) return;
    if (doc.styles.pseudo_rules.empty()) return;
    // A rule needs its state on the block or on an ancestor; on a load
    // nothing has one, so this spares the selector tests. The ancestors'
    // bits cost a walk to the root: read once, and only for a rule that an
    // ancestor holds, so subject-held rules stay linear in a deep chain.
    const std::uint8_t own_states = block_state_bits(doc, block);
    int ancestor_states = -1;
    for (const PseudoRule& rule : doc.styles.pseudo_rules) {
        const std::uint8_t bit = pseudo_state_bit(rule.pseudo);
        if (bit == 0) continue;
        if (rule.holder_is_subject) {
            if ((bit & own_states) == 0) continue;
        } else {
            if (ancestor_states < 0) ancestor_states = ancestor_state_bits(doc, block.parent);
            if ((bit & ancestor_states) == 0) continue;
        }
        if (rule.pseudo == PseudoRule::Pseudo::Hover && hover_suppressed(block)) continue;
        if (!compound_matches(rule.subject, block.tag, block.id, block.classes, &block.attrs)) continue;
        if (!ancestor_chain_matches(rule.ancestors, block.parent, doc.blocks)) continue;
        const bool state = rule.holder_is_subject ? block_has_state(doc, block, rule.holder, bit)
                                                  : ancestor_has_state(doc, block.parent, rule.holder, bit);
        if (!state) continue;
        doc.styles.resolver->apply_declarations(rule.declarations, style);
    }
}

} // namespace orvaneui::detail
