// Every road to a layout gives one answer: after a random, seeded sequence of
// mutations (classes, styles, text, view-batch inserts and removes, hidden,
// tree-row and range-selection passes, scrolling) with layouts in between,
// (and text set by id inside a batch, the dock's tab ghost shown and hidden,
// a vector field's width around its stacking threshold, a hover that shows a
// hidden subtree) every element's block has the rect that a fresh load of the resulting
// markup, scrolled the same way and laid out at the same viewport, gives;
// with text estimated, and measured through a real font as a window does.
// After every step the changed-blocks record the layout takes equals the
// diff of the blocks before and after the step.
#include "controls/row_controls.hpp"
#include "dock/tab_drag_ghost.hpp"
#include "document/block_helpers.hpp"
#include "document/block_rects.hpp"
#include "document/document_impl.hpp"
#include "document/dom_queries.hpp"
#include "document/live_mutation.hpp"
#include "document/settle.hpp"
#include "layout/layout_work.hpp"
#include "orvaneui/document.hpp"
#include "orvaneui/event.hpp"
#include "orvaneui/view.hpp"
#include "orvaneui/view_sink.hpp"
#include "paint/font_registry.hpp"
#include "paint/nanovg_painter.hpp"
#include "support/changed_blocks_diff.hpp"
#include "support/null_nanovg.hpp"
#include "support/document_markup.hpp"
#include "support/document_probe.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>
#include <random>
#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

