/*
 * Rewrites CSS text by replacing each calc() it can work out with a plain number, px length or
 * percentage, and copies everything else through. evaluate_calc finds an opening, lets a
 * CalcParser read from just after the parenthesis, and appends either the printed result or, on
 * failure, the opening itself. The parser is a recursive descent: sum calls product, product calls
 * factor, and factor returns to sum through group for nested parentheses. The viewport flags are
 * written both by a scan of the whole text and by the unit conversion; they are set to 1 here but
 * not cleared, so the caller must initialise them.
 */
#include "css/text/calc_evaluation.hpp"

#include "css/text/css_function_name.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstddef>

namespace orvaneui::detail {

namespace {

constexpr std::size_t npos = std::string_view::npos;
constexpr std::string_view kCalcOpen = "calc(";

// Parentheses and calc() nested deeper than this fail instead of recursing on.
constexpr int kMaxCalcNesting = 64;

// Lengths are converted to px as they are read, so two values of equal kind can be added without
// looking at units.
enum class CalcKind { Number = 0, Length = 1, Percentage = 2 };

struct CalcValue {
    CalcKind kind = CalcKind::Number;
    double value = 0;
};

constexpr bool is_letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
constexpr bool is_digit(char c) { return c >= '0' && c <= '9'; }
constexpr char lower(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }

bool equals_lower(std::string_view text, std::string_view lower_name) {
    if (text.size() != lower_name.size()) return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (lower(text[i]) != lower_name[i]) return false;
    }
    return true;
}

// Requires pos <= text.size(), otherwise the unsigned subtraction wraps. The parenthesis must
// follow the name directly: "CALC(" matches, "calc (" does not.
bool calc_open_at(std::string_view text, std::size_t pos) {
    return text.size() - pos >= kCalcOpen.size() && equals_lower(text.substr(pos, 4), "calc") &&
           text[pos + 4] == '(';
}

// Scans the whole text, not just calc() arguments, so a plain "50vh" also sets flags[1]. flags[0]
// stands for dependence on the width and flags[1] on the height.
void mark_viewport_units(std::string_view text, char* flags) {
    if (flags == nullptr) return;
    for (std::size_t at = 0; at < text.size(); ++at) {
        if (lower(text[at]) != 'v') continue;
        // A letter, '_' or '-' before the v means it is inside a longer name. A digit is let
        // through, since that is how "50vw" looks.
        if (at > 0) {
            const char before = text[at - 1];
            if (is_letter(before) || before == '_' || before == '-') continue;
        }
        std::size_t end = at;
        while (end < text.size() && is_letter(text[end])) ++end;
        if (end < text.size() && (is_digit(text[end]) || text[end] == '_' || text[end] == '-')) {
            continue;
        }
        const std::string_view unit = text.substr(at, end - at);
        if (equals_lower(unit, "vw") || equals_lower(unit, "vi")) {
            flags[0] = 1;
        } else if (equals_lower(unit, "vh") || equals_lower(unit, "vb")) {
            flags[1] = 1;
        } else if (equals_lower(unit, "vmin") || equals_lower(unit, "vmax")) {
            flags[0] = 1;
            flags[1] = 1;
        }
    }
}

// Meant for one calc() each: after a failure the position and nesting count stay where parsing
// stopped, so the instance must be dropped. The text and flags are borrowed and must outlive it.
class CalcParser {
public:
    CalcParser(std::string_view text, std::size_t pos, char* flags, double em, double width,
               double height)
        : text_(text), pos_(pos), flags_(flags), em_(em), width_(width), height_(height) {}

    // One expression followed by ')'; on success the position is after it.
    bool expression_then_close(CalcValue& out) {
        if (!sum(out)) return false;
        skip_ws();
        if (pos_ >= text_.size() || text_[pos_] != ')') return false;
        ++pos_;
        return true;
    }

    std::size_t position() const { return pos_; }

private:
    void skip_ws() {
        while (pos_ < text_.size() && (text_[pos_] == ' ' || text_[pos_] == '\t' ||
                                       text_[pos_] == '\n' || text_[pos_] == '\f' ||
                                       text_[pos_] == '\r')) {
            ++pos_;
        }
    }

    bool at(char c) const { return pos_ < text_.size() && text_[pos_] == c; }

