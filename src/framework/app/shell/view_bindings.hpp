// The App's binding lists mirror a View's: each is replaced whole by a fresh
// copy, never edited in place, so a copy taken by a running dispatch stays
// valid whatever the callbacks do.
#pragma once

#include "app/shell/app_impl.hpp"
#include "orvaneui/view.hpp"

namespace orvaneui::detail {

inline void copy_view_bindings(AppImpl& record, const View& view) {
    record.click_bindings = view.click_bindings();
    record.change_bindings = view.change_bindings();
    record.commit_bindings = view.commit_bindings();
}

} // namespace orvaneui::detail
