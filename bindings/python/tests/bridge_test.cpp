// The callable bridges from the native side, in a program that embeds the
// interpreter: each kind's conversions and failure rules, the holder's
// release (also from another thread and after finalisation), and the input
// snapshots that reach Python only from native code.
#include "callable_bridge.hpp"
#include "embedded_python.hpp"

#include "orvaneui/document.hpp"
#include "orvaneui/event.hpp"

#include <gtest/gtest.h>
#include <pybind11/embed.h>

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <stdexcept>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

namespace py = pybind11;
using namespace orvaneui;
using namespace orvaneui::python;

// An argument whose conversion to Python fails with a standard exception or
// with something that is none.
struct Explosive {
    // Chooses what cast throws: std::logic_error when true, the int 7 when false.
    bool standard = true;
};

namespace pybind11::detail {
template <>
struct type_caster<Explosive> {
    PYBIND11_TYPE_CASTER(Explosive, const_name("Explosive"));
    bool load(handle, bool) { return false; }
    // Runs while a bridge converts its arguments, before the Python callable is called, so the
    // callables given an Explosive in these tests never run their bodies.
    static handle cast(const Explosive& value, return_value_policy, handle) {
        if (value.standard) {
            throw std::logic_error("converter broke");
        }
        // An int does not derive from std::exception, so a handler for standard exceptions misses
        // it; this tells a bridge that catches those from one that catches everything.
        throw 7;
    }
};
} // namespace pybind11::detail

namespace {

using HoverChain = std::vector<Document::HoverInfo>;

using test::callable;
using test::function;
using test::run;
using Bridge = test::UnraisableTest;

const char* kRaise = "def f(*args):\n    raise ValueError('boom')\n";

TEST_F(Bridge, NotificationPassesArgumentsAndDropsTheResult) {
    py::dict scope = run("calls = []\ndef f(*args):\n    calls.append(args)\n    return 'ignored'\n");
    auto notify = notification_bridge<double, std::string_view, int>(callable(scope), "App.on_frame");
    notify(0.25, "größe", -3);
    // Comparing the repr checks types as well as values: the double arrives as a float, the
    // string_view as a str decoded from UTF-8, and all three in one positional call.
    EXPECT_EQ(py::repr(scope["calls"]).cast<std::string>(), "[(0.25, 'größe', -3)]");
    EXPECT_TRUE(reports().empty());
}

TEST_F(Bridge, NotificationReportsEachKindOfFailureAndReturns) {
    auto raising = notification_bridge<>(function(kRaise), "App.on_frame");
    testing::internal::CaptureStderr();
    raising();
    // A Python error goes to reports() and leaves stderr empty; the conversion failures below do
    // the reverse, so both places are checked in both cases.
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    using Report = std::tuple<std::string, std::string, std::string, std::string>;
    EXPECT_EQ(reports(), (std::vector<Report>{{"ValueError", "boom", "App.on_frame", "str"}}));

    auto converting = notification_bridge<Explosive>(function("def f(x): pass"), "Button.on_click");
    testing::internal::CaptureStderr();
    converting(Explosive{true});
    converting(Explosive{false});
    // The logic_error adds its what() after a colon; the int has no message, so its line ends
    // after the label. A notification swallows even the int, unlike the decision and builder
    // bridges.
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "OrvaneUI Python callback failed (Button.on_click): converter broke\n"
              "OrvaneUI Python callback failed (Button.on_click)\n");
    EXPECT_EQ(reports().size(), 1u);
}

TEST_F(Bridge, DecisionConvertsTheResult) {
    struct Case {
        const char* result;
        bool decided;
    };
    const Case cases[] = {
        {"None", false}, {"True", true},  {"False", false}, {"1", true},          {"0", false},
        {"0.0", false},  {"2.5", true},   {"Yes()", true},  {"No()", false},      {"-1", true},
    };
    for (const Case& c : cases) {
        std::string source = "class Yes:\n    def __bool__(self): return True\n"
                             "class No:\n    def __len__(self): return 0\n    def __bool__(self): return False\n"
                             "def f(event, chain):\n    return " +
                             std::string(c.result) + "\n";
        auto decide = decision_bridge<const Event&, const HoverChain&>(function(source.c_str()), "App.on_event");
        EXPECT_EQ(decide(Event{}, {}), c.decided) << c.result;
    }
    EXPECT_TRUE(reports().empty());
}

