// The tree page of the row benches: a root row followed by 9,999 rows (or
// any count) of depth 1 and 2 in turn, each with a chevron, hidden the way
// the widget theme hides them.
#pragma once

#include <string>

namespace orvaneui::bench {

inline const char* const kRowStyle =
    "<style>body{margin:0} [hidden]{display:none} .tvr-tree__row,.tvr-list__item{display:flex;height:20px}"
    " .tvr-tree [hidden]{display:none} .tvr-tree__chevron{width:10px;height:10px}</style>";

inline std::string tree_page(int rows) {
    std::string html = std::string(kRowStyle) + "<div id=tree class=tvr-tree data-orv-name=tree>";
    for (int i = 0; i < rows; ++i) {
        const int depth = i == 0 ? 0 : 1 + (i + 1) % 2;
        html += "<div class=tvr-tree__row style='--depth:" + std::to_string(depth) + "'>";
        html += i == 0 ? "<div id=root class='tvr-tree__chevron tvr-tree__chevron--open'></div>"
                       : "<div class='tvr-tree__chevron tvr-tree__chevron--open'></div>";
        html += "row " + std::to_string(i) + "</div>";
    }
    return html + "</div>";
}

} // namespace orvaneui::bench
