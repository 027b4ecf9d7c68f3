// Select rows: replace, toggle and range selection in ordinary containers,
// and the presses of virtual rows, chevrons and checks reported to the
// application.
#include "controls/row_controls.hpp"
#include "core/tavrin_classes.hpp"

#include "document/block_helpers.hpp"
#include "document/dom_queries.hpp"
#include "document/dom_walk.hpp"
#include "document/live_mutation.hpp"
#include "document/attribute_pass.hpp"
#include "document/control_attributes.hpp"
#include "controls/controls_state.hpp"
#include "controls/row_on_chain.hpp"
#include "document/widget_changes.hpp"

#include <lexbor/dom/interfaces/attr.h>

#include <algorithm>
#include <string>

namespace orvaneui::detail {
namespace {

bool is_row(lxb_dom_element_t* element) {
    const std::string_view classes = class_attr_view(element);
    return class_tokens_contain(classes, tvr::kListItem) || class_tokens_contain(classes, tvr::kTreeRow);
}

enum class SelectMode { Replace, Toggle, Range };

std::string_view row_value(lxb_dom_element_t* row) {
    const std::string_view value = attr_view(row, "data-tvr-value");
    return value.empty() ? attr_view(row, "id") : value;
}

// The anchor's position among the rows, or -1 when it is stale.
long anchor_position(DocumentImpl& doc, lxb_dom_element_t* container, const std::vector<lxb_dom_element_t*>& rows) {
    const auto it = controls_state(doc).select_anchors.find(container);
    if (it == controls_state(doc).select_anchors.end() || !is_element_node(lxb_dom_interface_node(it->second))) return -1;
    const auto at = std::find(rows.begin(), rows.end(), it->second);
    return at == rows.end() ? -1 : long(at - rows.begin());
}

// A row's "aria-selected" as a press finds it: only "true" selects; a row
// without the attribute, or with another value, is written on the next
// replace or range press, which marks every row it covers.
enum class RowMark : unsigned char { True, False, Other };

// Up to this many changed rows are written one by one, more in one pass.
constexpr std::size_t kSeparateWrites = 4;

RowMark mark_of(std::string_view text) {
    return text == "true" ? RowMark::True : text == "false" ? RowMark::False : RowMark::Other;
}

// What a press reads of an element, from one walk over its attributes (a
// press on a long list reads every row): whether it is an enabled row, and
// its mark. The same answers as is_row, select_row_disabled and
// attr_view(element, "aria-selected").
struct RowRead {
    bool enabled_row = false;
    RowMark mark = RowMark::Other;
};

std::string_view view_of(const lxb_char_t* data, std::size_t length) {
    return data != nullptr ? std::string_view(reinterpret_cast<const char*>(data), length) : std::string_view();
}

RowRead read_row(lxb_dom_element_t* element) {
    std::string_view classes, aria_disabled, aria_selected;
    bool disabled = false;
    // The first attribute of a name counts, as a look-up by name finds it.
    bool seen_class = false, seen_aria_disabled = false, seen_aria_selected = false;
    for (lxb_dom_attr_t* a = lxb_dom_element_first_attribute(element); a != nullptr;
         a = lxb_dom_element_next_attribute(a)) {
        std::size_t length = 0;
        const lxb_char_t* qualified = lxb_dom_attr_qualified_name(a, &length);
        const std::string_view name = view_of(qualified, length);
        auto take = [a](bool& seen, std::string_view& into) {
            if (seen) return;
            seen = true;
            std::size_t size = 0;
            const lxb_char_t* data = lxb_dom_attr_value(a, &size);
            into = view_of(data, size);
        };
        if (name == "class") {
            take(seen_class, classes);
        } else if (name == "disabled") {
            disabled = true;
        } else if (name == "aria-disabled") {
            take(seen_aria_disabled, aria_disabled);
        } else if (name == "aria-selected") {
            take(seen_aria_selected, aria_selected);
        }
    }
    RowRead read;
    const bool row = class_tokens_contain(classes, tvr::kListItem) || class_tokens_contain(classes, tvr::kTreeRow);
    read.enabled_row = row && !disabled && aria_disabled != "true" &&
                       !class_tokens_contain(classes, tvr::kListItemDisabled) &&
                       !class_tokens_contain(classes, tvr::kTreeRowDisabled);
    read.mark = mark_of(aria_selected);
    return read;
}

// The enabled rows below the container with their marks.
void collect_rows_and_marks(lxb_dom_element_t* container, std::vector<lxb_dom_element_t*>& rows,
                            std::vector<RowMark>* marks) {
    if (container == nullptr) return;
    const lxb_dom_node_t* root = lxb_dom_interface_node(container);
    for (lxb_dom_node_t* n = next_in_subtree(lxb_dom_interface_node(container), root); n != nullptr;
         n = next_in_subtree(n, root)) {
        if (!is_element_node(n)) continue;
        lxb_dom_element_t* e = lxb_dom_interface_element(n);
        const RowRead read = read_row(e);
        if (!read.enabled_row) continue;
        rows.push_back(e);
        if (marks != nullptr) marks->push_back(read.mark);
    }
}

bool activate_virtual_row(DocumentImpl& doc, lxb_dom_element_t* container, lxb_dom_element_t* row,
                          const Event& event) {
    const std::string index = attr_string(row, "data-index");
    if (index.empty()) return false;
    const char* mode = event.ctrl || event.super ? "toggle" : event.shift ? "range" : "replace";
    emit_widget_change(doc, container, "activate:" + index + ":" + mode, false);
    return true;
}

// The first block from `block` up the parent chain whose element passes the
// test; -1 when none.
template <typename Test>
int first_on_chain(DocumentImpl& doc, int block, Test test) {
    const int count = int(doc.blocks.size());
    for (int i = block; i >= 0 && i < count; i = doc.blocks[std::size_t(i)].parent) {
        lxb_dom_element_t* e = element_for_block(doc, i);
        if (e != nullptr && test(e)) return i;
    }
    return -1;
}

} // namespace

bool select_row_disabled(lxb_dom_element_t* row) {
    return has_attr(row, "disabled") || attr_view(row, "aria-disabled") == "true" ||
           class_list_contains(row, tvr::kListItemDisabled) || class_list_contains(row, tvr::kTreeRowDisabled);
}

bool find_tvr_select_row_at(DocumentImpl& doc, int block, lxb_dom_element_t*& container, lxb_dom_element_t*& row) {
    static constexpr RowShape kShape{
        is_row, select_row_disabled, [](lxb_dom_element_t* e) { return has_attr(e, "data-tvr-select"); }};
    return find_row_on_chain(doc, block, kShape, container, row);
}

void collect_select_rows(lxb_dom_element_t* container, std::vector<lxb_dom_element_t*>& rows) {
    collect_rows_and_marks(container, rows, nullptr);
}

bool update_tvr_select_control(DocumentImpl& doc, lxb_dom_element_t* container, lxb_dom_element_t* row,
                               const Event& event) {
    if (container == nullptr || row == nullptr) return false;
    if (has_attr(container, "data-orv-virtual")) return activate_virtual_row(doc, container, row, event);

    std::vector<lxb_dom_element_t*> rows;
    std::vector<RowMark> marks;
    collect_rows_and_marks(container, rows, &marks);
    const auto pressed_at = std::find(rows.begin(), rows.end(), row);
    if (pressed_at == rows.end()) return false;
    const long pressed = long(pressed_at - rows.begin());

    const bool multi = attr_view(container, "data-tvr-select") == "multi";
    SelectMode mode = SelectMode::Replace;
    long anchor = -1;
    if (multi && (event.ctrl || event.super)) {
        mode = SelectMode::Toggle;
    } else if (multi && event.shift) {
        anchor = anchor_position(doc, container, rows);
        if (anchor >= 0) mode = SelectMode::Range;
    }

    // Each row's mark is read once, with the row; only rows whose mark
    // differs from the press's outcome are written, so a press costs what it
    // changes (and one read per row), however long the list.
    std::vector<std::size_t> writes;
    std::vector<RowMark> wanted(marks);
    auto want = [&](std::size_t i, bool on) {
        wanted[i] = on ? RowMark::True : RowMark::False;
        if (marks[i] != wanted[i]) writes.push_back(i);
    };
    switch (mode) {
    case SelectMode::Replace:
        for (std::size_t i = 0; i < rows.size(); ++i) want(i, long(i) == pressed);
        controls_state(doc).select_anchors[container] = row;
        break;
    case SelectMode::Toggle:
        want(std::size_t(pressed), marks[std::size_t(pressed)] != RowMark::True);
        controls_state(doc).select_anchors[container] = row;
        break;
    case SelectMode::Range: {
        const long lo = std::min(anchor, pressed);
        const long hi = std::max(anchor, pressed);
        for (std::size_t i = 0; i < rows.size(); ++i) want(i, lo <= long(i) && long(i) <= hi);
        break;
    }
    }

    bool changed = false;
    if (!writes.empty() && writes.size() <= kSeparateWrites) {
        // A pass measures the whole container's area before its writes; a
        // few rows are cheaper written one by one.
        for (const std::size_t i : writes) {
            if (set_attribute_on_element(doc, rows[i], "aria-selected", wanted[i] == RowMark::True ? "true" : "false")) {
                marks[i] = wanted[i];
                changed = true;
            }
        }
    } else if (!writes.empty()) {
        AttributePass pass(doc, container);
        for (const std::size_t i : writes) {
            // A refused write leaves the row as it was.
            if (pass.set(rows[i], "aria-selected", wanted[i] == RowMark::True ? "true" : "false")) {
                marks[i] = wanted[i];
            }
        }
        changed = pass.finish();
    }
    std::string values;
    bool first = true;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (marks[i] != RowMark::True) continue;
        const std::string_view v = row_value(rows[i]);
        if (v.empty()) continue;
        if (!first) values += ',';
        values += v;
        first = false;
    }
    // Queued after every press, also when nothing changed.
    emit_widget_change(doc, container, values, false);
    return changed;
}

