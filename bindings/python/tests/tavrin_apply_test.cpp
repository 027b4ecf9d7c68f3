// _tavrin_apply with a native App: the bundle becomes the App's user
// stylesheet as App::set_stylesheet installs it; None is a missing native
// reference.
#include "orvaneui/app.hpp"
#include "orvaneui/tavrin.hpp"
#include "support/app_probe.hpp"
#include "support/document_probe.hpp"

#include <gtest/gtest.h>
#include <pybind11/embed.h>

namespace py = pybind11;
using namespace orvaneui;
namespace ap = orvaneui::test::app_probe;

namespace {

TEST(TavrinApply, InstallsTheBundleAsTheUserStylesheet) {
    py::object app = py::module_::import("app_scaffold").attr("plain_app")();
    App& native = app.cast<App&>();
    ap::dirty(native) = false;
    ap::view_loaded(native) = true;
    EXPECT_TRUE(py::module_::import("_orvaneui").attr("_tavrin_apply")(app).is_none());
    EXPECT_EQ(test::probe::user_css(native.document()), tavrin::css_bundle());
    EXPECT_EQ(test::probe::user_css_base_url(native.document()), "frameworks/css/");
    EXPECT_TRUE(ap::dirty(native));
    EXPECT_FALSE(ap::view_loaded(native)); // a loaded view is loaded afresh
}

TEST(TavrinApply, NoneIsAMissingNativeReference) {
    py::module_::import("app_scaffold");
    try {
        py::module_::import("_orvaneui").attr("_tavrin_apply")(py::none());
        FAIL() << "no exception";
    } catch (py::error_already_set& e) {
        EXPECT_TRUE(e.matches(PyExc_RuntimeError));
        EXPECT_EQ(py::str(e.value()).cast<std::string>(), "");
    }
}

} // namespace
