// One fuzz input for a View's output: the bytes script widget calls with
// arbitrary tags, names, values and texts in a remote pass, and pin a
// stylesheet version. Whatever the script, the tree holds only tag and
// attribute names that cannot end their tag, every version parses to
// fields of at least 0, and the patch JSON is valid UTF-8 without a raw
// control byte.
//
// Script: a version text up to the first 0x00 byte, then ops, each one
// byte (its value modulo 16) followed by its strings, each a length byte
// (modulo 16) and that many bytes. Ops 0 to 7 are elements, texts,
// attributes and selectors; 8 to 15 call the widget catalogue (menus, rich
// controls, form controls, foldouts and trees) with those strings and with
// numbers that include infinities and NaN.
#pragma once

#include "view_builder/markup_names.hpp"
#include "view_builder/tree_walk.hpp"
#include "core/utf8_text.hpp"
#include "orvaneui/view.hpp"

#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace orvaneui::fuzz {

// Plays a byte script as calls on a View and checks what comes out. ViewScript is the cursor that
// hands out bytes, strings and numbers; run_view_output_input reads the version and the ops,
// handles the low ones itself and passes the rest to run_widget_op. Both work on the same stack of
// open scopes and on last, the widget that attribute and selector ops act on. The script is played
// twice into one patch queue, and only then do names_are_safe and valid_patch_json judge the tree
// and the JSON.
struct ViewScript {
    const std::uint8_t* data;
    std::size_t size;
    std::size_t at = 0;

    // at starts at size + 1 when the input has no 0x00 byte, so the test is >= and not ==.
    bool done() const { return at >= size; }
    // Past the end each read gives 0, so an op cut short still runs, with empty strings and
    // variant 0.
    std::uint8_t byte() { return at < size ? data[at++] : 0; }
    std::string text() {
        std::size_t n = byte() % 16;
        // A length that runs past the input is cut: length 12 with 5 bytes left gives 5 bytes.
        if (n > size - at) n = size - at;
        std::string out(reinterpret_cast<const char*>(data + at), n);
        at += n;
        return out;
    }
    // One byte picks an entry of the table, modulo 16: 29 gives entry 13, positive infinity, and
    // an exhausted script gives 0.
    double number() {
        constexpr double kInf = std::numeric_limits<double>::infinity();
        static constexpr double kNumbers[] = {0,    1,          -1,  0.5,  0.01, 42,    1e300, -1e300, 1e-320,
                                              1e21, 123456.789, 2.5, -0.0, kInf, -kInf, std::numeric_limits<double>::quiet_NaN()};
        return kNumbers[byte() % 16];
    }
    // Reads a count from 0 to 5, then that many strings.
    std::vector<std::string> texts() {
        std::vector<std::string> out(byte() % 6);
        for (std::string& t : out) t = text();
        return out;
    }
};

// Looks at bytes and at the outer brackets only and does not parse, so [}] would pass while an
// empty string fails.
inline bool valid_patch_json(std::string_view json) {
    std::size_t bad = 0;
    for (std::size_t i = 0; i < json.size();) {
        // Without the cast, bytes from 0x80 up would be negative where char is signed, and valid
        // non-ASCII text would be rejected as control bytes.
        if (static_cast<unsigned char>(json[i]) < 0x20) return false;
        const std::size_t n = detail::utf8_sequence_length(json, i, bad);
        // A length of 0 marks an invalid sequence; going on with it would also leave i in place
        // and loop forever.
        if (n == 0) return false;
        i += n;
    }
    return json.starts_with("[") && json.ends_with("]");
}

inline bool names_are_safe(const View& view) {
    bool safe = true;
    detail::for_each_preorder(view.root(), [&](const WidgetNode& node) {
        // Root, text and raw HTML nodes are excused from the tag check only; their attribute names
        // are still checked below.
        if (node.kind != WidgetKind::Root && node.kind != WidgetKind::Text && node.kind != WidgetKind::RawHtml &&
            !detail::valid_tag_name(node.tag)) {
            safe = false;
        }
        for (const auto& attr : node.attrs) safe = safe && detail::valid_attribute_name(attr.first);
    });
    // The document's attributes come from a list of their own, which the walk over the nodes does
    // not read.
    for (const auto& attr : view.resolved_document_attrs()) safe = safe && detail::valid_attribute_name(attr.first);
    return safe;
}