    // Works from left to right and needs equal kinds on both sides: "10px + 5px" gives 15px, but
    // "100% - 20px" fails because the percentage has no basis here.
    bool sum(CalcValue& out) {
        if (!product(out)) return false;
        while (true) {
            skip_ws();
            if (!at('+') && !at('-')) return true;
            const bool minus = text_[pos_] == '-';
            ++pos_;
            CalcValue rhs;
            if (!product(rhs) || rhs.kind != out.kind) return false;
            out.value = minus ? out.value - rhs.value : out.value + rhs.value;
        }
    }

    bool product(CalcValue& out) {
        if (!factor(out)) return false;
        while (true) {
            skip_ws();
            if (!at('*') && !at('/')) return true;
            const bool divide = text_[pos_] == '/';
            ++pos_;
            CalcValue rhs;
            if (!factor(rhs)) return false;
            // At least one factor must be a plain number, and the result takes the kind of the
            // other: 2 * 3px is 6px, while 2px * 3px fails.
            if (!divide) {
                if (out.kind != CalcKind::Number && rhs.kind != CalcKind::Number) return false;
                if (out.kind == CalcKind::Number) out.kind = rhs.kind;
                out.value *= rhs.value;
                continue;
            }
            // Checked before the kinds, so a zero divisor of any kind fails. After that equal
            // kinds cancel, 10px / 5px giving the number 2, and otherwise the divisor must be a
            // plain number.
            if (rhs.value == 0) return false;
            if (rhs.kind == out.kind) {
                out.kind = CalcKind::Number;
            } else if (rhs.kind != CalcKind::Number) {
                return false;
            }
            out.value /= rhs.value;
        }
    }

    // "(" sum ")" or "calc(" sum ")", the opening already consumed.
    bool group(CalcValue& out) {
        // The outermost calc() does not pass through here, so 64 nested groups are allowed inside
        // it and the 65th fails.
        if (++nesting_ > kMaxCalcNesting) return false;
        const bool ok = expression_then_close(out);
        --nesting_;
        return ok;
    }

    bool factor(CalcValue& out) {
        skip_ws();
        if (pos_ >= text_.size()) return false;
        // A sign before a group may have blanks after it and negates the group's result. Otherwise
        // the position goes back to the sign so that number() reads it, which makes "- 5" fail as
        // an operand.
        if (at('+') || at('-')) {
            const bool minus = at('-');
            const std::size_t sign = pos_;
            ++pos_;
            skip_ws();
            if (at('(') || calc_open_at(text_, pos_)) {
                pos_ += at('(') ? 1 : kCalcOpen.size();
                if (!group(out)) return false;
                if (minus) out.value = -out.value;
                return true;
            }
            pos_ = sign;
            return number(out);
        }
        if (at('(')) {
            ++pos_;
            return group(out);
        }
        if (calc_open_at(text_, pos_)) {
            pos_ += kCalcOpen.size();
            return group(out);
        }
        return number(out);
    }

    // A decimal number with optional sign, fraction and exponent, then a unit
    // or '%'. Read without the C locale, which could make ',' the point.
    bool number(CalcValue& out) {
        std::size_t p = pos_;
        bool negative = false;
        if (p < text_.size() && (text_[p] == '+' || text_[p] == '-')) {
            negative = text_[p] == '-';
            ++p;
        }
        // std::from_chars takes no leading '+' but does accept "inf" and "nan", so the sign is
        // handled above and a digit or point is demanded first.
        if (p >= text_.size() || !(is_digit(text_[p]) || text_[p] == '.')) return false;
        double value = 0;
        const char* first = text_.data() + p;
        // An 'e' is read as an exponent only when digits follow: "1e3px" is 1000px, while "1em"
        // stops after the 1 and leaves "em" as the unit.
        const auto [end, ec] =
            std::from_chars(first, text_.data() + text_.size(), value, std::chars_format::general);
        if (ec != std::errc()) return false;
        p += static_cast<std::size_t>(end - first);
        if (negative) value = -value;

        const std::size_t unit_begin = p;
        while (p < text_.size() && is_letter(text_[p])) ++p;
        const std::string_view unit = text_.substr(unit_begin, p - unit_begin);
        if (p < text_.size() && text_[p] == '%') {
            if (!unit.empty()) return false;
            pos_ = p + 1;
            out = {CalcKind::Percentage, value};
            return true;
        }
        pos_ = p;
        if (unit.empty()) {
            out = {CalcKind::Number, value};
            return true;
        }
        double px = 0;
        if (!unit_to_px(unit, value, px)) return false;
        out = {CalcKind::Length, px};
        return true;
    }

