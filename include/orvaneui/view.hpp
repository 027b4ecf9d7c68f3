// View: the retained view builder. The application describes its interface
// by calling widget functions inside a build pass (begin ... end); the View
// walks the tree of WidgetNodes it kept from the last pass in step with the
// calls, reuses each node whose position, id, kind and tag still match, and
// tells a ViewSink only what changed: removals and creations as the walk
// finds them, texts at once, attributes in one batch at the end. A pass that
// changes nothing sends nothing.
//
// Matching is positional: the first mismatch under a parent removes every
// later sibling, which the calls then create again. Outside a pass, changes
// made through handles (WidgetRef, Scope) are routed to the host's mutation
// dispatch, else to the patch queue of the last remote pass, else nowhere.
//
// The widget calls take their markup from the View's framework personality
// (framework_personality.hpp), so the same builder yields Plain, Bootstrap
// or Tavrin markup. A View writes itself out as HTML (a fragment, a served
// document, or the shell a host loads first and fills by replay) and can
// record its mutations as remote patches (remote_patch.hpp).
//
// A View is move-only. Moving into a View gives it a fresh weak-registry
// slot: handles made before the move (from either View) stop resolving.
// Text that enters a View (texts, attribute names and values, widget names,
// tags, design values, the framework version) is kept as valid UTF-8
// without NUL: each ill-formed sequence becomes one U+FFFD, as text entering
// the document's controls does.
//
// Everything runs on the one thread that drives the user interface; nothing
// here throws, misuse is reported in diagnostics().
#pragma once

#include "orvaneui/component.hpp"
#include "orvaneui/dock_declaration.hpp"
#include "orvaneui/dock_layout.hpp"
#include "orvaneui/framework_personality.hpp"
#include "orvaneui/index_selection.hpp"
#include "orvaneui/remote_patch.hpp"
#include "orvaneui/scroll_geometry.hpp"
#include "orvaneui/types.hpp"
#include "orvaneui/view_sink.hpp"
#include "orvaneui/virtual_list.hpp"
#include "orvaneui/weak_handle.hpp"
#include "orvaneui/widget_node.hpp"
#include "orvaneui/widget_ref.hpp"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <source_location>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace orvaneui {

namespace detail {
struct PassScratch;
class RowSizeSums;
class KeptRowSizes;

// Hashes names for lookups by string_view without a copy.
struct NameHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};
} // namespace detail

// How View::floating_toolbar lays its toolbar out.
struct FloatingToolbarOptions {
    bool vertical = false; // top to bottom; else left to right
    bool small = false;    // the compact size
    std::string_view drag_bounds; // "data-tvr-drag-bounds" when not empty
    std::string_view style;       // the toolbar's inline style when not empty
};

// One row of View::tree.
struct TreeRowOptions {
    int depth = 0; // indentation level; 0 (or less) for a top-level row
    bool selected = false;
    std::string_view icon; // an icon name ("ti ti-<icon>"), empty for none
    bool expandable = false; // the row has children and shows a chevron
    bool expanded = false;   // the chevron shows the open state (expandable rows)
    bool draggable = false;
    std::string_view meta_icon; // a trailing icon, empty for none
};

class View {
public:
    // Where a named virtual list stands: its scroll offset and the extent
    // along the asked axis.
    using ScrollGeometry = orvaneui::ScrollGeometry;
    // Answers where the list named `key` stands along `axis`.
    using ScrollProvider = std::function<ScrollGeometry(std::string_view key, Axis axis)>;

    // How View::virtual_list shows a vector of strings.
    struct StringListOptions {
        double item_size = 24.0; // taken at the first build under a key only
        Axis axis = Axis::Vertical;
        IndexSelection* selection = nullptr; // the highlighted rows; held weakly
        IndexSelection* checked = nullptr;   // the checked rows; rows get checkboxes while it lives
        std::string_view classes;
    };
    // Strings a string list reads one at a time while it builds, from
    // wherever its caller keeps them: read(strings, i) for an i below count,
    // asked only for the rows in view. read may throw; the build stops there
    // as it does for any provider callback that throws.
    struct StringSource {
        const void* strings = nullptr;
        std::size_t count = 0;
        std::string (*read)(const void* strings, std::size_t i) = nullptr;
    };
    struct StringListState;

    class Scope;
    class CallbackScope;

    using Attribute = WidgetNode::Attribute;
    using ClickHandler = std::function<void()>;
    using ValueHandler = std::function<void(std::string_view)>;
    // A change to send: one or more calls on the sink it is given.
    using Mutation = std::function<void(ViewSink&)>;
    // The host's way to apply a mutation outside a pass: it calls the
    // mutation with its sink (or declines, and the change reaches no sink).
    using MutationDispatch = std::function<void(const Mutation&)>;
    // Handlers by widget name, in binding order, as the host runs them.
    using ClickExports = std::vector<std::pair<std::string, ClickHandler>>;
    using ValueExports = std::vector<std::pair<std::string, ValueHandler>>;

