// Virtual lists and trees: the options list, the provider list and the
// virtual tree. Each builds only the rows of its window between a lead and
// a trail spacer. Provider rows are keyed by their position in the window
// ("__slot-<k>"), so scrolling reuses every row node and sends only
// attribute and text changes; options rows are keyed by their index.
//
// The markup is a contract with the interaction layer and the base
// stylesheet: "data-orv-virtual" makes the document queue a widget scroll
// and report row clicks ("activate:"), row checkboxes ("check:") and
// chevrons ("toggle:", read from "data-orv-chevron") on the list element.
#include "view_builder/format_number.hpp"
#include "view_builder/virtual_change.hpp"
#include "view_builder/virtual_window.hpp"
#include "core/tavrin_classes.hpp"
#include "orvaneui/view.hpp"

#include <algorithm>
#include <string>
#include <utility>

namespace orvaneui {

namespace {

using detail::format_fixed3;

constexpr std::string_view kVirtualListRow = "orv-virtual-list__row";
constexpr std::string_view kVirtualTreeRow = "orv-virtual-tree__row";

std::string class_text(std::string_view base, std::string_view classes) {
    std::string out(base);
    if (!classes.empty()) {
        out += ' ';
        out += classes;
    }
    return out;
}

// The change handler of a provider list: row actions on the provider while
// it lives.
std::function<void(std::string_view)> virtual_activation_handler(VirtualListProvider& provider) {
    return [handle = provider.weak_handle()](std::string_view text) {
        VirtualListProvider* live = detail::resolve_provider<VirtualListProvider>(handle);
        if (live == nullptr) return;
        detail::deliver_row_change(*live, detail::parse_virtual_change(text, false));
    };
}

// The tree's: the row actions and chevron toggles.
std::function<void(std::string_view)> virtual_tree_handler(VirtualTreeProvider& provider) {
    return [handle = provider.weak_handle()](std::string_view text) {
        VirtualTreeProvider* live = detail::resolve_provider<VirtualTreeProvider>(handle);
        if (live == nullptr) return;
        const detail::VirtualChange change = detail::parse_virtual_change(text, true);
        if (change.kind != detail::VirtualChangeKind::Toggle) {
            detail::deliver_row_change(*live, change);
        } else if (live->on_toggle) {
            live->on_toggle(change.index);
        }
    };
}

// A row's plain text, from one fixed declaration site so that its node is
// reused from build to build.
void row_text(View& v, const std::string& text) {
    static constexpr std::source_location kSite = std::source_location::current();
    v.set_text(v.open_node(WidgetKind::Text, "#text", {}, {}, kSite, false), text);
}

// The content of row i: the provider's builder, else its text, else none;
// then whatever the builder left open below `depth` is closed.
template <class Provider>
void row_content(View& v, const Provider& provider, std::size_t i, std::size_t depth) {
    if (provider.on_build_item) {
        provider.on_build_item(v, i);
    } else if (provider.on_item_text) {
        row_text(v, provider.on_item_text(i));
    }
    v.close_to(depth);
}

template <class Provider>
void row_checkbox(View& v, const Provider& provider, std::size_t i, std::source_location loc) {
    if (provider.checkboxes) v.checkbox("", provider.on_is_checked && provider.on_is_checked(i), "__cb", loc);
}

template <class Provider>
void row_states(View& v, WidgetNode& row, const Provider& provider, std::size_t i, std::string_view role) {
    v.set_attr(row, "role", role);
    v.set_attr(row, "data-index", std::to_string(i));
    v.set_attr(row, "aria-selected", provider.on_is_selected && provider.on_is_selected(i) ? "true" : "false");
}

// A sized list's kept row sizes, out of the View's table while the list
// builds and put back after: a list built under the same key from inside
// one of the provider's callbacks starts from sums of its own. The slot
// stays valid throughout, since only end() drops slots and callbacks cannot
// end the pass.
class TakenRowSizes {
public:
    explicit TakenRowSizes(detail::RowSizeSums* slot) : slot_(slot) {
        if (slot_ != nullptr) sums_ = std::move(*slot_);
    }
    ~TakenRowSizes() {
        if (slot_ != nullptr) *slot_ = std::move(sums_);
    }
    TakenRowSizes(const TakenRowSizes&) = delete;
    TakenRowSizes& operator=(const TakenRowSizes&) = delete;
    detail::RowSizeSums* get() { return slot_ != nullptr ? &sums_ : nullptr; }

private:
    detail::RowSizeSums* slot_;
    detail::RowSizeSums sums_;
};

// What a provider list and a tree share: the list node with its marks and
// handler, the window from the scroll geometry (and the sizes kept for a
// sized list), the two spacers around the rows that `build_row(view, i,
// slot key)` makes. Returns the list node.
struct ProviderListShape {
    std::string_view classes;
    std::string_view virtual_kind; // "list" or "tree"
    std::string_view role;
    std::string_view select;
    Axis axis;
};

template <class Provider, class BuildRow>
WidgetNode& build_provider_list(View& v, Provider& provider, std::string_view key, const ProviderListShape& shape,
                                std::function<void(std::string_view)> handler, View::ScrollGeometry where,
                                detail::RowSizeSums* kept, std::source_location loc, const BuildRow& build_row) {
    WidgetNode& list = v.open_node(WidgetKind::VirtualList, "div", shape.classes, key, loc, true);
    v.set_attr(list, "data-orv-widget", "virtual-list");
    v.set_attr(list, "data-orv-virtual", shape.virtual_kind);
    v.set_attr(list, "role", shape.role);
    v.set_attr(list, "data-tvr-select", shape.select);
    v.set_change_handler(list, std::move(handler));
    const std::int64_t offset = where.found ? where.offset : 0;
    const double extent = where.found ? where.extent : 0.0;
    const detail::VirtualWindow window = detail::compute_virtual_window(provider, offset, detail::kVirtualOverscan,
                                                                       detail::kVirtualFallbackRows, extent, kept);
    v.set_attr(list, "data-item-count", std::to_string(detail::provider_row_count(provider)));
    v.set_attr(list, "data-first-item", std::to_string(window.first_visible));

    const auto spacer = [&](std::string_view spacer_key, double size) {
        WidgetNode& node = v.open_node(WidgetKind::Container, "div", "orv-virtual-list__spacer", spacer_key, loc, false);
        v.set_attr(node, "style", detail::virtual_spacer_style(shape.axis, size));
    };
    spacer("__lead", window.lead);
    std::string slot_key = "__slot-";
    for (std::uint64_t i = window.first, k = 0; i < window.last; ++i, ++k) {
        slot_key.resize(7);
        slot_key += std::to_string(k);
        build_row(std::size_t(i), slot_key);
    }
    spacer("__trail", window.trail);
    v.close_node();
    return list;
}

} // namespace

View::ScrollGeometry View::scroll_geometry(std::string_view key, Axis axis) const {
    return scroll_provider_ ? scroll_provider_(key, axis) : ScrollGeometry{};
}

detail::RowSizeSums& View::kept_row_sizes(std::string_view key) { return row_sizes_->for_list(key); }

WidgetRef View::virtual_list(std::string_view key, const VirtualListOptions& options,
                             const std::function<void(View&, std::size_t)>& build_row, std::string_view classes,
                             std::source_location loc) {
    const CallbackScope calling(*this);
    WidgetNode& list = open_node(WidgetKind::VirtualList, "div", class_text("orv-virtual-list", classes), key, loc, true);
    set_attr(list, "data-orv-widget", "virtual-list");
    set_attr(list, "role", "list");
    set_attr(list, "data-item-count", std::to_string(options.item_count));
    set_attr(list, "data-first-item", std::to_string(options.first_item));
    set_attr(list, "data-visible-items", std::to_string(options.visible_items));
    set_attr(list, "data-overscan", std::to_string(options.overscan));
    set_attr(list, "data-item-size", detail::format_number(std::max(options.item_size, 1.0)));

    const std::uint64_t n = options.item_count;
    const std::uint64_t first = std::min(options.first_item, n);
    const std::uint64_t visible_end = first + std::min(n - first, options.visible_items);
    // More overscan than the rows in view would show nothing sooner.
    const std::uint64_t overscan = std::min(options.overscan, options.visible_items);
    const std::uint64_t last = std::min(detail::saturating_add(visible_end, overscan), n);
    const std::uint64_t start = first >= overscan ? first - overscan : 0;
    const double uniform = std::max(options.item_size, 1.0);
    const auto size_of = [&](std::uint64_t row) {
        return row < options.item_sizes.size() ? std::max(options.item_sizes[row], 0.0) : uniform;
    };
    // S(k): the listed sizes first, then the uniform one for the rest.
    const auto sum_to = [&](std::uint64_t end) {
        const std::uint64_t listed = std::min<std::uint64_t>(end, options.item_sizes.size());
        double sum = 0;
        for (std::uint64_t row = 0; row < listed; ++row) sum += size_of(row);
        return sum + double(end - listed) * uniform;
    };

    const double visible = sum_to(visible_end) - sum_to(first);
    if (visible > 0) {
        set_attr(list, "style", "height:" + format_fixed3(visible));
    } else {
        remove_attr(list, "style");
    }
    const auto spacer = [&](std::string_view spacer_key, double size) {
        WidgetNode& node = open_node(WidgetKind::Container, "div", "orv-virtual-list__spacer", spacer_key, loc, false);
        set_attr(node, "style", "height:" + format_fixed3(size));
    };
    spacer("__before", sum_to(std::min(start, n)));
    for (std::uint64_t i = start; i < last; ++i) {
        WidgetNode& row =
            open_node(WidgetKind::Container, "div", "orv-virtual-list__row", "__row-" + std::to_string(i), loc, true);
        const std::size_t depth = open_nodes_.size();
        set_attr(row, "role", "listitem");
        set_attr(row, "data-index", std::to_string(i));
        set_attr(row, "style", "min-height:" + format_fixed3(size_of(i)));
        if (build_row) build_row(*this, std::size_t(i));
        close_to(depth);
        close_node();
    }
    spacer("__after", std::max(sum_to(n) - sum_to(std::min(last, n)), 0.0));
    close_node();
    return ref_for_node(list, current_panel_id(open_nodes_), {});
}

WidgetRef View::virtual_list(std::string_view key, VirtualListProvider& provider, Axis axis, std::string_view classes,
                             std::source_location loc) {
    const bool across = axis == Axis::Horizontal;
    const std::string list_classes = class_text(
        across ? "orv-virtual-list orv-virtual-list--horizontal" : "orv-virtual-list orv-virtual-list--vertical",
        classes);
    const ProviderListShape shape{list_classes, "list", "list", "multi", across ? Axis::Horizontal : Axis::Vertical};
    const CallbackScope calling(*this);
    const auto build_row = [&](std::size_t i, const std::string& slot_key) {
        WidgetNode& row = open_node(WidgetKind::Container, "div", tvr::class_list<kVirtualListRow, tvr::kListItem>,
                                    slot_key, loc, true);
        const std::size_t depth = open_nodes_.size();
        row_states(*this, row, provider, i, "listitem");
        const std::string size = format_fixed3(detail::provider_row_size(provider, i));
        set_attr(row, "style", (across ? "width:" : "height:") + size + ";flex:0 0 " + size);
        row_checkbox(*this, provider, i, loc);
        row_content(*this, provider, i, depth);
        close_node();
    };
    TakenRowSizes sums(provider.on_item_size ? &kept_row_sizes(key) : nullptr);
    WidgetNode& list = build_provider_list(*this, provider, key, shape, virtual_activation_handler(provider),
                                           scroll_geometry(key, shape.axis), sums.get(), loc, build_row);
    return ref_for_node(list, current_panel_id(open_nodes_), key);
}

WidgetRef View::virtual_tree(std::string_view key, VirtualTreeProvider& provider, std::string_view classes,
                             std::source_location loc) {
    const std::string tree_classes = class_text("orv-virtual-list orv-virtual-tree", classes);
    const ProviderListShape shape{tree_classes, "tree", "tree", "single", Axis::Vertical};
    const CallbackScope calling(*this);
    const auto build_row = [&](std::size_t i, const std::string& slot_key) {
        WidgetNode& row =
            open_node(WidgetKind::Container, "div", tvr::class_list<kVirtualTreeRow, kVirtualListRow, tvr::kTreeRow>,
                      slot_key, loc, true);
        row_states(*this, row, provider, i, "treeitem");
        const int depth = provider.on_depth ? provider.on_depth(i) : 0;
        set_attr(row, "data-depth", std::to_string(depth));
        const std::string size = format_fixed3(detail::provider_row_size(provider, i));
        set_attr(row, "style", "height:" + size + ";flex:0 0 " + size +
                                   ";padding-left:" + format_fixed3(double(depth) * 14 + 8) +
                                   ";--depth:" + std::to_string(depth));
        const bool expandable = provider.on_is_expandable && provider.on_is_expandable(i);
        const bool expanded = expandable && provider.on_is_expanded && provider.on_is_expanded(i);
        set_attr(row, "aria-expanded", !expandable ? "" : expanded ? "true" : "false");
        WidgetNode& chevron = open_node(WidgetKind::Container, "div", "orv-virtual-tree__chevron", "__chev", loc, false);
        set_attr(chevron, "data-state", !expandable ? "leaf" : expanded ? "open" : "closed");
        if (expandable) {
            set_attr(chevron, "data-orv-chevron", std::to_string(i));
        } else {
            remove_attr(chevron, "data-orv-chevron");
        }
        row_checkbox(*this, provider, i, loc);
        open_node(WidgetKind::Container, "div", "orv-virtual-tree__content", "__content", loc, true);
        row_content(*this, provider, i, open_nodes_.size());
        close_node();
        close_node();
    };
    TakenRowSizes sums(provider.on_item_size ? &kept_row_sizes(key) : nullptr);
    WidgetNode& tree = build_provider_list(*this, provider, key, shape, virtual_tree_handler(provider),
                                           scroll_geometry(key, Axis::Vertical), sums.get(), loc, build_row);
    return ref_for_node(tree, current_panel_id(open_nodes_), key);
}

} // namespace orvaneui
