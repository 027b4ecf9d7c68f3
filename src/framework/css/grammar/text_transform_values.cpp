// text-transform and hanging-punctuation: up to three keywords from three
// groups, in any order, each group at most once.
#include "css/grammar/property_state_support.hpp"
#include "css/grammar/property_functions.hpp"
#include "css/grammar/text_value_support.hpp"

#include <lexbor/css/css.h>

#include <initializer_list>

using namespace orvaneui::detail::css;

namespace {

template <typename Field>
struct KeywordGroup {
    Field* field;
    std::initializer_list<lxb_css_value_type_t> members;
};

// A CSS-wide keyword or none stands alone in the first field; otherwise the
// keywords fill the field of their group.
template <typename Field>
bool parse_keyword_groups(lxb_css_parser_t* parser, const lxb_css_syntax_token_t* token,
                          std::initializer_list<KeywordGroup<Field>> groups) {
    lxb_css_value_type_t id = keyword_of(token);
    if (is_css_wide(id) || id == LXB_CSS_VALUE_NONE) {
        set_keyword(*groups.begin()->field, id);
        lxb_css_syntax_parser_consume(parser);
        return lxb_css_parser_success(parser);
    }

    for (;;) {
        const KeywordGroup<Field>* group = nullptr;
        for (const KeywordGroup<Field>& g : groups) {
            if (keyword_in(id, g.members)) group = &g;
        }
        if (group == nullptr || *group->field != 0) return orvaneui::detail::css_fail_at(parser, token);
        set_keyword(*group->field, id);

        token = consume_next(parser);
        if (token == nullptr) return lxb_css_parser_memory_fail(parser);
        if (!is_ident(token)) return lxb_css_parser_success(parser);
        id = keyword_of(token);
    }
}

} // namespace

extern "C" {

bool lxb_css_property_state_text_transform(lxb_css_parser_t* parser, const lxb_css_syntax_token_t* token,
                                           void* ctx) {
    auto* rec = record_of<lxb_css_property_text_transform_t>(ctx);
    using Field = decltype(rec->type_case);
    return parse_keyword_groups<Field>(
        parser, token,
        {{&rec->type_case, {LXB_CSS_VALUE_CAPITALIZE, LXB_CSS_VALUE_UPPERCASE, LXB_CSS_VALUE_LOWERCASE}},
         {&rec->full_width, {LXB_CSS_VALUE_FULL_WIDTH}},
         {&rec->full_size_kana, {LXB_CSS_VALUE_FULL_SIZE_KANA}}});
}

bool lxb_css_property_state_hanging_punctuation(lxb_css_parser_t* parser,
                                                const lxb_css_syntax_token_t* token, void* ctx) {
    auto* rec = record_of<lxb_css_property_hanging_punctuation_t>(ctx);
    using Field = decltype(rec->type_first);
    return parse_keyword_groups<Field>(parser, token,
                                       {{&rec->type_first, {LXB_CSS_VALUE_FIRST}},
                                        {&rec->force_allow, {LXB_CSS_VALUE_FORCE_END, LXB_CSS_VALUE_ALLOW_END}},
                                        {&rec->last, {LXB_CSS_VALUE_LAST}}});
}

} // extern "C"