    explicit View(ViewTheme theme);
    ~View();
    View(View&& other) noexcept;
    View& operator=(View&& other) noexcept;
    View(const View&) = delete;
    View& operator=(const View&) = delete;

    // Forgets the whole tree, the names and the bindings without telling any
    // sink; the next pass creates every node again, with the same ids.
    // Diagnostics, document attributes, dispatches and the pass depth stay.
    void clear();

    // --- the build pass -----------------------------------------------------------
    // Starts a pass sending to `sink` (null: build the tree, tell nobody). A
    // begin inside a pass only deepens it: the sink stays and the walk
    // restarts at the root.
    void begin(ViewSink* sink);
    // Starts a pass that records its mutations into the queue, which also
    // takes the mutations made outside passes until the next begin with a
    // queue or set_mutation_dispatch. A null queue forgets the queue: the
    // pass updates the tree and records nothing. Inside a pass it only
    // deepens it, as above.
    void begin(RemotePatchQueue* queue);
    // A literal null is a pass without a sink; the patch queue stays.
    void begin(std::nullptr_t) { begin(static_cast<ViewSink*>(nullptr)); }
    // Finishes the pass; only the outermost end works: it removes what the
    // pass did not reach and sends the attribute differences. Without a pass
    // it only resets the pass state. A caller whose builder threw brings the
    // depth to 1 (set_pass_depth) and calls end: earlier nodes stay.
    void end();
    std::int32_t pass_depth() const { return pass_depth_; }
    void set_pass_depth(std::int32_t depth) { pass_depth_ = depth; }
    bool generating() const { return generating_ != 0; }
    // Whether an application callback of this View runs now: a list or tree
    // provider (any of its callbacks), the scroll provider, a dock provider,
    // or a builder handed to menu, submenu, document_view (its panels'
    // content and toolbars too), the options list or WidgetRef::append and
    // replace. The View keeps references into its tree across these calls,
    // so clear, begin and end are refused while one runs, changing nothing
    // ("Illegal View::<op> during a View callback").
    bool in_callback() const { return callbacks_ != 0; }

    // Opens (or reuses) the next child of the innermost open node and returns
    // it; with `push` it stays the innermost until closed, otherwise it is a
    // leaf and loses any children it had. The id hashes the parent's id, the
    // kind and the key (or, unkeyed, the call site); a key that repeats among
    // earlier siblings, and an unkeyed id that does, mixes in the position.
    // A key not beginning "__" becomes the widget name. Opening with nothing
    // open starts a pass without a sink. The reference is valid until the
    // parent gains another child.
    WidgetNode& open_node(WidgetKind kind, std::string_view tag, std::string_view classes, std::string_view key,
                          std::source_location loc, bool push);
    // Closes the innermost open node, removing the children it did not reach.
    void close_node();
    // Closes until at most `depth` nodes are open (0 counts as 1: the root
    // stays open); returns how many are.
    std::size_t close_to(std::size_t depth);
    // A "div" Container opened with push; the Scope closes it.
    Scope container(std::string_view classes = {}, std::string_view key = {},
                    std::source_location loc = std::source_location::current());
    // Sends the attribute differences of the node and its subtree collected
    // in this pass (sets, then removals) and forgets the snapshots.
    void flush_attr_diffs(WidgetNode& node);
    // Drops the names and bindings of the node and its subtree; sends nothing.
    void unregister_tree(const WidgetNode& node);

    // --- lookups: depth first from the root, a node before its children ------------
    WidgetNode* find_id(StableId id);
    const WidgetNode* find_id(StableId id) const;
    const WidgetNode* find_remote(std::string_view dom_id) const;
    // The first node named `name` at or below the node `owner`.
    WidgetNode* find_widget_node_under(StableId owner, std::string_view name);
    // A ref to the node under `owner`; an empty name takes the node's own.
    WidgetRef ref_for_node(const WidgetNode& node, StableId owner, std::string_view name);
    // The node a ref points to: by id, else by name under its owner, else by
    // name anywhere (writing the found id back into the ref); null otherwise.
    WidgetNode* resolve_widget_ref(const WidgetRef& ref);
    const WidgetNode& root() const { return root_; }

