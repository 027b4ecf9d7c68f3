/*
 * Holds the default look of plain HTML elements as one constant stylesheet text. Its selectors are
 * bare element names, so each rule has the specificity of a single type selector, below that of a
 * class selector.
 */
#include "css/cascade/theme_stylesheets.hpp"

namespace orvaneui::theme {

// The em margins of a heading count from its own font size: an h1 directly in the 16px body gets
// 32px type, and its .67em margin comes to about 21px. Changing the body size scales both.
std::string_view ua_default() {
    // textarea's resize and the two font-family rules take effect through the
    // extension-rule pass; the declaration converter ignores those properties.
    static constexpr std::string_view text =
        "html,body{margin:0;padding:0}"
        "body{font-family:sans-serif;font-size:16px;color:#1f2328;background:#ffffff}"
        "h1{font-size:2em;font-weight:bold;margin:.67em 0}"
        "h2{font-size:1.5em;font-weight:bold;margin:.75em 0}"
        "h3{font-size:1.17em;font-weight:bold;margin:.83em 0}"
        "h4{font-weight:bold;margin:1.12em 0}"
        "h5{font-size:.83em;font-weight:bold;margin:1.5em 0}"
        "h6{font-size:.67em;font-weight:bold;margin:1.67em 0}"
        "p{margin:1em 0}"
        "a{color:#0366d6;text-decoration:underline}"
        "strong,b{font-weight:bold}"
        "em,i{font-style:italic}"
        "ul{padding-left:40px;margin:1em 0;list-style-type:disc}"
        "ol{padding-left:40px;margin:1em 0;list-style-type:decimal}"
        "li{display:list-item}"
        "img{display:inline-block}"
        "button,input,select,textarea{font:inherit;display:inline-block}"
        "textarea{resize:both}"
        "a,span,strong,b,em,i,code,kbd,samp{display:inline}"
        "code,pre,kbd,samp{font-family:monospace}"
        "table{display:table}"
        "thead{display:table-row-group}"
        "tbody{display:table-row-group}"
        "tfoot{display:table-row-group}"
        "tr{display:table-row}"
        "td{display:table-cell}"
        "th{display:table-cell;font-weight:bold;text-align:center}";
    // The view stays valid after the return because it points into a string literal.
    return text;
}

} // namespace orvaneui::theme
