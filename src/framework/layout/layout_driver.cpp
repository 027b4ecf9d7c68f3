// Document::layout: settles pending DOM work, follows viewport changes,
// derives the inputs, runs the Yoga passes and our own table and float
// rules, then content sizes, the dump, the dirty rectangles and the hook of
// the layers above. A pass that finds nothing changed since the last one
// runs no step.
#include "layout/kept_yoga_tree.hpp"
#include "layout/layout_run.hpp"
#include "layout/margin_collapse.hpp"
#include "layout/text_control_geometry.hpp"
#include "layout/yoga_bridge.hpp"

#include "core/env_switch.hpp"
#include "core/layout_limits.hpp"
#include "core/trace.hpp"
#include "core/trace_line.hpp"
#include "css/cascade/font_faces.hpp"
#include "css/cascade/media_block.hpp"
#include "css/cascade/style_resolver.hpp"
#include "document/attr_list_check.hpp"
#include "document/block_recollection.hpp"
#include "document/block_rects.hpp"
#include "document/dirty_rects.hpp"
#include "document/document_impl.hpp"
#include "document/document_styles.hpp"
#include "document/html_load.hpp"
#include "document/settle.hpp"
#include "orvaneui/document.hpp"

#include <lexbor/html/interfaces/document.h>

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <string>