    // An unknown unit returns false, which fails the whole expression and leaves it as text. rem
    // is fixed at 16px and does not follow em_.
    bool unit_to_px(std::string_view unit, double n, double& px) {
        if (equals_lower(unit, "px")) {
            px = n;
        } else if (equals_lower(unit, "em")) {
            px = n * em_;
        } else if (equals_lower(unit, "rem")) {
            px = n * 16;
        } else if (equals_lower(unit, "vw") || equals_lower(unit, "vi")) {
            // The flag is set before the size is tested, so the dependence is recorded even when
            // the width is unusable. The negated comparison also rejects NaN. With a width of 800,
            // 50vw becomes 400px.
            mark(true, false);
            if (!(width_ > 0)) return false;
            px = n * width_ / 100;
        } else if (equals_lower(unit, "vh") || equals_lower(unit, "vb")) {
            mark(false, true);
            if (!(height_ > 0)) return false;
            px = n * height_ / 100;
        } else if (equals_lower(unit, "vmin") || equals_lower(unit, "vmax")) {
            mark(true, true);
            if (!(width_ > 0 && height_ > 0)) return false;
            const double side =
                equals_lower(unit, "vmin") ? std::min(width_, height_) : std::max(width_, height_);
            px = n * side / 100;
        } else {
            return false;
        }
        return true;
    }

    // Needed besides the text scan, which skips a unit followed by '-': in "1vw-2px" the width
    // dependence is recorded only here.
    void mark(bool width, bool height) {
        if (flags_ == nullptr) return;
        if (width) flags_[0] = 1;
        if (height) flags_[1] = 1;
    }

    std::string_view text_;
    std::size_t pos_;
    char* flags_;
    double em_;
    double width_;
    double height_;
    int nesting_ = 0;
};

// "%g" of the value and its unit; false when the result is not a finite
// number (an overflowing product), which would print as "inf".
bool append_calc_value(std::string& out, const CalcValue& v) {
    // Must come before anything is appended, because the caller writes the original opening to the
    // same string after a false result.
    if (!std::isfinite(v.value)) return false;
    char buf[40];
    // Six significant digits are kept, so 1/3 prints as 0.333333 and 1234567px as 1.23457e+06px.
    const auto [end, ec] =
        std::to_chars(buf, buf + sizeof buf - 1, v.value, std::chars_format::general, 6);
    if (ec != std::errc()) return true; // nothing appended, as a too long "%g" text
    const std::size_t length = static_cast<std::size_t>(end - buf);
    if (length < 1 || length > 39) return true;
    out.append(buf, length);
    if (v.kind == CalcKind::Length) out.append("px");
    if (v.kind == CalcKind::Percentage) out.push_back('%');
    return true;
}

} // namespace

// With an em basis of 10, "calc(1em + 4px) auto" becomes "14px auto". Text without calc() is
// returned as a copy, though its viewport units have been flagged by then.
std::string evaluate_calc(std::string_view text, char* viewport_flags, double em_basis,
                          double viewport_width, double viewport_height) {
    if (!text.empty()) mark_viewport_units(text, viewport_flags);
    if (text.empty()) return {};
    std::size_t at = find_css_function(text, "calc");
    if (at == npos) return std::string(text);

    std::string out;
    out.reserve(text.size());
    std::size_t scan = 0;
    while (at != npos) {
        out.append(text.substr(scan, at - scan));
        const std::size_t args = at + kCalcOpen.size();
        CalcParser parser(text, args, viewport_flags, em_basis, viewport_width, viewport_height);
        CalcValue value;
        if (parser.expression_then_close(value) && append_calc_value(out, value)) {
            scan = parser.position();
        } else {
            // Only the opening is copied, as it was spelled, and the search resumes inside the
            // arguments. An inner calc() can therefore still be replaced: "calc(100% - calc(2px *
            // 3))" becomes "calc(100% - 6px)". Either branch moves scan past the opening, so the
            // loop ends.
            out.append(text.substr(at, kCalcOpen.size()));
            scan = args;
        }
        at = find_css_function(text, "calc", scan);
    }
    out.append(text.substr(scan));
    return out;
}

} // namespace orvaneui::detail
