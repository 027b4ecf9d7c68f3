/*
 * Checks weak handles to DOM elements and the lexbor hooks that end them. A handle is a document
 * id, a slot counted from 1 and a generation; it is valid while all three match and the slot holds
 * an element. When a node is removed or destroyed, the hooks free its slot with a new generation
 * and drop the records that point at it. A typical test loads kPage through the fixture, takes
 * handles, changes the tree with lexbor calls and sees which handles survive. The hooks need an
 * existing lexbor document before they can be installed.
 */
#include "document/dom_node_hooks.hpp"
#include "controls/controls_state.hpp"
#include "editing/editing_state.hpp"
#include "dock/dock_state.hpp"
#include "document/dom_queries.hpp"
#include "support/document_fixture.hpp"

#include "orvaneui/document.hpp"
#include "orvaneui/dom_handle.hpp"
#include "support/document_probe.hpp"

#include <lexbor/dom/interfaces/document.h>
#include <lexbor/dom/interfaces/element.h>
#include <lexbor/dom/interfaces/node.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>

namespace orvaneui {
namespace {

using test::by_id;
using test::node;

// Starts with a Document without HTML, so a test calls load before it looks up elements. d() reads
// the record anew at each use and so follows an assignment to doc; once doc has been moved from,
// there is no record for it to refer to.
class DomHandleTest : public ::testing::Test {
protected:
    void load(std::string_view html) { test::load_test_html(d(), html); }
    detail::DocumentImpl& d() { return *probe::record_of(doc); }
    lxb_dom_element_t* el(std::string_view id) {
        lxb_dom_element_t* e = by_id(d(), id);
        EXPECT_NE(e, nullptr) << id;
        return e;
    }
    // A new element with this id, appended to the body.
    lxb_dom_element_t* append_to_body(std::string_view id) {
        lxb_dom_document_t* dom = lxb_dom_interface_document(d().html_document);
        lxb_dom_element_t* e =
            lxb_dom_document_create_element(dom, reinterpret_cast<const lxb_char_t*>("div"), 3, nullptr);
        lxb_dom_element_set_attribute(e, reinterpret_cast<const lxb_char_t*>("id"), 2,
                                      reinterpret_cast<const lxb_char_t*>(id.data()), id.size());
        lxb_dom_node_insert_child(lxb_dom_interface_node(lxb_html_document_body_element(d().html_document)),
                                  node(e));
        return e;
    }