// Both results are truthy in Python, yet neither type defines __bool__, and pybind11's conversion
// to bool does not fall back on the length. The cast fails with a standard exception, so a line
// goes to stderr and the decision is false.
TEST_F(Bridge, DecisionWithoutTruthValueIsAStandardFailure) {
    for (const char* result : {"'yes'", "[1]"}) {
        std::string source = std::string("def f(e, c):\n    return ") + result + "\n";
        auto decide = decision_bridge<const Event&, const HoverChain&>(function(source.c_str()), "App.on_event");
        testing::internal::CaptureStderr();
        EXPECT_FALSE(decide(Event{}, {}));
        const std::string line = testing::internal::GetCapturedStderr();
        // rfind with position 0 can match only at the start, which makes this a prefix test. How
        // pybind11's message goes on depends on how it was built, so the rest stays open.
        EXPECT_EQ(line.rfind("OrvaneUI Python callback failed (App.on_event): Unable to cast Python instance of type ", 0),
                  0u)
            << line;
        EXPECT_EQ(line.back(), '\n');
    }
    EXPECT_TRUE(reports().empty());
}

// Three failures, two outcomes: a Python error and a std::exception both give false, the first
// through reports() and the second on stderr, while the int leaves the bridge.
TEST_F(Bridge, DecisionFailures) {
    auto raising = decision_bridge<const Event&, const HoverChain&>(function(kRaise), "App.on_event_capture");
    EXPECT_FALSE(raising(Event{}, {}));
    ASSERT_EQ(reports().size(), 1u);
    EXPECT_EQ(std::get<2>(reports()[0]), "App.on_event_capture");
    EXPECT_EQ(std::get<3>(reports()[0]), "str");

    auto converting = decision_bridge<Explosive>(function("def f(x): return True"), "App.on_event");
    testing::internal::CaptureStderr();
    EXPECT_FALSE(converting(Explosive{true}));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "OrvaneUI Python callback failed (App.on_event): converter broke\n");
    EXPECT_THROW(converting(Explosive{false}), int); // anything else passes on
}

TEST_F(Bridge, DecisionArgumentsAreCopies) {
    py::dict scope = run("kept = []\ndef f(event, chain):\n    kept.append((event, chain))\n"
                         "    event.pos.x = 99\n    return event.key_code == 7\n");
    auto decide = decision_bridge<const Event&, const HoverChain&>(callable(scope), "App.on_event");
    Event event;
    event.type = EventType::MouseDown;
    event.pos = {3, 4};
    event.key_code = 7;
    event.text = "ü";
    Document::HoverInfo deep;
    deep.valid = true;
    deep.tag = "button";
    deep.elem_id = "save";
    deep.classes = {"btn", "primary"};
    deep.attrs = {{"id", "save"}, {"class", "btn primary"}};
    deep.bounds = {10, 20, 30, 40};
    const HoverChain chain{deep, Document::HoverInfo{}};
    EXPECT_TRUE(decide(event, chain));
    EXPECT_EQ(event.pos.x, 3); // Python changed its own copy
    // Changed after the call: check still expects key_code 7, which shows that the kept event does
    // not refer to this one.
    event.key_code = 8;

    // Three ownership rules are checked. classes gives a fresh list at each read, so appending to
    // it leaves deep unchanged. Setting valid, tag or bounds raises AttributeError. bounds refers
    // into deep and keeps it alive: after deep, chain and the contents of kept are deleted the
    // weak reference still resolves, and it goes dead only when bounds is deleted too.
    py::dict checks = run(R"py(
import gc, weakref
import _orvaneui as o
def check(kept):
    event, chain = kept[0]
    assert event.type == o.EventType.MouseDown and event.key_code == 7 and event.text == "ü"
    assert (event.pos.x, event.pos.y) == (99, 4)
    assert type(chain) is list and len(chain) == 2
    deep, empty = chain
    assert (deep.valid, deep.tag, deep.elem_id) == (True, "button", "save")
    classes = deep.classes
    assert classes == ["btn", "primary"] and deep.classes is not classes
    classes.append("x")
    assert deep.classes == ["btn", "primary"]
    assert deep.attrs == [("id", "save"), ("class", "btn primary")]
    assert repr(deep.bounds) == "Rect(x=10, y=20, w=30, h=40)"
    assert (empty.valid, empty.tag, empty.elem_id, empty.classes, empty.attrs) == (False, "", "", [], [])
    assert repr(empty.bounds) == "Rect(x=0, y=0, w=0, h=0)"
    for name in ("valid", "tag", "bounds"):
        try:
            setattr(deep, name, 1)
            raise AssertionError(name)
        except AttributeError:
            pass
    alive = weakref.ref(deep)
    bounds = deep.bounds
    del deep, chain, kept[:]
    gc.collect()
    assert alive() is not None and bounds.w == 30
    del bounds
    gc.collect()
    assert alive() is None
)py");
    // Passes the same list that f appended to, so del kept[:] inside check really drops the
    // remaining outside references to the snapshots.
    checks["check"](scope["kept"]);
}

