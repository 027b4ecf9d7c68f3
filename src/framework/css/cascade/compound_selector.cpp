/*
 * Turns the text of one comma-free selector into compounds, weighs them and tests a compound
 * against an element's tag, id, classes and attributes. Parsing reads left to right through a
 * small cursor, collects the finished compounds, then splits them into the subject and its
 * ancestors in reverse order. Anything outside the small grammar makes the parse return false
 * rather than yield a partial selector. Matching looks at a single compound; walking the ancestor
 * chain and testing the state bits is left to the caller.
 */
#include "css/cascade/compound_selector.hpp"

#include "css/text/declaration_text.hpp"

#include <algorithm>

namespace orvaneui::detail {

namespace {

using Kind = CompoundSelector::Part::Kind;

// '>' is included so that "a>b" splits without spaces around the combinator.
bool ends_name(char c) {
    return is_css_ws(c) || c == '#' || c == '.' || c == ':' || c == '>' || c == '[';
}

// A cursor over borrowed text, which must outlive it. peek() does not check the end, so at_end()
// has to be tested first.
class SelectorReader {
public:
    explicit SelectorReader(std::string_view text) : text_(text) {}

    bool at_end() const { return pos_ >= text_.size(); }
    char peek() const { return text_[pos_]; }
    void advance() { ++pos_; }

    void skip_whitespace() {
        while (!at_end() && is_css_ws(peek())) ++pos_;
    }

    // Empty when the cursor already stands on a delimiter; callers use that to refuse input such
    // as "a..b" or a lone "#".
    std::string_view name() {
        const std::size_t begin = pos_;
        while (!at_end() && !ends_name(peek())) ++pos_;
        return text_.substr(begin, pos_ - begin);
    }

    // The text up to the next ']' (consumed); false when there is none.
    bool bracket_body(std::string_view& inner) {
        const std::size_t close = text_.find(']', pos_);
        if (close == std::string_view::npos) return false;
        inner = text_.substr(pos_, close - pos_);
        pos_ = close + 1;
        return true;
    }

private:
    std::string_view text_;
    std::size_t pos_ = 0;
};

// 0 also covers an empty name, which is how "::before" is refused: the name after the first colon
// ends at once on the second.
std::uint8_t pseudo_bit(std::string_view name) {
    if (name == "hover") return 1;
    if (name == "active") return 2;
    if (name == "focus") return 4;
    return 0;
}

// Reads what stands between the brackets: type="text" gives the name type and the value text, and
// a bare disabled gives a name with has_value left false.
bool read_attribute(std::string_view inner, CompoundSelector::Part& part) {
    inner = trim_css_ws(inner);
    if (inner.empty()) return false;
    part.kind = Kind::Attribute;
    std::string_view name = inner;
    const std::size_t eq = inner.find('=');
    if (eq != std::string_view::npos) {
        name = trim_css_ws(inner.substr(0, eq));
        std::string_view value = trim_css_ws(inner.substr(eq + 1));
        // Tested before the quotes come off, so [a=] is refused while [a=""] is kept as a
        // comparison with the empty value.
        if (name.empty() || value.empty()) return false;
        if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
            value.back() == value.front()) {
            value = value.substr(1, value.size() - 2);
        }
        part.value.assign(value);
        part.has_value = true;
    }
    // Whitespace or an operator character means [a b] or [a~=b] and the like.
    for (const char c : name) {
        if (is_css_ws(c) || c == '$' || c == '*' || c == '^' || c == '|' || c == '~') return false;
    }
    part.name.assign(name);
    return true;
}

// One compound at the reader's position; false when it breaks the grammar.
bool read_compound(SelectorReader& in, CompoundSelector& compound, std::uint8_t& state_bits,
                   bool& had_pseudo) {
    // Needs at least one character left; the caller has already skipped whitespace and any '>', so
    // a tag name read here cannot be empty.
    const char first = in.peek();
    if (first != '#' && first != '.' && first != ':' && first != '[') {
        compound.parts.push_back({Kind::Tag, std::string(in.name()), {}, false});
    }
    while (!in.at_end()) {
        const char c = in.peek();
        if (is_css_ws(c) || c == '>') break;
        in.advance();
        if (c == '#' || c == '.') {
            const std::string_view name = in.name();
            if (name.empty()) return false;
            compound.parts.push_back({c == '#' ? Kind::Id : Kind::Class, std::string(name), {}, false});
        } else if (c == ':') {
            const std::uint8_t bit = pseudo_bit(in.name());
            // had_pseudo is shared by the whole chain, which therefore holds at most one
            // pseudo-class, and state_bits never carries more than one bit.
            if (bit == 0 || had_pseudo) return false;
            had_pseudo = true;
            state_bits = bit;
        } else if (c == '[') {
            std::string_view inner;
            CompoundSelector::Part part;
            if (!in.bracket_body(inner) || !read_attribute(inner, part)) return false;
            compound.parts.push_back(std::move(part));
        } else {
            return false; // only reachable right after an attribute's ']'
        }
    }
    // A pseudo-class adds no part, so ":hover" alone fails here while "*:hover" passes with its
    // tag part.
    return !compound.parts.empty();
}

} // namespace

