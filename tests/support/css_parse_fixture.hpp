// CSS parsed through lexbor's public parser (which runs our property table),
// and the table runners of the value tests:
//   - css parse fixture: CssParse, the declarations with their records;
//   - parsed declaration: one declaration list with its first declaration;
//   - css value expect: expected records and the table runners
//     (ExpectAccepted, ExpectRefused / ExpectRejected, ExpectPrinted), the one
//     table style of the value tests.
#pragma once

#include "css/grammar/property_functions.hpp"

#include <lexbor/css/css.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace orvaneui::test {

// === css parse fixture =====================================================
// Parses CSS through lexbor's public parser (which runs our property table)
// and hands back the declarations with their records.
//
//   orvaneui::test::CssParse css;
//   auto decls = css.declarations("margin: 1px 2px; color: red !important");
//   decls[0].type == ORV_CSS_PROPERTY_MARGIN;
//   decls[0].as<lxb_css_property_margin_t>().top ...
//   css_serialize_value(decls[0]) == "1px 2px";
//   auto one = css.declaration("width: 10px");   // exactly one, else type ~0
//
// run_value_state runs any value parser (or a test state around a reader)
// over the tokens of one value, outside the property table.

struct CssDeclaration {
    std::uintptr_t type = ~std::uintptr_t{0}; // row id; ~0 when nothing was parsed
    void* record = nullptr;
    bool important = false;
    const lxb_css_rule_declaration_t* rule = nullptr;

    template <typename Record>
    const Record& as() const {
        return *static_cast<const Record*>(record);
    }
};

inline lxb_status_t css_append_text(const lxb_char_t* data, size_t len, void* ctx) {
    static_cast<std::string*>(ctx)->append(reinterpret_cast<const char*>(data), len);
    return LXB_STATUS_OK;
}

// The value text of a declaration as its row's serializer prints it.
inline std::string css_serialize_value(const CssDeclaration& d) {
    std::string out;
    lxb_css_property_serialize(d.record, d.type, css_append_text, &out);
    return out;
}

// A record printed by the serializer of row `type`.
inline std::string css_serialize_record(const void* record, std::uintptr_t type) {
    std::string out;
    lxb_css_property_serialize(record, type, css_append_text, &out);
    return out;
}

// The whole declaration as lexbor prints it: "name: value[ !important]".
inline std::string css_serialize_declaration(const CssDeclaration& d) {
    std::string out;
    lxb_css_rule_declaration_serialize(d.rule, css_append_text, &out);
    return out;
}

class CssParse {
public:
    CssParse() {
        memory_ = lxb_css_memory_create();
        lxb_css_memory_init(memory_, 128);
        parser_ = lxb_css_parser_create();
        lxb_css_parser_init(parser_, nullptr);
        lxb_css_parser_selectors_init(parser_);
        lxb_css_parser_memory_set(parser_, memory_);
    }
    ~CssParse() {
        for (lxb_css_rule_declaration_list_t* list : lists_) {
            lxb_css_rule_declaration_list_destroy(list, true);
        }
        for (lxb_css_stylesheet_t* sst : sheets_) lxb_css_stylesheet_destroy(sst, false);
        lxb_css_parser_selectors_destroy(parser_);
        lxb_css_parser_destroy(parser_, true);
        lxb_css_memory_destroy(memory_, true);
    }
    CssParse(const CssParse&) = delete;
    CssParse& operator=(const CssParse&) = delete;

    // A declaration list such as the body of a style attribute.
    std::vector<CssDeclaration> declarations(std::string_view text) {
        lxb_css_rule_declaration_list_t* list = lxb_css_declaration_list_parse(
            parser_, reinterpret_cast<const lxb_char_t*>(text.data()), text.size());
        std::vector<CssDeclaration> out;
        if (list == nullptr) return out;
        lists_.push_back(list);
        collect(list, &out);
        return out;
    }

    // Exactly one declaration; a default CssDeclaration (type ~0) otherwise.
    CssDeclaration declaration(std::string_view text) {
        std::vector<CssDeclaration> all = declarations(text);
        return all.size() == 1 ? all[0] : CssDeclaration{};
    }

    // The declarations of every style rule of a style sheet, in order.
    std::vector<CssDeclaration> stylesheet(std::string_view text) {
        lxb_css_stylesheet_t* sst = lxb_css_stylesheet_create(memory_);
        std::vector<CssDeclaration> out;
        if (sst == nullptr) return out;
        sheets_.push_back(sst);
        status_ = lxb_css_stylesheet_parse(sst, parser_,
                                           reinterpret_cast<const lxb_char_t*>(text.data()),
                                           text.size());
        walk(sst->root, &out);
        return out;
    }

