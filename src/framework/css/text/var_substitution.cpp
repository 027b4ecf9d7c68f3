/*
 * Expands var() references by copying plain text and replacing each reference with its property's
 * value or its fallback, which are expanded in turn. Substitution::run handles the outermost text,
 * and expand_reference and expand_nested recurse into each other below it. They share one output
 * string and one read budget, so a failure deep inside travels up as false to run, which cuts the
 * output back and tries the fallback. Cycles are not looked for: the depth and byte limits end
 * them.
 */
#include "css/text/var_substitution.hpp"

#include "css/text/css_function_name.hpp"
#include "css/text/declaration_text.hpp"

namespace orvaneui::detail {

namespace {

constexpr std::size_t npos = std::string_view::npos;
constexpr std::size_t kVarOpenLength = 4; // "var("

// Index of the ')' matching the '(' just before `pos`; npos when unclosed.
std::size_t closing_paren(std::string_view text, std::size_t pos) {
    // Starts at 1 for the '(' that the caller has already passed.
    int open = 1;
    for (; pos < text.size(); ++pos) {
        if (text[pos] == '(') {
            ++open;
        } else if (text[pos] == ')' && --open == 0) {
            return pos;
        }
    }
    return npos;
}

std::size_t first_comma_outside_parens(std::string_view text) {
    int open = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '(') {
            ++open;
        } else if (c == ')') {
            if (open > 0) --open;
        } else if (c == ',' && open == 0) {
            return i;
        }
    }
    return npos;
}

// The views point into the text given to read_reference. When `closed` is false, only `begin` has
// been filled in.
struct Reference {
    std::size_t begin = 0; // at "var("
    std::size_t end = 0;   // after its ')'
    std::string_view name;
    std::string_view fallback;
    bool has_fallback = false;
    bool closed = false;
};

// `at` must be a position found by find_css_function. For "1px var(--w, 2px)" and 4, the arguments
// start at 8 and the ')' is at 16, so `end` is 17, the name "--w" and the fallback "2px".
Reference read_reference(std::string_view text, std::size_t at) {
    Reference ref;
    ref.begin = at;
    const std::size_t args = at + kVarOpenLength;
    const std::size_t close = closing_paren(text, args);
    if (close == npos) return ref;
    ref.closed = true;
    ref.end = close + 1;
    const std::string_view inner = text.substr(args, close - args);
    const std::size_t comma = first_comma_outside_parens(inner);
    // Without a comma the count is npos, and substr then takes all of the inner text.
    ref.name = trim_css_ws(inner.substr(0, comma));
    if (comma != npos) {
        ref.has_fallback = true;
        ref.fallback = trim_css_ws(inner.substr(comma + 1));
    }
    return ref;
}

// One call's output and budgets. Nested levels append straight into `out`;
// a level that would pass a limit gives up, and the outermost reference it
// belongs to is then treated as missing.
class Substitution {
public:
    explicit Substitution(const CustomPropertyMap& properties) : properties_(properties) {}

    // Call it once per object, because it moves the output out. The outermost text is neither
    // charged to the read budget nor size-checked itself, but its bytes in `out_` count when
    // nested pieces are appended.
    std::string run(std::string_view text, int depth) {
        if (depth > kMaxVarDepth) return std::string(text);
        std::size_t scan = 0;
        while (true) {
            const std::size_t at = find_css_function(text, "var", scan);
            if (at == npos) break;
            out_.append(text.substr(scan, at - scan));
            const Reference ref = read_reference(text, at);
            if (!ref.closed) {
                out_.append(text.substr(at));
                return std::move(out_);
            }
            // Nested levels append directly to the output, so this length is what allows a
            // half-written expansion to be removed.
            const std::size_t mark = out_.size();
            if (!expand_reference(ref, depth)) {
                // Over a limit: the reference counts as missing.
                out_.resize(mark);
                if (ref.has_fallback && !expand_nested(ref.fallback, depth + 1)) out_.resize(mark);
            }
            scan = ref.end;
        }
        out_.append(text.substr(scan));
        return std::move(out_);
    }

private:
    bool expand_reference(const Reference& ref, int depth) {
        if (const auto it = properties_.find(std::string(ref.name)); it != properties_.end()) {
            return expand_nested(trim_css_ws(it->second), depth + 1);
        }
        if (ref.has_fallback) return expand_nested(ref.fallback, depth + 1);
        // An unknown name without a fallback adds nothing and is no failure, so "1px var(--x) red"
        // keeps the text on both sides.
        return true;
    }

    // Appends the substitution of `text` at `depth`; false past a limit.
    bool expand_nested(std::string_view text, int depth) {
        // The extra 1 makes empty values cost something too, so many references to them still use
        // up the budget. Spent budget is not given back when an expansion is undone.
        const std::size_t cost = text.size() + 1;
        if (cost > read_left_) return false;
        read_left_ -= cost;
        // Past the depth limit the text is copied as it stands, so its var() references stay in
        // the output and the expansion still succeeds.
        if (depth > kMaxVarDepth) return append(text);
        std::size_t scan = 0;
        while (true) {
            const std::size_t at = find_css_function(text, "var", scan);
            if (at == npos) return append(text.substr(scan));
            if (!append(text.substr(scan, at - scan))) return false;
            const Reference ref = read_reference(text, at);
            if (!ref.closed) return append(text.substr(at));
            if (!expand_reference(ref, depth)) return false;
            scan = ref.end;
        }
    }

    bool append(std::string_view piece) {
        // The first test keeps the subtraction in the second from wrapping.
        if (piece.size() > kMaxSubstitutedBytes || out_.size() > kMaxSubstitutedBytes - piece.size()) {
            return false;
        }
        out_.append(piece);
        return true;
    }

    // Held by reference, and values are expanded through views into it, so the map must stay alive
    // and unchanged during the run.
    const CustomPropertyMap& properties_;
    std::string out_;
    std::size_t read_left_ = kMaxVarReadBytes;
};

} // namespace

std::string substitute_var_references(std::string_view text, const CustomPropertyMap& properties,
                                      int depth) {
    // A new object for each call gives every call its full read budget.
    return Substitution(properties).run(text, depth);
}

} // namespace orvaneui::detail
