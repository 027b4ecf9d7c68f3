// The escaper and the node writer of the HTML output.
#include "view_builder/html_writer.hpp"

#include "view_builder/tree_walk.hpp"
#include "core/ascii.hpp"

#include <array>
#include <cstring>
#include <vector>

namespace orvaneui::detail {

namespace {

constexpr std::array<bool, 256> make_special() {
    std::array<bool, 256> special{};
    special['"'] = special['&'] = special['<'] = special['>'] = true;
    return special;
}

constexpr std::array<bool, 256> kSpecial = make_special();

bool is_void_element(std::string_view tag) {
    return tag == "br" || tag == "hr" || tag == "img" || tag == "meta" || tag == "link" || tag == "input";
}

void open_tag(std::string& out, const WidgetNode& node) {
    out += '<';
    out += node.tag;
    append_html_attrs(out, node.attrs);
    out += '>';
}

void close_tag(std::string& out, const WidgetNode& node) {
    out += "</";
    out += node.tag;
    out += '>';
}

} // namespace

void append_html_escaped(std::string& out, std::string_view text) {
    const char* data = text.data();
    std::size_t plain = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = data[i];
        if (!kSpecial[static_cast<unsigned char>(c)]) continue;
        out.append(data + plain, i - plain);
        plain = i + 1;
        switch (c) {
        case '"': out += "&quot;"; break;
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        default: out += "&gt;"; break;
        }
    }
    out.append(data + plain, text.size() - plain);
}

void append_html_attrs(std::string& out, const AttributeList& attrs) {
    for (const auto& [name, value] : attrs) {
        out += ' ';
        out += name;
        if (value.empty()) continue;
        out += "=\"";
        append_html_escaped(out, value);
        out += '"';
    }
}

std::size_t html_size_hint(const WidgetNode& node) {
    std::size_t size = 0;
    for_each_preorder(node, [&](const WidgetNode& n) {
        size += n.text.size();
        if (n.kind == WidgetKind::Text || n.kind == WidgetKind::RawHtml || n.kind == WidgetKind::Root) return;
        size += 2 * n.tag.size() + 5; // <tag></tag>
        for (const auto& attr : n.attrs) size += attr.first.size() + attr.second.size() + 4;
    });
    return size;
}

namespace {

// The elements whose content the parser takes as raw text: it decodes no
// reference and ends the element only at "</" and the element's own name.
bool is_raw_text_element(std::string_view tag) {
    for (const std::string_view name : {"style", "script", "xmp", "iframe", "noembed", "noframes"}) {
        if (ascii_iequal(tag, name)) return true;
    }
    return false;
}

bool holds_ascii_icase(std::string_view text, std::string_view what) {
    if (what.size() > text.size()) return false;
    for (std::size_t at = 0; at + what.size() <= text.size(); ++at) {
        if (ascii_iequal(text.substr(at, what.size()), what)) return true;
    }
    return false;
}

// Raw content that the parser would read to its element's end: no "</"
// followed by the tag in any case, and in a script no "<!--", after which a
// nested "<script" makes the parser pass over the element's end tag.
bool raw_text_stays_inside(std::string_view content, std::string_view tag) {
    if (ascii_iequal(tag, "script") && content.find("<!--") != std::string_view::npos) return false;
    const std::string end = "</" + std::string(tag);
    return !holds_ascii_icase(content, end);
}

// Writes the node (`whole`) or only its text and children. Outside raw
// text the texts are escaped and each raw-text element's content is written
// into a buffer that is checked before it is kept; inside, everything is
// written as it is. Iterative: each open element waits on the stack for its
// end tag.
void write_walk(std::string& out, const WidgetNode& node, bool whole, bool raw,
                std::vector<const WidgetNode*>* emptied) {
    struct Open {
        const WidgetNode* node;
        std::size_t next; // the child written next
        bool closes;      // ends with the node's end tag
    };
    std::vector<Open> stack;
    const auto text = [&](std::string_view t) {
        if (raw) {
            out += t;
        } else {
            append_html_escaped(out, t);
        }
    };
    const auto enter = [&](const WidgetNode& n) {
        switch (n.kind) {
        case WidgetKind::RawHtml: out += n.text; return;
        case WidgetKind::Text: text(n.text); return;
        case WidgetKind::Root: stack.push_back({&n, 0, false}); return;
        default: break;
        }
        open_tag(out, n);
        if (is_void_element(n.tag)) return;
        if (!raw && is_raw_text_element(n.tag)) {
            std::string content;
            write_walk(content, n, false, true, emptied);
            if (raw_text_stays_inside(content, n.tag)) {
                out += content;
            } else if (emptied != nullptr) {
                emptied->push_back(&n);
            }
            close_tag(out, n);
            return;
        }
        text(n.text);
        stack.push_back({&n, 0, true});
    };
    if (whole) {
        enter(node);
    } else {
        text(node.text);
        stack.push_back({&node, 0, false});
    }
    while (!stack.empty()) {
        Open& top = stack.back();
        if (top.next < top.node->children.size()) {
            enter(top.node->children[top.next++]); // may grow the stack: `top` is not used after
            continue;
        }
        if (top.closes) close_tag(out, *top.node);
        stack.pop_back();
    }
}

} // namespace

void write_html_node(std::string& out, const WidgetNode& node, std::vector<const WidgetNode*>* emptied) {
    write_walk(out, node, true, false, emptied);
}

} // namespace orvaneui::detail