    Document doc;
};

// outer holds inner (with leaf) and field, while list with its two rows stands beside it. Removing
// outer therefore takes inner, leaf and field along and must leave row1 and row2 alone.
constexpr const char* kPage = "<html><body>"
                              "<div id=outer><div id=inner><span id=leaf>x</span></div>"
                              "<input id=field value=v></div>"
                              "<ul id=list><li id=row1>a</li><li id=row2>b</li></ul>"
                              "</body></html>";

TEST(DomHandleGeneration, AdvancesAndSkipsZero) {
    // Generation 0 is skipped, since a handle that carries it is invalid: 1 goes to 2, 0xfffffffe
    // to 0xffffffff, and the next step gives 1 and not 0. The slot stores the value that is
    // returned.
    detail::DomWeakSlot slot{nullptr, 1};
    EXPECT_EQ(detail::advance_generation(slot), 2u);
    slot.generation = 0xfffffffeu;
    EXPECT_EQ(detail::advance_generation(slot), 0xffffffffu);
    EXPECT_EQ(detail::advance_generation(slot), 1u);
    EXPECT_EQ(slot.generation, 1u);
}

TEST_F(DomHandleTest, SameIdTwiceGivesEqualHandlesWithoutGrowingTheTable) {
    load(kPage);
    // The second lookup finds the slot the node already has. node_slot 1 is weak_slots[0], and a
    // new slot starts at generation 1.
    const DomHandle a = doc.weak_handle_for_id("inner");
    const DomHandle b = doc.weak_handle_for_id("inner");
    EXPECT_EQ(a, b);
    EXPECT_EQ(a.document_id, d().document_id);
    EXPECT_EQ(a.node_slot, 1u);
    EXPECT_EQ(a.generation, 1u);
    EXPECT_EQ(d().weak_slots.size(), 1u);
    EXPECT_TRUE(doc.weak_handle_valid(a));

    const DomHandle c = doc.weak_handle_for_id("row2");
    EXPECT_EQ(c.node_slot, 2u);
    EXPECT_EQ(d().weak_slots.size(), 2u);
}

TEST_F(DomHandleTest, EmptyUnknownAndUnloadedGiveTheEmptyHandle) {
    EXPECT_EQ(doc.weak_handle_for_id("outer"), DomHandle{}); // no HTML yet
    load(kPage);
    EXPECT_EQ(doc.weak_handle_for_id(""), DomHandle{});
    EXPECT_EQ(doc.weak_handle_for_id("nope"), DomHandle{});
    // Ids are matched with their case, and none of these failed lookups may take a slot.
    EXPECT_EQ(doc.weak_handle_for_id("OUTER"), DomHandle{});
    EXPECT_TRUE(d().weak_slots.empty());
}

TEST_F(DomHandleTest, EmptyAndOutOfRangeHandlesAreInvalidAndChangeNothing) {
    load(kPage);
    const DomHandle h = doc.weak_handle_for_id("leaf");
    // leaf got slot 1 with generation 1, so each entry but the empty one differs from a valid
    // handle in one field. The index is the slot minus 1, which would wrap for slot 0 and lie far
    // past the end for 0xffffffff.
    const struct {
        const char* name;
        DomHandle handle;
    } cases[] = {
        {"empty", DomHandle{}},
        {"slot beyond the table", {h.document_id, 2, 1}},
        {"huge slot", {h.document_id, 0xffffffffu, 1}},
        {"slot 0 with a generation", {h.document_id, 0, 1}},
        {"wrong generation", {h.document_id, 1, 2}},
        {"generation 0", {h.document_id, 1, 0}},
        {"document 0", {0, 1, 1}},
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(doc.weak_handle_valid(c.handle)) << c.name;
    }
    EXPECT_EQ(d().weak_slots.size(), 1u);
    EXPECT_TRUE(doc.weak_handle_valid(h));
}

TEST_F(DomHandleTest, RemovedElementStaysInvalidAfterAnotherTakesItsId) {
    load(kPage);
    const DomHandle old_row = doc.weak_handle_for_id("row1");
    const DomHandle other = doc.weak_handle_for_id("row2");
    // lexbor reports the removal, and the hook empties slot 1 and moves its generation from 1 to
    // 2. The element itself is only detached, not freed.
    lxb_dom_node_remove(node(el("row1")));
    EXPECT_FALSE(doc.weak_handle_valid(old_row));
    EXPECT_TRUE(doc.weak_handle_valid(other));
    EXPECT_EQ(d().weak_slots[0].node, nullptr);
    EXPECT_EQ(d().weak_slots[0].generation, 2u);

    append_to_body("row1");
    // The id exists again, but the old handle names a slot and a generation and not the id, so it
    // must not come back to life.
    EXPECT_FALSE(doc.weak_handle_valid(old_row));
    const DomHandle fresh = doc.weak_handle_for_id("row1");
    EXPECT_EQ(fresh.node_slot, old_row.node_slot); // the first free slot
    EXPECT_EQ(fresh.generation, 2u);
    EXPECT_TRUE(doc.weak_handle_valid(fresh));
    EXPECT_FALSE(doc.weak_handle_valid(old_row));
    EXPECT_EQ(d().weak_slots.size(), 2u);
}

TEST_F(DomHandleTest, FreedSlotsAreHandedOutLowestFirst) {
    load(kPage);
    const char* ids[] = {"outer", "inner", "leaf", "field", "row1"}; // slots 1 to 5
    for (const char* id : ids) doc.weak_handle_for_id(id);
    // The slots are freed in the order 4, then 5, then 2 and 3, and must come back as 2, 3, 4, 5:
    // the number decides, not the time of the release.
    lxb_dom_node_remove(node(el("field"))); // frees slot 4
    lxb_dom_node_remove(node(el("row1")));  // frees slot 5
    lxb_dom_node_remove(node(el("inner"))); // frees slot 2 (and the leaf's slot 3), latest
    const struct {
        const char* id;
        std::uint32_t slot;
    } cases[] = {{"list", 2}, {"row2", 3}, {"late1", 4}, {"late2", 5}, {"late3", 6}};
    for (const auto& c : cases) {
        if (std::string_view(c.id).starts_with("late")) append_to_body(c.id);
        const DomHandle h = doc.weak_handle_for_id(c.id);
        EXPECT_EQ(h.node_slot, c.slot) << c.id;
        // Slots 2 to 5 have been freed once and stand at generation 2; slot 6 is new to the table
        // and starts at 1.
        EXPECT_EQ(h.generation, c.slot <= 5 ? 2u : 1u) << c.id;
    }
    EXPECT_TRUE(d().free_weak_slots.empty());

    // After a reload the lowest slots come first again.
    load(kPage);
    // The reload also gives back the slots that were still in use, so numbering starts at 1 in the
    // order of the lookups, not of the page.
    EXPECT_EQ(doc.weak_handle_for_id("row2").node_slot, 1u);
    EXPECT_EQ(doc.weak_handle_for_id("outer").node_slot, 2u);
}

TEST_F(DomHandleTest, TextNodesShareTheTableButNoHandleNamesThem) {
    load(kPage);
    const DomHandle outer = doc.weak_handle_for_id("outer");
    lxb_dom_node_t* text = node(el("leaf"))->first_child; // "x"
    // A text node takes an ordinary slot, 2 here after outer. weak_slot_node resolves it, but
    // weak_handle_valid also asks for an element and refuses.
    const DomHandle text_id = detail::weak_slot_for_node(d(), text);
    EXPECT_EQ(text_id, (DomHandle{d().document_id, 2, 1}));
    EXPECT_EQ(detail::weak_slot_for_node(d(), text), text_id) << "a node keeps its slot";
    EXPECT_EQ(detail::weak_slot_node(d(), text_id), text);
    EXPECT_FALSE(doc.weak_handle_valid(text_id)) << "handles name elements only";
    EXPECT_EQ(doc.weak_handle_for_id("inner").node_slot, 3u);

    // Destroying the text releases its slot with a new generation.
    lxb_dom_node_destroy(text);
    EXPECT_EQ(detail::weak_slot_node(d(), text_id), nullptr);
    EXPECT_EQ(d().weak_slots[1].generation, 2u);
    // Slot 2 goes to row1 with generation 2, so the identity {id, 2, 1} of the destroyed text
    // cannot match it.
    EXPECT_EQ(doc.weak_handle_for_id("row1"), (DomHandle{d().document_id, 2, 2}));
    EXPECT_TRUE(doc.weak_handle_valid(outer));
}

TEST_F(DomHandleTest, RemovingASubtreeForgetsEveryNodeBelowIt) {
    load(kPage);
    const DomHandle outer = doc.weak_handle_for_id("outer");
    const DomHandle inner = doc.weak_handle_for_id("inner");
    const DomHandle leaf = doc.weak_handle_for_id("leaf");
    const DomHandle row = doc.weak_handle_for_id("row1");
    // field gets no handle: its entries must go because it lies below the removed node, although
    // no slot leads to it.
    lxb_dom_element_t* field = el("field");
    d().live_text_values[field] = "typed";
    d().text_carets[field] = 3;
    d().text_selections[field] = {1, 2};

    lxb_dom_node_t* outer_node = node(el("outer"));
    lxb_dom_node_remove(outer_node);
    EXPECT_FALSE(doc.weak_handle_valid(outer));
    EXPECT_FALSE(doc.weak_handle_valid(inner));
    EXPECT_FALSE(doc.weak_handle_valid(leaf));
    EXPECT_TRUE(doc.weak_handle_valid(row));
    // These maps are keyed by element address. An entry left behind would point at freed memory,
    // and a later element at the same address would inherit its text or caret.
    EXPECT_TRUE(d().live_text_values.empty());
    EXPECT_TRUE(d().text_carets.empty());
    EXPECT_TRUE(d().text_selections.empty());
    // A detached subtree is no longer found by id.
    EXPECT_EQ(doc.weak_handle_for_id("leaf"), DomHandle{});
    lxb_dom_node_destroy_deep(outer_node);
    EXPECT_TRUE(doc.weak_handle_valid(row));
}

TEST_F(DomHandleTest, RemovingAnAncestorEndsADragOnADescendant) {
    load(kPage);
    // Neither a slot nor an editing entry refers to the subtree, so a removal that walked it only
    // when one of those tables had entries would miss this drag.
    controls_state(d()).live_control.kind = detail::LiveControlKind::RangeInput;
    controls_state(d()).live_control.element = el("field"); // nothing else points at any node
    lxb_dom_node_remove(node(el("outer")));
    EXPECT_EQ(int(controls_state(d()).live_control.kind), 0);
    EXPECT_EQ(controls_state(d()).live_control.element, nullptr);
}

TEST_F(DomHandleTest, MovingAnElementInvalidatesItsHandleAndDropsItsEditingEntries) {
    load(kPage);
    lxb_dom_element_t* field = el("field");
    const DomHandle before = doc.weak_handle_for_id("field");
    d().live_text_values[field] = "typed";
    d().user_textarea_sizes[field] = {10, 20};
    d().text_layout_cache.keys[field] = 99;

    // The move is a removal followed by an insertion, and the removal alone drops the handle and
    // the entries. Text typed before the move is therefore gone from live_text_values afterwards.
    lxb_dom_node_remove(node(field));
    lxb_dom_node_insert_child(node(el("list")), node(field));
    EXPECT_FALSE(doc.weak_handle_valid(before));
    EXPECT_TRUE(d().live_text_values.empty());
    EXPECT_TRUE(d().user_textarea_sizes.empty());
    EXPECT_TRUE(d().text_layout_cache.keys.empty());
    // The same element gets slot 1 back with generation 2, so its new handle differs from the old
    // {id, 1, 1}.
    const DomHandle after = doc.weak_handle_for_id("field");
    EXPECT_TRUE(doc.weak_handle_valid(after));
    EXPECT_NE(after, before);
}

TEST_F(DomHandleTest, DeepDestructionForgetsEveryNodeAndReleasesItsStyleSlot) {
    load(kPage);
    test::build_test_blocks(d());
    lxb_dom_element_t* outer = el("outer");
    // Building the blocks has given the elements their style ids, with 0 for none. They are kept
    // by value, since the element pointers may not be used for a lookup after the destruction.
    const detail::ElementId outer_id = d().styles.style_store.lookup(outer);
    const detail::ElementId inner_id = d().styles.style_store.lookup(el("inner"));
    const detail::ElementId leaf_id = d().styles.style_store.lookup(el("leaf"));
    const detail::ElementId row_id = d().styles.style_store.lookup(el("row1"));
    ASSERT_NE(outer_id, 0u);
    ASSERT_NE(leaf_id, 0u);
    const DomHandle leaf = doc.weak_handle_for_id("leaf");
    orvaneui::detail::clear_blocks(d()); // the handle now comes from the DOM search alone
    ASSERT_TRUE(doc.weak_handle_valid(leaf));

    // No removal call comes first: destroying an attached subtree must reach outer, inner and leaf
    // by itself, while row1 outside it keeps its style slot.
    lxb_dom_node_destroy_deep(node(outer));
    EXPECT_FALSE(doc.weak_handle_valid(leaf));
    EXPECT_EQ(d().styles.style_store.element_of(outer_id), nullptr);
    EXPECT_EQ(d().styles.style_store.element_of(inner_id), nullptr);
    EXPECT_EQ(d().styles.style_store.element_of(leaf_id), nullptr);
    EXPECT_NE(d().styles.style_store.element_of(row_id), nullptr);
}

TEST_F(DomHandleTest, DestroyingWithoutARemovalEventStillForgetsTheElement) {
    load(kPage);
    test::build_test_blocks(d());
    lxb_dom_element_t* row = el("row2");
    const detail::ElementId id = d().styles.style_store.lookup(row);
    orvaneui::detail::clear_blocks(d());
    const DomHandle h = doc.weak_handle_for_id("row2");
    // Without the event the removal hook does not run, so the slot still holds the detached
    // element.
    lxb_dom_node_remove_wo_events(node(row));
    EXPECT_TRUE(doc.weak_handle_valid(h)); // lexbor was told to stay quiet
    // The pointer in the slot goes bad here, so the destroy path has to free the slot and the
    // style id by itself, even though no removal was seen.
    lxb_dom_document_destroy_element(row);
    EXPECT_FALSE(doc.weak_handle_valid(h));
    EXPECT_EQ(d().styles.style_store.element_of(id), nullptr);
}

TEST_F(DomHandleTest, ReloadInvalidatesEveryEarlierHandleAlsoForTheSameIds) {
    load(kPage);
    const DomHandle a = doc.weak_handle_for_id("outer");
    const DomHandle b = doc.weak_handle_for_id("row2");
    const std::uint32_t id = d().document_id;
    // The reload keeps the document id, so the generations must do the work: outer held {id, 1, 1}
    // and, asked for first again, gets {id, 1, 2}.
    load(kPage);
    EXPECT_EQ(d().document_id, id);
    EXPECT_FALSE(doc.weak_handle_valid(a));
    EXPECT_FALSE(doc.weak_handle_valid(b));
    const DomHandle again = doc.weak_handle_for_id("outer");
    EXPECT_TRUE(doc.weak_handle_valid(again));
    EXPECT_EQ(again.node_slot, a.node_slot);
    EXPECT_EQ(again.generation, a.generation + 1);
    EXPECT_FALSE(doc.weak_handle_valid(a));
}

TEST_F(DomHandleTest, HandlesOfAnotherDocumentAreInvalidHere) {
    load(kPage);
    Document other;
    test::load_test_html(*probe::record_of(other), kPage);
    const DomHandle mine = doc.weak_handle_for_id("outer");
    const DomHandle theirs = other.weak_handle_for_id("outer");
    // Both tables were filled the same way, so slot and generation are equal and only the document
    // id can tell the handles apart.
    ASSERT_EQ(mine.node_slot, theirs.node_slot);
    ASSERT_EQ(mine.generation, theirs.generation);
    EXPECT_NE(mine.document_id, theirs.document_id);
    EXPECT_TRUE(doc.weak_handle_valid(mine));
    EXPECT_FALSE(doc.weak_handle_valid(theirs));
    EXPECT_TRUE(other.weak_handle_valid(theirs));
    EXPECT_FALSE(other.weak_handle_valid(mine));

    // Removing in one document leaves the other's slots alone.
    lxb_dom_node_remove(node(by_id(*probe::record_of(other), "outer")));
    EXPECT_FALSE(other.weak_handle_valid(theirs));
    EXPECT_TRUE(doc.weak_handle_valid(mine));
}

TEST_F(DomHandleTest, HandlesSurviveMovingTheDocument) {
    load(kPage);
    const DomHandle h = doc.weak_handle_for_id("leaf");
    // The record keeps its address in the move, so the back pointer in the lexbor document and the
    // hook table inside the record stay good, and a later removal still reaches the right slots.
    Document moved(std::move(doc));
    EXPECT_TRUE(moved.weak_handle_valid(h));
    lxb_dom_node_remove(node(by_id(*probe::record_of(moved), "leaf")));
    EXPECT_FALSE(moved.weak_handle_valid(h));
    doc = Document();
}

TEST_F(DomHandleTest, TeardownWithOutstandingHandlesAndEditingState) {
    load(kPage);
    const DomHandle h = doc.weak_handle_for_id("field");
    d().live_text_values[el("field")] = "x";
    controls_state(d()).splitter_drag.previous = el("inner");
    // Teardown runs with a text entry and a splitter drag still pointing into the old DOM. The new
    // record has another document id, so the handle fails whatever its slot and generation are.
    doc = Document(); // the old record and its DOM go
    EXPECT_FALSE(doc.weak_handle_valid(h));
}

TEST_F(DomHandleTest, HooksAreInstalledOnceAndChainToLexbors) {
    load(kPage);
    lxb_dom_document_t* dom = lxb_dom_interface_document(d().html_document);
    // The lexbor document carries the record's address in user and takes its callbacks from a
    // table inside the record, so the record may not change its address while its DOM lives.
    EXPECT_EQ(dom->user, &d());
    EXPECT_EQ(dom->mutation, &d().dom_hooks);
    EXPECT_EQ(d().dom_hooks.removed, &detail::orvaneui_dom_event_remove);
    EXPECT_EQ(d().dom_hooks.destroy, &detail::orvaneui_dom_event_destroy);
    EXPECT_EQ(dom->destroy_interface, &detail::orvaneui_dom_interface_destroy);
    const auto saved_remove = d().saved_remove_hook;
    const auto saved_destroy = d().saved_destroy_interface;
    EXPECT_NE(saved_remove, &detail::orvaneui_dom_event_remove);
    EXPECT_NE(saved_destroy, nullptr);
    // A second installation must notice the first. Saving the current hooks again would store ours
    // as the earlier ones, and the chain would then call itself without end.
    detail::install_dom_event_hooks(d());
    EXPECT_EQ(d().saved_remove_hook, saved_remove);
    EXPECT_EQ(d().saved_destroy_interface, saved_destroy);
    EXPECT_EQ(detail::document_impl_from_node(node(el("leaf"))), &d());
    EXPECT_EQ(detail::document_impl_from_node(nullptr), nullptr);
}

// Hooks that were in place before ours run after ours, with the same node.
struct EarlierHooks {
    // The mutation callbacks are plain function pointers that receive only nodes, so what they
    // need and what they count is kept in statics.
    static inline detail::DocumentImpl* record = nullptr;
    static inline int removed = 0;
    static inline int destroyed = 0;
    static inline bool ours_ran_first = true;
    static inline lxb_dom_node_t* watched = nullptr;
    static inline lxb_dom_interface_destroy_f lexbor_destroy = nullptr;
    static inline int interface_destroyed = 0;

