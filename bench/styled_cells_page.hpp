// A page as applications write them: bordered sections of flex rows of three
// cells, the cells with rounded corners, a gradient background or a blurred
// shadow (or all three), for the renderer's frame benchmarks.
#pragma once

#include <string>

namespace orvaneui::bench {

// What the cells wear.
enum class CellLook { Radius = 0, Gradient = 1, Shadow = 2, All = 3 };

inline std::string styled_cells_page(int elements, CellLook look) {
    std::string cell = "flex:1;padding:4px 8px;border:1px solid #b8bfcc;background:#fff";
    if (look == CellLook::Radius || look == CellLook::All) cell += ";border-radius:4px";
    if (look == CellLook::Gradient || look == CellLook::All) cell += ";background:linear-gradient(#ffffff,#e8ecf3)";
    if (look == CellLook::Shadow || look == CellLook::All) cell += ";box-shadow:0 1px 3px rgba(0,0,0,.3)";
    std::string html = "<style>body{margin:0;background:#f4f5f8;color:#223;font-size:13px}"
                       "section{margin:8px;padding:6px;border:1px solid #c8ccd6;background:#fbfbfd}"
                       ".row{display:flex;column-gap:6px;margin:4px 0}"
                       ".cell{" + cell + "}.cell.wide{padding:9px 8px}.cell.hot{background:#ffe9a8}</style><main>";
    // Each row is four elements (the row and three cells); six rows a section.
    const int rows = elements / 4;
    for (int i = 0; i < rows; ++i) {
        const std::string n = std::to_string(i);
        if (i % 6 == 0) html += i == 0 ? "<section>" : "</section><section>";
        html += "<div class=row><div class=cell id=c" + n + "a>Name " + n + "</div><div class=cell id=c" + n +
                "b>Value " + n + "</div><div class=cell id=c" + n + "c>" + std::to_string(i * 7 % 1000) +
                " items</div></div>";
    }
    return html + "</section></main>";
}

} // namespace orvaneui::bench
