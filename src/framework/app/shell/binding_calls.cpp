// Click, change and commit bindings called from the document's queues.
#include "app/shell/binding_calls.hpp"

#include "app/shell/failure_line.hpp"

#include <cstddef>
#include <string_view>
#include <unordered_map>
#include <utility>

namespace orvaneui::detail {
namespace {

using Change = Document::WidgetChange;

// Owns copies of both the handler and the text, so a pending call depends on neither the binding
// lists nor the change it came from.
struct ValueCall {
    View::ValueHandler handler;
    std::string value;
};

// Appends to `calls` without clearing it, so the order of deliver's calls to this function is the
// order in which the handlers later run. Empty handlers are dropped here.
void gather_value_calls(const View::ValueExports& bindings, const Change& change, std::vector<ValueCall>& calls) {
    for (const auto& [name, handler] : bindings) {
        if (handler && name == change.name) calls.push_back(ValueCall{handler, change.value});
    }
}

// Change bindings for every change, then commit bindings for a final one.
bool deliver(AppImpl& r, const std::vector<Change>& changes) {
    if (changes.empty()) return false;
    std::vector<ValueCall> calls;
    // A live change to `a` followed by a final one to `b` queues change `a`, change `b`, commit
    // `b`.
    for (const Change& change : changes) {
        gather_value_calls(r.change_bindings, change, calls);
        if (!change.live) gather_value_calls(r.commit_bindings, change, calls);
    }
    bool called = false;
    for (const ValueCall& call : calls) {
        // A call that failed sets neither `dirty` nor `called`; one success among several failures
        // is enough for true.
        if (!call_contained("change callback", [&call] { call.handler(call.value); })) continue;
        r.dirty = true;
        called = true;
    }
    return called;
}

} // namespace

bool call_click_bindings(AppImpl& r, const std::vector<std::string>& activated) {
    if (r.click_bindings.empty()) return false;
    std::vector<View::ClickHandler> calls;
    // Names are not merged: one that appears twice in `activated` has its bindings called twice.
    for (const std::string& name : activated) {
        for (const auto& [bound, handler] : r.click_bindings) {
            if (handler && bound == name) calls.push_back(handler);
        }
    }
    bool called = false;
    for (const View::ClickHandler& call : calls) {
        if (!call_contained("click callback", call)) continue;
        r.dirty = true;
        called = true;
    }
    return called;
}

std::vector<Change> coalesce_by_name(std::vector<Change> changes) {
    std::vector<Change> out;
    std::unordered_map<std::string_view, std::size_t> at; // name -> index in out; views into `changes`
    for (Change& change : changes) {
        const auto [slot, fresh] = at.try_emplace(change.name, out.size());
        if (fresh) {
            // Copied, not moved: the map's key is a view into `change.name`, which must stay
            // intact until the loop ends.
            out.push_back(change);
            continue;
        }
        Change& merged = out[slot->second];
        merged.value = std::move(change.value);
        // Once final, an entry stays final: value "1" final, then "2" live, gives "2" final, so
        // the commit binding still runs, with the newer value.
        merged.live = merged.live && change.live;
    }
    return out;
}

bool deliver_widget_changes(AppImpl& r, bool color_drag) {
    std::vector<Change> changes = r.document.take_widget_changes();
    if (color_drag) {
        // Live values show the drag now; the final ones wait for its end.
        std::vector<Change> live;
        bool held = false;
        for (Change& change : changes) {
            if (change.live) {
                live.push_back(std::move(change));
            } else {
                r.held_changes.push_back(std::move(change));
                held = true;
            }
        }
        if (held) r.dirty = true;
        const bool called = deliver(r, live);
        return called || held;
    }
    if (r.held_changes.empty()) return deliver(r, changes);
    std::vector<Change> all = std::move(r.held_changes);
    // The held list is emptied before any callback runs, so a nested delivery cannot send the same
    // changes again.
    r.held_changes.clear();
    // Held changes go first because coalesce_by_name lets the later value win.
    all.insert(all.end(), std::make_move_iterator(changes.begin()), std::make_move_iterator(changes.end()));
    return deliver(r, coalesce_by_name(std::move(all)));
}

} // namespace orvaneui::detail