TEST_F(Bridge, SnapshotTextIsStrictUtf8AndDispatchResultShowsThreeFlags) {
    Document::HoverInfo broken;
    // The byte 0xff cannot occur in UTF-8. Copying the struct into Python still succeeds, since
    // the text is decoded only when tag is read, and the error appears there.
    broken.tag = "\xff";
    py::object info = py::cast(broken);
    try {
        py::object tag = info.attr("tag");
        FAIL() << "decoded";
    } catch (py::error_already_set& e) {
        EXPECT_TRUE(e.matches(PyExc_UnicodeDecodeError));
    }

    DispatchResult result;
    result.redraw_requested = true;
    // color_drag and layout_changed are set although Python must not see them: the hasattr checks
    // below test that the names are missing, not that they are false. invalidate_view is left
    // alone to show that an unset flag reads as false.
    result.color_drag = true;
    result.layout_changed = true;
    result.event_consumed = true;
    py::object snapshot = py::cast(result);
    EXPECT_TRUE(snapshot.attr("redraw_requested").cast<bool>());
    EXPECT_FALSE(snapshot.attr("invalidate_view").cast<bool>());
    EXPECT_TRUE(snapshot.attr("event_consumed").cast<bool>());
    EXPECT_FALSE(py::hasattr(snapshot, "color_drag"));
    EXPECT_FALSE(py::hasattr(snapshot, "layout_changed"));
}

TEST_F(Bridge, ValueProvidersConvertOrGiveTheNeutralValue) {
    auto count = value_provider_bridge<std::size_t>(function("def f(): return 1000000"), "on_item_count");
    auto size = value_provider_bridge<double, std::size_t>(function("def f(i): return i / 2"), "on_item_size");
    auto text = value_provider_bridge<std::string, std::size_t>(function("def f(i): return 'Row %d' % i"), "on_item_text");
    auto selected = value_provider_bridge<bool, std::size_t>(function("def f(i): return i == 3"), "on_is_selected");
    EXPECT_EQ(count(), 1000000u);
    EXPECT_EQ(size(5), 2.5);
    EXPECT_EQ(text(7), "Row 7");
    EXPECT_TRUE(selected(3));

    const char* labels[] = {"on_item_count", "on_item_size", "on_item_text", "on_is_selected"};
    // The neutral value follows from the result type alone: 0, 0.0, an empty string or false. Each
    // failure is still reported under its provider's label, in call order.
    EXPECT_EQ(value_provider_bridge<std::size_t>(function(kRaise), labels[0])(), 0u);
    EXPECT_EQ(value_provider_bridge<double>(function(kRaise), labels[1])(), 0.0);
    EXPECT_EQ(value_provider_bridge<std::string>(function(kRaise), labels[2])(), "");
    EXPECT_FALSE(value_provider_bridge<bool>(function(kRaise), labels[3])());
    auto got = reports();
    ASSERT_EQ(got.size(), 4u);
    for (std::size_t i = 0; i < got.size(); ++i) {
        EXPECT_EQ(std::get<2>(got[i]), labels[i]);
        EXPECT_EQ(std::get<3>(got[i]), "str");
    }
}

