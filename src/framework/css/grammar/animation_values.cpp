// Values of the animation shorthand and its eight longhands. One animation
// per declaration. Keywords are matched as text rather than through lexbor's
// keyword table, so CSS-wide words stay names here.
#include <cstddef>

#include "css/grammar/animation_values.hpp"
#include "css/grammar/property_state_support.hpp"

using orvaneui::detail::css_declaration_record;
using orvaneui::detail::css_token_text_is;

namespace {

using Token = lxb_css_syntax_token_t;
using Animation = lxb_css_property_animation_t;

// Code that reads iteration_count has to take 0 as endless rather than as no runs.
constexpr double infinite_iterations = 0.0;

// A keyword with its length, so comparing it with a token needs no strlen.
struct Word {
    const char* text;
    std::size_t length;
};

// N counts the terminating NUL: "ease" is a char[5] and gets length 4.
template <std::size_t N>
constexpr Word word(const char (&text)[N]) {
    return {text, N - 1};
}

// The position is the code stored in the record, so `ease` is 0 and `step-end` is 6. Reordering
// changes the meaning of stored codes, and a new word also needs the matching upper bound in
// apply_animation raised.
constexpr Word timing_words[] = {word("ease"),        word("linear"),     word("ease-in"),
                                 word("ease-out"),    word("ease-in-out"), word("step-start"),
                                 word("step-end")};
constexpr Word direction_words[] = {word("normal"), word("reverse"), word("alternate"),
                                    word("alternate-reverse")};
constexpr Word fill_mode_words[] = {word("none"), word("forwards"), word("backwards"),
                                    word("both")};
// apply_animation tests for code 1, so `paused` has to stay second.
constexpr Word play_state_words[] = {word("running"), word("paused")};

// The type is checked first, so a quoted "none" or "ease" does not count as the keyword and can
// still serve as an animation name.
bool ident_is(const Token* token, Word w) {
    return token->type == LXB_CSS_SYNTAX_TOKEN_IDENT && css_token_text_is(token, w.text, w.length);
}

// The position of the identifier among `words` as the keyword's code.
template <std::size_t N>
bool keyword_code(const Token* token, const Word (&words)[N], std::uint32_t* out) {
    // `out` is written only on a match, which lets callers try several word lists with the same
    // variable.
    for (std::size_t i = 0; i < N; ++i) {
        if (ident_is(token, words[i])) {
            *out = static_cast<std::uint32_t>(i);
            return true;
        }
    }
    return false;
}

// Binds the word list so that the function has the KeywordReader signature keyword_longhand
// expects.
bool play_state_keyword(const Token* token, std::uint32_t* out) {
    return keyword_code(token, play_state_words, out);
}

template <std::size_t N>
bool unit_is(const lxb_css_syntax_token_dimension_t* dim, const char (&unit)[N]) {
    // Comparing lengths first keeps "s" from matching a longer unit that merely starts with it.
    // The lexbor call returns true on equality, unlike strncasecmp, and ignores case, so 2S is a
    // time too.
    return dim->str.length == N - 1 &&
           lexbor_str_data_ncasecmp(dim->str.data, reinterpret_cast<const lxb_char_t*>(unit), N - 1);
}

// A time in seconds: a number that is exactly 0, or a dimension in s or ms.
bool read_time(const Token* token, double* seconds) {
    if (token->type == LXB_CSS_SYNTAX_TOKEN_NUMBER) {
        // A bare number other than 0 is no time, which leaves it free to be the shorthand's
        // iteration count: in `2s 3 fade` the 3 is refused here and taken as the count.
        if (lxb_css_syntax_token_number(token)->num != 0) return false;
        *seconds = 0;
        return true;
    }
    if (token->type != LXB_CSS_SYNTAX_TOKEN_DIMENSION) return false;
    const lxb_css_syntax_token_dimension_t* dim = lxb_css_syntax_token_dimension(token);
    if (unit_is(dim, "s")) {
        *seconds = dim->num.num;
        return true;
    }
    // 250ms is stored as 0.25.
    if (unit_is(dim, "ms")) {
        *seconds = dim->num.num / 1000.0;
        return true;
    }
    return false;
}

// Reading a name can fail in two ways that need different handling: a refused token makes the
// value invalid, while an allocation failure has already been reported to the parser.
enum class NameRead { refused, read, memory };

NameRead read_name(lxb_css_parser_t* parser, const Token* token, Animation* animation) {
    if (lxb_css_property_state_animation_name_value(parser, token, animation)) {
        return NameRead::read;
    }
    // The name reader returns false in both cases, so the parser's status, which it sets only when
    // the copy fails, tells them apart.
    return parser->status == LXB_STATUS_ERROR_MEMORY_ALLOCATION ? NameRead::memory
                                                                : NameRead::refused;
}

using KeywordReader = bool (*)(const lxb_css_syntax_token_t*, std::uint32_t*);

// A longhand of one keyword, then the end.
bool keyword_longhand(lxb_css_parser_t* parser, const Token* token, std::uint32_t* field,
                      KeywordReader reader) {
    std::uint32_t code = 0;
    // The field is assigned only after the reader has accepted the token, so a refused value does
    // not change the record.
    if (!reader(token, &code)) return orvaneui::detail::css_fail_at(parser, token);
    *field = code;
    lxb_css_syntax_parser_consume(parser);
    return lxb_css_parser_success(parser);
}

// A longhand of one time, then the end.
bool time_longhand(lxb_css_parser_t* parser, const Token* token, double* field) {
    double seconds = 0;
    // The sign is not checked here. A negative delay is meaningful, and a negative duration
    // becomes 0 when the longhand is applied.
    if (!read_time(token, &seconds)) return orvaneui::detail::css_fail_at(parser, token);
    *field = seconds;
    lxb_css_syntax_parser_consume(parser);
    return lxb_css_parser_success(parser);
}

// Which components of the shorthand have been given.
struct Given {
    // Flags are needed because 0 is a valid value for the components, so the record cannot show
    // what has been set. They let the components come in mixed order, each at most once.
    bool duration = false;
    bool delay = false;
    bool count = false;
    bool timing = false;
    bool direction = false;
    bool fill_mode = false;
    bool play_state = false;
    bool name = false;
};

// An identifier for one of the keyword components, each only while unset.
bool shorthand_keyword(const Token* token, Animation* animation, Given* given) {
    std::uint32_t code = 0;
    // The first unset component that knows the word takes it. A word whose component is already
    // set falls through and can become the name: `ease ease 1s` gives the timing `ease` and an
    // animation named "ease". Likewise the first `none` sets the fill mode and a second one
    // reaches the name.
    if (!given->timing && lxb_css_property_state_animation_timing(token, &code)) {
        animation->timing = code;
        given->timing = true;
    } else if (!given->count && ident_is(token, word("infinite"))) {
        animation->iteration_count = infinite_iterations;
        given->count = true;
    } else if (!given->direction &&
               lxb_css_property_state_animation_direction_keyword(token, &code)) {
        animation->direction = code;
        given->direction = true;
    } else if (!given->fill_mode &&
               lxb_css_property_state_animation_fill_mode_keyword(token, &code)) {
        animation->fill_mode = code;
        given->fill_mode = true;
    } else if (!given->play_state && play_state_keyword(token, &code)) {
        animation->play_state = code;
        given->play_state = true;
    } else {
        return false;
    }
    return true;
}

} // namespace

