// A grid container's column tracks come from the style steps after the
// cascade: an extension rule (grid-template-columns read from the sheet's
// text, which may test the element's classes or its ancestors') or the
// style attribute's grid-template-columns over it. Whatever road a change
// takes (an eager write, a view batch, an attribute pass), every block
// restyled after it holds the tracks and the style a fresh load of the
// resulting markup gives it, and lays out where that load lays it out.
#include "support/document_markup.hpp"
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

constexpr const char* kSheet =
    "<style>body{margin:0;font-size:14px} .g{display:grid} .ig{display:inline-grid;width:150px}"
    " .cols{grid-template-columns:40px 1fr 2fr} .wide .cols{grid-template-columns:90px 1fr}"
    " .fixed{grid-template-columns:repeat(4,30px)} .b{display:block} .f{display:flex}</style>";

// One attribute write; a null value removes the attribute.
struct Write {
    const char* id;
    const char* name;
    const char* value;
};

struct Case {
    const char* name;
    const char* page;
    std::vector<Write> writes; // each step settled and laid out in turn
};

// Three cells under #a, a grid container or not.
std::string cells(const char* open_tag) {
    return std::string(open_tag) + "<div id=a1>one</div><div id=a2>two words</div><div id=a3>three</div>" +
           "<div id=a4>four</div></div>";
}

const std::vector<Case>& cases() {
    static const std::vector<Case> all = {
        {"TurnedGrid", "", {{"a", "class", "cols g"}}},
        {"TurnedBlock", "", {{"a", "class", "cols g"}, {"a", "class", "cols"}}},
        {"TurnedFlexAndBack", "", {{"a", "class", "cols g"}, {"a", "class", "cols f"}, {"a", "class", "cols g"}}},
        {"TracksByClass", "", {{"a", "class", "g"}, {"a", "class", "g fixed"}, {"a", "class", "g cols"}}},
        {"TracksDropped", "", {{"a", "class", "g cols"}, {"a", "class", "g"}}},
        {"InlineTemplate", "", {{"a", "class", "g cols"}, {"a", "style", "grid-template-columns:25px 60px"}}},
        {"InlineTemplateRemoved",
         "",
         {{"a", "style", "grid-template-columns:25px 60px"}, {"a", "class", "g"}, {"a", "style", nullptr}}},
        {"InlineDisplay", "", {{"a", "style", "display:grid"}, {"a", "style", "display:block"}}},
        {"AncestorRule", "", {{"a", "class", "g cols"}, {"o", "class", "wide"}, {"o", "class", nullptr}}},
        {"InlineGridInALine",
         "<p id=p>text <span id=s class='ig cols'><span id=s1>x</span><span id=s2>y</span></span> more</p>",
         {{"s", "class", "ig"}, {"p", "class", "wide"}, {"s", "class", "ig cols"}, {"s", "class", "cols"}}},
    };
    return all;
}

std::string page_of(const Case& c) {
    const std::string own = *c.page != '\0' ? std::string(c.page) : "<div id=o>" + cells("<div id=a class=cols>") + "</div>";
    return std::string(kSheet) + own + "<div id=after>after</div>";
}

enum class Road { Eager, ViewBatch, AttributePass };

void write(Document& document, Road road, const Write& w) {
    switch (road) {
    case Road::Eager:
        if (w.value != nullptr) {
            document.set_attribute_by_id(w.id, w.name, w.value);
        } else {
            document.remove_attribute_by_id(w.id, w.name);
        }
        break;
    case Road::ViewBatch:
        ASSERT_NE(document.begin_view_mutations(), nullptr);
        if (w.value != nullptr) {
            document.set_attribute_by_id(w.id, w.name, w.value);
        } else {
            document.remove_attribute_by_id(w.id, w.name);
        }
        document.end_view_mutations();
        break;
    case Road::AttributePass: {
        lxb_dom_element_t* body = lxb_dom_interface_element(lxb_dom_interface_node(by_id_in(document, "after"))->parent);
        detail::AttributePass pass(*probe::record_of(document), body);
        if (w.value != nullptr) {
            pass.set(by_id_in(document, w.id), w.name, w.value);
        } else {
            pass.remove(by_id_in(document, w.id), w.name);
        }
        pass.finish();
        break;
    }
    }
}

class GridTrackSteps : public ::testing::TestWithParam<std::tuple<std::size_t, Road>> {};

TEST_P(GridTrackSteps, RestyledTracksAndLayoutEqualAFreshLoad) {
    const Case& c = cases()[std::get<0>(GetParam())];
    const Road road = std::get<1>(GetParam());
    Document document;
    document.set_html(page_of(c));
    document.layout(400, 300, nullptr);
    int step = 0;
    for (const Write& w : c.writes) {
        ++step;
        write(document, road, w);
        document.layout(400, 300, nullptr);
        Document fresh;
        const std::string markup = test::serialized_markup(document);
        fresh.set_html(markup);
        fresh.layout(400, 300, nullptr);
        ASSERT_EQ(test::first_block_difference(document, fresh, {.grid_tracks = true, .rect = true}), "") << "after step " << step << "\n" << markup;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, GridTrackSteps,
                         ::testing::Combine(::testing::Range(std::size_t(0), cases().size()),
                                            ::testing::Values(Road::Eager, Road::ViewBatch, Road::AttributePass)),
                         [](const ::testing::TestParamInfo<std::tuple<std::size_t, Road>>& info) {
                             const Road road = std::get<1>(info.param);
                             return std::string(cases()[std::get<0>(info.param)].name) +
                                    (road == Road::Eager       ? "Eager"
                                     : road == Road::ViewBatch ? "ViewBatch"
                                                               : "AttributePass");
                         });

} // namespace
} // namespace orvaneui