namespace orvaneui {

namespace detail {

namespace {

bool layout_dump_enabled() {
    static const bool on = env_is_set("ORVANEUI_LAYOUT_DUMP");
    return on;
}

void rebuild_resolver_and_blocks(DocumentImpl& doc, std::uint64_t signature) {
    doc.styles.resolver = make_lexbor_resolver(doc.html_document, doc.viewport_width, doc.viewport_height);
    recollect_blocks_from_current_dom(doc);
    doc.styles.media_signature = signature;
}

// Step 3: a new viewport re-resolves styles only when media queries or
// viewport units depend on what changed.
void follow_viewport(Document& handle, int width, int height) {
    DocumentImpl& doc = *document_impl(handle);
    if (doc.html.empty() || (width == doc.viewport_width && height == doc.viewport_height)) return;
    const bool first = doc.viewport_width <= 0 || doc.viewport_height <= 0;
    const std::uint64_t signature = media_match_signature(doc.styles.media_blocks, width);
    const bool media_changed = first || signature != doc.styles.media_signature;
    ViewportFlags depends{1, 1};
    if (doc.styles.resolver) depends = doc.styles.resolver->viewport_dependency();
    const bool width_changed = width != doc.viewport_width;
    const bool height_changed = height != doc.viewport_height;
    doc.viewport_width = width;
    doc.viewport_height = height;
    // The blocks set_html made without a viewport stand when no style read
    // the viewport and no @media block waits for a width.
    if (first && doc.styles.resolver && doc.styles.media_blocks.empty() && !depends[0] && !depends[1]) {
        doc.styles.resolver->set_viewport(width, height);
        doc.styles.media_signature = signature;
        return;
    }

    bool rematch = media_changed;
    bool resolve = false;
    if (first || (width_changed && depends[0])) {
        resolve = !media_changed;
    } else if (!media_changed) {
        resolve = height_changed && depends[1];
        if (!resolve) {
            if (doc.styles.resolver) doc.styles.resolver->set_viewport(width, height);
            doc.styles.media_signature = signature;
            return;
        }
    }
    if (resolve) {
        rebuild_resolver_and_blocks(doc, signature);
    } else if (rematch) {
        if (first) {
            attach_matching_media_blocks_for_viewport(doc);
        } else if (doc.view_sink) {
            // The DOM is kept by view batches, so the HTML text is stale.
            rebuild_resolver_and_blocks(doc, signature);
        } else {
            const std::string source = doc.html;
            handle.set_html(source);
        }
    }
}

// Step 5: the body's paddings frame the layout; its margins play no part.
void read_body_paddings(DocumentImpl& doc, LayoutRun& run) {
    if (doc.html_document == nullptr || !doc.styles.resolver) return;
    lxb_html_body_element_t* body = lxb_html_document_body_element(doc.html_document);
    if (body == nullptr) return;
    const ComputedStyle c =
        doc.styles.resolver->resolve(lxb_dom_interface_element(body), doc.styles.root_style).computed;
    run.body_padding[0] = c.padding_top;
    run.body_padding[1] = c.padding_right;
    run.body_padding[2] = c.padding_bottom;
    run.body_padding[3] = c.padding_left;
}

void write_layout_dump(const DocumentImpl& doc, const LayoutRun& run) {
    for (std::size_t i = 0; i < doc.blocks.size(); ++i) {
        const Block& b = doc.blocks[i];
        std::string classes;
        for (const std::string& token : b.classes) {
            classes += token;
            classes += ' ';
        }
        const ComputedStyle& c = run.styles[i];
        const Rect& r = block_rect(doc, i);
        trace_printf("[blk %2zu p=%2d] <%s> cls='%s' bounds=%d,%d %dx%d h=%d minh=%d disp=%d pos=%d flexdir=%d\n",
                     i, b.parent, b.tag.c_str(), classes.c_str(), r.x, r.y, r.w, r.h, c.height,
                     c.min_height, int(c.display), int(c.position), int(c.flex_direction));
    }
}

KeptYogaTree& kept_tree(DocumentImpl& doc) {
    if (!doc.layout_tree) {
        doc.layout_tree = ForeignOwned<KeptYogaTree>(new KeptYogaTree(), {[](KeptYogaTree* tree) { delete tree; }});
    }
    return *doc.layout_tree;
}

// The run's vectors keep their storage from the last pass; every step
// refills what it reads.
LayoutRun& kept_run(DocumentImpl& doc) {
    if (!doc.layout_run) {
        doc.layout_run = ForeignOwned<LayoutRun>(new LayoutRun(), {[](LayoutRun* run) { delete run; }});
    }
    return *doc.layout_run;
}

// Whether some @font-face rule waits for its first registration, which a
// pass with a painter makes: text then measures anew.
bool font_faces_waiting(const DocumentImpl& doc) {
    if (!doc.resource_loader) return false;
    return std::any_of(doc.styles.font_faces.begin(), doc.styles.font_faces.end(),
                       [](const FontFaceRule& rule) { return rule.loaded == 0 && rule.failed == 0; });
}

// Whether the last pass stands as it is: every change that a layout must
// follow sets layout_dirty (queuing its relayout roots with it), and the
// viewport, the painter and fonts waiting for registration are the pass's
// own inputs. A pass whose layout step asked for a run it did not get
// leaves the next one to run.
bool last_pass_stands(const DocumentImpl& doc, const LayoutRun& run, int width, int height, const Painter* painter,
                      bool fonts_waiting) {
    return run.work.passes_run > 0 && !doc.layout_dirty && !run.step_asked_again && run.width == width &&
           run.height == height && doc.layout_painter == painter && !fonts_waiting && doc.relayout_roots.empty() &&
           doc.reload_scrolls.empty();
}

// Sets run.noted and run.same_blocks (LayoutRun) from the record the run took.
void note_same_blocks(const DocumentImpl& doc, LayoutRun& run, bool first_run) {
    run.noted.clear();
    run.same_blocks = false;
    const ChangedBlocks& changes = run.changes;
    // The facts of the last pass cover its blocks (a pass ends with them all).
    if (!first_run || run.work.passes_run == 0 || run.block_bits.size() != doc.blocks.size() ||
        run.children.size() != doc.blocks.size() || changes.whole() || !changes.rebuilt_ranges().empty()) {
        return;
    }
    run.noted = changes.entries();
    for (const ChangedBlocks::Entry& e : run.noted) {
        if (has(e.kinds, BlockChange::Structure) || e.block < 0 || std::size_t(e.block) >= doc.blocks.size()) return;
    }
    run.same_blocks = true;
}

// One run; `may_rerun` is false inside the run that compression asked for,
// which accepts whatever state it ends in.
void run_layout(Document& handle, int width, int height, Painter* painter, bool may_rerun) {
    TraceSpan span("layout");
    // The viewport is a length like any other: Yoga sees it held to the range.
    width = std::min(width, kMaxLayoutPx);
    height = std::min(height, kMaxLayoutPx);
    DocumentImpl& doc = *document_impl(handle);
    // A read: the writes before it are settled first.
    settle(doc);
    debug_validate_attr_lists(doc, "layout-entry");
    follow_viewport(handle, width, height);
    const bool fonts_waiting = painter != nullptr && font_faces_waiting(doc);
    if (painter != nullptr) ensure_font_faces_registered(doc, *painter);

    LayoutRun& run = kept_run(doc);
    // A pass that stands as it was leaves what was noted with the document,
    // where later notes gather onto it for the next pass that runs.
    if (may_rerun && last_pass_stands(doc, run, width, height, painter, fonts_waiting)) {
        ++run.work.passes_skipped;
        // The layers' hook sees every pass; what it reports changed without one.
        doc.extensions.after_layout_pass(doc);
        return;
    }
    // The run takes what changed; a re-run keeps what its first run took.
    if (may_rerun) doc.changed_blocks().move_to(run.changes);
    note_same_blocks(doc, run, may_rerun);
    run.changed_inputs.set_all();
    doc.hit_index.invalidate();
    ++doc.layout_passes;
    ++run.work.passes_run;
    std::uint64_t& steps = run.work.steps_run;
    run.painter = painter;
    run.fonts.clear();
    run.width = width;
    run.height = height;
    run.step_asked_again = false;
    std::fill(std::begin(run.body_padding), std::end(run.body_padding), 0);
    read_body_paddings(doc, run);
    run.layout_width = width - run.body_padding[1] - run.body_padding[3];

    build_children_and_styles(doc, run);
    compute_first_baselines(doc, run, !fonts_waiting);
    collapse_block_flow_vertical_margins(run.children, run.top_level, run.block_bits, LayoutRun::kAnonymousRun,
                                         run.styles, run.kept_margins, run.styles_kept ? &run.restored_styles : nullptr,
                                         doc.blocks, doc.styles.style_store);
    build_layout_inputs(doc, run, !fonts_waiting);
    apply_min_content_widths(doc, run);
    steps += painter != nullptr ? 5 : 3;

    const ComputedStyle* root = &doc.styles.root_style.computed;
    // The rects of the last pass stay for the Yoga bridge to keep where
    // nothing moved; a pass over another number of blocks starts afresh.
    BlockPositions& pos = doc.positions;
    const bool rects_kept = pos.sized_for(doc.blocks.size());
    if (!rects_kept) {
        pos.clear();
        pos.local.assign(doc.blocks.size(), {});
        pos.localf.assign(doc.blocks.size(), {});
        pos.origin.assign(doc.blocks.size(), block_origin::kParent);
    }
    KeptYogaTree& tree = kept_tree(doc);
    run.styles.report_edits(run.changed_inputs);
    run.changed_rects.reset();
    layout_blocks_with_yoga(tree, run.layout_width, height, run.inputs, pos.local, painter, pos.localf, root,
                            rects_kept, &run.changed_inputs, &run.changed_rects);
    ++steps;
    if (size_table_columns(doc, run)) {
        run.changed_inputs.set_all();
        run.changed_rects.set_all();
        layout_blocks_with_yoga(tree, run.layout_width, height, run.inputs, pos.local, painter, pos.localf, root, true);
        steps += 2;
    }
    place_blocks(doc, run);
    ++steps;

    // A step may restyle, which can move the store's styles; a run that
    // cannot re-run goes on with the styles it laid out, so it copies them.
    if (!may_rerun) run.styles.own_all();
    const bool asks_again = doc.extensions.layout_step(doc, run.children);
    ++steps;
    if (asks_again && may_rerun) {
        run_layout(handle, width, height, painter, false);
        return;
    }
    run.step_asked_again = asks_again;

    if (layout_dump_enabled()) write_layout_dump(doc, run);
    compute_content_sizes(doc, run);
    ++steps;
    doc.layout_painter = painter;
    if (painter != nullptr) {
        build_text_control_layouts(doc, run);
        ++steps;
    }

    for (int root_block : doc.relayout_roots) {
        if (root_block >= 0 && static_cast<std::size_t>(root_block) < doc.blocks.size()) {
            add_dirty_rect(doc, subtree_visual_rect(doc, root_block));
        }
    }
    doc.relayout_roots.clear();
    doc.reload_scrolls.clear();
    doc.extensions.after_layout_pass(doc);
}

} // namespace

LayoutWork layout_work(const DocumentImpl& doc) { return doc.layout_run ? doc.layout_run->work : LayoutWork{}; }

const ChangedBlocks& laid_out_changes(const DocumentImpl& doc) {
    static const ChangedBlocks none;
    return doc.layout_run ? doc.layout_run->changes : none;
}

} // namespace detail

void Document::layout(int width, int height, Painter* painter) { detail::run_layout(*this, width, height, painter, true); }

} // namespace orvaneui