bool toggle_virtual_tree_chevron(DocumentImpl& doc, int block) {
    const int chevron =
        first_on_chain(doc, block, [](lxb_dom_element_t* e) { return !attr_view(e, "data-orv-chevron").empty(); });
    if (chevron < 0) return false;
    const int tree =
        first_on_chain(doc, chevron, [](lxb_dom_element_t* e) { return attr_view(e, "data-orv-virtual") == "tree"; });
    if (tree < 0) return false;
    const std::string key = attr_string(element_for_block(doc, chevron), "data-orv-chevron");
    emit_widget_change(doc, element_for_block(doc, tree), "toggle:" + key, false);
    return true;
}

void emit_virtual_row_check(DocumentImpl& doc, int block, bool checked) {
    const int row =
        first_on_chain(doc, block, [](lxb_dom_element_t* e) { return !attr_view(e, "data-index").empty(); });
    if (row < 0) return;
    const int list = first_on_chain(doc, row, [](lxb_dom_element_t* e) { return has_attr(e, "data-orv-virtual"); });
    if (list < 0) return;
    const std::string index = attr_string(element_for_block(doc, row), "data-index");
    emit_widget_change(doc, element_for_block(doc, list), "check:" + index + (checked ? ":1" : ":0"), false);
}

} // namespace orvaneui::detail