    // --- changing nodes -------------------------------------------------------------
    // A new text goes to the sink at once, also inside a pass (RawHtml nodes
    // send set_raw_html).
    void set_text(WidgetNode& node, std::string_view text);
    // Inside a pass the change is collected for end ("style" written twice in
    // one pass merges property by property); outside it is sent at once. A
    // name that is empty or holds whitespace, a control character, NUL or
    // one of " ' > / = < is refused ("Invalid attribute name: <name>"), so
    // no name can break out of its tag in the written HTML.
    void set_attr(WidgetNode& node, std::string_view name, std::string_view value);
    void remove_attr(WidgetNode& node, std::string_view name);
    // Removes every child (unregistering them) and resets the cursor.
    void clear_children(WidgetNode& node);
    // Runs `build` with `node` as the open container, outside a pass, sending
    // what it makes at once through the mutation routing; new children follow
    // the existing ones (replace: the existing ones go first). The pass state
    // is restored afterwards, also when `build` throws.
    void build_children(WidgetNode& node, const std::function<void(View&)>& build, bool replace);
    // Whether a WidgetRef may change children now; during a pass it records
    // "Illegal WidgetRef::<op> during view generation" and answers false.
    bool can_mutate_children(std::string_view op);
    // The pass sink: set while a pass or build_children runs, else null.
    ViewSink* current_sink() const;
    // Routes a change: to the pass sink, else through a copy of the
    // mutation dispatch, else to the patch queue of the last remote pass
    // while it lives, else to nobody (use gets null).
    void with_mutation_sink(const std::function<void(ViewSink*)>& use);
    void emit_mutation(const Mutation& mutation);
    // Replacing the dispatch takes effect for the next change; empty removes.
    // Either way the patch queue of the last remote pass stops receiving.
    void set_mutation_dispatch(MutationDispatch dispatch);
    void set_binding_dispatch(std::function<void()> dispatch);
    // Outside a pass, tells the host (binding dispatch) that bindings changed.
    void notify_bindings_changed();

    // --- names, selectors and handlers ------------------------------------------
    // Sets (empty: removes) the node's widget name and its "data-orv-name".
    // A name another node holds moves to this one, with the diagnostic
    // "Duplicate widget id: <name>".
    void set_widget_name(WidgetNode& node, std::string_view name);
    // The widget with that name (newest claim first, then the tree); for an
    // unknown name a pending ref that resolves once the widget exists.
    WidgetRef find_widget(std::string_view key);
    // A design switch on one node, written by the personality. The name is
    // normalised ("data-tvr-Accent  Color" -> "accent-color"); an invalid one
    // records "Invalid selector name: <name>" and changes nothing.
    void set_selector(WidgetNode& node, std::string_view name, std::string_view value);
    // The same for the whole document (see document_attrs).
    View& selector(std::string_view name, std::string_view value);
    const std::vector<Attribute>& document_attrs() const { return document_attrs_; }
    // One handler per node and kind; the click form also marks the node
    // "data-orv-clickable". Outside a pass the binding dispatch is told.
    void set_click_handler(WidgetNode& node, ClickHandler handler);
    void set_change_handler(WidgetNode& node, ValueHandler handler);
    void set_commit_handler(WidgetNode& node, ValueHandler handler);
    // The handlers of named, live nodes, by name in binding order.
    ClickExports click_bindings() const;
    ValueExports change_bindings() const;
    ValueExports commit_bindings() const;
    void note_component_type_mismatch(std::string_view name);
    // The document background of the View's personality.
    Color background_color() const;

    // --- typed lookups: find_widget(name) checked against the widget's kind -----
    Button button_at(std::string_view name);
    Checkbox checkbox_at(std::string_view name);
    TextField text_field_at(std::string_view name);
    Dropdown dropdown_at(std::string_view name);
    Slider slider_at(std::string_view name);
    ColorField color_field_at(std::string_view name);
    DockPanel dock_panel_at(std::string_view name);
    Foldout foldout_at(std::string_view name);

    // The personality for the widget calls that follow; nothing is re-sent.
    void set_theme(ViewTheme theme) { theme_ = theme; }
    ViewTheme theme() const { return theme_; }
    // Pins the version of the personality's stylesheet that the served
    // document links (empty: the personality's default).
    void set_framework_version(std::string_view version);
    const std::string& framework_version() const { return framework_version_; }
    // Whether a toolbar, menu bar, status bar or document view was opened
    // directly under the root in the last pass (a shell layout).
    bool shell() const { return shell_ != 0; }