namespace orvaneui {
namespace {

// Every rule changes geometry, so a stale style or box shows in the rects.
constexpr const char* kSheet =
    "<style>body{margin:0;font-size:14px} [hidden]{display:none}"
    " .w{width:57px} .p{padding:5px 9px} .m{margin:7px 3px} .n{display:none} .big{font-size:22px}"
    " .f{display:flex;gap:3px} .g{display:grid;grid-template-columns:30px 1fr 2fr} .b{display:block}"
    " .fl{float:left;width:33px;height:12px} .fr{float:right;width:21px}"
    " .abs{position:absolute;left:11px;top:6px;width:40px} .fix{position:fixed;right:4px;bottom:3px;width:25px}"
    " .rel{position:relative} .col{flex-direction:column} .grow>*{flex:1}"
    " .tall{height:90px} .lh{line-height:30px} .bd{border:3px solid #888}"
    " .scroll{overflow:auto;height:60px} .inb{display:inline-block;width:44px}"
    " .tvr-tree__row{display:flex;height:16px} .tvr-tree__chevron{width:8px;height:8px}"
    " .tvr-tree__chevron--open{width:10px} .tvr-tree__row[hidden]+.tvr-tree__row{padding-left:2px}"
    " .tvr-list__item{height:14px} .tvr-list__item[aria-selected=true]{height:19px;font-size:18px}"
    " #orv-root{display:flex;flex-wrap:wrap}</style>";

// Small pages, each element with an id; every page has a view root.
constexpr std::array<const char*, 6> kPages = {
    // flex and nesting
    "<div id=a class='f grow'><div id=b>alpha beta</div><div id=c class=w>gamma</div>"
    "<span id=d>delta <b id=e>eps</b></span></div><div id=orv-root></div><p id=f>tail text here</p>",
    // grid
    "<div id=a class=g><div id=b>one</div><div id=c>two words</div><div id=d class=p>three</div>"
    "<div id=e>four</div></div><div id=orv-root class=g></div><div id=f class=m>after</div>",
    // table
    "<table id=a><tr id=b><td id=c>cell one</td><td id=d>2</td></tr><tr id=e><td id=f>three</td>"
    "<td id=g class=p>four four</td></tr></table><div id=orv-root></div>",
    // floats, absolute and fixed boxes
    "<div id=a class=rel><div id=b class=fl>x</div><div id=c class=fr>y</div><p id=d>text beside floats"
    " that wraps</p><div id=e class=abs>abs</div></div><div id=f class=fix>fix</div><div id=orv-root></div>",
    // text controls and a scroller
    "<div id=a class=scroll><p id=b>one</p><p id=c>two</p><p id=d>three</p><p id=e>four</p></div>"
    "<input id=f data-orv-name=f value='some text'><textarea id=g data-orv-name=g>line\nline</textarea>"
    "<div id=orv-root></div>",
    // a tree and a multi-select list
    "<div id=t class=tvr-tree data-orv-name=t>"
    "<div id=r0 class=tvr-tree__row style='--depth:0'><div id=c0 class='tvr-tree__chevron tvr-tree__chevron--open'>"
    "</div><span id=s0>root</span></div>"
    "<div id=r1 class=tvr-tree__row style='--depth:1'><div id=c1 class='tvr-tree__chevron tvr-tree__chevron--open'>"
    "</div><span id=s1>one</span></div>"
    "<div id=r2 class=tvr-tree__row style='--depth:2'><div id=c2 class=tvr-tree__chevron></div>"
    "<span id=s2>two</span></div>"
    "<div id=r3 class=tvr-tree__row style='--depth:1'><div id=c3 class='tvr-tree__chevron tvr-tree__chevron--open'>"
    "</div><span id=s3>three</span></div>"
    "<div id=r4 class=tvr-tree__row style='--depth:2'><div id=c4 class=tvr-tree__chevron></div>"
    "<span id=s4>four</span></div></div>"
    "<div id=l data-tvr-select=multi data-orv-name=l><div id=i0 class=tvr-list__item data-tvr-value=0>i0</div>"
    "<div id=i1 class=tvr-list__item data-tvr-value=1>i1</div><div id=i2 class=tvr-list__item data-tvr-value=2>"
    "i2</div></div><div id=orv-root></div>",
};

// Not exercised, because a fresh load answers differently today:
// - where a box without area (display none) sits: the blocks keep their last
//   position, a load puts them at 0,0;
// - text set on an input or a textarea, which is its value, not markup.
// Classes and inline styles the sequences toggle change sizes, spacing, text,
// scrolling and the kind of box (display, float, position).
constexpr std::array<const char*, 20> kClasses = {"w",  "p",    "m",  "big", "col", "tall", "lh", "bd",  "scroll", "grow",
                                                  "b",  "fl",   "n",  "f",   "inb", "g",    "abs", "fix", "fr",    "rel"};
constexpr std::array<const char*, 9> kStyles = {"",
                                                "width:31px",
                                                "height:17px;padding-top:4px",
                                                "font-size:19px",
                                                "margin-left:12px;border:2px solid red",
                                                "min-width:70px;line-height:26px",
                                                "display:inline-block;width:23px;height:9px",
                                                "display:none",
                                                "float:right;display:flex"};
constexpr std::array<const char*, 5> kTexts = {"", "x", "two words", "a somewhat longer line of text to wrap",
                                               "line\nbreak"};

// The classes and styles a sequence toggles, whether it sets text into
// empty elements, and whether it takes the steps added later (text by id in
// a batch, the tab ghost). The sequences that once went wrong were found
// with the first ten classes and six styles, which change no box's kind, and
// text set only where text was; their seeds replay the same steps only so,
// and the shards' only without the later steps.
struct Vocabulary {
    std::span<const char* const> classes;
    std::span<const char* const> styles;
    bool text_into_empty = false;
    bool later_steps = false;
    // A vector field and a hover-revealed box after the page, and the steps
    // that drive them (the writes the layout step leaves to the settle, the
    // router's rebuild asked of the journal).
    bool journal_roads = false;
};
constexpr Vocabulary kSizesOnly{std::span(kClasses).first(10), std::span(kStyles).first(6), false};
constexpr Vocabulary kEveryKind{kClasses, kStyles, true};
constexpr Vocabulary kEveryStep{kClasses, kStyles, true, true};
constexpr Vocabulary kJournalRoads{kClasses, kStyles, true, false, true};

// What kJournalRoads adds after the page: a field whose row of three
// components needs 224 px beside its 50 px label (stacking changes its
// height), and a box whose hover shows a child that has no block while
// hidden.
constexpr const char* kJournalMarkup =
    "<style>.tvr-vec--stacked{flex-direction:column} .tvr-field--vec-stacked{padding-bottom:4px}"
    " .tip{display:none} .hv:hover>.tip{display:block;height:13px}</style>"
    "<div id=vf class=tvr-field style='display:flex;width:273px'><span id=vl style='display:block;flex:none;"
    "width:50px'>L</span><div id=vv class=tvr-vec style='display:flex;column-gap:4px'><input id=x1 "
    "style='width:10px'><input id=x2 style='width:10px'><input id=x3 style='width:10px'></div></div>"
    "<div id=hv class=hv style='height:15px;width:60px'>hv<div id=tip class=tip>tip</div></div>";

WidgetNode view_element(std::string dom_id, std::string id, std::string cls, std::string text) {
    WidgetNode n;
    n.kind = WidgetKind::Container;
    n.tag = "div";
    n.dom_id = std::move(dom_id);
    n.attrs = {{"id", std::move(id)}, {"class", std::move(cls)}};
    n.text = std::move(text);
    return n;
}

// The painter a window lays out with, measuring through the default font;
// null estimates text.
Painter* measuring_painter() {
    static test::NullNanoVG vg;
    static const std::string_view font = detail::register_default_font(vg.get());
    static detail::NanoVGPainter painter(vg.get());
    (void)font;
    return &painter;
}

// One random sequence on one page: its steps are logged so that a mismatch
// names the way there.
class Sequence {
public:
    Sequence(unsigned seed, const Vocabulary& words, Painter* painter)
        : rng_(seed), words_(words), painter_(painter) {
        page_ = pick(kPages.size());
        static const std::array<std::pair<int, int>, 3> kViewports = {{{320, 240}, {640, 480}, {200, 400}}};
        const auto [w, h] = kViewports[pick(kViewports.size())];
        width_ = w;
        height_ = h;
        document_.attach_script(DocumentScript::UiControls);
        document_.set_html(std::string(kSheet) + kPages[page_] + (words.journal_roads ? kJournalMarkup : ""));
        collect_ids();
        document_.layout(width_, height_, painter_);
    }

    void run(int steps) {
        for (int i = 0; i < steps; ++i) {
            recorded_step();
            if (pick(3) == 0) layout();
        }
        layout();
    }

    // The steps as a window takes them, a layout after each: the record is
    // left to the layout (checking it clears it, which makes a layout
    // compare every block), so each pass lays out only what it names.
    void run_laying_out_each(int steps) {
        detail::DocumentImpl& doc = *probe::record_of(document_);
        for (int i = 0; i < steps; ++i) {
            step();
            detail::settle(doc);
            layout();
        }
    }