extern "C" {

// Serves both the shorthand and the longhand, so the two accept the same words with the same
// codes.
bool lxb_css_property_state_animation_timing(const lxb_css_syntax_token_t* token,
                                             std::uint32_t* out) {
    return keyword_code(token, timing_words, out);
}

bool lxb_css_property_state_animation_direction_keyword(const lxb_css_syntax_token_t* token,
                                                        std::uint32_t* out) {
    return keyword_code(token, direction_words, out);
}

bool lxb_css_property_state_animation_fill_mode_keyword(const lxb_css_syntax_token_t* token,
                                                        std::uint32_t* out) {
    return keyword_code(token, fill_mode_words, out);
}

// Reads one name and consumes its token only on success, so after a refusal the caller still has
// the token to report. Callers must not consume again after true.
bool lxb_css_property_state_animation_name_value(lxb_css_parser_t* parser,
                                                 const lxb_css_syntax_token_t* token,
                                                 lxb_css_property_animation_t* animation) {
    // Tested before the general case, since `none` is an identifier too and would otherwise be
    // stored as a name.
    if (ident_is(token, word("none"))) {
        animation->name_set = 0;
        lxb_css_syntax_parser_consume(parser);
        return true;
    }
    // Returns without touching the parser's status; read_name depends on that to see a refusal
    // rather than a memory failure.
    if (token->type != LXB_CSS_SYNTAX_TOKEN_IDENT && token->type != LXB_CSS_SYNTAX_TOKEN_STRING) {
        return false;
    }
    // Copied into the parser's memory pool, because the token's text does not outlive the token;
    // the name is valid as long as that pool. The copy goes into a local first, so the record
    // changes only when it succeeded.
    lexbor_str_t name{};
    if (lxb_css_syntax_token_string_dup(lxb_css_syntax_token_string(token), &name,
                                        parser->memory->mraw) != LXB_STATUS_OK) {
        lxb_css_parser_fail(parser, LXB_STATUS_ERROR_MEMORY_ALLOCATION);
        return false;
    }
    animation->name = name;
    animation->name_set = 1;
    lxb_css_syntax_parser_consume(parser);
    return true;
}

// Each round takes one token and offers it to the components in a fixed order: time, iteration
// count, keyword, name. The order matters, since a 0 could be a time or a count, and a keyword
// would also pass as a name. The loop ends at the end token or at a token no component accepts.
bool lxb_css_property_state_animation(lxb_css_parser_t* parser,
                                      const lxb_css_syntax_token_t* token, void* ctx) {
    auto* animation = css_declaration_record<Animation>(ctx);
    // An empty value fails; asking for a token after the end token would read
    // past the value, and lexbor's recovery would never end.
    if (token->type == LXB_CSS_SYNTAX_TOKEN__END) return orvaneui::detail::css_fail_at(parser, token);
    Given given;
    for (bool first = true;; first = false) {
        // Whitespace is skipped on each round, so the end token can turn up on the first pass when
        // the value holds nothing but whitespace; `first` makes that a failure.
        token = lxb_css_syntax_parser_token_wo_ws(parser);
        if (token == nullptr) return lxb_css_parser_memory_fail(parser);

        double seconds = 0;
        // The first time is the duration and the second the delay. Once both are set a bare 0 is
        // no longer read as a time, so `0 0 0` gives duration 0, delay 0 and count 0, while a
        // third dimension such as 1s is refused below.
        if (!(given.duration && given.delay) && read_time(token, &seconds)) {
            if (!given.duration) {
                animation->duration = seconds;
                given.duration = true;
            } else {
                animation->delay = seconds;
                given.delay = true;
            }
            lxb_css_syntax_parser_consume(parser);
            continue;
        }
        // A second plain number finds the count already set and is refused by the type check that
        // follows.
        if (!given.count && token->type == LXB_CSS_SYNTAX_TOKEN_NUMBER) {
            animation->iteration_count = lxb_css_syntax_token_number(token)->num;
            given.count = true;
            lxb_css_syntax_parser_consume(parser);
            continue;
        }
        if (token->type != LXB_CSS_SYNTAX_TOKEN_IDENT &&
            token->type != LXB_CSS_SYNTAX_TOKEN_STRING) {
            // One animation only: a comma is refused like any other token.
            if (token->type == LXB_CSS_SYNTAX_TOKEN__END && !first) {
                return lxb_css_parser_success(parser);
            }
            return orvaneui::detail::css_fail_at(parser, token);
        }
        if (shorthand_keyword(token, animation, &given)) {
            lxb_css_syntax_parser_consume(parser);
            continue;
        }
        // Reached only by words no free keyword component took, so a second one makes the whole
        // value invalid, as in `fade slide`.
        if (given.name) return orvaneui::detail::css_fail_at(parser, token);
        switch (read_name(parser, token, animation)) {
        // No consume here, because the name reader has already consumed the token.
        case NameRead::read: given.name = true; break;
        case NameRead::refused: return orvaneui::detail::css_fail_at(parser, token);
        // The parser's status already holds the allocation error; calling css_fail_at would treat
        // running out of memory as an ordinary bad value.
        case NameRead::memory: return true;
        }
    }
}

// Accepts a single name, string or `none`. After a memory failure it returns true without
// declaring success, for the same reason as the shorthand.
bool lxb_css_property_state_animation_name(lxb_css_parser_t* parser,
                                           const lxb_css_syntax_token_t* token, void* ctx) {
    switch (read_name(parser, token, css_declaration_record<Animation>(ctx))) {
    case NameRead::read: return lxb_css_parser_success(parser);
    case NameRead::refused: return orvaneui::detail::css_fail_at(parser, token);
    case NameRead::memory: break;
    }
    return true;
}

bool lxb_css_property_state_animation_duration(lxb_css_parser_t* parser,
                                               const lxb_css_syntax_token_t* token, void* ctx) {
    return time_longhand(parser, token, &css_declaration_record<Animation>(ctx)->duration);
}

bool lxb_css_property_state_animation_delay(lxb_css_parser_t* parser,
                                            const lxb_css_syntax_token_t* token, void* ctx) {
    return time_longhand(parser, token, &css_declaration_record<Animation>(ctx)->delay);
}

bool lxb_css_property_state_animation_timing_function(lxb_css_parser_t* parser,
                                                      const lxb_css_syntax_token_t* token,
                                                      void* ctx) {
    return keyword_longhand(parser, token, &css_declaration_record<Animation>(ctx)->timing,
                            lxb_css_property_state_animation_timing);
}

// A word such as `ease` that the shorthand could pass on as a name is simply refused here, since
// only the four direction words are tried.
bool lxb_css_property_state_animation_direction(lxb_css_parser_t* parser,
                                                const lxb_css_syntax_token_t* token, void* ctx) {
    return keyword_longhand(parser, token, &css_declaration_record<Animation>(ctx)->direction,
                            lxb_css_property_state_animation_direction_keyword);
}

bool lxb_css_property_state_animation_fill_mode(lxb_css_parser_t* parser,
                                                const lxb_css_syntax_token_t* token, void* ctx) {
    return keyword_longhand(parser, token, &css_declaration_record<Animation>(ctx)->fill_mode,
                            lxb_css_property_state_animation_fill_mode_keyword);
}

bool lxb_css_property_state_animation_play_state(lxb_css_parser_t* parser,
                                                 const lxb_css_syntax_token_t* token, void* ctx) {
    return keyword_longhand(parser, token, &css_declaration_record<Animation>(ctx)->play_state,
                            play_state_keyword);
}

bool lxb_css_property_state_animation_iteration_count(lxb_css_parser_t* parser,
                                                      const lxb_css_syntax_token_t* token,
                                                      void* ctx) {
    auto* animation = css_declaration_record<Animation>(ctx);
    // Fractions such as 2.5 are kept as they are. Negative counts are not refused at this point;
    // they become 0 when the longhand is applied.
    if (token->type == LXB_CSS_SYNTAX_TOKEN_NUMBER) {
        animation->iteration_count = lxb_css_syntax_token_number(token)->num;
    } else if (ident_is(token, word("infinite"))) {
        animation->iteration_count = infinite_iterations;
    } else {
        return orvaneui::detail::css_fail_at(parser, token);
    }
    // Both accepted branches leave their token unconsumed, so it is consumed once here; the
    // refusing branch has already returned.
    lxb_css_syntax_parser_consume(parser);
    return lxb_css_parser_success(parser);
}

} // extern "C"
