// Loading views into an App's document. For now neither a built View nor
// the installed builder reaches the document: both calls leave the App as
// it is (a builder installed with set_view stays installed).
#include "orvaneui/app.hpp"

namespace orvaneui {

void App::load_view(const View&) {}

void App::rebuild_view() {}

} // namespace orvaneui
