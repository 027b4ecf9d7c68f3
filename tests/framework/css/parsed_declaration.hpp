// One declaration list parsed through lexbor (and so through the property
// table), with the first declaration's type, record and serialized value.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "css_parse_fixture.hpp"

namespace orvaneui::test {

// A declaration that must fail, and the property it must be recorded under.
using RefusedCase = std::pair<std::string_view, std::uintptr_t>;
// A declaration and the value text it must serialize to.
using RoundTripCase = std::pair<std::string_view, std::string_view>;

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

} // namespace orvaneui::test
