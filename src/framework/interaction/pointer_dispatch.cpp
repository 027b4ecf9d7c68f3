// The pointer steps of the router: MouseMove, MouseDown, MouseUp and
// MouseWheel, each offering the event to its handlers in a fixed order; the
// first handler that takes it ends the dispatch.
#include "interaction/dispatch_context.hpp"
#include "interaction/interaction_state.hpp"
#include "dock/dock_state.hpp"

#include "document/block_helpers.hpp"
#include "document/document_impl.hpp"
#include "document/dom_queries.hpp"
#include "document/hit_index.hpp"
#include "document/layout/clip_geometry.hpp"
#include "document/layout/scroll_geometry.hpp"
#include "document/live_mutation.hpp"
#include "interaction/button_controls.hpp"
#include "interaction/class_tokens.hpp"
#include "interaction/color_field.hpp"
#include "interaction/control_attributes.hpp"
#include "interaction/dock_gestures.hpp"
#include "interaction/live_controls.hpp"
#include "interaction/pointer_state.hpp"
#include "interaction/row_controls.hpp"
#include "interaction/splitters.hpp"
#include "interaction/text_editing.hpp"
#include "interaction/transient_layers.hpp"
#include "interaction/widget_changes.hpp"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <string>

namespace orvaneui::detail {
namespace {

// Turns each pointer event into drags, hover, focus, clicks and scrolling, with redraw and layout
// requests collected in the context's result. A press finds the block under the pointer and either
// fills a drag record or goes on to focus and the controls. Motion feeds whichever record is set,
// and a release ends that gesture or else becomes a click. The records live in the interaction and
// dock state: a block other than -1, a non-null element or a non-zero kind marks one as running,
// so a gesture has to clear its record when it ends.
constexpr std::string_view kSplitterActive = "tvr-splitter--active";

bool left(const Event& e) { return e.button == MouseButton::Left; }

// Right and bottom edges are outside: with x 10 and w 5 the rect takes 10 to 14, and a width or
// height of 0 takes nothing. The sums are made in 64 bits so that a rect near the int limit cannot
// overflow.
bool in_rect(const Rect& r, Point p) {
    return std::int64_t(r.x) <= p.x && p.x < std::int64_t(r.x) + r.w && std::int64_t(r.y) <= p.y &&
           p.y < std::int64_t(r.y) + r.h;
}

// The hover step shared by the paths that re-hit-test: refresh the chain,
// rebuild after a reveal.
void refresh_hover(DispatchContext& ctx) {
    bool reveal = false;
    ctx.redraw_if(refresh_hover_chain(ctx.doc, &reveal));
    dispatch_refresh_after_mutation(ctx, reveal);
}

// The drags that follow the pointer before anything is hit-tested; true
// when one of them took the motion.
bool feed_running_drag(DispatchContext& ctx) {
    DocumentImpl& doc = ctx.doc;
    const Event& e = ctx.event;
    if (interaction_state(doc).scrollbar_drag.block != -1) {
        // The thumb's new top is the pointer less the offset gripped at the press: a press at y
        // 130 on a thumb starting at 120 stores 10, so a move to 150 asks for a top of 140.
        ctx.redraw_if(scrollbar_scroll_from_thumb_y(doc, interaction_state(doc).scrollbar_drag.block, e.pos.y - interaction_state(doc).scrollbar_drag.grab_offset));
        return true;
    }
    if (interaction_state(doc).splitter_drag.block != -1) {
        ctx.redraw_if(update_splitter_drag(doc, e));
        return true;
    }
    if (dock_state(doc).float_resize.element != nullptr) {
        if (update_float_resize(doc, e)) {
            doc.content_size = {0, 0}; // the next ensure-layout lays the document out again
            ctx.result.redraw_requested = true;
        }
        return true;
    }
    if (dock_state(doc).float_drag.element != nullptr) {
        ctx.redraw_if(update_float_drag(doc, e));
        return true;
    }
    return false;
}

// The control drags of a document with the built-in controls; true when one
// of them took the motion.
bool feed_control_drag(DispatchContext& ctx) {
    DocumentImpl& doc = ctx.doc;
    const Event& e = ctx.event;
    if (!doc.ui_controls) return false;
    if (interaction_state(doc).color_drag.mode != 0) {
        ctx.result.color_drag = true;
        ctx.redraw_if(update_tvr_colorfield_drag(doc, e, true));
        return true;
    }
    if (interaction_state(doc).tree_drag.row != nullptr) {
        ctx.redraw_if(update_tvr_tree_drag(doc, e));
        // The record is read again because the update may have cleared it. A row that is pressed
        // but has not moved does not take the motion, so hover and the later checks still run.
        if (interaction_state(doc).tree_drag.row != nullptr && interaction_state(doc).tree_drag.moved) return true;
    }
    if (interaction_state(doc).live_control.kind != 0) {
        ctx.redraw_if(update_active_live_control(doc, e));
        return true;
    }
    return false;
}

// MouseDown step 4: a left press on a vertical scrollbar starts a thumb drag.
bool press_scrollbar(DispatchContext& ctx) {
    DocumentImpl& doc = ctx.doc;
    const Point pos = ctx.event.pos;
    int block = -1;
    ScrollbarGeometry g;
    if (!find_vertical_scrollbar_indexed(doc, pos, block, g)) return false;
    const bool on_thumb = g.thumb_x <= pos.x && pos.x < g.thumb_x + g.thumb_w && g.thumb_y <= pos.y &&
                          pos.y < g.thumb_y + g.thumb_h;
    // On the thumb the grip point is kept, so the drag starts without a jump. Off it, half the
    // height is used: with a 40 px thumb, a press at y 200 gives a grab of 20 and asks for a thumb
    // top of 180.
    const int grab = on_thumb ? pos.y - g.thumb_y : g.thumb_h / 2;
    interaction_state(doc).scrollbar_drag.block = block;
    interaction_state(doc).scrollbar_drag.grab_offset = grab;
    interaction_state(doc).scrollbar_drag.press_y = pos.y;
    interaction_state(doc).scrollbar_drag.scroll_at_press = doc.blocks[std::size_t(block)].scroll_y;
    // Off the thumb, the thumb jumps to centre on the pointer.
    if (!on_thumb) ctx.redraw_if(scrollbar_scroll_from_thumb_y(doc, block, pos.y - grab));
    if (interaction_state(doc).hovered_block != -1) {
        interaction_state(doc).hovered_block = -1;
        ctx.redraw_if(refresh_hover_chain(doc, nullptr));
    }
    return true;
}

// MouseDown step 5: the gestures a left press starts before hover and focus
// move; true when one took the press.
bool press_gesture(DispatchContext& ctx) {
    DocumentImpl& doc = ctx.doc;
    const Event& e = ctx.event;
    InteractionState::SplitterDrag splitter;
    // The order decides between overlapping targets: splitter, float resize, float move, colour
    // field. The first three searches fill a local record that is stored only on success, so a
    // failed one leaves the shared drag state as it was.
    if (find_splitter_at(doc, interaction_state(doc).hovered_block, e.pos, splitter)) {
        splitter.start_coordinate = splitter.axis == 0 ? e.pos.x : e.pos.y;
        interaction_state(doc).splitter_drag = splitter;
        // The class change dirties what it restyles.
        set_element_class_token(doc, element_for_block(doc, splitter.block), kSplitterActive, true);
        return true;
    }
    DockState::FloatResize resize;
    if (find_float_resize_at(doc, interaction_state(doc).hovered_block, e.pos, resize)) {
        dock_state(doc).float_resize = std::move(resize);
        ctx.result.redraw_requested = true;
        return true;
    }
    DockState::FloatDrag move;
    if (find_float_drag_at(doc, interaction_state(doc).hovered_block, e.pos, move)) {
        dock_state(doc).float_drag = std::move(move);
        ctx.result.redraw_requested = true;
        return true;
    }
    if (begin_tvr_colorfield_drag(doc, interaction_state(doc).hovered_block, e)) {
        ctx.result.color_drag = true;
        if (interaction_state(doc).color_drag.mode == 2 || interaction_state(doc).color_drag.mode == 3) update_tvr_colorfield_drag(doc, e, false);
        ctx.result.redraw_requested = true;
        return true;
    }
    return false;
}

// MouseDown step 11, sub-steps 1 to 4: the controls a left click presses.
void press_controls(DispatchContext& ctx) {
    DocumentImpl& doc = ctx.doc;
    const int hit = interaction_state(doc).hovered_block;
    int row = -1;
    lxb_dom_element_t* box = nullptr;
    bool checked_toggled = false;
    if (find_checkbox_control_at(doc, hit, row, box) && toggle_checkbox_control(doc, row, box)) {
        ctx.result.redraw_requested = true;
        // Read after the toggle, so the row reports its new state. Either aria-checked set to true
        // or the mere presence of checked counts as checked.
        const bool checked = attr_view(box, "aria-checked") == "true" || has_attr(box, "checked");
        emit_virtual_row_check(doc, row, checked);
        checked_toggled = true;
    }
    // The calls short-circuit, so the first one that toggles something keeps the others from
    // running. They are tried even after a checkbox toggled, but the row press is then left out,
    // so ticking a box does not also select its row.
    if (toggle_tavrin_collapse_control(doc, hit) || toggle_tvr_tree_chevron_control(doc, hit) ||
        toggle_virtual_tree_chevron(doc, hit)) {
        ctx.result.redraw_requested = true;
    } else if (!checked_toggled) {
        ctx.redraw_if(press_tree_or_select_row(doc, hit, ctx.event));
    }
    lxb_dom_element_t* dropdown = nullptr;
    lxb_dom_element_t* trigger = nullptr;
    lxb_dom_element_t* item = nullptr;
    lxb_dom_element_t* menu = nullptr;
    // The empty branch matters: a hit on a dropdown keeps the menu tests below from running on the
    // press.
    if (find_dropdown_control_at(doc, hit, dropdown, trigger, item)) {
        // A dropdown acts on the release.
    } else if (find_tvr_menu_item_at(doc, hit, menu, item)) {
        ctx.redraw_if(press_tvr_menu_item(doc, item));
    } else if (find_tvr_menu_trigger_at(doc, hit, trigger, menu)) {
        ctx.redraw_if(toggle_tvr_menu(doc, trigger, menu));
        interaction_state(doc).menu_toggled_by_press = true;
    }
    // Only remembered here. The release activates a button only when it finds this same element,
    // so pressing one button and letting go over another activates neither.
    if (lxb_dom_element_t* button = find_button_control_at(doc, hit)) interaction_state(doc).pressed_element = button;
}

// MouseUp steps 2 to 8: the release that ends a running gesture; true when
// the dispatch ends there. `live_released` tells that a live-control drag
// ended (the release then goes on to hover and active only).
bool release_gesture(DispatchContext& ctx, bool& live_released) {
    DocumentImpl& doc = ctx.doc;
    const Event& e = ctx.event;
    if (interaction_state(doc).scrollbar_drag.block != -1) {
        ctx.redraw_if(scrollbar_scroll_from_thumb_y(doc, interaction_state(doc).scrollbar_drag.block, e.pos.y - interaction_state(doc).scrollbar_drag.grab_offset));
        interaction_state(doc).scrollbar_drag = {};
        return true;
    }
    if (interaction_state(doc).splitter_drag.block != -1) {
        const bool changed = interaction_state(doc).splitter_drag.changed;
        ctx.redraw_if(update_splitter_drag(doc, e));
        // The active class comes off through the block stored in the record, so this has to run
        // before the record is reset.
        ctx.redraw_if(set_element_class_token(doc, element_for_block(doc, interaction_state(doc).splitter_drag.block), kSplitterActive, false));
        interaction_state(doc).splitter_drag = {};
        if (changed) ctx.result.layout_changed = true;
        return true;
    }
    if (dock_state(doc).float_resize.element != nullptr) {
        float_resize_release(ctx);
        return true;
    }
    if (dock_state(doc).float_drag.element != nullptr) {
        float_move_release(ctx);
        return true;
    }
    if (dock_state(doc).tab_drag.tab != nullptr) {
        dock_tab_release(ctx);
        return true;
    }
    if (!dock_state(doc).pending_tab_press.panel_id.empty()) {
        dock_state(doc).pending_tab_press = {}; // the tab switched on the press
        return true;
    }
    if (!doc.ui_controls) return false;
    if (interaction_state(doc).color_drag.mode != 0) {
        finish_tvr_colorfield_drag(doc, e);
        interaction_state(doc).color_drag = {};
        ctx.result.redraw_requested = true;
        return true;
    }
    if (interaction_state(doc).tree_drag.row != nullptr) {
        if (interaction_state(doc).tree_drag.moved) {
            if (finish_tvr_tree_drag(doc, e)) {
                interaction_state(doc).tree_drag = {};
                ctx.result.redraw_requested = true;
            } else {
                ctx.redraw_if(cancel_tvr_tree_drag(doc));
            }
        } else {
            // Only pressed: the selection deferred at the press happens now,
            // with the press's modifiers.
            const InteractionState::TreeDrag pressed = interaction_state(doc).tree_drag;
            interaction_state(doc).tree_drag = {};
            if (pressed.select_container != nullptr && pressed.select_row != nullptr) {
                Event with_press_modifiers = e;
                with_press_modifiers.ctrl = pressed.ctrl;
                with_press_modifiers.shift = pressed.shift;
                with_press_modifiers.super = pressed.super;
                ctx.redraw_if(update_tvr_select_control(doc, pressed.select_container, pressed.select_row,
                                                        with_press_modifiers));
            }
        }
        return true;
    }
    if (interaction_state(doc).live_control.kind != 0) {
        // Copied first because the update may change or clear the live record. Movement is then
        // taken from both: either the copy had moved already or the release position itself made
        // the move.
        const InteractionState::LiveControlDrag drag = interaction_state(doc).live_control;
        ctx.redraw_if(update_active_live_control(doc, e));
        const bool moved = drag.moved || (interaction_state(doc).live_control.kind != 0 && interaction_state(doc).live_control.moved);
        // A number field or combo pressed without movement is a plain click, so the focus held
        // back at the press is dealt with now. After movement it was a value drag, and this step
        // is left out.
        if (drag.kind == std::uint8_t(LiveControlKind::NumberOrCombo) && !moved) {
            ctx.redraw_if(apply_deferred_text_focus(doc, drag, e.pos));
        }
        // A grip has no value to report, and a control that never moved reports no settled change.
        // The value attribute wins over data-value; with neither, 0 is reported.
        if (drag.kind != std::uint8_t(LiveControlKind::TextareaGrip) && drag.element != nullptr && moved) {
            double value = 0;
            if (has_attr(drag.element, "value")) {
                value = element_attr_double(drag.element, "value", 0);
            } else if (has_attr(drag.element, "data-value")) {
                value = element_attr_double(drag.element, "data-value", 0);
            }
            // Settled with the decimals the live values had, so a fine step
            // settles on the value the control shows.
            emit_widget_change(doc, drag.element,
                               compact_number(value, live_control_value_decimals(drag.element)), false);
        }
        interaction_state(doc).live_control = {};
        live_released = true;
    }
    return false;
}

// MouseUp steps 13 to 20: the click handlers of a left release that no
// gesture took.
void release_click(DispatchContext& ctx, lxb_dom_element_t* pressed_item, lxb_dom_element_t* pressed_button) {
    DocumentImpl& doc = ctx.doc;
    const Point pos = ctx.event.pos;
    // Closing a layer can uncover other blocks and shift the layout, so the hit test is repeated;
    // without it, the handlers below would act on the block found before the closing.
    if (!click_preserves_transient_layers(doc, interaction_state(doc).hovered_block, pos) && close_transient_layers(doc, nullptr)) {
        ctx.result.redraw_requested = true;
        dispatch_ensure_layout(ctx);
        interaction_state(doc).hovered_block = doc.hit_index.hit(doc, pos.x, pos.y);
        ctx.redraw_if(refresh_hover_chain(doc, nullptr));
    }
    const int hit = interaction_state(doc).hovered_block;
    int row = -1;
    lxb_dom_element_t* box = nullptr;
    if (find_checkbox_control_at(doc, hit, row, box)) return; // it acted on the press
    lxb_dom_element_t* dropdown = nullptr;
    lxb_dom_element_t* trigger = nullptr;
    lxb_dom_element_t* item = nullptr;
    if (find_dropdown_control_at(doc, hit, dropdown, trigger, item)) {
        if (item != nullptr && update_dropdown_control(doc, dropdown, item)) {
            ctx.result.redraw_requested = true;
            return;
        }
        if (trigger != nullptr && toggle_dropdown_menu(doc, dropdown)) {
            ctx.result.redraw_requested = true;
            return;
        }
    }
    lxb_dom_element_t* group = nullptr;
    lxb_dom_element_t* option = nullptr;
    if (find_button_group_option_at(doc, hit, group, option) && update_button_group_control(doc, group, option)) {
        ctx.result.redraw_requested = true;
        return;
    }
    lxb_dom_element_t* menu = nullptr;
    if (find_tvr_menu_item_at(doc, hit, menu, item)) {
        // An item under the release acts only if the press was on it too. Either way the click
        // ends here, so sliding from one item to another does not activate the second.
        if (item == pressed_item) ctx.redraw_if(activate_tvr_menu_item(doc, menu, item));
        return;
    }
    if (find_tvr_menu_trigger_at(doc, hit, trigger, menu)) {
        // Reached only when the press did not toggle a menu, since the release dispatch returns
        // early in that case; otherwise one click would open the menu and close it again.
        ctx.redraw_if(toggle_tvr_menu(doc, trigger, menu));
        return;
    }
    lxb_dom_element_t* popover = nullptr;
    if (find_tvr_popover_trigger_at(doc, hit, trigger, popover)) {
        ctx.redraw_if(toggle_tvr_popover(doc, trigger, popover));
        return;
    }
    lxb_dom_element_t* button = find_button_control_at(doc, hit);
    // The null test is needed: with no button at either end the two pointers would be equal.
    if (button != nullptr && button == pressed_button) ctx.redraw_if(activate_button_control(doc, button));
}

} // namespace

// Running drags come first and skip the layout step, the control and text drags run after it, and
// only a motion that no drag took moves the hover.
void dispatch_mouse_move(DispatchContext& ctx) {
    DocumentImpl& doc = ctx.doc;
    const Point pos = ctx.event.pos;
    interaction_state(doc).last_pointer = pos;
    if (feed_running_drag(ctx)) return;
    dispatch_ensure_layout(ctx);
    dock_pointer_motion(ctx);
    if (feed_control_drag(ctx)) return;
    if (interaction_state(doc).text_drag.block != -1) {
        // Hover stays where it was while text is being selected.
        ctx.redraw_if(set_text_caret_from_point(doc, interaction_state(doc).text_drag.block, pos, true, interaction_state(doc).text_drag.anchor));
        return;
    }

    int hit = doc.hit_index.hit(doc, pos.x, pos.y);
    int scrollbar = -1;
    ScrollbarGeometry g;
    if (find_vertical_scrollbar_indexed(doc, pos, scrollbar, g)) hit = -1;
    if (hit != interaction_state(doc).hovered_block) {
        interaction_state(doc).hovered_block = hit;
        ctx.result.redraw_requested = true;
    }
    refresh_hover(ctx);

    // Switching to another menubar menu changes what lies under the pointer, so layout, hit test
    // and hover are done a second time within the same event.
    if (doc.ui_controls && hover_switch_tvr_menubar_menu(doc, interaction_state(doc).hovered_block)) {
        dispatch_ensure_layout(ctx);
        interaction_state(doc).hovered_block = doc.hit_index.hit(doc, pos.x, pos.y);
        refresh_hover(ctx);
        ctx.result.redraw_requested = true;
    }
}

// The order carries the logic: hit test, reset of the old press state, scrollbar, gestures, then
// active block and focus, then the controls, and last the live control. A gesture that takes the
// press leaves active block and focus as they were.
void dispatch_mouse_down(DispatchContext& ctx) {
    DocumentImpl& doc = ctx.doc;
    const Event& e = ctx.event;
    interaction_state(doc).last_pointer = e.pos;
    dispatch_ensure_layout(ctx);
    interaction_state(doc).hovered_block = doc.hit_index.hit(doc, e.pos.x, e.pos.y);

    // A press starts afresh; the drags it does not reset here end only at a
    // release.
    interaction_state(doc).menu_toggled_by_press = false;
    interaction_state(doc).text_drag.block = -1;
    interaction_state(doc).scrollbar_drag = {};
    interaction_state(doc).splitter_drag = {};
    dock_state(doc).float_resize = {};
    dock_state(doc).pending_tab_press = {};
    interaction_state(doc).pressed_element = nullptr;

    if (left(e) && press_scrollbar(ctx)) return; // active block, focus and caret stay
    if (left(e) && doc.ui_controls && press_gesture(ctx)) return;

    interaction_state(doc).active_block = interaction_state(doc).hovered_block;
    bool reveal = false;
    const bool hover_changed = refresh_hover_chain(doc, &reveal);
    const bool active_changed = refresh_active_chain(doc, &reveal);
    dispatch_refresh_after_mutation(ctx, reveal);

    InteractionState::LiveControlDrag live;
    const bool live_found = left(e) && doc.ui_controls && find_live_control_at(doc, interaction_state(doc).hovered_block, e.pos, live);
    // A number field, combo or grip keeps the focus where it is.
    const bool keeps_focus = live_found && (live.kind == std::uint8_t(LiveControlKind::NumberOrCombo) ||
                                            live.kind == std::uint8_t(LiveControlKind::TextareaGrip));
    // Worked out even when focus is kept, because a number field or combo stores it below for the
    // release to use if the press turns out to be a click.
    const int target = focusable_ancestor(doc, interaction_state(doc).hovered_block);
    bool focus_changed = false;
    bool caret_changed = false;
    if (!keeps_focus) {
        focus_changed = set_focus(doc, target);
        caret_changed = set_text_caret_from_point(doc, target, e.pos, false, 0);
        // The call stands to the left of the || so that it runs even when the caret has already
        // changed; swapped, it would be skipped.
        caret_changed = text_control_press(doc, target, e) || caret_changed;
    } else {
        interaction_state(doc).text_drag.block = -1;
    }
    ctx.redraw_if(hover_changed || active_changed || focus_changed || caret_changed);

    if (doc.ui_controls) {
        // A press that found a live control does not reach the buttons, rows and menus, but a dock
        // tab can still take it, and then the live drag below does not start.
        if (left(e) && !live_found) press_controls(ctx);
        if (left(e) && dock_tab_press(ctx)) return;
    }

    if (live_found) {
        live.start = e.pos;
        live.last_x = e.pos.x;
        if (live.kind == std::uint8_t(LiveControlKind::NumberOrCombo)) {
            live.deferred_focus = true;
            live.focus_block = target;
            live.press_point = e.pos;
        }
        // The record has to be in place before the update below, which works on the active drag
        // and not on the local copy.
        interaction_state(doc).live_control = live;
        const auto kind = LiveControlKind(live.kind);
        // These jump to the pressed position; the others wait for motion.
        if (kind == LiveControlKind::RangeInput || kind == LiveControlKind::Slider || kind == LiveControlKind::Fader) {
            ctx.redraw_if(update_active_live_control(doc, e));
        }
    }
}

// Ends a running gesture if there is one; otherwise updates hover and active, then decides in turn
// between the pressed menu item, a menu the press toggled and an ordinary click. The pressed item
// and button are copied before they are cleared, so none of the later returns leaves them set.
void dispatch_mouse_up(DispatchContext& ctx) {
    DocumentImpl& doc = ctx.doc;
    const Event& e = ctx.event;
    interaction_state(doc).last_pointer = e.pos;
    dispatch_ensure_layout(ctx);
    bool live_released = false;
    if (release_gesture(ctx, live_released)) return;

    interaction_state(doc).hovered_block = doc.hit_index.hit(doc, e.pos.x, e.pos.y);
    interaction_state(doc).text_drag.block = -1;
    interaction_state(doc).active_block = -1;
    bool reveal = false;
    const bool hover_changed = refresh_hover_chain(doc, &reveal);
    const bool active_changed = refresh_active_chain(doc, &reveal);
    ctx.redraw_if(hover_changed || active_changed);
    dispatch_refresh_after_mutation(ctx, reveal);

    lxb_dom_element_t* pressed_item = interaction_state(doc).pressed_menu_item.item;
    // The rect stored at the press decides, not the new hit test: the pressed item can still act
    // when the layout or hover changed between press and release, as long as the pointer is inside
    // that rect.
    const bool inside = pressed_item != nullptr && in_rect(interaction_state(doc).pressed_menu_item.rect, e.pos);
    ctx.redraw_if(clear_pressed_tvr_menu_item(doc));
    lxb_dom_element_t* pressed_button = interaction_state(doc).pressed_element;
    interaction_state(doc).pressed_element = nullptr;
    if (inside) {
        if (lxb_dom_element_t* menu = nearest_ancestor_with_class(pressed_item, "tvr-menu")) {
            ctx.redraw_if(activate_tvr_menu_item(doc, menu, pressed_item));
            interaction_state(doc).menu_toggled_by_press = false;
            return;
        }
    }
    // The press toggled a menu through its trigger: the release leaves it.
    const bool menu_toggled = interaction_state(doc).menu_toggled_by_press;
    interaction_state(doc).menu_toggled_by_press = false;
    if (menu_toggled) return;
    if (!doc.ui_controls || live_released || !left(e)) return;
    release_click(ctx, pressed_item, pressed_button);
}

void dispatch_mouse_wheel(DispatchContext& ctx) {
    DocumentImpl& doc = ctx.doc;
    const Event& e = ctx.event;
    int target = doc.hit_index.hit(doc, e.pos.x, e.pos.y);
    if (target == -1) target = interaction_state(doc).hovered_block;
    const int s = find_scrollable_y_ancestor(doc, target);
    if (s < 0) return;
    const Block& b = doc.blocks[std::size_t(s)];
    // The largest offset is the content beyond the visible height: 500 of content in a 200 high
    // block gives 300, and content that fits gives 0.
    const std::int64_t max = std::max<std::int64_t>(0, std::int64_t(b.content_h) - b.rect.h);
    // One unit is 24 px, positive towards the top; truncated toward zero.
    // Deltas beyond any offset saturate instead of overflowing.
    const double delta = std::trunc(double(e.wheel_dy) * -24.0);
    // Clamping lets NaN through, and casting it to an integer is undefined, so it has to be
    // stopped before the next line.
    if (std::isnan(delta)) return;
    // The clamp keeps the cast in range, and the 64-bit sum cannot overflow. With a scroll of 290,
    // a limit of 300 and a wheel value of -1, next is 290 + 24 = 314 and is cut to 300; with a
    // scroll of 10 and a wheel value of 1 it is -14 and becomes 0.
    std::int64_t next = std::int64_t(b.scroll_y) + std::int64_t(std::clamp(delta, double(INT_MIN), double(INT_MAX)));
    next = std::min(next, max);
    if (next < 0) next = 0;
    ctx.redraw_if(set_block_scroll_y(doc, s, int(next)));
}

} // namespace orvaneui::detail