    // The first step whose changed-blocks record differs from the diff of
    // the blocks before and after it; "" when none.
    const std::string& record_fault() const { return record_fault_; }

    Document& document() { return document_; }
    int width() const { return width_; }
    int height() const { return height_; }
    const std::string& log() const { return log_; }

private:
    std::size_t pick(std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(rng_); }
    const std::string& any_id() { return ids_[pick(ids_.size())]; }

    void layout() {
        document_.layout(width_, height_, painter_);
        log_ += "layout\n";
    }

    void collect_ids() {
        ids_.clear();
        for (const Block& b : probe::blocks(document_)) {
            if (!b.id.empty() && b.id != "orv-root") ids_.push_back(b.id);
        }
    }

    std::string random_classes() {
        std::string cls;
        for (std::size_t n = pick(3); n > 0; --n) cls += std::string(cls.empty() ? "" : " ") + words_.classes[pick(words_.classes.size())];
        return cls;
    }

    // A step between settles, its record against the blocks' diff. The
    // record gathers until a layout takes it, as in a window (the layout
    // derives only what it names), so what the steps before noted stays:
    // the diff then holds it too, unless a layout inside the step took it.
    void recorded_step() {
        detail::DocumentImpl& doc = *probe::record_of(document_);
        detail::settle(doc);
        const detail::ChangedBlocks gathered = doc.changed_blocks();
        const std::uint64_t passes = detail::layout_work(doc).passes_run;
        const std::vector<test::BlockSnapshot> before = test::snapshot_blocks(document_);
        const std::uint64_t settles = detail::settle_count(doc);
        several_writes_ = false;
        unrecorded_ = false;
        step();
        detail::settle(doc);
        if (!record_fault_.empty() || unrecorded_) return;
        const std::vector<test::BlockSnapshot> after = test::snapshot_blocks(document_);
        std::vector<detail::BlockChange> reference = test::reference_kinds(before, after);
        if (detail::layout_work(doc).passes_run == passes) {
            const std::vector<int> paired = test::pair_blocks(before, after);
            for (std::size_t i = 0; i < after.size(); ++i) {
                if (paired[i] >= 0) reference[i] = detail::merged(reference[i], gathered.kinds_of(paired[i]));
            }
        }
        const std::string difference =
            test::record_difference(doc.changed_blocks(), after, reference,
                                    detail::settle_count(doc) <= settles + 1 && !several_writes_);
        ++recorded_;
        if (!difference.empty()) record_fault_ = "record after step " + std::to_string(recorded_) + ": " + difference;
    }

    void step() {
        std::size_t kind = pick(words_.later_steps || words_.journal_roads ? 11 : 9);
        // The journal's roads take the places of the later steps.
        if (words_.journal_roads && kind >= 9) kind += 2;
        switch (kind) {
        case 0: {
            const std::string& id = any_id();
            const std::string cls = toggled_class(id);
            document_.set_attribute_by_id(id, "class", cls);
            log_ += "class " + id + " '" + cls + "'\n";
            break;
        }
        case 1: {
            const std::string& id = any_id();
            const char* style = words_.styles[pick(words_.styles.size())];
            document_.set_attribute_by_id(id, "style", style);
            log_ += "style " + id + " '" + style + "'\n";
            break;
        }
        case 2: {
            const std::string& id = any_id();
            if (!text_settable(id)) break;
            const char* text = kTexts[1 + pick(kTexts.size() - 1)];
            document_.set_text_by_id(id, text);
            log_ += "text " + id + " '" + text + "'\n";
            break;
        }
        case 3: {
            const std::string& id = any_id();
            if (pick(2) == 0) {
                document_.set_attribute_by_id(id, "hidden", "");
                log_ += "hide " + id + "\n";
            } else {
                document_.remove_attribute_by_id(id, "hidden");
                log_ += "show " + id + "\n";
            }
            break;
        }
        case 4:
        case 5: view_batch(); break;
        case 6: row_pass(); break;
        case 7: scroll(); break;
        case 8: {
            // Several changes settled at once in one batch.
            ViewSink* sink = document_.begin_view_mutations();
            (void)sink;
            log_ += "batch {\n";
            for (std::size_t n = 1 + pick(3); n > 0; --n) {
                const std::string& id = any_id();
                const std::string cls = toggled_class(id);
                document_.set_attribute_by_id(id, "class", cls);
                log_ += "  class " + id + " '" + cls + "'\n";
            }
            document_.end_view_mutations();
            log_ += "}\n";
            break;
        }
        case 9: text_in_batch(); break;
        case 10: ghost(); break;
        case 11: {
            // Around the row's thresholds: it stacks below 224 px of room and
            // returns at 232.
            const std::string style = "display:flex;width:" + std::to_string(50 + 218 + pick(18)) + "px";
            document_.set_attribute_by_id("vf", "style", style);
            log_ += "style vf '" + style + "'\n";
            break;
        }
        case 12: hover_reveal(); break;
        }
    }

