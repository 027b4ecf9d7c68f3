// The example pages a View builds (examples/*_view.hpp), in every
// personality: each pass comes out without a diagnostic, so a demo logs
// nothing but what the user does.
#include "docking_view.hpp"
#include "lists_view.hpp"
#include "settings_view.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace orvaneui {
namespace {

TEST(ExamplePages, BuildWithoutDiagnostics) {
    demo::SettingsState settings;
    demo::ListsState lists;
    struct Page {
        const char* name;
        std::function<void(View&)> build;
    };
    const Page pages[] = {
        {"settings", [&](View& v) { demo::settings_page(v, settings); }},
        {"docking", [](View& v) { demo::docking_workspace(v); }},
        {"lists", [&](View& v) { demo::lists_page(v, lists); }},
    };
    for (const Page& page : pages) {
        for (ViewTheme theme : {ViewTheme::Plain, ViewTheme::Bootstrap, ViewTheme::Tavrin}) {
            SCOPED_TRACE(std::string(page.name) + " in theme " + std::to_string(int(theme)));
            View view(theme);
            for (int pass = 0; pass < 2; ++pass) {
                view.begin(nullptr);
                page.build(view);
                view.end();
            }
            EXPECT_EQ(view.diagnostics(), std::vector<std::string>{});
        }
    }
}

} // namespace
} // namespace orvaneui