    // --- widgets ------------------------------------------------------------------
    // Each opens one node with markup from the personality; `key` gives the
    // node its identity and, unless it begins with "__", its widget name.
    // Calls that open a container return a Scope, the others a WidgetRef
    // owned by the innermost open Root, Container or Card node.
    //
    // An element with `tag` and `classes` as given. An empty tag, or one that
    // is no valid start-tag name (an ASCII letter first; no whitespace, "/",
    // ">", "<", NUL or control characters), becomes "div" with a diagnostic.
    Scope element(std::string_view tag, std::string_view classes = {}, std::string_view key = {},
                  std::source_location loc = std::source_location::current());
    WidgetRef element_ref(std::string_view tag, std::string_view classes = {}, std::string_view key = {},
                          std::source_location loc = std::source_location::current());
    // A "div" with the classes.
    WidgetRef container_ref(std::string_view classes = {}, std::string_view key = {},
                            std::source_location loc = std::source_location::current());
    Scope panel(std::string_view key = {}, std::source_location loc = std::source_location::current());
    WidgetRef panel_ref(std::string_view key = {}, std::source_location loc = std::source_location::current());
    // The personality's card, its classes followed by `classes`; a title
    // becomes an "h3" heading with the key "__title".
    Scope card(std::string_view title = {}, std::string_view classes = {}, std::string_view key = {},
               std::source_location loc = std::source_location::current());
    // "h1" to "h6"; the level is clamped into 1..6.
    WidgetRef heading(int level, std::string_view content, std::string_view classes = {}, std::string_view key = {},
                      std::source_location loc = std::source_location::current());
    WidgetRef paragraph(std::string_view content, std::string_view classes = {}, std::string_view key = {},
                        std::source_location loc = std::source_location::current());
    // A bare text node.
    WidgetRef text(std::string_view content, std::string_view key = {},
                   std::source_location loc = std::source_location::current());
    // Markup written verbatim. It reaches the document and the HTML output,
    // but no remote patch.
    WidgetRef html(std::string_view markup, std::string_view key = {},
                   std::source_location loc = std::source_location::current());
    // A "button" of type "button"; `primary` takes the personality's primary
    // look.
    WidgetRef button(std::string_view label, bool primary = false, std::string_view key = {},
                     std::source_location loc = std::source_location::current());
    // A button holding one icon, an "i" with the classes "ti ti-<icon>".
    WidgetRef icon_button(std::string_view icon, std::string_view key = {},
                          std::source_location loc = std::source_location::current());
    // A "div" the painting layer draws with the paint handler registered
    // under `paint_name` ("data-orv-paint"); keyed by `paint_name` when
    // `key` is empty.
    WidgetRef canvas(std::string_view paint_name, std::string_view classes = {}, std::string_view key = {},
                     std::source_location loc = std::source_location::current());
    // Toolbar and status bar rows; opened directly under the root they make
    // the served document a shell layout.
    Scope toolbar(std::string_view key = {}, std::source_location loc = std::source_location::current());
    WidgetRef toolbar_separator(std::string_view key = {},
                                std::source_location loc = std::source_location::current());
    Scope status_bar(std::string_view key = {}, std::source_location loc = std::source_location::current());

    // Builds the children of a menu (or any container a call hands it).
    using Build = std::function<void(View&)>;

    // --- menus ----------------------------------------------------------------------
    // The rows of a menu use the Tavrin menu classes in every personality;
    // the interaction layer opens a menu ("tvr-menu" with an id, hidden)
    // from a trigger naming it in data-tvr-target, and reports a click on a
    // named item as an activation.
    //
    // The application menubar; opened directly under the root it makes the
    // served document a shell layout.
    Scope menu_bar(std::string_view key = {}, std::source_location loc = std::source_location::current());
    // A menubar button that opens the menu with that id, built elsewhere.
    WidgetRef menu_button(std::string_view label, std::string_view menu_id, std::string_view key = {},
                          std::source_location loc = std::source_location::current());
    // A menubar button followed by the menu it owns, whose id is "orv-menu-"
    // and slugify_id of the key (else of the button's dom id). Two buttons
    // with one key give one menu id twice (a duplicate-name diagnostic).
    WidgetRef menu_button(std::string_view label, const Build& build, std::string_view key = {},
                          std::source_location loc = std::source_location::current());
    // A hidden "tvr-menu" with the id `menu_id`, which is also its key.
    WidgetRef menu(std::string_view menu_id, const Build& build,
                   std::source_location loc = std::source_location::current());
    WidgetRef menu_brand(std::string_view title, std::string_view icon = {}, std::string_view key = {},
                         std::source_location loc = std::source_location::current());
    WidgetRef menu_spacer(std::string_view key = {}, std::source_location loc = std::source_location::current());
    WidgetRef menu_meta(std::string_view text, std::string_view key = {},
                        std::source_location loc = std::source_location::current());
    // An item with an icon cell (always there, empty without icon), the
    // label and the shortcut. An item that acts needs a key and on_click.
    WidgetRef menu_item(std::string_view label, std::string_view icon = {}, std::string_view shortcut = {},
                        std::string_view key = {}, std::source_location loc = std::source_location::current());
    // An item the caller fills.
    Scope menu_item_custom(std::string_view key = {}, std::source_location loc = std::source_location::current());
    WidgetRef menu_separator(std::string_view key = {}, std::source_location loc = std::source_location::current());
    // A row that reveals a nested menu on hover.
    WidgetRef submenu(std::string_view label, const Build& build, std::string_view icon = {},
                      std::string_view key = {}, std::source_location loc = std::source_location::current());

