/*
 * Turns HTML text into a styled block list and clears what the previous content left behind. A
 * load saves the scroll positions, drops the old state, parses with lexbor, attaches the default,
 * author and user sheets in that order, resolves the root style and collects the blocks from it,
 * then restores the scrolling. Matching @media blocks are attached in a separate step that remakes
 * the resolver and the blocks. New user CSS and a stylesheet reload both run the whole load again
 * on the kept source text. The other setters store callbacks or a flag for later use.
 */
#include "document/html_load.hpp"
#include "document/view_batch.hpp"

#include "css/cascade/extension_rules.hpp"
#include "css/cascade/media_block.hpp"
#include "css/cascade/style_resolver.hpp"
#include "css/cascade/stylesheet_collection.hpp"
#include "css/cascade/theme_stylesheets.hpp"
#include "document/block_helpers.hpp"
#include "document/block_list_builder.hpp"
#include "document/block_recollection.hpp"
#include "document/dom_node_hooks.hpp"
#include "document/restyle.hpp"
#include "orvaneui/document.hpp"
#include "orvaneui/memory.hpp"
#include "document/extension_rule_fills.hpp"
#include "document/document_styles.hpp"

#include <lexbor/dom/interfaces/element.h>
#include <lexbor/html/interfaces/document.h>
#include <lexbor/html/parser.h>
#include <lexbor/style/html/interfaces/document.h>

#include <chrono>
#include <string>
#include <utility>

