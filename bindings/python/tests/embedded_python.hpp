// What the embedded-interpreter tests share: running Python source in a
// fresh namespace, and a fixture that records the unraisable reports the
// callbacks make.
#pragma once

#include <gtest/gtest.h>
#include <pybind11/embed.h>
#include <pybind11/stl.h>

#include <string>
#include <tuple>
#include <vector>

namespace orvaneui::python::test {

// Defines the Python source in a fresh namespace, which it returns.
inline pybind11::dict run(const char* source) {
    pybind11::dict scope;
    scope["__builtins__"] = pybind11::module_::import("builtins");
    pybind11::exec(source, scope);
    return scope;
}

inline pybind11::function callable(const pybind11::dict& scope, const char* name = "f") {
    return scope[name].cast<pybind11::function>();
}

inline pybind11::function function(const char* source) {
    return callable(run(source));
}

// Imports the module and records every unraisable report of a test; no
// Python error may be left pending at its end.
class UnraisableTest : public ::testing::Test {
protected:
    using Report = std::tuple<std::string, std::string, std::string, std::string>;

    void SetUp() override {
        pybind11::module_::import("_orvaneui");
        reports_ = run(R"(
reports = []
def hook(u):
    reports.append((u.exc_type.__name__, str(u.exc_value), u.object, type(u.object).__name__))
)");
        pybind11::module_::import("sys").attr("unraisablehook") = reports_["hook"];
    }
    void TearDown() override {
        auto sys = pybind11::module_::import("sys");
        sys.attr("unraisablehook") = sys.attr("__unraisablehook__");
        EXPECT_EQ(PyErr_Occurred(), nullptr) << "a Python error was left pending";
    }

    // (exception type, message, object, type of object) of each unraisable report.
    std::vector<Report> reports() { return reports_["reports"].cast<std::vector<Report>>(); }

    pybind11::dict reports_;
};

} // namespace orvaneui::python::test
