// The docking bench page: 50 panes of two tabs each in five columns of ten,
// beside a document pane.
#pragma once

#include "generated_page.hpp"
#include "support/dock_markup.hpp"

#include <string>

namespace orvaneui::bench {

// 50 panes of two tabs each: a row of five columns of ten panes.
inline std::string fifty_pane_columns() {
    std::string columns;
    for (int c = 0; c < 5; ++c) {
        if (c > 0) columns += R"(<div class="tvr-splitter" data-tvr-splitter="v"></div>)";
        columns += R"(<div class="tvr-dock tvr-dock--v" style="display:flex;flex-direction:column;flex:1 1 0px">)";
        for (int r = 0; r < 10; ++r) {
            const std::string id = "p" + std::to_string(c) + "_" + std::to_string(r);
            if (r > 0) columns += R"(<div class="tvr-splitter tvr-splitter--h" data-tvr-splitter="h"></div>)";
            columns += test::docked_pane(id, "flex:1 1 0px;min-width:0;min-height:0",
                                         R"(data-orv-dock-parent="" data-orv-dock-side="0")", {id + "_more"});
        }
        columns += "</div>";
    }
    return columns;
}

// The 50 panes with the document pane showing the generated page after them.
inline std::string fifty_panes_beside_page(int elements) {
    return test::dock_workspace(fifty_pane_columns() + R"(<div class="tvr-splitter" data-tvr-splitter="v"></div>)" +
                                    test::document_pane("flex:1 1 0px;min-width:0;min-height:0",
                                                        generated_page(elements)),
                                "");
}

} // namespace orvaneui::bench