    // The pointer over the hover box, whose child the hover shows (the
    // router rebuilds the blocks), then away again. The router lays out on
    // the way, which takes the changed-blocks record: the step is not
    // compared with it.
    void hover_reveal() {
        document_.layout(width_, height_, painter_);
        const auto& blocks = probe::blocks(document_);
        const auto found = std::find_if(blocks.begin(), blocks.end(), [](const Block& b) { return b.id == "hv"; });
        if (found == blocks.end()) return;
        const Rect r = detail::block_rect(*probe::record_of(document_), *found);
        if (r.w <= 0 || r.h <= 0) return;
        Event move;
        move.type = EventType::MouseMove;
        move.pos = {r.x + r.w / 2, r.y + r.h / 2};
        const std::string where = std::to_string(move.pos.x) + "," + std::to_string(move.pos.y);
        document_.dispatch(move);
        move.pos = {-20, -20};
        document_.dispatch(move);
        unrecorded_ = true;
        log_ += "layout\nhover hv at " + where + " and away\n";
    }

    // Text set by id and a class written in one batch, settled together.
    void text_in_batch() {
        const std::string& id = any_id();
        if (!text_settable(id)) return;
        const std::string& other = any_id();
        const std::string cls = toggled_class(other);
        const char* text = kTexts[1 + pick(kTexts.size() - 1)];
        document_.begin_view_mutations();
        const bool class_first = pick(2) == 0;
        if (class_first) document_.set_attribute_by_id(other, "class", cls);
        document_.set_text_by_id(id, text);
        if (!class_first) document_.set_attribute_by_id(other, "class", cls);
        document_.end_view_mutations();
        several_writes_ = other == id;
        log_ += "batch {\n" + std::string(class_first ? "  class " + other + " '" + cls + "'\n" : "") + "  text " + id +
                " '" + text + "'\n" + std::string(class_first ? "" : "  class " + other + " '" + cls + "'\n") + "}\n";
    }

    // The dock's tab-drag ghost: made under the body the first time, moved,
    // hidden and shown again.
    void ghost() {
        detail::DocumentImpl& doc = *probe::record_of(document_);
        if (pick(3) == 0) {
            detail::remove_tab_drag_ghost(doc);
            log_ += "ghost hidden\n";
        } else {
            const Point at{int(pick(std::size_t(width_))), int(pick(std::size_t(height_)))};
            const std::string title = "tab " + any_id();
            detail::update_tab_drag_ghost(doc, title, at);
            log_ += "ghost '" + title + "' at " + std::to_string(at.x) + "," + std::to_string(at.y) + "\n";
        }
        collect_ids();
    }

    // The element's class attribute with one token of the vocabulary's
    // classes added or taken away.
    std::string toggled_class(const std::string& id) {
        lxb_dom_element_t* e = detail::find_dom_element_by_id(*probe::record_of(document_), id);
        std::vector<std::string> tokens = e != nullptr ? detail::split_classes(detail::attr_view(e, "class"))
                                                       : std::vector<std::string>{};
        const std::string token = words_.classes[pick(words_.classes.size())];
        if (std::erase(tokens, token) == 0) tokens.push_back(token);
        std::string cls;
        for (const std::string& t : tokens) cls += (cls.empty() ? "" : " ") + t;
        return cls;
    }

    // Document::set_text_by_id only on elements that hold text (or nothing,
    // where the vocabulary says so) and no element; never on a text control.
    bool text_settable(const std::string& id) {
        lxb_dom_element_t* e = detail::find_dom_element_by_id(*probe::record_of(document_), id);
        if (e == nullptr) return false;
        // A text control's text is its value, not markup.
        const std::string_view tag = detail::tag_view(e);
        if (tag == "input" || tag == "textarea") return false;
        bool text = false;
        for (lxb_dom_node_t* n = lxb_dom_interface_node(e)->first_child; n != nullptr; n = n->next) {
            if (n->type == LXB_DOM_NODE_TYPE_ELEMENT) return false;
            if (n->type == LXB_DOM_NODE_TYPE_TEXT) text = true;
        }
        return text || (words_.text_into_empty && lxb_dom_interface_node(e)->first_child == nullptr);
    }

    void view_batch() {
        ViewSink* sink = document_.begin_view_mutations();
        if (sink == nullptr) return;
        log_ += "view {\n";
        const std::size_t writes = 1 + pick(3);
        // A text write in a batch changes the blocks at once: one changed
        // back by a later write stays in the record.
        several_writes_ = writes > 1;
        for (std::size_t n = writes; n > 0; --n) {
            const std::size_t what = live_.empty() ? 0 : pick(4);
            if (what == 0) {
                const std::size_t serial = next_serial_++;
                const std::string dom_id = "orv-" + std::to_string(serial);
                WidgetNode node = view_element(dom_id, "v" + std::to_string(serial), random_classes(),
                                               kTexts[pick(kTexts.size())]);
                const WidgetNode* parent = nullptr;
                if (!live_.empty() && pick(2) == 0) parent = &live_[pick(live_.size())];
                sink->create_element(node, parent, 0);
                parents_[node.dom_id] = parent != nullptr ? parent->dom_id : "";
                log_ += "  insert " + node.attrs[0].second + " '" + node.attrs[1].second + "' into " +
                        (parent != nullptr ? parent->attrs[0].second : "orv-root") + "\n";
                live_.push_back(std::move(node));
            } else if (what == 1) {
                const std::size_t at = pick(live_.size());
                sink->remove(live_[at]);
                log_ += "  remove " + live_[at].attrs[0].second + "\n";
                // Its children went with it.
                forget_below(live_[at].dom_id);
            } else if (what == 2) {
                WidgetNode& node = live_[pick(live_.size())];
                const std::string cls = random_classes();
                sink->set_attribute(node, "class", cls);
                log_ += "  class " + node.attrs[0].second + " '" + cls + "'\n";
            } else {
                const WidgetNode node = live_[pick(live_.size())];
                const char* text = kTexts[1 + pick(kTexts.size() - 1)];
                sink->set_text(node, text);
                log_ += "  text " + node.attrs[0].second + " '" + text + "'\n";
                // The text took the place of the nodes below it.
                forget_below(node.dom_id);
                live_.push_back(node);
            }
        }
        document_.end_view_mutations();
        log_ += "}\n";
        collect_ids();
    }