bool parse_selector_chain(std::string_view text, CompoundSelector& subject,
                          std::vector<CompoundSelector>& ancestors, std::uint8_t& state_bits) {
    subject = CompoundSelector{};
    ancestors.clear();
    state_bits = 0;

    std::vector<CompoundSelector> finished;
    std::vector<bool> took_child; // per finished compound: '>' stood before it
    bool pending_child = false;
    bool pseudo_seen = false;
    SelectorReader in(text);
    for (;;) {
        in.skip_whitespace();
        if (!in.at_end() && in.peek() == '>') {
            // Refuses a '>' with nothing on its left, as in "> a", and a doubled one, as in "a > >
            // b".
            if (finished.empty() || pending_child) return false;
            pending_child = true;
            in.advance();
            in.skip_whitespace();
            if (in.at_end()) return false;
            continue;
        }
        if (in.at_end()) break;
        // A compound after the pseudo-class would make it belong to an ancestor, so "a:hover b" is
        // refused and "a b:hover" accepted.
        if (pseudo_seen) return false;
        CompoundSelector compound;
        if (!read_compound(in, compound, state_bits, pseudo_seen)) return false;
        finished.push_back(std::move(compound));
        took_child.push_back(pending_child);
        pending_child = false;
    }
    if (pending_child || finished.empty()) return false;

    // The last compound is the subject; the others follow from right to left, each taking the flag
    // of the compound to its right. For "a > b c" the flags are false, true, false, so the
    // ancestors become b with child false, then a with child true.
    subject = std::move(finished.back());
    subject.child = false;
    ancestors.reserve(finished.size() - 1);
    for (std::size_t k = finished.size() - 1; k-- > 0;) {
        finished[k].child = took_child[k + 1];
        ancestors.push_back(std::move(finished[k]));
    }
    return true;
}

// Adds to the present counts, so one object can total a whole chain.
void SelectorCounts::add(const CompoundSelector& compound) {
    for (const CompoundSelector::Part& part : compound.parts) {
        switch (part.kind) {
        case Kind::Id: ++ids; break;
        case Kind::Class:
        case Kind::Attribute: ++classes; break;
        case Kind::Tag:
            if (part.name != "*") ++tags;
            break;
        }
    }
}

std::uint32_t SelectorCounts::packed() const {
    // 511 fills nine bits, so a full field cannot spill into the next and 600 classes still weigh
    // less than one id. One id, two classes and one tag pack to 262144 + 1024 + 1 = 263169.
    constexpr std::uint32_t cap = 511;
    return (std::min(ids, cap) << 18) | (std::min(classes, cap) << 9) | std::min(tags, cap);
}

std::uint32_t selector_specificity(const CompoundSelector& subject,
                                   const std::vector<CompoundSelector>& ancestors) {
    SelectorCounts counts;
    counts.add(subject);
    for (const CompoundSelector& compound : ancestors) counts.add(compound);
    return counts.packed();
}

std::optional<std::string_view> attribute_value(const AttributeList& list, std::string_view name) {
    for (const auto& [n, v] : list) {
        // The view points into the list's own string and lasts only as long as that entry stays
        // unchanged.
        if (n == name) return std::string_view(v);
    }
    return std::nullopt;
}

bool compound_matches(const CompoundSelector& compound, std::string_view tag, std::string_view id,
                      const std::vector<std::string>& classes, AttributeLookup attributes) {
    for (const CompoundSelector::Part& part : compound.parts) {
        switch (part.kind) {
        case Kind::Tag:
            if (part.name != "*" && part.name != tag) return false;
            break;
        case Kind::Class:
            if (std::find(classes.begin(), classes.end(), part.name) == classes.end()) return false;
            break;
        case Kind::Id:
            if (part.name != id) return false;
            break;
        case Kind::Attribute: {
            // Must come before value_of(), which calls through a function pointer that is null
            // when no attributes are known.
            if (!attributes.known()) return false;
            const std::optional<std::string_view> value = attributes.value_of(part.name);
            if (!value) return false;
            // [name] is satisfied by presence alone, even with an empty value; [name=value] needs
            // the same bytes.
            if (part.has_value && *value != part.value) return false;
            break;
        }
        }
    }
    return true;
}

} // namespace orvaneui::detail
