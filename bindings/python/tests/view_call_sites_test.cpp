// The View methods' fixed call sites: all in one file, each its own line
// and column, and the very locations the Python methods hand to the native
// builder. And a View that a build callable kept after its native View is
// gone.
#include "call_sites.hpp"
#include "embedded_python.hpp"
#include "view_reference.hpp"

#include "orvaneui/view.hpp"

#include <gtest/gtest.h>
#include <pybind11/embed.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>

namespace py = pybind11;
using namespace orvaneui;
using namespace orvaneui::python::test;
namespace site = orvaneui::python::call_sites;

namespace {

TEST(ViewCallSites, OneFileEachItsOwnLineAndColumn) {
    ASSERT_EQ(std::size(site::kAll), 51u);
    const std::string_view file = site::kAll[0]->file_name();
    EXPECT_TRUE(file.ends_with("bindings/python/src/call_sites.hpp")) << file;
    std::set<std::pair<std::uint_least32_t, std::uint_least32_t>> places;
    for (const std::source_location* loc : site::kAll) {
        EXPECT_EQ(std::string_view(loc->file_name()), file);
        EXPECT_TRUE(places.emplace(loc->line(), loc->column()).second) << loc->line() << ":" << loc->column();
    }
}

// A keyless widget made from Python has the id that the native call with
// the method's call site gives, under the same parent at the same place.
TEST(ViewCallSites, PythonMethodsPassTheirOwnSite) {
    py::module_::import("_orvaneui");
    const py::dict scope = run(R"(
def declare(v, name):
    calls = {
        'button': lambda: v.button('x'),
        'text': lambda: v.text('x'),
        'slider': lambda: v.slider('x', 0.5),
        'password': lambda: v.password('x'),
        'container_leaf': lambda: v.container(),
        'container_scope': lambda: v.container(build=lambda v: None),
        'element_leaf': lambda: v.element('div'),
        'element_scope': lambda: v.element('div', build=lambda v: None),
        'menu_button_id': lambda: v.menu_button('File', 'm'),
        'menu_item': lambda: v.menu_item('Open'),
        'tree_row': lambda: v.tree_row('Row'),
    }
    v.begin()
    ref = calls[name]()
    v.end()
    return ref.id()
)");
    using Native = std::function<WidgetRef(View&)>;
    const std::pair<const char*, Native> cases[] = {
        {"button", [](View& v) { return v.button("x", false, {}, site::kButton); }},
        {"text", [](View& v) { return v.text("x", {}, site::kText); }},
        {"slider", [](View& v) { return v.slider("x", 0.5, 0.0, 1.0, {}, site::kSlider); }},
        {"password", [](View& v) { return v.password("x", {}, {}, site::kPassword); }},
        {"container_leaf", [](View& v) { return v.container_ref({}, {}, site::kContainerLeaf); }},
        {"container_scope", [](View& v) { return v.container({}, {}, site::kContainerScope).ref(); }},
        {"element_leaf", [](View& v) { return v.element_ref("div", {}, {}, site::kElementLeaf); }},
        {"element_scope", [](View& v) { return v.element("div", {}, {}, site::kElementScope).ref(); }},
        {"menu_button_id", [](View& v) { return v.menu_button("File", "m", {}, site::kMenuButtonId); }},
        {"menu_item", [](View& v) { return v.menu_item("Open", {}, {}, {}, site::kMenuItem); }},
        {"tree_row", [](View& v) { return v.tree_row("Row", false, 0, {}, site::kTreeRow); }},
    };
    std::set<std::uint64_t> ids;
    for (const auto& [name, native] : cases) {
        View from_python(ViewTheme::Tavrin);
        const auto id = callable(scope, "declare")(python::borrowed_view(from_python), name).cast<std::uint64_t>();
        View reference(ViewTheme::Tavrin);
        reference.begin(nullptr);
        const std::uint64_t expected = native(reference).id();
        reference.end();
        EXPECT_EQ(id, expected) << name;
        EXPECT_TRUE(ids.insert(id).second) << name;
    }
}

// A build callable keeps the View it was given; once the native View is
// gone every method on the kept object raises, and nothing is touched.
TEST(ViewCallSites, AKeptViewRaisesOnceItsViewIsGone) {
    py::module_::import("_orvaneui");
    const py::dict scope = run(R"(
kept = []
def build(v):
    v.container(key='box', build=lambda inner: kept.append(inner))
def use():
    out = []
    for call in (lambda v: v.button('x'), lambda v: v.container(build=id), lambda v: v.diagnostics(),
                 lambda v: v.menu('m', id), lambda v: v.set_dock_size_provider(len), lambda v: v.find_widget('box')):
        try:
            call(kept[0])
            out.append('ran')
        except RuntimeError as e:
            out.append(str(e))
    return out
)");
    std::optional<View> view(std::in_place, ViewTheme::Plain);
    view->begin(nullptr);
    callable(scope, "build")(python::borrowed_view(*view));
    view->end();
    EXPECT_EQ(callable(scope, "use")().cast<std::vector<std::string>>(), std::vector<std::string>(6, "ran"));
    view.reset();
    EXPECT_EQ(callable(scope, "use")().cast<std::vector<std::string>>(),
              std::vector<std::string>(6, python::kViewGone));
}

} // namespace