TEST_F(Bridge, ValueProviderPassesOtherFailuresOn) {
    // A result that does not convert names the provider and what it wants.
    auto count = value_provider_bridge<std::size_t>(function("def f(): return 'many'"), "on_item_count");
    try {
        count();
        FAIL() << "no exception";
    } catch (const py::type_error& error) {
        // The upper bound is 2^64 - 1, so this text holds where std::size_t has 64 bits. A result
        // of the wrong type gives TypeError, as here; an int outside the range, as the -1 below,
        // gives ValueError.
        EXPECT_STREQ(error.what(), "on_item_count must return an int from 0 to 18446744073709551615, not str");
    }
    auto negative = value_provider_bridge<std::size_t>(function("def f(): return -1"), "on_item_count");
    EXPECT_THROW(negative(), py::value_error);
    auto converting = value_provider_bridge<int, Explosive>(function("def f(x): return 1"), "on_depth");
    EXPECT_THROW(converting(Explosive{true}), std::logic_error);
    EXPECT_THROW(converting(Explosive{false}), int);
    EXPECT_TRUE(reports().empty());
}

TEST_F(Bridge, BuilderGetsReferencesAndRethrowsPythonErrorsAsRuntimeErrors) {
    // A non-const reference reaches Python as a view of the native object.
    auto build = builder_bridge<Event&>(function("def f(e):\n    e.key_code = 42\n    e.pos.y = 5\n"));
    // Event& is not const, so Python works on this very object and both writes show after the
    // call, the nested pos.y too. A const Event& is copied instead, as DecisionArgumentsAreCopies
    // shows.
    Event event;
    build(event);
    EXPECT_EQ(event.key_code, 42);
    EXPECT_EQ(event.pos.y, 5);

    auto failing = builder_bridge<Event&>(function("def f(e):\n    raise KeyError('broken view')\n"));
    try {
        failing(event);
        FAIL() << "no exception";
    } catch (const py::error_already_set&) {
        // Stands ahead of the std::runtime_error handler so that an unconverted Python error is
        // caught here whatever class pybind11 derives it from.
        FAIL() << "a Python error left the builder";
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(std::string(e.what()).rfind("KeyError: 'broken view'", 0), 0u) << e.what();
    }
    auto converting = builder_bridge<Explosive>(function("def f(x): pass"));
    EXPECT_THROW(converting(Explosive{true}), std::logic_error);
    EXPECT_THROW(converting(Explosive{false}), int);
    EXPECT_TRUE(reports().empty());
}

TEST_F(Bridge, PassThroughConvertsAndPassesEverythingOn) {
    auto twice = pass_through_bridge<int, int>(function("def f(x): return 2 * x"));
    EXPECT_EQ(twice(21), 42);
    auto content = pass_through_bridge<void, Event&>(function("def f(e): e.shift = True"));
    Event event;
    content(event);
    EXPECT_TRUE(event.shift);

    auto raising = pass_through_bridge<void>(function(kRaise));
    try {
        raising();
        FAIL() << "no exception";
    } catch (py::error_already_set& e) {
        EXPECT_TRUE(e.matches(PyExc_ValueError));
        EXPECT_EQ(std::string(e.what()).rfind("ValueError: boom", 0), 0u) << e.what();
    }
    // The failure is pybind11's plain cast_error: this bridge is given no label, so it cannot name
    // the callback as value_provider_bridge does.
    EXPECT_THROW(pass_through_bridge<int>(function("def f(): return 'x'"))(), py::cast_error);
    // The extra parentheses keep the comma in <void, Explosive> from splitting the macro's
    // argument list.
    EXPECT_THROW((pass_through_bridge<void, Explosive>(function("def f(x): pass"))(Explosive{false})), int);
    EXPECT_TRUE(reports().empty());
}

