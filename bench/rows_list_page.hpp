// The list page of the select-row benches: `rows` 20 px rows, either plain
// divs or the rows of a multi-select list with a value each.
#pragma once

#include <string>

namespace orvaneui::bench {

inline std::string rows_list_page(int rows, bool select) {
    std::string html = "<style>body{margin:0} #list > div{display:flex;height:20px}</style>";
    html += select ? "<div id=list data-tvr-select=multi data-orv-name=list>" : "<div id=list>";
    for (int i = 0; i < rows; ++i) {
        html += select ? "<div class=tvr-list__item data-tvr-value=v" + std::to_string(i) + ">row</div>"
                       : "<div>row</div>";
    }
    return html + "</div>";
}

} // namespace orvaneui::bench