// Runs one op from 8 to 15. The variant byte and three strings are read before the switch whatever
// the op, and anything more a case needs follows them in the script. Scopes pushed here stay open
// after the return, so later ops run inside them until op 1 or the end of the pass closes them.
inline void run_widget_op(View& view, ViewScript& script, std::uint8_t op,
                          std::vector<std::unique_ptr<View::Scope>>& scopes, WidgetRef& last) {
    const std::uint8_t variant = script.byte();
    const std::string a = script.text();
    const std::string b = script.text();
    const std::string key = script.text();
    switch (op) {
    case 8: { // a menubar holding a button with its menu
        scopes.push_back(std::make_unique<View::Scope>(view.menu_bar(key)));
        last = view.menu_button(a, [&](View& m) {
            m.menu_item(a, b, b, key);
            m.menu_separator();
            m.submenu(b, [&](View& s) { s.menu_item(a); }, a, {});
            // The scope is named so that it lives to the end of the lambda and the text is added
            // while it is open; a temporary would be gone before that.
            View::Scope custom = m.menu_item_custom();
            m.text(b);
        }, variant & 1 ? std::string_view(key) : std::string_view());
        break;
    }
    case 9:
        // These tests are not exclusive. Variant 12 makes a brand (12 % 3 is 0), then a menu
        // button (bit 4) and a menu (bit 8), and last ends up as the menu.
        if (variant % 3 == 0) last = view.menu_brand(a, b, key);
        if (variant % 3 == 1) last = view.menu_spacer(key);
        if (variant % 3 == 2) last = view.menu_meta(a, key);
        if (variant & 4) last = view.menu_button(a, b, key);
        if (variant & 8) last = view.menu(b, {});
        break;
    case 10:
        // Only an even variant reads the list of strings, so the variant also decides where the
        // next op begins.
        last = variant & 1 ? view.colorfield(a, b, key) : view.color_field(a, b, script.texts(), key);
        break;
    case 11:
        if (variant & 1) {
            last = view.combo(a, script.number(), script.number(), key, variant & 2);
        } else {
            const std::vector<std::string> channels = script.texts();
            last = view.vec(a, channels, {script.number(), script.number()}, key, script.number(), variant & 2);
        }
        break;
    case 12: {
        FloatingToolbarOptions options;
        options.vertical = variant & 1;
        options.small = variant & 2;
        options.drag_bounds = a;
        options.style = b;
        scopes.push_back(std::make_unique<View::Scope>(view.floating_toolbar(options, key)));
        last = scopes.back()->ref();
        break;
    }
    case 13:
        // The choice and the flag come from the same byte: variant 5 is a checkbox with bit 8
        // clear, variant 10 a checkbox with it set.
        switch (variant % 5) {
        case 0: last = view.checkbox(a, variant & 8, key); break;
        case 1: last = view.toggle(a, variant & 8, key); break;
        case 2: last = view.input(a, b, script.text(), key); break;
        case 3: last = view.password(a, b, key); break;
        // The number runs from -8 to 247, so zero and negative values reach the textarea too.
        default: last = view.textarea(a, b, int(script.byte()) - 8, key); break;
        }
        break;
    case 14:
        switch (variant % 4) {
        case 0: last = view.dropdown(a, script.texts(), b, key); break;
        case 1: last = view.button_group(a, script.texts(), b, key); break;
        case 2: last = view.slider(a, script.number(), script.number(), script.number(), key); break;
        default: last = view.knob(a, script.number(), script.number(), script.number(), variant & 8, key); break;
        }
        break;
    default:
        if (variant % 3 == 0) {
            scopes.push_back(std::make_unique<View::Scope>(view.foldout(a, variant & 8, key)));
            last = scopes.back()->ref();
        } else if (variant % 3 == 1) {
            scopes.push_back(std::make_unique<View::Scope>(view.tree(key)));
            last = scopes.back()->ref();
        } else {
            TreeRowOptions options;
            // Depth runs from -128 to 127, and an exhausted script gives -128. No tree scope has
            // to be open for a row to be made.
            options.depth = int(script.byte()) - 128;
            options.selected = variant & 4;
            options.icon = b;
            options.expandable = variant & 8;
            options.expanded = variant & 16;
            options.draggable = variant & 32;
            options.meta_icon = b;
            last = view.tree_row(a, options, key);
        }
        break;
    }
}