    // Runs `state` as the value parser of a single declaration whose value is
    // `value`; the state receives `user` as its context and must end with
    // lxb_css_parser_success/failed like any value parser. Returns the
    // parser's status (2 after a memory failure).
    lxb_status_t run_value_state(std::string_view value, lxb_css_parser_state_f state,
                                 void* user) {
        probe_state() = state;
        probe_user() = user;
        static const lxb_css_syntax_cb_declarations_t callbacks = {
            {lxb_css_state_cb_declarations()->cb.failed, probe_done}, probe_name, probe_end};
        std::string text = "probe: ";
        text.append(value);
        lxb_css_rule_declaration_list_t* list = lxb_css_syntax_parse_declarations(
            parser_, &callbacks, reinterpret_cast<const lxb_char_t*>(text.data()), text.size());
        if (list != nullptr) lists_.push_back(list);
        return parser_->status;
    }

    lxb_status_t status() const { return status_; }
    lxb_css_parser_t* parser() { return parser_; }
    lxb_css_memory_t* memory() { return memory_; }

private:
    static lxb_css_parser_state_f& probe_state() {
        static thread_local lxb_css_parser_state_f state = nullptr;
        return state;
    }
    static void*& probe_user() {
        static thread_local void* user = nullptr;
        return user;
    }
    static bool probe_trampoline(lxb_css_parser_t* parser, const lxb_css_syntax_token_t* token,
                                 void*) {
        return probe_state()(parser, token, probe_user());
    }
    static lxb_css_parser_state_f probe_name(lxb_css_parser_t*, const lxb_css_syntax_token_t*,
                                             void*, void** out_rule) {
        *out_rule = nullptr;
        return probe_trampoline;
    }
    static lxb_status_t probe_end(lxb_css_parser_t*, void*, void*, const lxb_css_syntax_token_t*,
                                  lxb_css_syntax_declaration_offset_t*, bool, bool) {
        return LXB_STATUS_OK;
    }
    static lxb_status_t probe_done(lxb_css_parser_t*, const lxb_css_syntax_token_t*, void*,
                                   bool) {
        return LXB_STATUS_OK;
    }

    static void collect(const lxb_css_rule_declaration_list_t* list,
                        std::vector<CssDeclaration>* out) {
        for (const lxb_css_rule_t* r = list->first; r != nullptr; r = r->next) {
            if (r->type != LXB_CSS_RULE_DECLARATION) continue;
            const auto* d = lxb_css_rule_declaration(r);
            out->push_back({d->type, d->u.user, d->important, d});
        }
    }

    static void walk(const lxb_css_rule_t* rule, std::vector<CssDeclaration>* out) {
        if (rule == nullptr) return;
        switch (rule->type) {
        case LXB_CSS_RULE_LIST:
            for (const lxb_css_rule_t* r = lxb_css_rule_list(rule)->first; r != nullptr;
                 r = r->next) {
                walk(r, out);
            }
            break;
        case LXB_CSS_RULE_STYLE: {
            const auto* style = lxb_css_rule_style(rule);
            if (style->declarations != nullptr) collect(style->declarations, out);
            walk(lxb_css_rule(style->child), out);
            break;
        }
        default: break;
        }
    }

    lxb_css_memory_t* memory_ = nullptr;
    lxb_css_parser_t* parser_ = nullptr;
    lxb_status_t status_ = LXB_STATUS_OK;
    std::vector<lxb_css_rule_declaration_list_t*> lists_;
    std::vector<lxb_css_stylesheet_t*> sheets_;
};

// === parsed declaration ====================================================
// One declaration list parsed through lexbor (and so through the property
// table), with the first declaration's type, record and serialized value.

class ParsedDeclaration {
public:
    explicit ParsedDeclaration(std::string_view text) : all_(css_.declarations(text)) {}

    lxb_status_t status() { return lxb_css_parser_status(css_.parser()); }
    std::size_t count() const { return all_.size(); }
    std::uintptr_t type() const { return all_.empty() ? ~std::uintptr_t{0} : all_[0].type; }

    template <typename Record>
    const Record& record() const {
        return all_[0].as<Record>();
    }

    // The id that an #undef declaration keeps of the property that failed.
    std::uintptr_t failed_id() const {
        if (type() != ORV_CSS_PROPERTY__UNDEF) return ~std::uintptr_t{0};
        return record<lxb_css_property__undef_t>().type;
    }

    std::string value_text() const { return css_serialize_value(all_[0]); }

private:
    CssParse css_;
    std::vector<CssDeclaration> all_;
};

// === css value expect ======================================================
// Expected values and table runners for value-parser tests: build the
// length-percentages a record should hold, and check declarations parsed
// through lexbor against them.