    static lxb_status_t on_removed(lxb_dom_node_t* node, lxb_dom_node_t*) {
        ++removed;
        // Our hook empties the slot, so a slot still filled here means that this one came first.
        // The watched node must hold the first slot, index 0; other nodes are passed over.
        if (node == watched && record->weak_slots.at(0).node != nullptr) ours_ran_first = false;
        return LXB_STATUS_OK;
    }
    static lxb_status_t on_destroy(lxb_dom_node_t*) {
        ++destroyed;
        return LXB_STATUS_OK;
    }
    static lxb_dom_interface_t* on_interface_destroy(lxb_dom_interface_t* node) {
        ++interface_destroyed;
        // Passes on to lexbor's own destroy function, which releases the node; it must have been
        // saved before this hook goes in.
        return lexbor_destroy(node);
    }
};

TEST(DomHandleHooks, EarlierHooksRunAfterOurs) {
    Document doc;
    detail::DocumentImpl& d = *probe::record_of(doc);
    // The lexbor document is made by hand so that the earlier hooks are in place before
    // install_dom_event_hooks runs; after load_test_html ours would already be installed.
    d.html_document = lxb_html_document_create();
    lxb_dom_document_t* dom = lxb_dom_interface_document(d.html_document);
    lxb_dom_document_mutation_cb_t earlier{};
    earlier.removed = &EarlierHooks::on_removed;
    earlier.destroy = &EarlierHooks::on_destroy;
    dom->mutation = &earlier;
    EarlierHooks::lexbor_destroy = dom->destroy_interface;
    dom->destroy_interface = &EarlierHooks::on_interface_destroy;
    EarlierHooks::record = &d;
    // Saves the callbacks found in the document and puts ours in front of them. Ours must go in
    // last, as the chain runs from the newest to the oldest.
    detail::install_dom_event_hooks(d);
    EXPECT_EQ(d.saved_remove_hook, &EarlierHooks::on_removed);
    EXPECT_EQ(d.saved_destroy_hook, &EarlierHooks::on_destroy);

    const char html[] = "<div id=a><p id=b>x</p></div>";
    ASSERT_EQ(lxb_html_document_parse(d.html_document, reinterpret_cast<const lxb_char_t*>(html), sizeof html - 1),
              LXB_STATUS_OK);
    const DomHandle a = doc.weak_handle_for_id("a");
    ASSERT_TRUE(doc.weak_handle_valid(a));
    // Parsing may already have run the hooks, so the counts start afresh here; the 3 of each then
    // belong to the destruction alone.
    EarlierHooks::removed = EarlierHooks::destroyed = EarlierHooks::interface_destroyed = 0;
    EarlierHooks::watched = node(by_id(d, "a"));
    lxb_dom_node_destroy_deep(EarlierHooks::watched); // div, p and the text
    EXPECT_FALSE(doc.weak_handle_valid(a));
    EXPECT_TRUE(EarlierHooks::ours_ran_first);
    EXPECT_EQ(EarlierHooks::removed, 3);
    EXPECT_EQ(EarlierHooks::destroyed, 3);
    EXPECT_EQ(EarlierHooks::interface_destroyed, 3);
}

TEST(DomHandleHooks, DoNothingForNodesOfADocumentWithoutRecord) {
    lxb_html_document_t* plain = lxb_html_document_create();
    const char html[] = "<div id=a><p>x</p></div>";
    ASSERT_EQ(lxb_html_document_parse(plain, reinterpret_cast<const lxb_char_t*>(html), sizeof html - 1),
              LXB_STATUS_OK);
    lxb_dom_node_t* div = lxb_dom_interface_node(lxb_html_document_body_element(plain))->first_child;
    EXPECT_EQ(detail::document_impl_from_node(div), nullptr);
    // Called directly, as the hooks are not installed in this document. Without a record they have
    // nothing to forget and report success.
    EXPECT_EQ(detail::orvaneui_dom_event_remove(div, nullptr), LXB_STATUS_OK);
    EXPECT_EQ(detail::orvaneui_dom_event_destroy(div), LXB_STATUS_OK);
    // This record has no lexbor document and the calls pass null for the node, so each of them
    // must return without doing anything.
    detail::DocumentImpl record;
    detail::invalidate_dom_weak_slot(record, nullptr);
    detail::invalidate_dom_subtree_on_destroy(record, nullptr);
    install_dom_event_hooks(record); // no lexbor document: nothing happens
    EXPECT_EQ(record.saved_remove_hook, nullptr);
    lxb_html_document_destroy(plain);
}

// Each drag or press record that points at the removed element returns to idle.
TEST_F(DomHandleTest, RemovingAnElementEndsTheDragsThatPointAtIt) {
    // Each row covers one pointer that a drag, press or editing record can hold. arm points the
    // record at the element and, in most rows, moves other fields off their defaults; idle is true
    // only when the fields it reads are back.
    struct Case {
        const char* name;
        std::function<void(detail::DocumentImpl&, lxb_dom_element_t*)> arm;
        std::function<bool(const detail::DocumentImpl&)> idle;
    };
    using Impl = detail::DocumentImpl;
    const Case cases[] = {
        {"splitter previous",
         [](Impl& d, lxb_dom_element_t* e) {
             // block and min_size show that the whole record is reset and not just the pointer: 3
             // has to become -1 and 50 has to become 24 again.
             controls_state(d).splitter_drag.block = 3;
             controls_state(d).splitter_drag.previous = e;
             controls_state(d).splitter_drag.min_size = 50;
         },
         [](const Impl& d) {
             return controls_state(d).splitter_drag.block == -1 && controls_state(d).splitter_drag.previous == nullptr &&
                    controls_state(d).splitter_drag.min_size == 24;
         }},
        {"splitter next",
         [](Impl& d, lxb_dom_element_t* e) {
             controls_state(d).splitter_drag.block = 3;
             controls_state(d).splitter_drag.next = e;
         },
         [](const Impl& d) { return controls_state(d).splitter_drag.block == -1 && controls_state(d).splitter_drag.next == nullptr; }},
        {"float drag",
         [](Impl& d, lxb_dom_element_t* e) {
             dock_state(d).float_drag.element = e;
             dock_state(d).float_drag.block = 2;
             dock_state(d).float_drag.dock_id = "p";
         },
         [](const Impl& d) {
             return dock_state(d).float_drag.element == nullptr && dock_state(d).float_drag.block == -1 && dock_state(d).float_drag.dock_id.empty();
         }},
        {"float resize",
         [](Impl& d, lxb_dom_element_t* e) {
             dock_state(d).float_resize.element = e;
             dock_state(d).float_resize.dir = 5;
             dock_state(d).float_resize.dock_id = "p";
         },
         [](const Impl& d) {
             return dock_state(d).float_resize.element == nullptr && dock_state(d).float_resize.dir == 0 && dock_state(d).float_resize.dock_id.empty();
         }},
        {"tab drag tab",
         [](Impl& d, lxb_dom_element_t* e) {
             dock_state(d).tab_drag.tab = e;
             // Idle is not the same as empty here: kind goes back to "panels".
             dock_state(d).tab_drag.kind = "documents";
             dock_state(d).tab_drag.source_tabs = {"a"};
         },
         [](const Impl& d) {
             return dock_state(d).tab_drag.tab == nullptr && dock_state(d).tab_drag.kind == "panels" && dock_state(d).tab_drag.source_tabs.empty();
         }},
        {"tab drag pane",
         [](Impl& d, lxb_dom_element_t* e) {
             dock_state(d).tab_drag.pane = e;
             dock_state(d).tab_drag.panel_id = "x";
         },
         [](const Impl& d) { return dock_state(d).tab_drag.pane == nullptr && dock_state(d).tab_drag.panel_id.empty(); }},
        {"tab ghost",
         [](Impl& d, lxb_dom_element_t* e) {
             dock_state(d).tab_ghost.element = e;
             dock_state(d).tab_ghost.block = 4;
             dock_state(d).tab_ghost.origin = {5, 6};
             dock_state(d).tab_ghost.current = {7, 8};
         },
         [](const Impl& d) {
             // The two positions stay.
             return dock_state(d).tab_ghost.element == nullptr && dock_state(d).tab_ghost.block == -1 && dock_state(d).tab_ghost.origin.x == 5 &&
                    dock_state(d).tab_ghost.current.y == 8;
         }},
        {"pressed menu item",
         [](Impl& d, lxb_dom_element_t* e) {
             controls_state(d).pressed_menu_item.item = e;
             controls_state(d).pressed_menu_item.was_active = true;
             controls_state(d).pressed_menu_item.rect = {1, 2, 3, 4};
         },
         [](const Impl& d) {
             return controls_state(d).pressed_menu_item.item == nullptr && !controls_state(d).pressed_menu_item.was_active &&
                    controls_state(d).pressed_menu_item.rect.w == 0;
         }},
        {"pressed element", [](Impl& d, lxb_dom_element_t* e) { controls_state(d).pressed_element = e; },
         [](const Impl& d) { return controls_state(d).pressed_element == nullptr; }},
        {"colour field",
         [](Impl& d, lxb_dom_element_t* e) {
             // field and part belong to one drag but can be different elements, so each is tried
             // on its own and must return the mode to None.
             controls_state(d).color_drag.mode = detail::ColorFieldPart::Square;
             controls_state(d).color_drag.field = e;
         },
         [](const Impl& d) { return controls_state(d).color_drag.mode == detail::ColorFieldPart::None && controls_state(d).color_drag.field == nullptr; }},
        {"colour part",
         [](Impl& d, lxb_dom_element_t* e) {
             controls_state(d).color_drag.mode = detail::ColorFieldPart::HueBar;
             controls_state(d).color_drag.part = e;
         },
         [](const Impl& d) { return controls_state(d).color_drag.mode == detail::ColorFieldPart::None && controls_state(d).color_drag.part == nullptr; }},
        {"tree target",
         [](Impl& d, lxb_dom_element_t* e) {
             controls_state(d).tree_drag.target = e;
             controls_state(d).tree_drag.position = detail::TreeDropPosition::Into;
         },
         [](const Impl& d) { return controls_state(d).tree_drag.target == nullptr && controls_state(d).tree_drag.position == detail::TreeDropPosition::None; }},
        {"tree select row",
         [](Impl& d, lxb_dom_element_t* e) {
             controls_state(d).tree_drag.select_row = e;
             controls_state(d).tree_drag.moved = true;
         },
         [](const Impl& d) { return controls_state(d).tree_drag.select_row == nullptr && !controls_state(d).tree_drag.moved; }},
        {"live control",
         [](Impl& d, lxb_dom_element_t* e) {
             controls_state(d).live_control.kind = detail::LiveControlKind::Slider;
             controls_state(d).live_control.element = e;
             // 10 differs from the idle maximum of 1.0, so a reset that forgot the range would
             // show.
             controls_state(d).live_control.max = 10;
             controls_state(d).live_control.focus_block = 2;
         },
         [](const Impl& d) {
             return controls_state(d).live_control.kind == detail::LiveControlKind::None && controls_state(d).live_control.element == nullptr && controls_state(d).live_control.max == 1.0 &&
                    controls_state(d).live_control.focus_block == -1 && controls_state(d).live_control.step == 0.01;
         }},
        {"undo history",
         [](Impl& d, lxb_dom_element_t* e) {
             editing_state(d).edit_history.element = e;
             editing_state(d).edit_history.undo.push_back({"a", 1, 1, 1});
         },
         [](const Impl& d) { return editing_state(d).edit_history.element == nullptr && editing_state(d).edit_history.undo.empty(); }},
        {"composition",
         [](Impl& d, lxb_dom_element_t* e) {
             editing_state(d).composition.element = e;
             editing_state(d).composition.marked = "ka";
         },
         [](const Impl& d) { return editing_state(d).composition.element == nullptr && editing_state(d).composition.marked.empty(); }},
    };
    // Each case runs twice on a fresh page. First the armed row1 is removed and the record must be
    // idle. Then row2 is armed and row1 removed: the record must stay, which also shows that arm
    // really changed what idle reads.
    for (const Case& c : cases) {
        load(kPage);
        lxb_dom_element_t* gone = el("row1");
        c.arm(d(), gone);
        lxb_dom_node_remove(node(gone));
        EXPECT_TRUE(c.idle(d())) << c.name;

        // A record that points elsewhere is left alone.
        load(kPage);
        c.arm(d(), el("row2"));
        lxb_dom_node_remove(node(el("row1")));
        EXPECT_FALSE(c.idle(d())) << c.name << " (other element)";
    }
}

TEST_F(DomHandleTest, SelectAnchorsGoWithTheirContainerOrTheirRow) {
    load(kPage);
    lxb_dom_element_t* list = el("list");
    lxb_dom_element_t* outer = el("outer");
    // The map leads from a container to its anchor row, and either side can go. row2 does not lie
    // below outer, so its entry has to be found by the value and not by the key.
    controls_state(d()).select_anchors[list] = el("row1");
    controls_state(d()).select_anchors[outer] = el("row2");
    lxb_dom_node_remove(node(el("row2"))); // an anchor row
    ASSERT_EQ(controls_state(d()).select_anchors.size(), 1u);
    EXPECT_EQ(controls_state(d()).select_anchors.count(list), 1u);
    lxb_dom_node_remove(node(list)); // a container
    EXPECT_TRUE(controls_state(d()).select_anchors.empty());
}

TEST_F(DomHandleTest, SubtreeInvalidationForTheImmediateModeRuntime) {
    load(kPage);
    test::build_test_blocks(d());
    const DomHandle inner = doc.weak_handle_for_id("inner");
    const DomHandle leaf = doc.weak_handle_for_id("leaf");
    const DomHandle field = doc.weak_handle_for_id("field");
    const detail::ElementId leaf_id = d().styles.style_store.lookup(el("leaf"));
    // Called directly with the nodes still in the tree, so no lexbor event helps. The walk covers
    // inner and what is below it, and must not run on to field, the next sibling.
    detail::invalidate_dom_subtree_on_destroy(d(), node(el("inner")));
    EXPECT_FALSE(doc.weak_handle_valid(inner));
    EXPECT_FALSE(doc.weak_handle_valid(leaf));
    EXPECT_TRUE(doc.weak_handle_valid(field)); // a sibling of the root
    EXPECT_EQ(d().styles.style_store.element_of(leaf_id), nullptr);
}

TEST_F(DomHandleTest, StyledDocumentSurvivesRemovalAndDestruction) {
    load("<html><head><style>div{color:red} .a > p{margin:1px}</style></head><body>"
         "<div id=a class=a><p id=p style='padding:2px'>t</p></div><div id=b></div></body></html>");
    const DomHandle p = doc.weak_handle_for_id("p");
    lxb_dom_node_t* a = node(el("a"));
    // This subtree is removed first and destroyed afterwards, while b below is destroyed straight
    // from the tree; both ways have to work with style rules and a style attribute in place.
    lxb_dom_node_remove(a);
    EXPECT_FALSE(doc.weak_handle_valid(p));
    lxb_dom_node_destroy_deep(a);
    lxb_dom_node_destroy_deep(node(el("b")));
    EXPECT_EQ(doc.weak_handle_for_id("b"), DomHandle{});
}

// Hostile input: a document nested 100,000 deep.
TEST_F(DomHandleTest, DeepNestingDoesNotExhaustTheStack) {
    // The walk must loop and not recurse: at only 100 bytes of stack per level, 100,000 levels
    // would need 10 MB.
    constexpr int kDepth = 100000;
    std::string html = "<html><body>";
    html.reserve(std::size_t(kDepth) * 14 + 64);
    // Only the innermost span has the id, so a walk that gave up early would leave its handle
    // valid.
    for (int i = 0; i < kDepth; ++i) html += i == kDepth - 1 ? "<span id=deep>" : "<span>";
    html += "</body></html>";
    load(html);
    int depth = 0;
    // Counts the node and its ancestors up to the lexbor document. If the parser had capped the
    // depth, the rest of the test would prove nothing.
    for (lxb_dom_node_t* n = node(el("deep")); n != nullptr; n = n->parent) ++depth;
    ASSERT_GE(depth, kDepth); // lexbor keeps the whole nesting
    const DomHandle deep = doc.weak_handle_for_id("deep");
    ASSERT_TRUE(doc.weak_handle_valid(deep));
    lxb_dom_node_t* top = lxb_dom_interface_node(lxb_html_document_body_element(d().html_document))->first_child;
    // Forgets the records but leaves the spans in the tree, so the id can be looked up again for
    // the next step.
    detail::invalidate_dom_subtree_on_destroy(d(), top);
    EXPECT_FALSE(doc.weak_handle_valid(deep));
    const DomHandle again = doc.weak_handle_for_id("deep");
    ASSERT_TRUE(doc.weak_handle_valid(again));
    // The same depth once more, now through the removal event and then through the deep
    // destruction.
    lxb_dom_node_remove(top);
    EXPECT_FALSE(doc.weak_handle_valid(again));
    lxb_dom_node_destroy_deep(top);
    EXPECT_EQ(doc.weak_handle_for_id("deep"), DomHandle{});
}

} // namespace
} // namespace orvaneui