    // Drops the node and every node created below it from the live list.
    void forget_below(const std::string& dom_id) {
        std::vector<std::string> gone = {dom_id};
        for (bool more = true; more;) {
            more = false;
            for (std::size_t i = 0; i < live_.size(); ++i) {
                const std::string& parent = parents_[live_[i].dom_id];
                if (std::find(gone.begin(), gone.end(), parent) != gone.end() &&
                    std::find(gone.begin(), gone.end(), live_[i].dom_id) == gone.end()) {
                    gone.push_back(live_[i].dom_id);
                    more = true;
                }
            }
        }
        std::erase_if(live_, [&](const WidgetNode& n) {
            return std::find(gone.begin(), gone.end(), n.dom_id) != gone.end();
        });
    }

    void row_pass() {
        detail::DocumentImpl& doc = *probe::record_of(document_);
        if (page_ + 1 != kPages.size()) return;
        if (pick(2) == 0) {
            const std::string chevron = "c" + std::to_string(pick(5));
            const int block = detail::block_index_for_exact_element(doc, detail::find_dom_element_by_id(doc, chevron));
            if (block < 0) return;
            detail::toggle_tvr_tree_chevron_control(doc, block);
            log_ += "toggle " + chevron + "\n";
        } else {
            lxb_dom_element_t* list = detail::find_dom_element_by_id(doc, "l");
            lxb_dom_element_t* row = detail::find_dom_element_by_id(doc, "i" + std::to_string(pick(3)));
            if (list == nullptr || row == nullptr) return;
            Event press;
            press.type = EventType::MouseDown;
            press.shift = pick(2) == 0;
            detail::update_tvr_select_control(doc, list, row, press);
            log_ += std::string(press.shift ? "range to " : "select ") + attr_id(row) + "\n";
        }
    }

    static std::string attr_id(lxb_dom_element_t* e) { return detail::attr_string(e, "id"); }

    void scroll() {
        // A wheel over the middle of some element, after a layout so the
        // pointer finds what is shown.
        document_.layout(width_, height_, painter_);
        const std::string& id = any_id();
        const int index = [&] {
            const auto& blocks = probe::blocks(document_);
            for (std::size_t i = 0; i < blocks.size(); ++i) {
                if (blocks[i].id == id) return int(i);
            }
            return -1;
        }();
        if (index < 0) return;
        const Rect r = probe::block_rect(document_, std::size_t(index));
        Event wheel;
        wheel.type = EventType::MouseWheel;
        wheel.pos = {r.x + r.w / 2, r.y + r.h / 2};
        wheel.wheel_dy = pick(2) == 0 ? -2.0f : 1.0f;
        document_.dispatch(wheel);
        log_ += "layout\nwheel " + std::to_string(wheel.wheel_dy) + " over " + id + "\n";
    }

