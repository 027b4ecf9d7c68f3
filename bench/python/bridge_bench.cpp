// A Python event handler called from C++ in a loop, as the window loop calls
// it: bare (ready Python arguments, one vectorcall) and through the decision
// bridge (lock, an Event and a hover chain converted, the result decided).
// bench/python/call_overhead.py reports the difference against its goal.
#include "callable_bridge.hpp"
#include "families.hpp"

#include "orvaneui/document.hpp"
#include "orvaneui/event.hpp"

#include <benchmark/benchmark.h>
#include <pybind11/embed.h>

#include <vector>

namespace py = pybind11;
using namespace orvaneui;

PYBIND11_EMBEDDED_MODULE(_orvaneui, m) {
    python::define_module(m);
}

namespace {

using HoverChain = std::vector<Document::HoverInfo>;

py::function handler() {
    py::dict scope;
    scope["__builtins__"] = py::module_::import("builtins");
    py::exec("def on_event(event, chain):\n    return None\n", scope);
    return scope["on_event"].cast<py::function>();
}

HoverChain chain_of(int length) {
    HoverChain chain;
    for (int i = 0; i < length; ++i) {
        Document::HoverInfo info;
        info.valid = true;
        info.tag = "div";
        info.elem_id = "row-" + std::to_string(i);
        info.classes = {"tvr-row", "selected"};
        info.attrs = {{"id", info.elem_id}, {"class", "tvr-row selected"}};
        info.bounds = {0, 20 * i, 300, 20};
        chain.push_back(info);
    }
    return chain;
}

// The same call with its arguments already Python objects.
void BM_BarePythonCall(benchmark::State& state) {
    py::function f = handler();
    py::object event = py::cast(Event{});
    py::object chain = py::cast(chain_of(int(state.range(0))));
    PyObject* argv[] = {event.ptr(), chain.ptr()};
    for (auto _ : state) {
        PyObject* result = PyObject_Vectorcall(f.ptr(), argv, 2, nullptr);
        benchmark::DoNotOptimize(result == Py_None);
        Py_DECREF(result);
    }
}
BENCHMARK(BM_BarePythonCall)->Arg(0)->Arg(3);

void BM_DecisionBridge(benchmark::State& state) {
    auto decide = python::decision_bridge<const Event&, const HoverChain&>(handler(), "App.on_event");
    Event event;
    event.type = EventType::MouseMove;
    const HoverChain chain = chain_of(int(state.range(0)));
    for (auto _ : state) {
        benchmark::DoNotOptimize(decide(event, chain));
    }
}
BENCHMARK(BM_DecisionBridge)->Arg(0)->Arg(3);

// The same from a thread that does not hold the lock when it calls.
void BM_DecisionBridgeUnlocked(benchmark::State& state) {
    auto decide = python::decision_bridge<const Event&, const HoverChain&>(handler(), "App.on_event");
    const Event event;
    const HoverChain chain;
    py::gil_scoped_release unlocked;
    for (auto _ : state) {
        benchmark::DoNotOptimize(decide(event, chain));
    }
}
BENCHMARK(BM_DecisionBridgeUnlocked);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    py::scoped_interpreter interpreter;
    py::module_::import("_orvaneui");
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
