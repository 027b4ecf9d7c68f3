// The three functions through which an App's persistent View reaches the
// App outside a build pass with a sink: mutations made through handles go
// to the document in a batch of their own, binding changes refresh the
// App's binding lists, and virtual lists ask the document where they are
// scrolled.
//
// Each function holds only a weak reference to the record, so the View
// never keeps the App alive; once the record is gone they do nothing (the
// scroll provider answers "not found").
#pragma once

#include "app/shell/app_impl.hpp"
#include "orvaneui/view.hpp"

#include <memory>

namespace orvaneui::detail {

// Installs the three into `view`, replacing what it held.
void install_view_host_functions(View& view, const std::shared_ptr<AppImpl>& record);

} // namespace orvaneui::detail
