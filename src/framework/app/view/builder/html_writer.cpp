// The escaper and the node writer of the HTML output.
#include "app/view/builder/html_writer.hpp"

#include "app/view/builder/tree_walk.hpp"

#include <array>
#include <cstring>
#include <vector>

namespace orvaneui::detail {

namespace {

// Turns a WidgetNode tree into HTML text appended to the caller's string. write_html_node walks
// the tree with a stack of its own, so deep nesting does not use up the call stack; text and
// attribute values pass through append_html_escaped, and raw HTML goes out unchanged. The escaper
// finds the bytes to replace in the table built here at compile time. html_size_hint estimates the
// output's length from the same tree without writing anything.
constexpr std::array<bool, 256> make_special() {
    std::array<bool, 256> special{};
    special['"'] = special['&'] = special['<'] = special['>'] = true;
    return special;
}

constexpr std::array<bool, 256> kSpecial = make_special();

bool is_void_element(std::string_view tag) {
    // The match is exact and in lower case. For a match write_html_node writes neither text,
    // children nor an end tag.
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
    // Start of the run not yet copied. For a<b the loop copies "a", adds &lt; and sets plain to 2;
    // the append after the loop copies "b".
    std::size_t plain = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = data[i];
        // The cast matters where char is signed: UTF-8 bytes above 127 would give a negative
        // index.
        if (!kSpecial[static_cast<unsigned char>(c)]) continue;
        out.append(data + plain, i - plain);
        plain = i + 1;
        switch (c) {
        case '"': out += "&quot;"; break;
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        // Can only be '>', as the table lets just four characters through.
        default: out += "&gt;"; break;
        }
    }
    out.append(data + plain, text.size() - plain);
}

void append_html_attrs(std::string& out, const AttributeList& attrs) {
    for (const auto& [name, value] : attrs) {
        out += ' ';
        out += name;
        // An attribute without a value is written as its bare name, which HTML reads as an empty
        // value.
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
        // For "div" this is 2 * 3 + 5 = 11. Void elements come out shorter and escaped text
        // longer, so the sum is an estimate and not a bound.
        size += 2 * n.tag.size() + 5; // <tag></tag>
        // The 4 stands for the space, the equals sign and two quotes.
        for (const auto& attr : n.attrs) size += attr.first.size() + attr.second.size() + 4;
    });
    return size;
}

// Iterative: each open element waits on the stack for its end tag.
void write_html_node(std::string& out, const WidgetNode& node) {
    struct Open {
        const WidgetNode* node;
        std::size_t next; // the child written next
    };
    std::vector<Open> stack;
    const auto enter = [&](const WidgetNode& n) {
        switch (n.kind) {
        case WidgetKind::RawHtml: out += n.text; return;
        case WidgetKind::Text: append_html_escaped(out, n.text); return;
        // A root has no tags: its children are written, its own text is not.
        case WidgetKind::Root: stack.push_back({&n, 0}); return;
        default: break;
        }
        open_tag(out, n);
        if (is_void_element(n.tag)) return;
        append_html_escaped(out, n.text);
        stack.push_back({&n, 0});
    };
    enter(node);
    while (!stack.empty()) {
        Open& top = stack.back();
        if (top.next < top.node->children.size()) {
            enter(top.node->children[top.next++]); // may grow the stack: `top` is not used after
            continue;
        }
        if (top.node->kind != WidgetKind::Root) close_tag(out, *top.node);
        stack.pop_back();
    }
}

} // namespace orvaneui::detail