TEST_F(Bridge, CopiesShareOneReferenceReleasedWithTheLast) {
    py::function f = function("def f(): return True");
    const auto before = Py_REFCNT(f.ptr());
    auto decide = decision_bridge<>(f, "App.on_event");
    EXPECT_EQ(Py_REFCNT(f.ptr()), before + 1);
    {
        std::vector<std::function<bool()>> copies(5, decide);
        // Five more std::function copies add no Python reference: they share one holder, and that
        // holder owns the single reference. Only when the last copy goes, at decide = nullptr,
        // does the count return to before.
        EXPECT_EQ(Py_REFCNT(f.ptr()), before + 1);
        EXPECT_TRUE(copies[4]());
    }
    decide = nullptr;
    EXPECT_EQ(Py_REFCNT(f.ptr()), before);
    release_py_callable(nullptr);
}

TEST_F(Bridge, CallsAndReleasesFromAnotherThreadTakeTheLock) {
    py::dict scope = run("import threading\nthreads = []\ndef f(n):\n"
                         "    threads.append(threading.get_ident() != threading.main_thread().ident)\n"
                         "    return n + 1\n");
    py::function f = callable(scope);
    const auto before = Py_REFCNT(f.ptr());
    auto next = value_provider_bridge<int, int>(f, "on_depth");
    int result = 0;
    {
        // This thread must give up the lock: the worker needs it both to call and to release, and
        // if it stayed held here, join would wait forever.
        py::gil_scoped_release unlocked;
        std::thread worker([&] {
            result = next(1);
            next = nullptr; // the last copy, released on this thread
        });
        worker.join();
    }
    EXPECT_EQ(result, 2);
    EXPECT_EQ(py::repr(scope["threads"]).cast<std::string>(), "[True]");
    EXPECT_EQ(Py_REFCNT(f.ptr()), before);
}

// Finalisation ends the interpreter for good, so these run in a child process.
using BridgeDeathTest = Bridge;

// _Exit skips exit handlers and static destructors, so what runs after finalisation is the release
// and little else. The pattern covers all of stderr: a crash, or any output besides finished,
// fails the test.
TEST_F(BridgeDeathTest, ReleaseAfterFinalizeTouchesNothing) {
    EXPECT_EXIT(
        {
            auto notify = notification_bridge<>(function("def f(): pass"), "App.on_frame");
            py::finalize_interpreter();
            notify = nullptr;
            std::fputs("finished\n", stderr);
            std::_Exit(0);
        },
        testing::ExitedWithCode(0), "^finished\n$");
}

// The callable's __del__ would write collected to stderr, which the pattern excludes. It takes
// os.write as a default argument because module globals may already be cleared by then.
// Overwriting f and resetting scope leave the bridge as the only owner, and the capsule stored in
// __main__ deletes that bridge while finalisation clears the module.
TEST_F(BridgeDeathTest, ReleaseDuringFinalizationAbandonsTheReference) {
    // A native object kept in a module global, released while the
    // interpreter clears its modules: the callable is never collected.
    EXPECT_EXIT(
        {
            py::dict scope = run("import os\nclass Callback:\n    def __call__(self): pass\n"
                                 "    def __del__(self, write=os.write): write(2, b'collected\\n')\n"
                                 "f = Callback()\n");
            auto notify = notification_bridge<>(callable(scope), "App.on_frame");
            scope["f"] = py::none();
            auto* kept = new std::function<void()>(std::move(notify));
            py::module_::import("__main__").attr("native_owner") =
                py::capsule(kept, [](void* p) { delete static_cast<std::function<void()>*>(p); });
            scope = py::dict();
            py::finalize_interpreter();
            std::fputs("finished\n", stderr);
            std::_Exit(0);
        },
        testing::ExitedWithCode(0), "^finished\n$");
}

} // namespace