    // --- rich controls ----------------------------------------------------------------
    // Values are written as given (a colour stays the caller's text); the
    // interaction layer reports the user's changes under the nearest widget
    // name, so a control whose changes matter needs a key.
    //
    // A colour field: under Tavrin a chip, the hex text and a picker
    // popover, with ids from "orv-cf-" and slugify_id of the key (else of
    // the field's dom id); elsewhere a native colour input.
    WidgetRef colorfield(std::string_view label, std::string_view value, std::string_view key = {},
                         std::source_location loc = std::source_location::current());
    // A colour field choosing from a menu of swatches; the menu's id is the
    // key (else the field's dom id) followed by "__picker".
    WidgetRef color_field(std::string_view label, std::string_view value, const std::vector<std::string>& swatches,
                          std::string_view key = {}, std::source_location loc = std::source_location::current());
    // A number scrubbed by dragging (Tavrin), else a number input; `linear`
    // keeps the step per pixel constant.
    WidgetRef combo(std::string_view label, double value, double step, std::string_view key = {}, bool linear = false,
                    std::source_location loc = std::source_location::current());
    // Two to four combos in a row, named key (else "vec") + "-" + index;
    // another count is built as given, with a diagnostic.
    WidgetRef vec(std::string_view label, const std::vector<std::string>& channels, const std::vector<double>& values,
                  std::string_view key = {}, double step = 0.01, bool linear = false,
                  std::source_location loc = std::source_location::current());
    // A toolbar the user drags by its grip; its buttons follow while the
    // Scope lives.
    Scope floating_toolbar(const FloatingToolbarOptions& options = {}, std::string_view key = {},
                           std::source_location loc = std::source_location::current());

    // --- form controls ------------------------------------------------------------------
    // Labelled fields whose markup is the interaction layer's whole input;
    // a boolean state is written only when true and removed otherwise.
    WidgetRef checkbox(std::string_view label, bool checked, std::string_view key = {},
                       std::source_location loc = std::source_location::current());
    // A switch under Tavrin, a checkbox elsewhere.
    WidgetRef toggle(std::string_view label, bool on, std::string_view key = {},
                     std::source_location loc = std::source_location::current());
    // An input of `type` (empty: "text"). Under Tavrin a "number" is a drag
    // combo over the number read from the start of `value` (0 when there is
    // none or it is out of range; read the same in every C locale), and a
    // "color" is a colorfield.
    WidgetRef input(std::string_view label, std::string_view value, std::string_view type = {},
                    std::string_view key = {}, std::source_location loc = std::source_location::current());
    WidgetRef password(std::string_view label, std::string_view value, std::string_view key = {},
                       std::source_location loc = std::source_location::current());
    // At least one row.
    WidgetRef textarea(std::string_view label, std::string_view value, int rows = 3, std::string_view key = {},
                       std::source_location loc = std::source_location::current());
    // A native select and the personality's popup list; every option equal
    // to `selected` is marked.
    WidgetRef dropdown(std::string_view label, const std::vector<std::string>& options, std::string_view selected,
                       std::string_view key = {}, std::source_location loc = std::source_location::current());
    WidgetRef button_group(std::string_view label, const std::vector<std::string>& options,
                           std::string_view selected, std::string_view key = {},
                           std::source_location loc = std::source_location::current());
    // The values are written unclamped; the Tavrin fill takes the fraction
    // of the range, limited to 0..1 (0 for an empty range).
    WidgetRef slider(std::string_view label, double value, double min, double max, std::string_view key = {},
                     std::source_location loc = std::source_location::current());
    // A range whose maximum is not above its minimum becomes min .. min + 1;
    // the value is clamped into the range.
    WidgetRef knob(std::string_view label, double value, double min, double max, bool bipolar = false,
                   std::string_view key = {}, std::source_location loc = std::source_location::current());

    // --- foldouts and trees ---------------------------------------------------------------
    // A titled section that its header opens and closes; the Scope is the
    // body, and ending it closes the body and the foldout.
    Scope foldout(std::string_view title, bool expanded, std::string_view key = {},
                  std::source_location loc = std::source_location::current());
    Scope tree(std::string_view key = {}, std::source_location loc = std::source_location::current());
    // A row indented by its depth. "draggable" and the depth's style are
    // written when wanted and removed otherwise, so a row that keeps its
    // identity follows its options.
    WidgetRef tree_row(std::string_view label, const TreeRowOptions& options, std::string_view key = {},
                       std::source_location loc = std::source_location::current());
    // The short form: expanded and draggable, no icons, not expandable.
    WidgetRef tree_row(std::string_view label, bool selected, int depth, std::string_view key = {},
                       std::source_location loc = std::source_location::current());