    std::mt19937 rng_;
    Vocabulary words_;
    Painter* painter_;
    std::size_t page_ = 0;
    int width_ = 0;
    int height_ = 0;
    Document document_;
    std::vector<std::string> ids_;
    std::vector<WidgetNode> live_;
    std::map<std::string, std::string> parents_;
    std::size_t next_serial_ = 1;
    std::string log_;
    std::string record_fault_;
    int recorded_ = 0;
    bool several_writes_ = false; // the step wrote more than once: its record may hold more than the diff
    bool unrecorded_ = false;     // the step laid out, which took the record
};

// The rect of every element block of the fresh load, found by id in the
// mutated document; "" when all agree, else the first difference.
std::string first_difference(Document& got, Document& want) {
    std::map<std::string, Rect> rects;
    for (const Block& b : probe::blocks(got)) {
        if (!b.id.empty()) rects.emplace(b.id, detail::block_rect(*probe::record_of(got), b));
    }
    for (const Block& b : probe::blocks(want)) {
        if (b.id.empty()) continue;
        const auto it = rects.find(b.id);
        if (it == rects.end()) return "no block for #" + b.id;
        const Rect& r = it->second;
        const Rect& fresh = detail::block_rect(*probe::record_of(want), b);
        // Where a box with no area sits (display none) shows nowhere.
        if (r.w == 0 && r.h == 0 && fresh.w == 0 && fresh.h == 0) continue;
        if (r.x == fresh.x && r.y == fresh.y && r.w == fresh.w && r.h == fresh.h) continue;
        auto text = [](const Rect& x) {
            return std::to_string(x.x) + "," + std::to_string(x.y) + " " + std::to_string(x.w) + "x" + std::to_string(x.h);
        };
        return "#" + b.id + " is " + text(r) + ", a fresh load gives " + text(fresh);
    }
    return {};
}

// first_difference() between `doc` and a fresh load of its markup at the
// same size.
std::string difference_from_fresh_load(Document& doc, int width, int height, Painter* painter) {
    Document fresh;
    fresh.attach_script(DocumentScript::UiControls);
    fresh.set_html(test::serialized_markup(doc));
    fresh.layout(width, height, painter);
    return first_difference(doc, fresh);
}

constexpr int kSequencesPerShard = 125;
constexpr int kStepsPerSequence = 6;

// A shard's index and whether its text is measured through a font.
class OneAnswer : public ::testing::TestWithParam<std::tuple<int, bool>> {};

void expect_one_answer(unsigned seed, const Vocabulary& words, Painter* painter = nullptr,
                       bool layout_each_step = false) {
    Sequence sequence(seed, words, painter);
    if (layout_each_step) {
        sequence.run_laying_out_each(kStepsPerSequence);
    } else {
        sequence.run(kStepsPerSequence);
    }

    Document fresh;
    fresh.attach_script(DocumentScript::UiControls);
    const std::string markup = test::serialized_markup(sequence.document());
    fresh.set_html(markup);
    fresh.layout(sequence.width(), sequence.height(), painter);
    const auto scrolls = detail::snapshot_scroll_state(*probe::record_of(sequence.document()), false);
    if (!scrolls.empty()) {
        detail::restore_scroll_state(*probe::record_of(fresh), scrolls);
        fresh.layout(sequence.width(), sequence.height(), painter);
    }
    EXPECT_EQ(sequence.record_fault(), "") << "seed " << seed << "\n" << sequence.log();
    const std::string difference = first_difference(sequence.document(), fresh);
    ASSERT_EQ(difference, "") << "seed " << seed << (painter != nullptr ? " measured" : "") << " at "
                              << sequence.width() << "x" << sequence.height()
                              << "\n" << sequence.log() << markup;
}

TEST_P(OneAnswer, MutatedLayoutEqualsAFreshLoadOfTheResultingMarkup) {
    const auto [shard, measured] = GetParam();
    Painter* painter = measured ? measuring_painter() : nullptr;
    for (int s = 0; s < kSequencesPerShard; ++s) {
        expect_one_answer(unsigned(shard * kSequencesPerShard + s), kEveryKind, painter);
        if (::testing::Test::HasFatalFailure()) return;
    }
}

using OneAnswerEachStep = OneAnswer;

// Two sequences of these shards once ended with another height than a fresh
// load: an absolutely positioned box that lost its height, and one whose new
// text was longer, kept the size they had, laid out by no pass.
constexpr std::array<unsigned, 2> kEachStepFaults = {500283u, 500507u};

TEST_P(OneAnswerEachStep, LaidOutAfterEveryStepEqualsAFreshLoad) {
    const auto [shard, measured] = GetParam();
    Painter* painter = measured ? measuring_painter() : nullptr;
    for (int s = 0; s < kSequencesPerShard; ++s) {
        expect_one_answer(unsigned(500000 + shard * kSequencesPerShard + s), kEveryKind, painter, true);
        if (::testing::Test::HasFatalFailure()) return;
    }
}

TEST(OneAnswerEachStepFaults, WheelThenRestyleEqualsAFreshLoad) {
    for (const unsigned seed : kEachStepFaults) {
        expect_one_answer(seed, kEveryKind, nullptr, true);
        expect_one_answer(seed, kEveryKind, measuring_painter(), true);
    }
}

// One write to an absolutely positioned box, laid out before and after, and
// the box where a fresh load of the result puts it (the two seeds above
// reduced: the wheel in them plays no part). A box whose size or place
// then comes from its content or its place in flow needs a layout; one its
// styles alone size keeps it without.
struct PositionedWrite {
    const char* name;
    const char* markup;
    const char* attribute; // "" sets the text
    const char* value;
};

TEST(OneAnswerPositioned, WriteToAPositionedBoxEqualsAFreshLoad) {
    constexpr PositionedWrite kWrites[] = {
        {"height given, then from the text", "<div id=e class='abs tall'>abs</div>", "class", "abs"},
        {"overflow and height dropped", "<div id=e class='abs scroll'>abs</div>", "class", "abs"},
        {"width given, then from the text", "<div id=e class='abs w'>a few words of text</div>", "class", "abs"},
        {"top inset dropped", "<p>x</p><div id=e style='position:absolute;top:30px'>abs</div>", "style",
         "position:absolute"},
        {"width narrower, height from the text", "<div id=e class=abs style='width:80px'>two words here</div>",
         "style", "width:20px"},
        {"longer text, height from it", "<div id=e class='abs p'>y</div>", "", "line break"},
        {"shorter text, height from it", "<div id=e class=abs>a somewhat longer line of text</div>", "", "x"},
        {"text into a box its styles size", "<div id=e class=abs style='height:20px'>y</div>", "",
         "a somewhat longer line of text"},
        {"height given both ways", "<div id=e class='abs tall'>abs</div>", "style", "height:17px"},
        {"narrower between the insets, height from the text",
         "<div id=e style='position:absolute;left:0;right:0'>a somewhat longer line of text</div>", "style",
         "position:absolute;left:0;right:120px"},
    };
    // Each write alone and inside a view batch, which settle by other roads.
    for (const PositionedWrite& w : kWrites) {
        for (const bool in_batch : {false, true}) {
            for (Painter* painter : {static_cast<Painter*>(nullptr), measuring_painter()}) {
                Document doc;
                doc.attach_script(DocumentScript::UiControls);
                doc.set_html(std::string(kSheet) + "<div id=a class=rel>" + w.markup + "</div><div id=orv-root></div>");
                doc.layout(200, 300, painter);
                if (in_batch) (void)doc.begin_view_mutations();
                if (*w.attribute == '\0') {
                    // As a view's text write lands on the element.
                    detail::DocumentImpl& impl = *probe::record_of(doc);
                    detail::set_text_on_element(impl, detail::find_dom_element_by_id(impl, "e"), w.value);
                } else {
                    doc.set_attribute_by_id("e", w.attribute, w.value);
                }
                if (in_batch) doc.end_view_mutations();
                doc.layout(200, 300, painter);
                EXPECT_EQ(difference_from_fresh_load(doc, 200, 300, painter), "")
                    << w.name << (in_batch ? ", in a batch" : "") << (painter != nullptr ? ", measured" : "");
            }
        }
    }
}

// An attribute a text control shows (its placeholder; an input's value,
// its default value) written after a layout: the control shows what a fresh
// load of the markup shows, in the same box. Once typed into, an input keeps
// its own value whatever its value attribute says.
struct ShownTextWrite {
    const char* name;
    const char* markup;    // the control has id i
    const char* typed;     // typed at the end of the value first; null types nothing
    const char* attribute;
    const char* value;     // null removes the attribute
    const char* shown;     // the control's shown text after the write
};

const Block* block_with_id(const Document& doc, std::string_view id) {
    for (const Block& b : probe::blocks(doc)) {
        if (b.id == id) return &b;
    }
    return nullptr;
}

std::string shown_text(const Document& doc, std::string_view id) {
    const Block* b = block_with_id(doc, id);
    return b != nullptr ? b->text : "no block #" + std::string(id);
}

// Clicks into the control and types `text` at the end of its value.
void type_at_end(Document& doc, std::string_view id, const char* text) {
    const Block* b = block_with_id(doc, id);
    ASSERT_NE(b, nullptr);
    const Rect r = detail::block_rect(*probe::record_of(doc), *b);
    Event e;
    e.pos = {int(r.x + r.w / 2), int(r.y + r.h / 2)};
    e.button = MouseButton::Left;
    for (const EventType type : {EventType::MouseDown, EventType::MouseUp}) {
        e.type = type;
        doc.dispatch(e);
    }
    Event end;
    end.type = EventType::KeyDown;
    end.key = Key::End;
    doc.dispatch(end);
    Event typed;
    typed.type = EventType::TextInput;
    typed.text = text;
    doc.dispatch(typed);
}

TEST(OneAnswerShownText, AttributeWriteShowsWhatAFreshLoadShows) {
    constexpr ShownTextWrite kWrites[] = {
        {"placeholder longer", "<input id=i placeholder=short>", nullptr, "placeholder", "a much longer placeholder",
         "a much longer placeholder"},
        {"placeholder shorter", "<input id=i placeholder='a much longer placeholder'>", nullptr, "placeholder", "x",
         "x"},
        {"placeholder removed", "<input id=i placeholder='a much longer placeholder'>", nullptr, "placeholder",
         nullptr, ""},
        {"textarea placeholder longer", "<textarea id=i placeholder=short></textarea>", nullptr, "placeholder",
         "a much longer placeholder", "a much longer placeholder"},
        {"value on an untouched input", "<input id=i value=short>", nullptr, "value",
         "a value longer than the box an input starts with", "a value longer than the box an input starts with"},
        {"value shorter on an untouched input", "<input id=i value='a value longer than the box an input starts with'>",
         nullptr, "value", "x", "x"},
        {"value emptied shows the placeholder", "<input id=i value='a much longer value' placeholder=ph>", nullptr,
         "value", "", "ph"},
        {"value removed", "<input id=i value='a value longer than the box an input starts with' placeholder=ph>",
         nullptr, "value", nullptr, "ph"},
        {"value of a password field", "<input id=i type=password value=ab>", nullptr, "value", "abcdef",
         "\xE2\x80\xA2\xE2\x80\xA2\xE2\x80\xA2\xE2\x80\xA2\xE2\x80\xA2\xE2\x80\xA2"},
        {"value not a number", "<input id=i type=number value=5 placeholder=none>", nullptr, "value", "x1", "none"},
        {"value after typing", "<input id=i value=short>", "!", "value", "a much longer value", "short!"},
        {"value removed after typing", "<input id=i value=short placeholder=ph>", "!", "value", nullptr, "short!"},
    };
    // Each write alone and inside a view batch, which settle by other roads.
    for (const ShownTextWrite& w : kWrites) {
        for (const bool in_batch : {false, true}) {
            for (Painter* painter : {static_cast<Painter*>(nullptr), measuring_painter()}) {
                SCOPED_TRACE(std::string(w.name) + (in_batch ? ", in a batch" : "") +
                             (painter != nullptr ? ", measured" : ""));
                Document doc;
                doc.attach_script(DocumentScript::UiControls);
                doc.set_html(std::string(kSheet) + "<div id=a class=f>" + w.markup +
                             "<span id=s>b</span></div><div id=orv-root></div>");
                doc.layout(400, 300, painter);
                if (w.typed != nullptr) {
                    type_at_end(doc, "i", w.typed);
                    doc.layout(400, 300, painter);
                }
                if (in_batch) (void)doc.begin_view_mutations();
                if (w.value != nullptr) {
                    EXPECT_TRUE(doc.set_attribute_by_id("i", w.attribute, w.value));
                } else {
                    EXPECT_TRUE(doc.remove_attribute_by_id("i", w.attribute));
                }
                if (in_batch) doc.end_view_mutations();
                doc.layout(400, 300, painter);
                EXPECT_EQ(shown_text(doc, "i"), w.shown);
                if (w.typed == nullptr) {
                    // A typed value is the control's own: no markup carries it.
                    EXPECT_EQ(difference_from_fresh_load(doc, 400, 300, painter), "");
                }
            }
        }
    }
}

// Sequences that once went wrong in a relayout: a block left with the
// flex-item sizing of the parent it had before a view insert (its own style
// and its new parent's unchanged), and flex items whose given flex basis was
// kept from a layout in which their container had another size; a text
// control shown again after the blocks were collected while it was hidden,
// left on a line of its own instead of in the inline run of its neighbours.
TEST(OneAnswerSeeds, SequencesThatOnceWentWrong) {
    for (const unsigned seed : {46545u, 72926u, 6403u, 12897u, 14419u, 45048u, 48160u, 76472u, 78265u, 80440u,
                                116221u, 134288u, 148926u, 215110u, 224428u, 270372u}) {
        expect_one_answer(seed, kSizesOnly);
        if (::testing::Test::HasFatalFailure()) return;
    }
}

// The steps added later (text by id in a batch, the tab ghost) among all the
// others, over sequences of their own.
TEST(OneAnswerLaterSteps, MutatedLayoutEqualsAFreshLoadOfTheResultingMarkup) {
    for (const bool measured : {false, true}) {
        for (unsigned s = 0; s < 150; ++s) {
            expect_one_answer(900000u + s, kEveryStep, measured ? measuring_painter() : nullptr);
            if (::testing::Test::HasFatalFailure()) return;
        }
    }
}

// The roads the write journal took over (a vector field's class writes left
// to the settle that opens the layout's second pass, a hover's block rebuild
// asked of the journal) among all the other steps, over sequences of their
// own, also laid out after every step.
TEST(OneAnswerJournalRoads, MutatedLayoutEqualsAFreshLoadOfTheResultingMarkup) {
    for (const bool measured : {false, true}) {
        for (unsigned s = 0; s < 100; ++s) {
            Painter* painter = measured ? measuring_painter() : nullptr;
            expect_one_answer(950000u + s, kJournalRoads, painter);
            expect_one_answer(960000u + s, kJournalRoads, painter, true);
            if (::testing::Test::HasFatalFailure()) return;
        }
    }
}

// A batch that writes a class to a top-level box, whose siblings the
// sheet's sibling selectors reach, and text into an empty element (which
// rebuilds the blocks below it): the box takes the class's border as a
// fresh load does, whichever write comes first. It once kept the rules it
// matched before the batch (found with the later steps on the journal
// roads' markup).
TEST(OneAnswerFixed, ClassOnATopLevelBoxAndTextIntoAnEmptyOneInOneBatch) {
    for (const bool class_first : {true, false}) {
        for (Painter* painter : {static_cast<Painter*>(nullptr), measuring_painter()}) {
            Document doc;
            doc.attach_script(DocumentScript::UiControls);
            doc.set_html(std::string(kSheet) + kPages[5] + kJournalMarkup);
            doc.layout(640, 480, painter);
            (void)doc.begin_view_mutations();
            if (class_first) doc.set_attribute_by_id("t", "class", "tvr-tree bd");
            doc.set_text_by_id("c0", "line\nbreak");
            if (!class_first) doc.set_attribute_by_id("t", "class", "tvr-tree bd");
            doc.end_view_mutations();
            doc.layout(640, 480, painter);
            EXPECT_EQ(difference_from_fresh_load(doc, 640, 480, painter), "")
                << (class_first ? "class first" : "text first") << (painter != nullptr ? ", measured" : "");
        }
    }
}

// Forty shards of 125 sequences: 5,000 in all, spread over the test runner
// (a relayout over kept layout nodes has more ways to go wrong than a fresh
// one, and each shard takes a fraction of a second); each with text
// estimated and measured. Measured widths differ by weight and glyph, where
// estimates see only the length.
INSTANTIATE_TEST_SUITE_P(Seeds, OneAnswer, ::testing::Combine(::testing::Range(0, 40), ::testing::Bool()),
                         [](const ::testing::TestParamInfo<std::tuple<int, bool>>& info) {
                             return "Shard" + std::to_string(std::get<0>(info.param)) +
                                    (std::get<1>(info.param) ? "Measured" : "FixedRule");
                         });
// Ten shards laid out after every step, on seeds of their own.
INSTANTIATE_TEST_SUITE_P(Seeds, OneAnswerEachStep, ::testing::Combine(::testing::Range(0, 10), ::testing::Bool()),
                         [](const ::testing::TestParamInfo<std::tuple<int, bool>>& info) {
                             return "Shard" + std::to_string(std::get<0>(info.param)) +
                                    (std::get<1>(info.param) ? "Measured" : "FixedRule");
                         });


} // namespace
} // namespace orvaneui