inline bool run_view_output_input(const std::uint8_t* data, std::size_t size) {
    // Ends at the first 0x00 byte, or at size when there is none; then the whole input is the
    // version and the script is empty.
    std::size_t version_end = 0;
    while (version_end < size && data[version_end] != 0) ++version_end;
    const std::string version(reinterpret_cast<const char*>(data), version_end);
    const FrameworkVersion parsed = FrameworkVersion::parse(version);
    if (parsed.major < 0 || parsed.minor < 0 || parsed.patch < 0) return false;

    ViewScript script{data, size, version_end + 1};
    // The theme comes from the input's length and uses up no script byte: 10 bytes give theme 2.
    const auto theme = static_cast<ViewTheme>(size % 4);
    View view(theme);
    view.set_framework_version(version);
    RemotePatchQueue queue;
    for (int pass = 0; pass < 2; ++pass) {
        // Rewinding makes the second pass repeat the same calls on a View and a queue that already
        // hold the first pass.
        script.at = version_end + 1;
        std::vector<std::unique_ptr<View::Scope>> scopes;
        // Ops 2 and 7 may come before any widget is made, and then they act on this default
        // WidgetRef.
        WidgetRef last;
        view.begin(&queue);
        while (!script.done()) {
            const std::uint8_t op = script.byte() % 16;
            if (op >= 8) {
                run_widget_op(view, script, op, scopes, last);
                continue;
            }
            switch (op) {
            case 0: {
                const std::string tag = script.text();
                const std::string classes = script.text();
                const std::string key = script.text();
                // Held on the heap in a vector because the scope must outlive this case, and its
                // address stays put when the vector grows.
                scopes.push_back(std::make_unique<View::Scope>(view.element(tag, classes, key)));
                last = scopes.back()->ref();
                break;
            }
            case 1:
                // Closes the innermost scope. Without the test, an op 1 with nothing open would
                // pop an empty vector, which is undefined. last is not reset and keeps referring
                // to its widget.
                if (!scopes.empty()) scopes.pop_back();
                break;
            case 2: {
                const std::string name = script.text();
                const std::string value = script.text();
                last.attr(name, value);
                break;
            }
            case 3: last = view.text(script.text()); break;
            case 4: {
                const std::string content = script.text();
                const std::string classes = script.text();
                const std::string key = script.text();
                last = view.paragraph(content, classes, key);
                break;
            }
            case 5: {
                const std::string label = script.text();
                const bool primary = script.byte() & 1;
                const std::string key = script.text();
                last = view.button(label, primary, key);
                break;
            }
            case 6: {
                const std::string name = script.text();
                const std::string value = script.text();
                view.selector(name, value);
                break;
            }
            default: {
                const std::string name = script.text();
                const std::string value = script.text();
                last.selector(name, value);
                break;
            }
            }
        }
        // Closes what the script left open; otherwise those scopes would be destroyed at the end
        // of the loop body, after view.end().
        scopes.clear();
        view.end();
        // Changes between passes go to the queue too.
        last.text("after").attr("data-after", script.text());
    }
    (void)view.to_html_document();
    (void)view.to_html_shell();
    return names_are_safe(view) && valid_patch_json(queue.to_json());
}

} // namespace orvaneui::fuzz