    // --- virtual lists and trees ---------------------------------------------------------
    // Each builds only the rows in and around the visible window, between a
    // lead and a trail spacer that take the size of the rows not built.
    //
    // The options list: the rows of `options` from first_item on, plus the
    // overscan, each a "__row-<i>" node filled by `build_row`. It keeps no
    // state and routes nothing back; the application moves it by changing
    // first_item. The ref carries the node's own name.
    WidgetRef virtual_list(std::string_view key, const VirtualListOptions& options,
                           const std::function<void(View&, std::size_t)>& build_row, std::string_view classes = {},
                           std::source_location loc = std::source_location::current());
    // The provider list: asks the scroll provider where the list named
    // `key` is scrolled, builds that window from the provider (rows kept by
    // window position, so scrolling sends attribute and text changes only),
    // and turns row clicks and row checkboxes into calls on the provider.
    // The provider must outlive the pass; the change handler holds it
    // weakly. The ref's widget name is `key`.
    WidgetRef virtual_list(std::string_view key, VirtualListProvider& provider, Axis axis = Axis::Vertical,
                           std::string_view classes = {},
                           std::source_location loc = std::source_location::current());
    // A provider list of strings; the View keeps its provider per key (see
    // string_list_state) wired to the strings and to the options' selection
    // and checked set. The strings are read while this call builds the rows
    // in view and are neither copied nor compared, so a pass costs what the
    // window costs however many strings there are, and whatever changed in
    // the vector since the last pass (its length, any string, in place or
    // not) shows in the rows this pass builds.
    WidgetRef virtual_list(std::string_view key, const std::vector<std::string>& items,
                           const StringListOptions& options,
                           std::source_location loc = std::source_location::current());
    // The same over strings the caller reads on request (see StringSource).
    WidgetRef virtual_list(std::string_view key, const StringSource& items, const StringListOptions& options,
                           std::source_location loc = std::source_location::current());
    WidgetRef virtual_list(std::string_view key, const std::vector<std::string>& items,
                           std::source_location loc = std::source_location::current());
    // A vertical provider list of tree lines: rows indented by depth, a
    // chevron on expandable rows whose click calls on_toggle.
    WidgetRef virtual_tree(std::string_view key, VirtualTreeProvider& provider, std::string_view classes = {},
                           std::source_location loc = std::source_location::current());
    // The string list provider of `key`, made on first use and kept for the
    // View's life (clear() keeps it too).
    StringListState& string_list_state(std::string_view key);
    // Installs (empty: removes) the answer to where a list is scrolled; the
    // lists ask it at every build. Without one every list shows its first
    // 98 rows.
    void set_scroll_provider(ScrollProvider provider) { scroll_provider_ = std::move(provider); }

    // --- docking ------------------------------------------------------------------
    // A workspace declared in code: inside the build callback of
    // document_view the application declares the centre document and its
    // panels; the View resolves them into splits and panes (or, with a
    // layout provider, takes the arrangement the user left in the live
    // document) and emits the dock markup the document's gestures work on.
    // Declaring emits nothing; content and toolbar builders run during
    // emission, where declaring is refused.
    struct DockRecorder; // the declarations of one document_view call
    struct DockNode;     // one split or pane of the resolved workspace
    // The float host (key `key`) holding the workspace, the float layer and
    // the drop indicator; directly under the root it makes a shell layout.
    WidgetRef document_view(std::string_view key, const Build& build,
                            std::source_location loc = std::source_location::current());
    // Declares a panel; its id is `key`, else slugify_id of the title.
    // Outside document_view: a diagnostic and an empty handle.
    DockHandle dockpanel(std::string_view title, const DockLocation& where, const Build& content = {},
                         std::string_view icon = {}, std::string_view key = {},
                         std::source_location loc = std::source_location::current());
    // Declares the centre document; a later call replaces content, title
    // and icon, an empty title included. The handle's id is "__document__".
    DockHandle document(const Build& content, std::string_view title = "Document", std::string_view icon = {},
                        std::source_location loc = std::source_location::current());
    // The toolbar of a declared panel (the first with that id) or of the
    // document; an unknown id is ignored. Only while document_view records.
    void attach_dock_toolbar(std::string_view panel_id, const Build& build);
    // Providers stay installed across passes and move with the View; an
    // empty one uninstalls. They are asked during every document_view, as
    // often as resolution needs, so they must be cheap and side-effect free.
    //
    // The live arrangement (Document::dock_layout); used when it holds the
    // document and every declared panel.
    void set_dock_layout_provider(std::function<DockLayout()> provider);
    // A panel's run-time placement (Document::dock_override).
    void set_dock_placement_provider(std::function<DockPlacement(std::string_view panel_id)> provider);
    // A panel's saved docked size in px; 0 or less for none.
    void set_dock_size_provider(std::function<int(std::string_view panel_id)> provider);
    // The tab a pane shows (Document::dock_active_tab), asked with the id of
    // the pane's own panel; empty or that id means its own tab.
    void set_dock_active_tab_provider(std::function<std::string(std::string_view pane_id)> provider);
    // The bar between two regions; `horizontal` for regions stacked top to
    // bottom (the pointer resizes rows).
    WidgetRef splitter(bool horizontal, std::string_view key = {},
                       std::source_location loc = std::source_location::current());
    // A stand-alone dock pane with one tab; the Scope is open on its body,
    // whose id is `tabpanel_id`. Not declared: a live layout holding it is
    // reported by document_view.
    Scope dock_panel(std::string_view title, std::string_view tabpanel_id, std::string_view classes = {},
                     std::string_view key = {}, std::source_location loc = std::source_location::current());

