// What an application declares of its docking workspace inside
// View::document_view: the side or corner a panel goes to, relative to the
// centre document ("__document__") or to another panel, and the handle a
// declaration returns. Declaring emits nothing; the View resolves the
// declarations after the build callback (view.hpp, View::document_view).
#pragma once

#include "orvaneui/types.hpp"
#include "orvaneui/widget_ref.hpp"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace orvaneui {

class View;

// The side a panel docks at, or Tab for a further tab of another pane. The
// numbers are the side values of DockPlacement and DockLayout::Node.
enum class Dock : std::int32_t { Left = 0, Right = 1, Top = 2, Bottom = 3, Tab = 4 };

// The corner of the workspace a floating panel is placed from.
enum class DockCorner : std::int32_t { TopLeft = 0, TopRight = 1, BottomLeft = 2, BottomRight = 3 };

// A declared panel, or the document ("__document__"). True while its id is
// not empty and the View that recorded it lives.
struct DockHandle {
    std::string id;
    detail::WeakViewRef view;

    explicit operator bool() const { return !id.empty() && view.get() != nullptr; }
    // Attaches the toolbar builder of this panel (a later one replaces it);
    // ignored through a dead handle or for an id nobody declared. Only
    // while the document_view that declared the panel records.
    DockHandle& toolbar(const std::function<void(View&)>& build);
};

// Where a declared panel goes. Unset fields take the defaults: side Left,
// parent the document, the default size of the side.
struct DockLocation {
    // Floating and Tearoff both show the panel floating.
    enum class Kind : std::uint32_t { Docked = 0, Floating = 1, Tearoff = 2 };

    std::optional<Dock> side;
    std::optional<std::string> parent; // a panel id; unset: "__document__"
    Kind kind = Kind::Docked;
    // Docked size in px along the split it makes (width for Left and Right).
    std::optional<std::int32_t> px;
    std::optional<DockCorner> anchor;
    std::optional<Point> pos; // a floating panel's offset inward from its corner
    // A floating panel's size; for a docked one, its size when torn off.
    std::optional<Size> size;
    std::optional<std::string> extra; // carried along, read by nothing

    // Docked at `side`; a px of 0 leaves the side's default size.
    static DockLocation docked(Dock side, std::int32_t px = 0) {
        DockLocation l;
        l.side = side;
        if (px != 0) l.px = px;
        return l;
    }
    // A further tab of the document's pane, or of `in(panel)`'s.
    static DockLocation tab() {
        DockLocation l;
        l.side = Dock::Tab;
        return l;
    }
    static DockLocation floating(DockCorner anchor = DockCorner::TopLeft, Point pos = {}, Size size = {}) {
        return floating_kind(Kind::Floating, anchor, pos, size);
    }
    static DockLocation tearoff(DockCorner anchor = DockCorner::TopLeft, Point pos = {}, Size size = {}) {
        return floating_kind(Kind::Tearoff, anchor, pos, size);
    }
    // Relative to that panel (its id, even when empty).
    DockLocation& in(const DockHandle& panel) {
        parent = panel.id;
        return *this;
    }
    // A fixed size, 0 included: 0 shares the space instead.
    DockLocation& sized(std::int32_t value) {
        px = value;
        return *this;
    }
    DockLocation& tearout_size(Size value) {
        size = value;
        return *this;
    }

private:
    static DockLocation floating_kind(Kind kind, DockCorner anchor, Point pos, Size size) {
        DockLocation l;
        l.kind = kind;
        l.anchor = anchor;
        l.pos = pos;
        l.size = size;
        return l;
    }
};

} // namespace orvaneui
