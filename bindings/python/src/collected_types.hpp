// Garbage collection for the bound types whose native objects keep Python
// callables (App, View, the list providers, IndexSelection): a callable that
// refers back to the object that keeps it makes a cycle that only the
// collector can end, so these types show it what they keep. An owned
// instance visits the callables stored into its native object (and not
// shared with another object) and, like every instance, the objects it keeps
// alive through keep-alive ties; clearing drops both.
//
// A callable is stored into the object a binding hands it to, except that
// one stored into the View an App's builder is building goes to the App,
// which owns that View.
#pragma once

#include "orvaneui/app.hpp"
#include "orvaneui/view.hpp"

#include <pybind11/pybind11.h>

namespace orvaneui::python {

// The type setup that makes a bound class take part in garbage collection.
pybind11::custom_type_setup collected_type();

// The owner of a callable stored into `view` (see the file comment).
const void* callable_owner(const View* view);

// While it lives, `app`'s builder builds `view`; scopes nest.
class AppBuildScope {
public:
    AppBuildScope(const App* app, const View* view);
    ~AppBuildScope();
    AppBuildScope(const AppBuildScope&) = delete;
    AppBuildScope& operator=(const AppBuildScope&) = delete;

private:
    const App* app_;
    const View* view_;
};

} // namespace orvaneui::python
