// The generated pages of the layout, draw, dispatch and memory benchmarks:
// sections of rows of cells under a 300-rule stylesheet with classes, ids,
// descendant and child selectors, var(), calc() and :hover rules.
#pragma once

#include <string>

namespace orvaneui::bench {

// 300 rules: classes, ids, descendant and child selectors, var() and calc().
inline std::string generated_rules() {
    std::string css = ":root{--gap:4px;--accent:#4f8cff}\n";
    for (int i = 0; i < 300; ++i) {
        const std::string n = std::to_string(i);
        switch (i % 5) {
        case 0: css += ".c" + n + "{padding:calc(var(--gap) * 2);color:#" + std::to_string(100 + i % 800) + "}\n"; break;
        case 1: css += "#e" + n + "{margin:" + std::to_string(i % 9) + "px 2px;border:1px solid var(--accent)}\n"; break;
        case 2: css += ".row .c" + n + "{display:flex;gap:4px 8px}\n"; break;
        case 3: css += "main > .c" + n + " span{font-weight:600;background:rgba(0,0,0,.2)}\n"; break;
        default: css += ".c" + n + ":hover{color:var(--accent)}\n"; break;
        }
    }
    return css;
}

// The rules with the row layout.
inline std::string generated_stylesheet() {
    return generated_rules() + ".row{display:flex;column-gap:6px}\n.wide{padding:3px}\n";
}

// Sections of rows of four cells (div, label, span, input).
inline std::string generated_page(int elements) {
    std::string html = "<style>" + generated_stylesheet() + "</style><main class=panel>";
    for (int i = 0; i < elements / 4; ++i) {
        const std::string n = std::to_string(i);
        if (i % 25 == 0) html += i == 0 ? "<section>" : "</section><section>";
        html += "<div class='row c" + std::to_string(i % 300) + "' id=e" + std::to_string(i % 600) + "><label>Setting " +
                n + "</label><span class=c" + std::to_string((i * 7) % 300) + ">v" + n + "</span><input value=" + n +
                "></div>";
    }
    return html + "</section></main>";
}

// Sections of ten flex rows of eight cells that each hold only text: every
// cell is an element, the run made for its text and the text.
inline std::string text_cell_page(int elements) {
    std::string html = "<style>" + generated_stylesheet() + "</style><main class=panel>";
    const int rows = elements / 9;
    for (int i = 0; i < rows; ++i) {
        if (i % 10 == 0) html += i == 0 ? "<section>" : "</section><section>";
        html += "<div class='row c" + std::to_string(i % 300) + "' id=e" + std::to_string(i % 600) + ">";
        for (int k = 0; k < 8; ++k) {
            html += "<div class=c" + std::to_string((i * 7 + k) % 300) + ">Cell " + std::to_string(i) + "." +
                    std::to_string(k) + "</div>";
        }
        html += "</div>";
    }
    return html + "</section></main>";
}

} // namespace orvaneui::bench