namespace css_expect {

using LengthPercentage = lxb_css_value_length_percentage_t;

// Units come from three lexbor enums; take any of them.
inline LengthPercentage length(double num, unsigned unit = LXB_CSS_UNIT_PX) {
    LengthPercentage v{};
    v.type = LXB_CSS_VALUE__LENGTH;
    v.u.length.num = num;
    v.u.length.unit = static_cast<lxb_css_unit_t>(unit);
    return v;
}

inline LengthPercentage zero() {
    LengthPercentage v{};
    v.type = LXB_CSS_VALUE__NUMBER;
    return v;
}

inline LengthPercentage percent(double num) {
    LengthPercentage v{};
    v.type = LXB_CSS_VALUE__PERCENTAGE;
    v.u.percentage.num = num;
    return v;
}

inline LengthPercentage keyword(lxb_css_value_type_t id) {
    LengthPercentage v{};
    v.type = id;
    return v;
}

inline const LengthPercentage kUnset{};

inline lxb_css_value_type_t kw(const char* name) {
    return lxb_css_value_by_name(reinterpret_cast<const lxb_char_t*>(name), std::strlen(name));
}

inline ::testing::AssertionResult Same(const LengthPercentage& got, const LengthPercentage& want) {
    if (got.type != want.type) {
        return ::testing::AssertionFailure() << "type " << got.type << ", want " << want.type;
    }
    if ((got.type == LXB_CSS_VALUE__LENGTH || got.type == LXB_CSS_VALUE__NUMBER) &&
        (got.u.length.num != want.u.length.num || got.u.length.unit != want.u.length.unit)) {
        return ::testing::AssertionFailure()
               << "length " << got.u.length.num << " unit " << got.u.length.unit << ", want "
               << want.u.length.num << " unit " << want.u.length.unit;
    }
    if (got.type == LXB_CSS_VALUE__PERCENTAGE && got.u.percentage.num != want.u.percentage.num) {
        return ::testing::AssertionFailure()
               << "percentage " << got.u.percentage.num << ", want " << want.u.percentage.num;
    }
    return ::testing::AssertionSuccess();
}

inline ::testing::AssertionResult SameWidth(const lxb_css_value_length_type_t& got, lxb_css_value_type_t type,
                                     double num = 0, unsigned unit = LXB_CSS_UNIT__UNDEF) {
    if (got.type != type) {
        return ::testing::AssertionFailure() << "type " << got.type << ", want " << type;
    }
    if ((type == LXB_CSS_VALUE__LENGTH || type == LXB_CSS_VALUE__NUMBER) &&
        (got.length.num != num || got.length.unit != unit)) {
        return ::testing::AssertionFailure() << "length " << got.length.num << " unit "
                                             << got.length.unit << ", want " << num << " unit " << unit;
    }
    return ::testing::AssertionSuccess();
}

template <typename Record>
struct Accepted {
    const char* declaration;
    std::function<void(const Record&)> check;
};

// Each declaration must parse as the row `id` and pass its check.
template <typename Record>
void ExpectAccepted(std::uintptr_t id, std::initializer_list<Accepted<Record>> cases) {
    for (const Accepted<Record>& c : cases) {
        SCOPED_TRACE(c.declaration);
        CssParse css;
        const CssDeclaration d = css.declaration(c.declaration);
        ASSERT_EQ(d.type, id);
        c.check(d.as<Record>());
    }
}

// A declaration whose value must fail, and the row its #undef record keeps.
struct Refused {
    const char* declaration;
    std::uintptr_t row;
};

// The declaration must fail its value and survive as #undef of `row`.
inline void ExpectRefusedOne(const char* text, std::uintptr_t row) {
    SCOPED_TRACE(text);
    CssParse css;
    const CssDeclaration d = css.declaration(text);
    ASSERT_EQ(d.type, ORV_CSS_PROPERTY__UNDEF);
    EXPECT_EQ(d.as<lxb_css_property__undef_t>().type, row);
    // A refused value fails its declaration only, never the parse.
    EXPECT_EQ(lxb_css_parser_status(css.parser()), LXB_STATUS_OK);
}

// Every row of a table of refused declarations of several properties.
inline void ExpectRefused(std::span<const Refused> cases) {
    for (const Refused& c : cases) ExpectRefusedOne(c.declaration, c.row);
}

// Each declaration must fail its value and survive as #undef of row `id`.
inline void ExpectRejected(std::uintptr_t id, std::initializer_list<const char*> declarations) {
    for (const char* text : declarations) ExpectRefusedOne(text, id);
}

struct RoundTrip {
    const char* declaration;
    const char* printed; // the value as its row serializes it
};

// Each declaration must parse into a row whose value prints as given.
inline void ExpectPrinted(std::span<const RoundTrip> cases) {
    for (const RoundTrip& c : cases) {
        SCOPED_TRACE(c.declaration);
        CssParse css;
        const CssDeclaration d = css.declaration(c.declaration);
        ASSERT_NE(d.type, ORV_CSS_PROPERTY__UNDEF);
        ASSERT_NE(d.type, ~std::uintptr_t{0});
        EXPECT_EQ(css_serialize_value(d), c.printed);
    }
}

inline void ExpectPrinted(std::initializer_list<RoundTrip> cases) {
    ExpectPrinted(std::span<const RoundTrip>(cases.begin(), cases.size()));
}

} // namespace css_expect

} // namespace orvaneui::test