namespace orvaneui {
namespace detail {

namespace {

// Forgets everything that belonged to the previous content (the lexbor
// document itself goes afterwards).
void forget_previous_content(DocumentImpl& doc) {
    clear_blocks(doc);
    doc.styles.style_store.reset();
    // Both flags are set before the new text is parsed, so a load that gives up early still has
    // the old picture replaced.
    doc.paint_dirty = true;
    doc.layout_dirty = true;
    doc.dirty_rects.clear();
    doc.relayout_roots.clear();
    doc.collected_text_stale = false;
    doc.activated_widgets.clear();
    doc.widget_changes.clear();
    doc.active_animation_count = 0;
    // Input's hover and focus, editing's drag selection, the controls' and
    // dock's gestures, drawing's SVG geometry and failed images.
    doc.extensions.notify(doc, DocumentEvent::ContentForgotten);
    // Has to happen while the old lexbor nodes still exist; set_html destroys their document after
    // this function returns.
    invalidate_all_dom_weak_slots(doc);
    // The resolver was made for the old lexbor document, so it goes before that document does.
    doc.styles.resolver.reset();
    doc.styles.stylesheets.clear();
    doc.styles.attr_sibling_free_memo.clear();
    doc.styles.attr_subject_only_memo.clear();
    doc.styles.attr_referenced_memo.clear();
    doc.styles.pseudo_rules.clear();
    doc.styles.extension_rules.clear();
    doc.styles.extension_index.clear();
    doc.styles.generated_content_rules.clear();
    doc.styles.generated_content_index.clear();
    doc.styles.font_faces.clear();
    doc.styles.media_blocks.clear();
    doc.styles.keyframes.clear();
    doc.live_text_values.clear();
    doc.text_carets.clear();
    doc.text_selections.clear();
    doc.text_layout_cache.clear();
}

} // namespace

ResolvedStyle root_style_start() {
    ResolvedStyle style;
    style.animated.color = kRootTextColor;
    style.computed.font_size = 16;
    style.computed.font_weight = 400;
    return style;
}

void attach_matching_media_blocks_for_viewport(DocumentImpl& doc) {
    // A width below 1 means there is no usable viewport to match against, so nothing is attached
    // or rebuilt.
    if (doc.html_document == nullptr || doc.viewport_width < 1) return;
    // Attaching appends no media blocks, but copy the list all the same.
    const std::vector<MediaBlock> blocks = doc.styles.media_blocks;
    // Attached in stored order, because between rules of equal weight the later one wins in CSS.
    for (const MediaBlock& block : blocks) {
        if (media_block_matches(block, doc.viewport_width)) attach_media_block(doc, block);
    }
    // The order matters from here: the resolver is remade once the new rules are attached, and the
    // blocks are collected again after that, as the old ones were styled without those rules.
    doc.styles.resolver = make_lexbor_resolver(doc.html_document, doc.viewport_width, doc.viewport_height);
    doc.styles.media_signature = media_match_signature(doc.styles.media_blocks, doc.viewport_width);
    recollect_blocks_from_current_dom(doc);
}

namespace {

void resolve_root_style(DocumentImpl& doc) {
    // Reset before the checks, so that a document without a body or resolver ends with the start
    // values and no background instead of those of the previous content.
    doc.styles.root_style = root_style_start();
    doc.styles.root_background = 0;
    if (doc.html_document == nullptr || doc.styles.resolver == nullptr) return;
    lxb_html_body_element_t* body_element = lxb_html_document_body_element(doc.html_document);
    if (body_element == nullptr) return;
    lxb_dom_element_t* body = lxb_dom_interface_element(body_element);

    ResolvedStyle parent = doc.styles.root_style;
    lxb_dom_node_t* above = body->node.parent;
    // The body's parent is normally the html element. Its style is resolved first so that what it
    // sets, a font size for example, is inherited by the body. A parent that is no element, such
    // as the document node, leaves the start values as the parent style.
    if (above != nullptr && above->type == LXB_DOM_NODE_TYPE_ELEMENT) {
        parent = doc.styles.resolver->resolve(lxb_dom_interface_element(above), doc.styles.root_style);
    }
    doc.styles.root_style = doc.styles.resolver->resolve(body, parent);
    doc.styles.root_background = doc.styles.resolver->resolve(body, doc.styles.root_style).animated.background_color;
    const std::vector<std::string> classes = split_classes(attr_view(body, "class"));
    apply_font_family_fills(doc, "body", attr_view(body, "id"), classes, -1, 0, doc.styles.root_style, nullptr, nullptr);
}

} // namespace

void refresh_root_style(DocumentImpl& doc) {
    // Copied because resolve_root_style overwrites the style in place. Only the computed part is
    // compared, so a new text colour, which is kept in the animated part, does not ask for a
    // layout by itself.
    const ComputedStyle before = doc.styles.root_style.computed;
    resolve_root_style(doc);
    // The root style frames the layout (the body's box and paddings).
    if (layout_style_changed(before, doc.styles.root_style.computed)) doc.layout_dirty = true;
}

void release_html_parser(lxb_html_document_t* document) {
    if (document == nullptr || document->dom_document.parser == nullptr) return;
    lxb_html_parser_unref(static_cast<lxb_html_parser_t*>(document->dom_document.parser));
    // Cleared after the reference is given up, so that a second call returns at once and nothing
    // reaches the released parser through the document.
    document->dom_document.parser = nullptr;
}

// The document must exist; callers check that before. Without a body the walk starts at the
// document node, so the content is still collected.
lxb_dom_node_t* block_list_start(DocumentImpl& doc) {
    lxb_html_body_element_t* body = lxb_html_document_body_element(doc.html_document);
    if (body != nullptr) return lxb_dom_interface_node(body);
    return lxb_dom_interface_node(doc.html_document);
}

// The result gates has_active_animations, which answers false at zero without looking at the
// blocks.
int count_animated_blocks(const DocumentImpl& doc) {
    int count = 0;
    for (const Block& block : doc.blocks) {
        if (block.animation().runs()) ++count;
    }
    return count;
}

} // namespace detail

void Document::set_html(std::string_view html) {
    if (!impl) return;
    detail::DocumentImpl& doc = *impl;
    // Those still waiting from a reload before this one come after.
    std::vector<detail::ScrollStateEntry> snapshot = detail::snapshot_scroll_state(doc, false);
    // The snapshot above is taken from the old blocks and so has to precede
    // forget_previous_content, which clears them.
    snapshot.insert(snapshot.end(), doc.reload_scrolls.begin(), doc.reload_scrolls.end());
    doc.reload_scrolls.clear();
    // The view may point into doc.html itself.
    std::string text(html);
    doc.html = std::move(text);
    detail::reset_view_sink(doc);
    detail::forget_previous_content(doc);
    doc.animation_epoch = std::chrono::steady_clock::now();

    // Comes after the state that refers to the old nodes has been dropped. Swapping the two would
    // leave the weak slots and the resolver pointing into freed memory for a while.
    detail::destroy_html_document(doc);
    // Installed before the document is created, so that its memory goes through the hooks from the
    // first allocation.
    mem::install_lexbor_hooks();
    doc.html_document = lxb_html_document_create();
    // From here on a failure returns with an empty block list, while doc.html already holds the
    // new text; a later reload tries that text again.
    if (doc.html_document == nullptr) return;
    if (lxb_html_document_css_init(doc.html_document, true) != LXB_STATUS_OK) return;
    detail::install_dom_event_hooks(doc);
    detail::defer_option_steps(doc);
    const lxb_status_t parsed = lxb_html_document_parse(
        doc.html_document, reinterpret_cast<const lxb_char_t*>(doc.html.data()), doc.html.size());
    // This and the parser release run before the status is looked at, so a failed parse passes
    // through them too.
    detail::settle_parsed_selects(doc);
    detail::release_html_parser(doc.html_document);
    if (parsed != LXB_STATUS_OK) return;
    // lexbor 3.0.1 leaves style attributes of parsed markup unparsed.
    detail::parse_inline_styles_deep(lxb_dom_interface_node(doc.html_document));

    // Document text only names URLs; only the resource loader turns them into
    // text, so nothing here opens a file.
    detail::attach_stylesheet(doc, theme::ua_default(), {});
    // One sheet of every style element and fetched link, whose font faces
    // the collection records per piece with the piece's own base.
    detail::attach_author_stylesheets(doc);
    // Attached last, so a user rule wins over an author rule of equal specificity and importance.
    detail::attach_stylesheet(doc, doc.user_css, doc.user_css_base_url);

    // Each of the next steps uses the one before: the resolver needs the attached sheets, the root
    // style needs the resolver, and the blocks inherit from the root style.
    doc.styles.resolver = detail::make_lexbor_resolver(doc.html_document, doc.viewport_width, doc.viewport_height);
    doc.styles.media_signature = detail::media_match_signature(doc.styles.media_blocks, doc.viewport_width);
    detail::refresh_root_style(doc);
    // Every block is new and unscrolled until the restore.
    doc.any_block_scrolled = false;
    doc.changed_blocks().rebuilt_whole();
    // The parent index -1 marks the top of the list.
    detail::collect_blocks(doc, detail::block_list_start(doc), doc.styles.root_style, -1);
    doc.block_index.build_now(doc);
    // What could not be restored is kept and joins the snapshot of the next load.
    doc.reload_scrolls = detail::restore_scroll_state(doc, snapshot);
    doc.active_animation_count = detail::count_animated_blocks(doc);
}

void Document::set_user_stylesheet(std::string_view css) {
    set_user_stylesheet(css, {});
}

void Document::set_user_stylesheet(std::string_view css, std::string_view base_url) {
    if (!impl) return;
    detail::DocumentImpl& doc = *impl;
    // Stored before the reload below, which reads both fields when it attaches the user sheet.
    doc.user_css.assign(css);
    doc.user_css_base_url.assign(base_url);
    if (!doc.html.empty()) {
        // Passes a view of the very string being replaced, which works because set_html copies the
        // text before assigning it. With no text loaded, the sheet simply waits for the next
        // set_html.
        set_html(doc.html);
    } else {
        doc.paint_dirty = true;
    }
}

// A full load, not just a restyle: the DOM is parsed anew, so attributes and text set on the live
// document are lost, and undelivered widget activations and changes are dropped.
void Document::reload_stylesheets() {
    if (!impl) return;
    if (!impl->html.empty()) set_html(impl->html);
}

void Document::set_resource_loader(std::function<std::string(std::string_view)> loader) {
    if (!impl) return;
    // Takes effect at the next load; content already shown is not fetched again.
    impl->resource_loader = std::move(loader);
}

void Document::set_clipboard(std::function<std::string()> get, std::function<void(std::string_view)> set) {
    if (!impl) return;
    impl->clipboard_get = std::move(get);
    impl->clipboard_set = std::move(set);
}

void Document::attach_script(DocumentScript script) {
    if (!impl) return;
    if (script == DocumentScript::UiControls) impl->ui_controls = true;
}

void Document::detach_script(DocumentScript script) {
    if (!impl) return;
    if (script != DocumentScript::UiControls) return;
    impl->ui_controls = false;
    // Sent after the flag is cleared, so a layer reacting to the event already finds the controls
    // off. It is sent even if they were not attached.
    impl->extensions.notify(*impl, detail::DocumentEvent::ControlsDetached);
}

void Document::clear_scripts() {
    detach_script(DocumentScript::UiControls);
}

} // namespace orvaneui
