// A pass over many alike rows, whose rows may take each other's matches and
// resolved styles, leaves every block styled as a fresh load of the written
// markup styles it: rules testing the written attribute combined with :not(),
// sibling and descendant combinators, ancestors' attributes, structural
// pseudo-classes (which alike rows answer differently), :has(), :is(),
// !important, inline declarations and rules whose order the attribute
// changes. The blocks' attribute lists follow the DOM as a load reads them.
#include "support/fresh_load_blocks.hpp"
#include "support/loaded_document.hpp"

#include "document/attribute_pass.hpp"
#include "document/document_impl.hpp"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

namespace orvaneui {
namespace {

using test::by_id_in;

constexpr int kRows = 24;

struct Case {
    const char* name;
    const char* sheet;
};

// Which rows are hidden, and which chevrons are marked, in one state.
struct RowState {
    std::vector<bool> hidden;
    std::vector<bool> marked;
};

RowState state_of(int seed) {
    RowState s;
    for (int i = 0; i < kRows; ++i) {
        s.hidden.push_back(seed == 0 ? false : (i * 7 + seed) % 3 != 0);
        s.marked.push_back(seed != 0 && (i + seed) % 4 == 0);
    }
    return s;
}

// Rows of two kinds (their inline styles differ) in turn, each with a
// chevron and text; every third row has one more class. Rows have no id,
// so that alike ones can share.
std::string page(const char* sheet, const RowState& s, bool open) {
    std::string html = std::string("<style>body{margin:0} .row{display:flex;height:10px} .chev{width:4px}") +
                       sheet + "</style><div id=tree class=tree" + (open ? " data-open" : "") + ">";
    for (int i = 0; i < kRows; ++i) {
        html += std::string("<div class='row") + (i % 3 == 0 ? " y" : "") + "' style='--pad:" + std::to_string(i % 2 + 1) + "px'" +
                (s.hidden[std::size_t(i)] ? " hidden" : "") + "><div id=c" + std::to_string(i) + " class='chev" +
                (s.marked[std::size_t(i)] ? " on" : "") + "'></div>row</div>";
    }
    return html + "</div>";
}

// Writes `to` over `from` through one pass.
void write(Document& document, const RowState& from, const RowState& to, bool open_from, bool open_to) {
    detail::AttributePass pass(*probe::record_of(document), by_id_in(document, "tree"));
    if (open_from != open_to) {
        if (open_to) {
            pass.set(by_id_in(document, "tree"), "data-open", "");
        } else {
            pass.remove(by_id_in(document, "tree"), "data-open");
        }
    }
    for (int i = 0; i < kRows; ++i) {
        lxb_dom_element_t* chevron = by_id_in(document, "c" + std::to_string(i));
        lxb_dom_element_t* row = lxb_dom_interface_element(lxb_dom_interface_node(chevron)->parent);
        if (from.marked[std::size_t(i)] != to.marked[std::size_t(i)]) {
            pass.set_class(chevron, "on", to.marked[std::size_t(i)]);
        }
        // A row written twice: its class and its hidden attribute; some
        // rows' hidden attribute twice, the first time with another value.
        if (i % 5 == 0) pass.set_class(row, "x", true);
        if (i % 7 == 0) pass.set(row, "hidden", "until-found");
        if (to.hidden[std::size_t(i)]) {
            pass.set(row, "hidden", "");
        } else {
            pass.remove(row, "hidden");
        }
        if (i % 5 == 0) pass.set_class(row, "x", false);
    }
    pass.finish();
}

class AttributePassFreshLoad : public ::testing::TestWithParam<std::tuple<Case, bool>> {};

// With sharing on and off (then each element matches and resolves alone).
TEST_P(AttributePassFreshLoad, AlikeRowsStyleAsAFreshLoad) {
    const char* sheet = std::get<0>(GetParam()).sheet;
    Document document;
    probe::styles(document).share_styles = std::get<1>(GetParam());
    document.set_html(page(sheet, state_of(0), false));
    document.layout(400, 600, nullptr);
    // Through several states, each over the one before.
    const int seeds[] = {1, 2, 0, 3, 1};
    RowState from = state_of(0);
    bool open = false;
    for (int seed : seeds) {
        const RowState to = state_of(seed);
        const bool open_to = seed % 2 == 1;
        write(document, from, to, open, open_to);
        document.layout(400, 600, nullptr);
        Document fresh;
        fresh.set_html(page(sheet, to, open_to));
        fresh.layout(400, 600, nullptr);
        EXPECT_EQ(test::first_block_difference(document, fresh, {.attributes = true, .animated = true, .custom_props = true}), "") << "after state " << seed;
        from = to;
        open = open_to;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Sheets, AttributePassFreshLoad,
    ::testing::Combine(::testing::Values(
        Case{"Hidden", "[hidden]{display:none}"},
        Case{"HiddenBelowAncestorClass", ".tree [hidden]{display:none}"},
        Case{"HiddenShownAsBlock", "[hidden]{display:block;color:#0a0}"},
        Case{"NotHidden", ".row:not([hidden]){color:#f00;height:12px}"},
        Case{"NextSibling", ".row[hidden]+.row{padding-left:3px} [hidden]{height:4px}"},
        Case{"LaterSibling", ".row[hidden]~.row .chev{width:6px}"},
        Case{"DescendantOfHidden", "[hidden] .chev{width:7px;color:#00f}"},
        Case{"AncestorAttribute", ".tree[data-open] [hidden]{display:none} .tree:not([data-open]) .row{height:14px}"},
        Case{"InheritedAndCustom", "[hidden]{font-size:20px;--w:9px} .chev{width:var(--w,2px)} .row{padding-left:var(--pad)}"},
        Case{"ClassAndHidden", ".on{width:8px} .row[hidden] .on{width:11px} .x{height:30px}"},
        Case{"Structural", ".row:nth-child(odd)[hidden]{height:5px} .row:first-child{height:6px}"},
        Case{"Relational", ".row:has(.on){height:13px} .tree:has([hidden]) .chev{width:9px}"},
        Case{"IsHidden", ":is(.row[hidden], .none) .chev{width:5px} :is([hidden]){display:none}"},
        Case{"Important", "[hidden]{height:3px !important} .row{height:10px !important} .tree .row:not([hidden]){height:15px}"},
        Case{"SpecificityOrder", ".row[hidden]{height:8px} .tree .row{height:9px} div.row[hidden]{width:50px} .tree div.row{width:60px}"},
        Case{"ExtensionRules", ".row{font-family:serif;resize:none} .tree .row.y{resize:both} .row[hidden]{background-clip:content-box}"},
        Case{"ExtensionRulesBelow", ".row{cursor:pointer} .tree .row.y{cursor:move} .row[hidden] .chev{cursor:text;resize:both}"},
        Case{"InlineAgainstImportant", "[hidden]{--pad:5px !important} .row{padding-left:var(--pad)} .row[hidden]{--pad:7px}"}),
                       ::testing::Bool()),
    [](const ::testing::TestParamInfo<std::tuple<Case, bool>>& info) {
        return std::string(std::get<0>(info.param).name) + (std::get<1>(info.param) ? "Shared" : "Alone");
    });

} // namespace
} // namespace orvaneui