    // --- HTML output: the tree as the last pass left it -------------------------
    // Texts and attribute values are escaped (" & < > only); raw HTML is
    // written verbatim; an attribute with an empty value is written bare;
    // br, hr, img, meta, link and input are written as start tags alone.
    // The texts inside style, script, xmp, iframe, noembed and noframes
    // (raw text, where the parser decodes nothing) are written as they are;
    // when they could end their element (a "</" with its name in any case,
    // or "<!--" in a script) the element is written empty instead, with a
    // diagnostic unless diagnostics() holds it already.
    // The root's children, in order.
    std::string to_html_fragment() const;
    // A whole page: the personality's stylesheet link, the base stylesheet,
    // the body with resolved_document_attrs(), and the tree inside
    // <main id="orv-root" class="orv-root">. A document changes only the
    // nodes its own sink made, so later passes do not reach this page.
    std::string to_html_document() const;
    // The same page with an empty main element, which a host fills by
    // replaying the tree into the document's sink (or by a pass into it
    // after clear()); later passes then send it their differences.
    std::string to_html_shell() const;
    // The attributes of the served body: document_attrs() with the
    // personality's defaults, then "data-orv-framework" and
    // "data-orv-framework-version" (none for Plain).
    std::vector<Attribute> resolved_document_attrs() const;
    // Builder misuse, in the order it arose.
    const std::vector<std::string>& diagnostics() const { return diagnostics_; }
    void clear_diagnostics() { diagnostics_.clear(); }

private:
    friend class detail::WeakViewRef;

    void move_state_from(View& source);
    void reset_pass_state();
    // begin without the refusal: open_node starts a pass this way.
    void start_pass(ViewSink* sink);
    // True, with the diagnostic, when a callback runs (see in_callback).
    bool refused_in_callback(std::string_view op);
    void register_slot();
    void release_slot();
    // set_widget_name without telling the sibling indexes (open_node names the
    // node it is opening, which no index holds yet).
    void assign_widget_name(WidgetNode& node, std::string_view name);
    // Sends a change now: straight to the pass sink, else routed.
    void emit(const std::function<void(ViewSink&)>& call);
    // Removes the children from `first` on (unregistering them, telling the
    // sink when there is one) and destroys them.
    void drop_children_from(WidgetNode& parent, std::size_t first, ViewSink* sink);
    void unregister_nodes(const WidgetNode* first, std::size_t count);
    // Applies every pair of `wanted` that the node lacks or holds otherwise.
    void apply_attrs(WidgetNode& node, const std::vector<Attribute>& wanted);
    template <class Handle>
    Handle typed_lookup(std::string_view name, std::initializer_list<WidgetKind> accepted);
    // The open node's Scope (its index in the open-node stack as depth) and
    // a widget's ref owned by the innermost open Root, Container or Card.
    Scope scope_for(WidgetNode& node);
    WidgetRef widget_ref(const WidgetNode& node);
    // The valid tag for element calls: "div" with a diagnostic otherwise.
    std::string_view checked_tag(std::string_view tag, std::string_view call);
    // A toolbar, menu bar or status bar row just opened under the root.
    void note_row_opened();
    // The served page, with the tree or (the shell) with an empty main.
    std::string html_page(bool with_tree) const;
    // The tree as markup; a raw-text element left empty is reported unless
    // diagnostics_ holds its report.
    void write_tree_html(std::string& out) const;
    // The scroll geometry of the list `key`; all zero without a provider.
    ScrollGeometry scroll_geometry(std::string_view key, Axis axis) const;
    // The row size sums kept for the sized list `key` (virtual_window.hpp).
    detail::RowSizeSums& kept_row_sizes(std::string_view key);

    // Docking (dock_workspace.cpp, dock_resolution.cpp, floating_dock_panels.cpp).
    struct DockResolution;
    DockNode resolve_dock(const DockRecorder& recorder, std::string_view id, bool is_root) const;
    bool resolve_dock_into(const DockRecorder& recorder, std::string_view id, bool is_root,
                           DockResolution& pass, DockNode& out) const;
    DockNode dock_node_from_layout(const DockLayout::Node& node, const DockRecorder& recorder) const;
    void emit_dock_node(const DockNode& node, bool flag, const DockRecorder* recorder, std::source_location loc);
    void emit_floating_dock_panels(const DockRecorder& recorder, std::source_location loc);
    void emit_layout_floats(const DockLayout& layout, const DockRecorder& recorder, std::source_location loc);
    void emit_one_floating_panel(const DockRecorder& recorder, const std::string& panel_id,
                                 const std::vector<std::string>& tab_ids, std::int32_t x, std::int32_t y,
                                 std::int32_t w, std::int32_t h, const std::string& active,
                                 std::optional<DockCorner> anchor, std::source_location loc);

    // identity in the weak registry
    detail::WeakRegistry* registry_;
    std::uint32_t slot_ = 0;
    std::uint8_t registered_ = 0;
    View* self_ = nullptr;

