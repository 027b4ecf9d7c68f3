/*
 * Turns a styled DOM subtree into blocks appended to `doc.blocks`, parents before their children.
 * Both entry points reserve room, seed a stack with one frame and hand it to the same loop, which
 * takes one child at a time. Text goes into the frame's anonymous inline run, a plain inline
 * element is folded into that run, and another element gets a block and a frame of its own. When a
 * frame has no children left, its ::after box and, for a leaf, its shown text are added. The
 * helpers pass the frame's `run` and `pending_space` by reference, so the order of these calls
 * decides where lines break and where spaces appear.
 */
#include "document/block_list_builder.hpp"

#include "css/text/css_whitespace.hpp"
#include "css/compute/raw_css_color.hpp"
#include "css/cascade/share_budget.hpp"
#include "css/cascade/style_resolver.hpp"
#include "css/cascade/style_text.hpp"
#include "css/compute/style_var_expansion.hpp"
#include "core/number_text.hpp"
#include "core/utf8_text.hpp"
#include "document/block_helpers.hpp"
#include "document/block_style_steps.hpp"
#include "document/dom_walk.hpp"
#include "document/live_mutation.hpp"
#include "document/anonymous_text_blocks.hpp"
#include "document/style_share.hpp"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

namespace orvaneui::detail {

namespace {

using Display = ComputedStyle::Display;

// Elements with these tags make no block, and their subtrees are not walked. An svg is seen by its
// parent alone, through `inline_svg`.
constexpr std::array<std::string_view, 9> kSkippedTags = {"head", "script", "meta",   "link",    "style",
                                                          "title", "svg",   "option", "optgroup"};

bool is_skipped_tag(std::string_view tag) {
    return std::find(kSkippedTags.begin(), kSkippedTags.end(), tag) != kSkippedTags.end();
}

// A range test: it relies on the flex and grid values standing together in the enum, from Flex to
// InlineGrid. A value inserted between them would count as a container too.
bool is_flex_or_grid(const ComputedStyle& c) {
    return c.display >= Display::Flex && c.display <= Display::InlineGrid;
}

// How the element sits in its parent's line, not how it lays out its children: an InlineFlex box
// passes this test and `is_flex_or_grid` as well.
bool is_inline_level(const ComputedStyle& c) {
    const Display d = c.display;
    return d == Display::Inline || d == Display::InlineBlock || d == Display::InlineFlex ||
           d == Display::InlineGrid;
}

ComputedStyle::WhiteSpace white_space_of(const ResolvedStyle& s) {
    return s.computed.white_space;
}

ComputedStyle::TextTransform transform_of(const ResolvedStyle& s) {
    return s.computed.text_transform;
}

// Saturates instead of wrapping: 40000 becomes 32767, where a plain cast would give -25536.
std::int16_t clamp_px16(int v) {
    return std::int16_t(std::clamp(v, -32768, 32767));
}

ResolvedStyle resolve_element(DocumentImpl& doc, lxb_dom_element_t* element, const ResolvedStyle& parent) {
    // Without a resolver nothing cascades; the element starts from defaults.
    return doc.styles.resolver != nullptr ? doc.styles.resolver->resolve_once(element, parent) : ResolvedStyle{};
}

// Fills a slot without `store_element_style`, for boxes that have no element. Clearing the
// unfilled bit comes last and leaves the other dirty bits as they were.
void store_records(DocumentImpl& doc, ElementId slot, const ResolvedStyle& style) {
    doc.styles.style_store.computed(slot) = style.computed;
    doc.styles.style_store.set_animated(slot, style.animated);
    doc.styles.style_store.dirty(slot) &= std::uint8_t(~StyleStore::kDirtyUnfilled);
}

// Ends the line: the next inline content has to open a new run. A space still waiting is dropped,
// so whitespace in front of a block leaves no text behind.
void close_run(int& run, bool& pending_space) {
    run = -1;
    pending_space = false;
}

// The run of `parent`, with a waiting collapsed space emitted first.
int open_run(DocumentImpl& doc, const ResolvedStyle& node_style, int parent, int& run, bool& pending_space) {
    // The run has to exist first, because the waiting space is appended under its index.
    ensure_inline_run(doc, node_style, parent, run);
    if (pending_space) {
        append_anonymous_inline_text(doc, node_style, run, " ");
        pending_space = false;
    }
    return run;
}

// Two styles are in play: `node_style` is the container's and serves the run and the waiting
// space, `piece_style` is the text's own. In "a <b>b</b>" the space looks like the container and
// only "b" is bold.
void emit_text(DocumentImpl& doc, const ResolvedStyle& node_style, int parent, int& run, bool& pending_space,
               const ResolvedStyle& piece_style, std::string text) {
    open_run(doc, node_style, parent, run, pending_space);
    append_anonymous_inline_text(doc, piece_style, run, std::move(text));
}

// Reads the edges of the raw text, before white space is collapsed and the information is lost.
// Returns false when the node has no text data; for an empty text both flags stay false.
bool raw_first_last_ws(lxb_dom_node_t* text_node, bool& first, bool& last) {
    size_t len = 0;
    const lxb_char_t* data = lxb_dom_node_text_content(text_node, &len);
    first = last = false;
    if (data == nullptr) return false;
    if (len > 0) {
        first = is_html_ws(data[0]);
        last = is_html_ws(data[len - 1]);
    }
    // The text content is a buffer allocated from the document and must be given back, after the
    // last read of `data`.
    lxb_dom_document_destroy_text(text_node->owner_document, const_cast<lxb_char_t*>(data));
    return true;
}

// The text content of a leaf without the subtrees the walk skips (an inline
// svg's title or text, a script): those never show as the leaf's text.
std::string leaf_text(lxb_dom_element_t* element, ComputedStyle::WhiteSpace mode) {
    lxb_dom_node_t* root = lxb_dom_interface_node(element);
    bool skips = false;
    std::string raw;
    lxb_dom_node_t* node = root->first_child;
    while (node != nullptr) {
        bool descend = true;
        if (node->type == LXB_DOM_NODE_TYPE_TEXT) {
            std::size_t length = 0;
            const lxb_char_t* data = lxb_dom_node_text_content(node, &length);
            if (data != nullptr) {
                raw.append(reinterpret_cast<const char*>(data), length);
                lxb_dom_document_destroy_text(node->owner_document, const_cast<lxb_char_t*>(data));
            }
            descend = false;
        } else if (node->type == LXB_DOM_NODE_TYPE_ELEMENT && is_skipped_tag(tag_name(lxb_dom_interface_element(node)))) {
            skips = true;
            descend = false;
        }
        // A pre-order walk without recursion: down if there is a child to enter, otherwise up to
        // the first ancestor that has a next sibling.
        if (descend && node->first_child != nullptr) {
            node = node->first_child;
            continue;
        }
        while (node != root && node->next == nullptr) node = node->parent;
        // Having climbed back to `root` means the subtree is done. Its own siblings must not be
        // visited.
        node = node == root ? nullptr : node->next;
    }
    // `raw` is used only when a subtree was left out. Otherwise the element's whole text content
    // is right as it is.
    if (!skips) return node_text(root, mode);
    return display_text(raw, mode);
}

// What a leaf block or a textarea shows: control values, select text, or the
// element's own text.
void fill_leaf_state(DocumentImpl& doc, lxb_dom_element_t* element, const ResolvedStyle& style, Block& b) {
    const bool input = b.tag == "input";
    const bool textarea = b.tag == "textarea";
    if ((input && b.text_entry) || textarea) {
        // A value kept for the element wins over the one in the markup, so rebuilding the blocks
        // does not lose what the control held.
        if (auto it = doc.live_text_values.find(element); it != doc.live_text_values.end()) {
            b.edit_control().value = it->second;
        } else {
            b.edit_control().value = loaded_control_value(b, input ? attr_string(element, "value")
                                                                    : node_text(lxb_dom_interface_node(element),
                                                                                white_space_of(style)));
        }
        // Comes after the value is set, since the caret and selection are clamped to its length.
        place_text_control_caret(doc, element, b);
        b.text = input ? text_control_display_value(b, b.control().value) : b.control().value;
        // The placeholder replaces only the shown text. The control's value stays empty, and
        // `placeholder_shown` tells the two apart.
        if (b.text.empty() && !b.control().placeholder.empty()) {
            b.text = b.control().placeholder;
            b.placeholder_shown = true;
        }
        // Called last, so the extension finds the value, caret and shown text in place.
        doc.extensions.text_control_built(doc, element, b);
    } else if (b.tag == "select") {
        b.text = select_display_text(element);
    } else if (b.tag == "img") {
        // An image shows its source, not text.
    } else {
        b.text = apply_text_transform(leaf_text(element, white_space_of(style)), transform_of(style));
    }
}

// One node whose children are being walked: the locals of one level of the
// recursive description.
struct Frame {
    lxb_dom_node_t* node = nullptr;
    ResolvedStyle style;
    int parent = -1; // the node's block; -1 for the root of the walk
    // Index of the open inline run's block, or -1 when the next inline content must start one.
    int run = -1;
    // A collapsed space has been met but not emitted. It becomes text only if more inline content
    // follows in the same run.
    bool pending_space = false;
    // Moved on before the child is handled, so the frame can be resumed after the child's own
    // frame is popped.
    lxb_dom_node_t* next_child = nullptr;
    bool owns_block = false; // the node's block was made by this walk
    // For the parent frame of a walk over one element: it ends at the
    // element's next sibling and adds nothing of its own node.
    lxb_dom_node_t* end = nullptr;
    bool bare = false;
    std::uint32_t token = StyleShare::kNone; // names `style` in the walk's StyleShare
};

// The element's resolved style under the frame, taken from an earlier
// element when the share offers one; `entry` is the share's entry it came
// from or was kept as.
ResolvedStyle resolve_shared(DocumentImpl& doc, StyleShare& share, ShareBudget& budget, const Frame& f,
                             lxb_dom_element_t* element, std::uint32_t& entry) {
    entry = StyleShare::kNone;
    // Sharing is given up once the budget says that lookups do not pay. `entry` is then none,
    // which `final_token` is later given as such.
    if (!doc.styles.share_styles || !budget.worth_trying()) return resolve_element(doc, element, f.style);
    // The frame's token goes into the lookup because a resolved style depends on the parent's
    // style as well as on the element.
    entry = share.find(f.token, element);
    if (entry != StyleShare::kNone) {
        budget.hit();
        return share.resolved(entry);
    }
    budget.miss();
    ResolvedStyle style = resolve_element(doc, element, f.style);
    entry = share.remember(f.token, element, style);
    return style;
}

// What the box phase looks for: a child element named exactly "svg".
bool has_direct_svg_child(lxb_dom_element_t* element) {
    for (lxb_dom_node_t* n = lxb_dom_interface_node(element)->first_child; n != nullptr; n = n->next) {
        if (n->type == LXB_DOM_NODE_TYPE_ELEMENT && n->local_name == LXB_TAG_SVG) return true;
    }
    return false;
}

// An element that becomes a block, `style` its resolved style on entry and
// its final one on return. Returns its index.
int append_element_block(DocumentImpl& doc, Frame& f, lxb_dom_element_t* element, std::string tag,
                         ResolvedStyle& style) {
    Block b;
    b.element = doc.styles.style_store.acquire(element);
    b.tag = std::move(tag);
    refresh_block_metadata_from_element(b, element);
    // The svg child gets no block of its own, so this flag is the trace it leaves in the list.
    b.inline_svg = has_direct_svg_child(element);
    b.parent = f.parent;
    // These steps may change `style`, so the tests of float and display below must come after
    // them.
    const GridTracks tracks = apply_element_style_steps(doc, b, element, nullptr, style);
    store_element_style(doc, b, style, tracks);
    doc.styles.style_store.dirty(b.element) &= std::uint8_t(~StyleStore::kDirtyUnfilled);

    const bool line_parent = !is_flex_or_grid(f.style.computed);
    // An unfloated inline-level box joins the line and becomes a child of the run, not of
    // `f.parent`. So an inline-block in a plain block sits in the run, while a float, a
    // block-level box or an item of a flex or grid container ends the line and hangs directly
    // under `f.parent`.
    if (line_parent && style.computed.float_side == ComputedStyle::FloatSide::None && is_inline_level(style.computed)) {
        b.parent = open_run(doc, f.style, f.parent, f.run, f.pending_space);
    } else if (line_parent && style.computed.display == Display::None && f.run >= 0) {
        // A box without display waits in the open run, which goes on after
        // it, where it stands once shown; the blocks stay those a restyle
        // that hides or shows it in place keeps.
        b.parent = open_run(doc, f.style, f.parent, f.run, f.pending_space);
    } else {
        close_run(f.run, f.pending_space);
    }

    b.animation_start = doc.animation_epoch;
    doc.blocks.push_back(std::move(b));
    return int(doc.blocks.size()) - 1;
}

// Runs once the node's children are all done. The ::after box must be added first: it may still
// join the open run, and its presence decides whether the block is a leaf.
void finish_frame(DocumentImpl& doc, Frame& f) {
    if (is_element_node(f.node)) {
        collect_generated_content_block(doc, lxb_dom_interface_element(f.node), f.style, f.parent, 1, f.run,
                                        f.pending_space);
    }
    // The block is a leaf if it is still the last in the list: with its index 7 and a list of 8,
    // nothing was added below it. The root frame does not own its block and is left alone.
    if (f.owns_block && int(doc.blocks.size()) == f.parent + 1) {
        fill_leaf_state(doc, lxb_dom_interface_element(f.node), f.style, doc.blocks[std::size_t(f.parent)]);
    }
}

// The list is read from the nearest ancestor outwards. A child link tests the parent alone;
// another link climbs until an element matches or the ancestors run out.
bool chain_matches(lxb_dom_element_t* element, const std::vector<CompoundSelector>& ancestors) {
    lxb_dom_element_t* current = element;
    for (const CompoundSelector& link : ancestors) {
        current = parent_element(current);
        if (link.child) {
            if (!generated_rule_matches(current, link.parts)) return false;
        } else {
            while (current != nullptr && !generated_rule_matches(current, link.parts)) {
                current = parent_element(current);
            }
        }
        if (current == nullptr) return false;
    }
    return true;
}

// Whether every class the compound names is in the class list.
bool subject_classes_in(const CompoundSelector& subject, std::string_view classes) {
    for (const CompoundSelector::Part& part : subject.parts) {
        if (part.kind == CompoundSelector::Part::Kind::Class && !class_tokens_contain(classes, part.name)) return false;
    }
    return true;
}

bool rule_applies(lxb_dom_element_t* element, const GeneratedContentRule& rule) {
    if (!generated_rule_matches(element, rule.subject.parts)) return false;
    if (!chain_matches(element, rule.ancestors)) return false;
    // The sibling condition looks at the nearest element before this one, so text in between does
    // not matter.
    if (rule.has_sibling == 1) {
        lxb_dom_element_t* sibling = previous_element_sibling(lxb_dom_interface_node(element));
        if (sibling == nullptr || !generated_rule_matches(sibling, rule.sibling.parts)) return false;
    }
    return true;
}

} // namespace

// Text and comment nodes in between are passed over. Null for a null node or when no element is
// left on that side.
lxb_dom_element_t* previous_element_sibling(lxb_dom_node_t* node) {
    for (lxb_dom_node_t* n = node != nullptr ? node->prev : nullptr; n != nullptr; n = n->prev) {
        if (is_element_node(n)) return lxb_dom_interface_element(n);
    }
    return nullptr;
}

lxb_dom_element_t* next_element_sibling(lxb_dom_node_t* node) {
    for (lxb_dom_node_t* n = node != nullptr ? node->next : nullptr; n != nullptr; n = n->next) {
        if (is_element_node(n)) return lxb_dom_interface_element(n);
    }
    return nullptr;
}

lxb_dom_element_t* parent_element(lxb_dom_element_t* element) {
    if (element == nullptr) return nullptr;
    for (lxb_dom_node_t* n = lxb_dom_interface_node(element)->parent; n != nullptr; n = n->parent) {
        if (is_element_node(n)) return lxb_dom_interface_element(n);
    }
    return nullptr;
}

bool generated_rule_matches(lxb_dom_element_t* element, const std::vector<CompoundSelector::Part>& parts) {
    if (element == nullptr) return false;
    for (const CompoundSelector::Part& part : parts) {
        // Starts as false, so a kind without a case below makes the whole compound fail.
        bool ok = false;
        switch (part.kind) {
        case CompoundSelector::Part::Kind::Tag:
            ok = part.name == "*" || tag_view(element) == part.name;
            break;
        case CompoundSelector::Part::Kind::Class:
            ok = class_tokens_contain(attr_view(element, "class"), part.name);
            break;
        case CompoundSelector::Part::Kind::Id:
            // The presence test keeps a missing id from being compared as if it were an empty one.
            ok = has_attr(element, "id") && attr_view(element, "id") == part.name;
            break;
        case CompoundSelector::Part::Kind::Attribute:
            // Without a value the attribute only has to be there; with one it must be equal in
            // full. [type] matches an element with any type, [type=text] only one whose type is
            // exactly "text".
            ok = has_attr(element, part.name) && (!part.has_value || attr_view(element, part.name) == part.value);
            break;
        }
        if (!ok) return false;
    }
    return true;
}

// Merges the matching rules in list order: a later rule overrides what an earlier one set, and a
// field it leaves empty changes nothing. A box is appended only if some content results.
void collect_generated_content_block(DocumentImpl& doc, lxb_dom_element_t* element,
                                     const ResolvedStyle& element_style, int parent, int which, int& run,
                                     bool& pending_space) {
    const std::vector<GeneratedContentRule>& rules = doc.styles.generated_content_rules;
    if (rules.empty() || element == nullptr) return;
    bool any = false;
    ResolvedStyle pseudo;
    std::string content;
    std::string display;
    bool has_color = false;
    std::uint32_t color = 0;
    int padding_left = 0;
    int padding_right = 0;
    // The class list is read once: most rules name a class the element lacks,
    // and the index leaves out those keyed by a class it lacks.
    const std::string_view classes = attr_view(element, "class");
    // Scratch storage kept on the document, so that calls reuse its memory. Its contents count
    // only within one call.
    std::vector<std::uint32_t>& candidates = doc.styles.generated_content_scratch;
    const SubjectClassIndex& index = doc.styles.generated_content_index.get();
    // The index is used only if it covers the current number of rules. Otherwise each position is
    // a candidate, 0, 1 and 2 for three rules. Candidates are tested in full below, so both ways
    // give the same matches as long as the index leaves out only rules that cannot apply.
    if (index.covers(rules.size())) {
        index.candidates(classes, std::uint8_t(which), candidates);
    } else {
        candidates.resize(rules.size());
        for (std::uint32_t i = 0; i < rules.size(); ++i) candidates[i] = i;
    }
    for (const std::uint32_t position : candidates) {
        const GeneratedContentRule& rule = rules[position];
        // The class test is the cheap one and comes before the climb through the ancestors.
        if (rule.after != which || !subject_classes_in(rule.subject, classes) || !rule_applies(element, rule)) continue;
        if (!any) {
            // The pseudo style is made at the first match, so elements without a matching rule do
            // not pay for it. It is resolved for no element, with the element's style as its
            // parent.
            pseudo = doc.styles.resolver != nullptr ? doc.styles.resolver->resolve(nullptr, element_style) : element_style;
            any = true;
        }
        if (rule.declarations != nullptr && doc.styles.resolver != nullptr) {
            doc.styles.resolver->apply_declarations(rule.declarations, pseudo);
        }
        if (!rule.content.empty()) content = rule.content;
        if (!rule.display.empty()) display = rule.display;
        std::uint32_t parsed = 0;
        if (!rule.color.empty() && parse_generated_color(rule.color, element_style, parsed)) {
            pseudo.animated.color = parsed;
            color = parsed;
            has_color = true;
        }
        if (!rule.background.empty() && parse_generated_color(rule.background, element_style, parsed)) {
            pseudo.animated.background_color = parsed;
        }
        // Read after `background`, so within one rule the background color wins over it.
        if (!rule.background_color.empty() && parse_generated_color(rule.background_color, element_style, parsed)) {
            pseudo.animated.background_color = parsed;
        }
        if (!rule.padding_left.empty()) padding_left = parse_generated_length_px(rule.padding_left, element_style);
        if (!rule.padding_right.empty()) {
            padding_right = parse_generated_length_px(rule.padding_right, element_style);
        }
    }
    // Also the way out when no rule matched. Past this line at least one did, so `pseudo` has been
    // resolved.
    if (content.empty()) return;
    // Variables are expanded before the comparison, since the display may be written as a var()
    // that comes out as "none".
    if (!display.empty() && trim_css_ws(substitute_style_vars(display, element_style)) == "none") return;
    if (!generated_content_enabled(content, element_style)) return;
    std::string text = generated_content_text(content, element_style);
    const char* tag = which == 0 ? "#before" : "#after";

    Block b;
    b.element = doc.styles.style_store.acquire_synthetic();
    b.tag = tag;
    if (!text.empty()) {
        open_run(doc, element_style, parent, run, pending_space);
        text = apply_text_transform(std::move(text), transform_of(element_style));
        if (text.empty()) return;
        ResolvedStyle style = anonymous_text_style(pseudo);
        style.computed.padding_left = clamp_px16(padding_left);
        style.computed.padding_right = clamp_px16(padding_right);
        // Set once more on the text's own style, so the color does not depend on what
        // `anonymous_text_style` carries over from `pseudo`.
        if (has_color) style.animated.color = color;
        store_records(doc, b.element, style);
        b.text = std::move(text);
        // Read after `open_run`, which may have set a new index.
        b.parent = run;
        b.explicit_color = has_color;
        b.custom_props = style.custom_properties;
        b.set_animation(style.animation, style.animated);
    } else {
        // An empty box still has a size, background and border.
        b.parent = parent;
        store_element_style(doc, b, pseudo, GridTracks{});
        doc.styles.style_store.dirty(b.element) &= std::uint8_t(~StyleStore::kDirtyUnfilled);
    }
    b.animation_start = doc.animation_epoch;
    doc.blocks.push_back(std::move(b));
}

namespace {

// Room for every block the subtree can make (an element's own, its two
// generated ones when generated-content rules exist, an anonymous run and
// text per text node and per inline element), so the block list and the
// style store grow once: relocating large records is what made big pages
// cost more per element than small ones. Capacity that stays unused is never
// touched, so it costs address space, not resident memory.
void reserve_for_subtree(DocumentImpl& doc, lxb_dom_node_t* root) {
    std::size_t elements = 0;
    std::size_t texts = 0;
    for (lxb_dom_node_t* n = root; n != nullptr; n = next_in_subtree(n, root)) {
        if (n->type == LXB_DOM_NODE_TYPE_ELEMENT) ++elements;
        else if (n->type == LXB_DOM_NODE_TYPE_TEXT) ++texts;
    }
    // Ten elements and six text nodes give 10 * 2 + 6 * 2 = 32 rows without generated-content
    // rules, and 10 * 4 + 12 = 52 with them.
    const std::size_t per_element = doc.styles.generated_content_rules.empty() ? 2 : 4;
    const std::size_t bound = elements * per_element + texts * 2;
    const std::size_t need = doc.blocks.size() + bound;
    // At least doubles the capacity when it grows, so that many small walks in a row do not move
    // the list each time. With capacity 100 and a need of 110 it reserves 200.
    if (need > doc.blocks.capacity()) doc.blocks.reserve(std::max(need, doc.blocks.capacity() * 2));
    doc.styles.style_store.reserve(bound, elements);
}

} // namespace

namespace {

// Declared ahead because both entry points call it and it is defined after them.
void walk(DocumentImpl& doc, std::vector<Frame>& stack, StyleShare& share);

} // namespace

void collect_blocks(DocumentImpl& doc, lxb_dom_node_t* node, const ResolvedStyle& style, int parent) {
    if (node == nullptr) return;
    reserve_for_subtree(doc, node);
    StyleShare share;
    std::vector<Frame> stack;
    // The frame neither owns its block nor is bare: the walk adds the node's ::after box, but does
    // not fill the text of a block it did not make.
    stack.push_back(Frame{node, style, parent, -1, false, node->first_child, false});
    stack.back().token = share.fresh_token();
    if (is_element_node(node)) {
        Frame& root = stack.back();
        // The ::before box goes in ahead of the children and shares the root frame's run, so the
        // text that follows can continue its line.
        collect_generated_content_block(doc, lxb_dom_interface_element(node), root.style, parent, 0, root.run,
                                        root.pending_space);
    }
    walk(doc, stack, share);
    // The reserve is a bound (rows of one text each fill three quarters of
    // it): a whole document's list gives back what it did not fill, moving
    // the blocks once.
    if (doc.blocks.capacity() - doc.blocks.size() > doc.blocks.size() / 8) doc.blocks.shrink_to_fit();
    doc.styles.style_store.release_unused_room();
}

int collect_element_blocks(DocumentImpl& doc, lxb_dom_element_t* element, const ResolvedStyle& parent_style,
                           int parent) {
    lxb_dom_node_t* node = lxb_dom_interface_node(element);
    // A detached element has no parent frame to stand in, so nothing is appended.
    if (node->parent == nullptr) return -1;
    reserve_for_subtree(doc, node);
    const std::size_t first = doc.blocks.size();
    std::vector<Frame> stack;
    // Stands for the parent but starts at the element itself. With `end` at its next sibling, the
    // loop takes exactly one child and then stops.
    Frame root{node->parent, parent_style, parent, -1, false, node, false};
    root.end = node->next;
    root.bare = true;
    StyleShare share;
    root.token = share.fresh_token();
    stack.push_back(std::move(root));
    walk(doc, stack, share);
    // An inline-block shows why the check is needed: the run starts closed, so the anonymous run
    // is appended first and the element's block comes after it. The result is then -1 although
    // blocks were added.
    if (doc.blocks.size() == first || doc.styles.style_store.element_of(doc.blocks[first].element) != element) {
        return -1;
    }
    return int(first);
}

namespace {

// Each turn either takes one child of the top frame or closes that frame. Blocks are referred to
// by index throughout, because the list may move as it grows.
void walk(DocumentImpl& doc, std::vector<Frame>& stack, StyleShare& share) {
    ShareBudget budget;
    while (!stack.empty()) {
        Frame& f = stack.back();
        lxb_dom_node_t* child = f.next_child != f.end ? f.next_child : nullptr;
        if (child == nullptr) {
            // The frame is finished before the pop, since `f` refers to the element being removed.
            if (!f.bare) finish_frame(doc, f);
            stack.pop_back();
            continue;
        }
        // Must come before the child is handled: the branches below leave by `continue`, and a
        // push may move the frame `f` refers to.
        f.next_child = child->next;

        if (child->type == LXB_DOM_NODE_TYPE_TEXT) {
            if (node_is_collapsible_whitespace(child)) {
                // Whitespace matters only between pieces of a line. With no run open it stands at
                // the start of one and vanishes.
                if (f.run >= 0) f.pending_space = true;
                continue;
            }
            bool starts_ws = false;
            bool ends_ws = false;
            raw_first_last_ws(child, starts_ws, ends_ws);
            std::string text = apply_text_transform(node_text(child, white_space_of(f.style)), transform_of(f.style));
            // Leaves before the flags are touched, so a text that comes out empty does not affect
            // the line.
            if (text.empty()) continue;
            // For "a <b>b</b> c" the trailing blank of "a " sets the flag and the space is emitted
            // before "b". The leading blank of " c" sets it again and puts a space before "c".
            if (starts_ws && f.run >= 0) f.pending_space = true;
            emit_text(doc, f.style, f.parent, f.run, f.pending_space, f.style, std::move(text));
            if (ends_ws) f.pending_space = true;
            continue;
        }
        if (child->type != LXB_DOM_NODE_TYPE_ELEMENT) continue;

        lxb_dom_element_t* element = lxb_dom_interface_element(child);
        std::string tag = tag_name(element);
        if (is_skipped_tag(tag)) continue;

        std::uint32_t entry = StyleShare::kNone;
        ResolvedStyle resolved = resolve_shared(doc, share, budget, f, element, entry);
        if (!is_block_tag(tag)) {
            // Works on a copy, because an element that turns out to need a block goes on below
            // with `resolved` as the cascade left it.
            ResolvedStyle own = resolved;
            apply_merged_inline_steps(doc, element, f.parent, own);
            if (own.computed.display == Display::None) {
                // Nothing of it shows, and the line around it goes on; only a
                // flex or grid container's items end there.
                if (is_flex_or_grid(f.style.computed)) close_run(f.run, f.pending_space);
                continue;
            }
            // Only an unfloated, plainly inline element outside a flex or grid container is folded
            // into the line; the others become blocks.
            if (own.computed.display == Display::Inline && !is_flex_or_grid(f.style.computed) &&
                own.computed.float_side == ComputedStyle::FloatSide::None) {
                doc.merged_inline_elements.insert(element);
                collect_generated_content_block(doc, element, own, f.parent, 0, f.run, f.pending_space);
                // Takes the text of the whole element as one piece in its own style, and no frame
                // is pushed. So <b>x<i>y</i></b> gives a single "xy" in the style of the b
                // element.
                std::string text = apply_text_transform(node_text(child, white_space_of(own)), transform_of(own));
                if (!text.empty()) {
                    emit_text(doc, f.style, f.parent, f.run, f.pending_space, own, std::move(text));
                    // `emit_text` appended the text last, after a run or space it may have needed,
                    // so the last block is the one to mark.
                    doc.blocks.back().text_source = element;
                }
                collect_generated_content_block(doc, element, own, f.parent, 1, f.run, f.pending_space);
                continue;
            }
        }

        ResolvedStyle own = std::move(resolved);
        // Noted now because the next line moves `tag` away.
        const bool textarea = tag == "textarea";
        const int index = append_element_block(doc, f, element, std::move(tag), own);
        // A textarea's children are its value, not content to lay out. No frame is pushed, so its
        // state is filled here instead of in `finish_frame`.
        if (textarea) {
            fill_leaf_state(doc, element, own, doc.blocks[std::size_t(index)]);
            continue;
        }
        // Taken after the style steps have made `own` final and before it is moved into the frame.
        // The children's lookups go by this token.
        const std::uint32_t token = share.final_token(entry, own);
        // `f` is not used past this point: the push may move the frames.
        stack.push_back(Frame{child, std::move(own), index, -1, false, child->first_child, true});
        stack.back().token = token;
        Frame& next = stack.back();
        // Follows the element's own block directly, ahead of its children. `next` holds good here
        // because nothing is pushed before the next turn.
        collect_generated_content_block(doc, element, next.style, index, 0, next.run, next.pending_space);
    }
}

} // namespace

std::string loaded_control_value(const Block& b, std::string value) {
    std::string valid;
    // A result that points at the same bytes means the value was valid already; otherwise the
    // repaired copy in `valid` takes its place.
    if (valid_utf8_text(value, valid).data() != value.data()) value = std::move(valid);
    // Tested on the repaired text. In a number field "12" stays, while "12a" becomes empty as a
    // whole, not "12".
    if (b.control().input_type == "number" && !valid_floating_point_number(value)) value.clear();
    return value;
}

void place_text_control_caret(const DocumentImpl& doc, const lxb_dom_element_t* element, Block& b) {
    const std::uint64_t length = b.control().value.size();
    auto caret = doc.text_carets.find(element);
    // Counted in bytes: a kept caret at 9 in a value of 5 bytes ends up at 5.
    b.edit_control().caret = caret != doc.text_carets.end() ? std::min(length, caret->second) : length;
    if (auto sel = doc.text_selections.find(element); sel != doc.text_selections.end()) {
        // Both ends are clamped on their own: a kept selection from 2 to 9 over 5 bytes becomes 2
        // to 5.
        b.edit_control().sel_start = std::min(length, sel->second.start);
        b.edit_control().sel_end = std::min(length, sel->second.end);
    } else {
        // An empty selection at the caret, which is why the caret is set first.
        b.edit_control().sel_start = b.edit_control().sel_end = b.edit_control().caret;
    }
}

} // namespace orvaneui::detail