    ViewTheme theme_;
    std::string framework_version_; // empty: the personality's default
    std::uint8_t shell_ = 0; // a toolbar, menu bar, status bar or document view sits under the root
    std::uint8_t attr_diffs_pending_ = 0;
    std::vector<Attribute> document_attrs_;
    WidgetNode root_;
    std::vector<WidgetNode*> open_nodes_; // the pass's open nodes, the root at the bottom
    // One entry per name: the node that claimed it last.
    std::unordered_map<std::string, StableId, detail::NameHash, std::equal_to<>> names_;
    struct ClickBinding {
        StableId id;
        ClickHandler handler;
    };
    struct ValueBinding {
        StableId id;
        ValueHandler handler;
    };
    std::vector<ClickBinding> click_bindings_;
    std::vector<ValueBinding> change_bindings_;
    std::vector<ValueBinding> commit_bindings_;
    // Mutable: the HTML output, which changes nothing else, reports here.
    mutable std::vector<std::string> diagnostics_;
    // The recorder of the innermost document_view whose build callback runs;
    // null at every other time (restored also when the callback throws).
    DockRecorder* dock_recorder_ = nullptr;
    std::function<DockLayout()> dock_layout_provider_;
    std::function<DockPlacement(std::string_view)> dock_placement_provider_;
    std::function<int(std::string_view)> dock_size_provider_;
    std::function<std::string(std::string_view)> dock_active_tab_provider_;
    ViewSink* sink_ = nullptr;
    MutationDispatch mutation_dispatch_;
    std::function<void()> binding_dispatch_;
    // The queue of the last begin with a queue; outlives the pass.
    detail::WeakHandle patch_queue_;
    std::uint8_t generating_ = 0;
    std::uint8_t building_children_ = 0;
    std::int32_t pass_depth_ = 0;
    std::uint32_t callbacks_ = 0; // application callbacks running now, nested
    // The sink of a remote pass, bound to its queue only while the pass runs.
    RemotePatchSink patch_sink_;
    // Caches of the running pass (sibling indexes, scratch lists); never
    // state a later pass depends on.
    std::unique_ptr<detail::PassScratch> scratch_;
    // The sized lists' row size sums, kept from pass to pass.
    std::unique_ptr<detail::KeptRowSizes> row_sizes_;
    ScrollProvider scroll_provider_;
    // The providers of string lists by key, searched in order; destroyed
    // first, before the scroll provider.
    std::vector<std::pair<std::string, std::unique_ptr<StringListState>>> owned_providers_;
};

// A string list's provider: a VirtualListProvider whose callbacks (installed
// at its first build) read the strings and the weakly held selection and
// checked set as they are when called. Outside a build the strings are gone:
// the row count is the last build's and a row's text is empty.
struct View::StringListState : VirtualListProvider {
    StringSource items;    // the strings of the build running now; none outside it
    std::size_t count = 0; // how many strings the last build had
    detail::WeakHandle selection;
    detail::WeakHandle checked;
    bool installed = false;
};

// A container held open while the Scope lives: later widget calls become its
// children, and ending the Scope closes it (down to the depth it was opened
// at). Scopes must end innermost first. A moved-from Scope is inert; one
// whose View is gone does nothing.
class View::Scope {
public:
    // A null View gives an empty handle, a null node the id 0. `depth` is the
    // node's own index in the open-node stack.
    Scope(View* view, WidgetNode* node, std::size_t depth);
    ~Scope();
    Scope(Scope&& other) noexcept;
    // Closes this scope first, then takes the other's.
    Scope& operator=(Scope&& other) noexcept;
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

    View* resolve_owner() const;
    const WidgetNode* resolve_node() const;
    explicit operator bool() const { return resolve_node() != nullptr; }
    // A ref owned by the scope's node itself; empty when it is gone.
    WidgetRef ref() const;
    WidgetRef find_widget(std::string_view key) const;

    Scope& named(std::string_view name);
    Scope& attr(std::string_view name, std::string_view value);
    Scope& selector(std::string_view name, std::string_view value);
    Scope& cls(std::string_view value);
    Scope& text(std::string_view value);

private:
    void close();
    WidgetNode* live_node() const;

    detail::WeakViewRef view_;
    StableId node_ = 0;
    std::uint64_t depth_ = 0;
};

// Marks its View as running an application callback for as long as it
// lives (see View::in_callback). The View holds one around each callback it
// makes; a binding that runs application code in the middle of a widget
// call (a container's build callable) holds one too. The View must outlive
// it.
class View::CallbackScope {
public:
    explicit CallbackScope(View& view) : view_(view) { ++view_.callbacks_; }
    ~CallbackScope() { --view_.callbacks_; }
    CallbackScope(const CallbackScope&) = delete;
    CallbackScope& operator=(const CallbackScope&) = delete;

private:
    View& view_;
};

// The id of the innermost open Root, Container or Card node (the owner of
// the refs widget calls make); the innermost node's id when none is; 0 for
// an empty stack.
StableId current_panel_id(const std::vector<WidgetNode*>& open_nodes);

} // namespace orvaneui
