/*
 * Exercises a store that gives DOM elements style slots and names them with packed handles. Most
 * tests acquire slots for elements parsed by the fixture, write to the style records, state bits
 * or dirty bits, then release or reset and check which handles still resolve. A handle joins a
 * slot index to a generation, and since the generation grows when a slot is reused, exact handle
 * values show both the allocation order and whether stale handles are refused. The last tests
 * cover the store's font family table, which maps names to small indices and starts over on reset.
 */
#include "css/cascade/style_store.hpp"

#include "support/animated_edit.hpp"

#include <lexbor/dom/interfaces/element.h>
#include <lexbor/dom/interfaces/node.h>
#include <lexbor/html/interfaces/document.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace orvaneui::detail {
namespace {

// Real elements from a parsed document: the children of <body>, in order.
class StyleStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        doc = lxb_html_document_create();
        ASSERT_NE(doc, nullptr);
        std::string html = "<html><body>";
        for (int i = 0; i < 8; ++i) html += "<div></div>";
        html += "</body></html>";
        ASSERT_EQ(lxb_html_document_parse(doc, reinterpret_cast<const lxb_char_t*>(html.data()), html.size()),
                  LXB_STATUS_OK);
        auto* body = lxb_dom_interface_node(lxb_html_document_body_element(doc));
        ASSERT_NE(body, nullptr);
        for (auto* n = lxb_dom_node_first_child(body); n != nullptr; n = lxb_dom_node_next(n)) {
            if (n->type == LXB_DOM_NODE_TYPE_ELEMENT) el.push_back(lxb_dom_interface_element(n));
        }
        // Tests index into this vector directly, and the heap test counts on exactly eight
        // entries, so a parse that yields another number must stop here.
        ASSERT_EQ(el.size(), 8u);
    }

    // Runs even when a fatal assertion ended SetUp early, hence the null check. The elements go
    // away with the document, while the store member is destroyed only afterwards with the
    // fixture, so its destructor runs when any element pointers it still holds are dangling.
    void TearDown() override {
        if (doc != nullptr) lxb_html_document_destroy(doc);
    }

    lxb_html_document_t* doc = nullptr;
    std::vector<lxb_dom_element*> el;
    StyleStore store;
};

// The slot fills bits 0-31 and the generation bits 32-47, so slot 0x89abcdef with generation
// 0x1234 gives 0x0000123489abcdef. Setting bits 48-63 must change neither decoded part.
TEST(ElementIdBits, SlotGenerationAndIgnoredHighBits) {
    const ElementId id = make_element_id(0x89abcdefu, 0x1234);
    EXPECT_EQ(id, 0x0000123489abcdefull);
    EXPECT_EQ(element_id_slot(id), 0x89abcdefu);
    EXPECT_EQ(element_id_generation(id), 0x1234);
    const ElementId noisy = id | 0xfedc000000000000ull;
    EXPECT_EQ(element_id_slot(noisy), 0x89abcdefu);
    EXPECT_EQ(element_id_generation(noisy), 0x1234);
    EXPECT_EQ(element_id_generation(0), 0);
}

TEST_F(StyleStoreTest, AcquireAppendsSlotsWithDefaults) {
    for (std::uint32_t i = 0; i < 3; ++i) {
        const ElementId id = store.acquire(el[i]);
        // Generations start at 1, which leaves the value 0 free to mean "no slot", even though
        // slot 0 is a real slot.
        EXPECT_EQ(id, make_element_id(i, 1));
        EXPECT_EQ(store.element_of(id), el[i]);
        EXPECT_EQ(store.lookup(el[i]), id);
        EXPECT_EQ(store.computed(id), ComputedStyle{});
        EXPECT_EQ(store.animated(id), AnimatedStyle{});
        EXPECT_EQ(store.state_bits(id), 0);
        // 31 is 0b11111: a newly acquired slot starts with its five low dirty bits set, unlike the
        // state bits, which start at 0.
        EXPECT_EQ(store.dirty(id), 31);
    }
}

// The load benchmark's memory split reads this: slots in use count their
// records, reserved room is never touched and does not count, and a reset
// gives the records back.
TEST_F(StyleStoreTest, HeapBytesCountSlotsInUseNotReservedRoom) {
    StyleStore fresh;
    fresh.reserve(1000, 0);
    const std::size_t reserved = fresh.heap_bytes();
    // If reserved room counted, the ComputedStyle records for 1000 slots would reach this bound by
    // themselves.
    EXPECT_LT(reserved, 1000 * sizeof(ComputedStyle));
    for (lxb_dom_element_t* e : el) fresh.acquire(e);
    for (int i = 0; i < 4; ++i) fresh.acquire_synthetic();
    const std::size_t per_slot = sizeof(ComputedStyle) + sizeof(AnimatedStyle);
    const std::size_t filled = fresh.heap_bytes();
    // Eight elements plus four synthetic slots make the 12 slots, each costing at least one
    // computed and one animated record.
    EXPECT_GE(filled, reserved + 12 * per_slot);
    fresh.reset();
    // The 12 records are added on the left rather than subtracted from the right, so the unsigned
    // arithmetic cannot wrap below zero.
    EXPECT_LE(fresh.heap_bytes() + 12 * per_slot, filled);
}

TEST_F(StyleStoreTest, AcquireTwiceKeepsRecordsAndResetsDirty) {
    const ElementId first = store.acquire(el[0]);
    store.computed(first).width = 77;
    test::AnimatedEdit(store, first)->opacity = 0.25f;
    store.state_bits(first) = 1 | 4;
    store.dirty(first) = 0;

    const ElementId second = store.acquire(el[0]);
    EXPECT_EQ(second, first);
    // Dirty was cleared to 0 above, so 31 shows that the second acquire set it again, while the
    // records and state bits keep their edited values.
    EXPECT_EQ(store.dirty(second), 31);
    EXPECT_EQ(store.computed(second).width, 77);
    EXPECT_EQ(store.animated(second).opacity, 0.25f);
    EXPECT_EQ(store.state_bits(second), 1 | 4); // kept across recollection
}

// Slot 0 goes from generation 1 to 2 for the same element. The old handle must stay refused
// although its slot is occupied again, because its generation no longer matches.
TEST_F(StyleStoreTest, ReleaseThenAcquireReusesSlotWithNextGeneration) {
    const ElementId first = store.acquire(el[0]);
    store.computed(first).display = ComputedStyle::Display::Flex;
    test::AnimatedEdit(store, first)->color = 0xff0000ffu;
    store.state_bits(first) = 2;
    store.release(el[0]);

    EXPECT_EQ(store.element_of(first), nullptr);
    EXPECT_EQ(store.lookup(el[0]), 0u);

    const ElementId again = store.acquire(el[0]);
    EXPECT_EQ(element_id_slot(again), element_id_slot(first));
    EXPECT_EQ(element_id_generation(again), 2);
    EXPECT_EQ(store.element_of(again), el[0]);
    EXPECT_EQ(store.element_of(first), nullptr);
    EXPECT_EQ(store.computed(again), ComputedStyle{});
    EXPECT_EQ(store.animated(again), AnimatedStyle{});
    EXPECT_EQ(store.state_bits(again), 0);
    EXPECT_EQ(store.dirty(again), 31);
}

TEST_F(StyleStoreTest, ReleasedSlotGoesToAnotherElement) {
    const ElementId a = store.acquire(el[0]);
    store.computed(a).font_size = 30;
    store.release(el[0]);
    const ElementId b = store.acquire(el[1]);
    EXPECT_EQ(b, make_element_id(0, 2));
    EXPECT_EQ(store.element_of(b), el[1]);
    EXPECT_EQ(store.element_of(a), nullptr);
    EXPECT_EQ(store.lookup(el[0]), 0u);
    // 16 is the default font size; the 30 written for the previous owner must not leak to the next
    // element.
    EXPECT_EQ(store.computed(b).font_size, 16);
}

TEST_F(StyleStoreTest, ReleaseClearsTheSlot) {
    const ElementId a = store.acquire(el[0]);
    store.computed(a).width = 5;
    store.state_bits(a) = 1;
    store.release(el[0]);
    // The unchecked accessors still reach the slot; it holds a free slot's values.
    EXPECT_EQ(store.computed(a), ComputedStyle{});
    EXPECT_EQ(store.animated(a), AnimatedStyle{});
    EXPECT_EQ(store.state_bits(a), 0);
    // A free slot has no dirty bits, whereas a freshly acquired one has 31, so release and acquire
    // leave different values here.
    EXPECT_EQ(store.dirty(a), 0);
}

TEST_F(StyleStoreTest, FreeSlotsAreReusedLastReleasedFirst) {
    const ElementId a = store.acquire(el[0]);
    const ElementId b = store.acquire(el[1]);
    store.acquire(el[2]);
    store.release(el[0]);
    store.release(el[1]);
    // The free slots form a stack: releasing slot 0 and then slot 1 puts 1 on top, so c gets slot
    // 1 and d gets slot 0.
    const ElementId c = store.acquire(el[3]);
    const ElementId d = store.acquire(el[4]);
    EXPECT_EQ(element_id_slot(c), element_id_slot(b));
    EXPECT_EQ(element_id_slot(d), element_id_slot(a));
    EXPECT_EQ(element_id_generation(c), 2);
    EXPECT_EQ(element_id_generation(d), 2);
    // Free slots are used up before the arrays grow.
    EXPECT_EQ(store.acquire(el[5]), make_element_id(3, 1));
}

TEST_F(StyleStoreTest, ReleaseOfElementWithoutSlotDoesNothing) {
    const ElementId a = store.acquire(el[0]);
    store.release(el[1]);
    store.release(nullptr);
    EXPECT_EQ(store.element_of(a), el[0]);
    EXPECT_EQ(store.acquire(el[1]), make_element_id(1, 1));
    store.release(el[1]);
    store.release(el[1]); // second release: slot already free, no double push
    EXPECT_EQ(store.acquire(el[2]), make_element_id(1, 2));
    // Had the repeated release pushed slot 1 twice, this acquire would get slot 1 again while
    // el[2] still owns it. Getting new slot 2 shows the stack held it once.
    EXPECT_EQ(store.acquire(el[3]), make_element_id(2, 1));
}

TEST_F(StyleStoreTest, SlotReleasedAtLastGenerationIsRetired) {
    ElementId id = 0;
    // Uses up generations 1 to 0xfffe of slot 0, leaving only the last 16-bit value for the
    // acquire after the loop. Going past 0xffff would wrap the generation, and old handles could
    // match again.
    for (std::uint32_t g = 1; g < 0xffff; ++g) {
        id = store.acquire(el[0]);
        ASSERT_EQ(id, make_element_id(0, std::uint16_t(g)));
        store.release(el[0]);
    }
    id = store.acquire(el[0]);
    EXPECT_EQ(id, make_element_id(0, 0xffff));
    EXPECT_EQ(store.element_of(id), el[0]);
    store.release(el[0]);
    EXPECT_EQ(store.element_of(id), nullptr);

    // Slot 0 is never handed out again, not even to another element.
    const ElementId next = store.acquire(el[1]);
    EXPECT_EQ(next, make_element_id(1, 1));
    EXPECT_EQ(store.acquire(el[0]), make_element_id(2, 1));
    EXPECT_EQ(store.element_of(make_element_id(0, 0xffff)), nullptr);
    // Generation 0 must not resolve on the retired slot either, which is what a wrapped counter
    // would produce.
    EXPECT_EQ(store.element_of(make_element_id(0, 0)), nullptr);
}

TEST_F(StyleStoreTest, SyntheticSlots) {
    const ElementId s = store.acquire_synthetic();
    EXPECT_EQ(s, make_element_id(0, 1));
    // The slot is live but has no element, so a null result here does not by itself mean that the
    // handle is stale.
    EXPECT_EQ(store.element_of(s), nullptr);
    EXPECT_EQ(store.dirty(s), 31);
    EXPECT_EQ(store.state_bits(s), 0);
    EXPECT_EQ(store.computed(s), ComputedStyle{});

    const ElementId e = store.acquire(el[0]);
    EXPECT_EQ(e, make_element_id(1, 1));
    EXPECT_EQ(store.acquire_synthetic(), make_element_id(2, 1));
    EXPECT_EQ(store.lookup(nullptr), 0u);

    // A synthetic slot is valid for the checked operations.
    store.dirty(s) = 0;
    store.mark_dirty(s, 4);
    EXPECT_EQ(store.dirty(s), 4);

    // Synthetic slots are never reused for elements, even after releases.
    store.release(el[0]);
    // Slot 1 is free at this point, yet the synthetic acquire appends slot 3. The free slot waits
    // for the next element, which gets it at generation 2.
    EXPECT_EQ(store.acquire_synthetic(), make_element_id(3, 1));
    EXPECT_EQ(store.acquire(el[1]), make_element_id(1, 2));
}

// A null element gets a slot of its own instead of a map entry, so lookup
// of null never finds anything and no element slot is shared with it.
TEST_F(StyleStoreTest, AcquireOfNullActsAsSynthetic) {
    const ElementId n = store.acquire(nullptr);
    EXPECT_EQ(n, make_element_id(0, 1));
    EXPECT_EQ(store.element_of(n), nullptr);
    EXPECT_EQ(store.lookup(nullptr), 0u);
    EXPECT_EQ(store.acquire(nullptr), make_element_id(1, 1));
    store.release(nullptr);
    // Slots 0 and 1 belong to the two null acquires. Releasing null freed neither, so the element
    // gets slot 2.
    EXPECT_EQ(store.acquire(el[0]), make_element_id(2, 1));
}

TEST_F(StyleStoreTest, LookupOfElementWithoutSlotIsZero) {
    const ElementId a = store.acquire(el[0]);
    store.dirty(a) = 0;
    const ElementId none = store.lookup(el[1]);
    EXPECT_EQ(none, 0u);
    // 0 names slot 0, but its generation makes the checked operations no-ops.
    EXPECT_EQ(store.element_of(none), nullptr);
    // Slot 0 is live at generation 1, so a mark that checked only the index would set bits on
    // el[0]'s slot.
    store.mark_dirty(none, 0xff);
    EXPECT_EQ(store.dirty(a), 0);
}

TEST_F(StyleStoreTest, CheckedOperationsRefuseStaleAndOutOfRangeHandles) {
    const ElementId a = store.acquire(el[0]);
    // Starts from 0 so that a mark wrongly let through for any of the refused handles shows up as
    // 0x10.
    store.dirty(a) = 0;
    struct Case {
        const char* what;
        ElementId id;
    } cases[] = {
        {"generation 0", make_element_id(0, 0)},
        {"older generation", make_element_id(0, 2)},
        {"index past the end", make_element_id(1, 1)},
        {"huge index", make_element_id(0xffffffffu, 1)},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(store.element_of(c.id), nullptr) << c.what;
        store.mark_dirty(c.id, 0x10);
        EXPECT_EQ(store.dirty(a), 0) << c.what;
    }
    // Bits 48-63 are ignored by every check.
    const ElementId noisy = a | 0xabcd000000000000ull;
    EXPECT_EQ(store.element_of(noisy), el[0]);
    store.mark_dirty(noisy, 0x02);
    store.mark_dirty(a, 0x08);
    // Marks accumulate by OR, and the noisy handle reaches the same slot: 0x02 | 0x08 = 0x0a.
    EXPECT_EQ(store.dirty(a), 0x0a);
}

TEST_F(StyleStoreTest, ConstAccessors) {
    const ElementId a = store.acquire(el[0]);
    store.computed(a).z_index = 9;
    test::AnimatedEdit(store, a)->opacity = 0.5f;
    store.state_bits(a) = 1;
    store.dirty(a) = 3;
    // Reading through a const reference selects the const overloads, which must see what was
    // written through the mutable ones.
    const StyleStore& view = store;
    EXPECT_EQ(view.computed(a).z_index, 9);
    EXPECT_EQ(view.animated(a).opacity, 0.5f);
    EXPECT_EQ(view.state_bits(a), 1);
    EXPECT_EQ(view.dirty(a), 3);
    EXPECT_EQ(view.lookup(el[0]), a);
    EXPECT_EQ(view.element_of(a), el[0]);
}

TEST_F(StyleStoreTest, TransformedSlotsCountsLiveSlotsThatMoveTheirBox) {
    AnimatedStyle turned;
    turned.rotate = 0.5f;
    AnimatedStyle coloured;
    coloured.color = 0xff0000ffu;
    const ElementId a = store.acquire(el[0]);
    const ElementId b = store.acquire(el[1]);
    const ElementId s = store.acquire_synthetic();
    struct Step {
        ElementId id;
        const AnimatedStyle* style;
        std::size_t want;
    };
    // Setting the same rotation twice on a counts once, and a colour alone does not count.
    // Replacing the rotation on a and s with a colour takes the count from 3 to 1, leaving only b.
    for (const Step& step : {Step{a, &turned, 1}, Step{a, &turned, 1}, Step{b, &turned, 2}, Step{s, &turned, 3},
                             Step{a, &coloured, 2}, Step{s, &coloured, 1}}) {
        store.set_animated(step.id, *step.style);
        EXPECT_EQ(store.transformed_slots(), step.want);
    }
    store.release(el[1]); // b's slot held a transform
    EXPECT_EQ(store.transformed_slots(), 0u);
    const ElementId again = store.acquire(el[1]); // the released slot comes back cleared
    EXPECT_EQ(store.transformed_slots(), 0u);
    store.set_animated(again, turned);
    store.set_animated(a, turned);
    EXPECT_EQ(store.transformed_slots(), 2u);
    store.reset();
    EXPECT_EQ(store.transformed_slots(), 0u);
}

TEST_F(StyleStoreTest, ResetDropsEverySlot) {
    const ElementId a = store.acquire(el[0]);
    const ElementId b = store.acquire(el[1]);
    store.acquire_synthetic();
    // Leaves slot 0 on the free stack at its next generation, so the reset has a used stack to
    // clear as well as live slots.
    store.release(el[0]);
    EXPECT_EQ(store.intern_font_family("Inter"), 1);

    store.reset();
    EXPECT_EQ(store.element_of(a), nullptr);
    EXPECT_EQ(store.element_of(b), nullptr);
    EXPECT_EQ(store.lookup(el[1]), 0u);
    // Nothing is left on the free stack: numbering starts again at slot 0.
    EXPECT_EQ(store.acquire(el[2]), make_element_id(0, 1));
    EXPECT_EQ(store.acquire(el[1]), make_element_id(1, 1));
    EXPECT_EQ(store.acquire_synthetic(), make_element_id(2, 1));

    EXPECT_EQ(store.font_family_of(0), "sans");
    EXPECT_EQ(store.font_family_of(1), "");
    // The default family keeps index 0 through the reset, while "Inter" is forgotten and its index
    // 1 goes to the next new name.
    EXPECT_EQ(store.intern_font_family("sans"), 0);
    EXPECT_EQ(store.intern_font_family("Mono"), 1);
}

TEST_F(StyleStoreTest, ResetForgetsRetiredSlots) {
    // The bound includes 0xffff, so the last round releases slot 0 at its final generation and
    // retires it. The next acquire therefore moves to slot 1 until the reset.
    for (std::uint32_t g = 1; g <= 0xffff; ++g) {
        store.acquire(el[0]);
        store.release(el[0]);
    }
    EXPECT_EQ(store.acquire(el[0]), make_element_id(1, 1));
    store.reset();
    EXPECT_EQ(store.acquire(el[0]), make_element_id(0, 1));
}

TEST(StyleStoreFonts, NewStoreHoldsSansAtZero) {
    StyleStore store;
    EXPECT_EQ(store.font_family_of(0), "sans");
    EXPECT_EQ(store.font_family_of(1), "");
    EXPECT_EQ(store.font_family_of(255), "");
    EXPECT_EQ(store.intern_font_family("sans"), 0);
}

// Names are compared byte for byte, without trimming or case folding, and the empty string is a
// name like any other. Repeated names take no new index, so "Sans" gets 5 although it is the
// seventh lookup.
TEST(StyleStoreFonts, InterningIsExactAndStable) {
    StyleStore store;
    struct Case {
        std::string name;
        std::uint8_t index;
    } cases[] = {
        {"Inter", 1}, {"inter", 2}, {"Inter ", 3}, {"", 4}, {"Inter", 1}, {"sans", 0}, {"Sans", 5}, {"inter", 2},
    };
    for (const auto& c : cases) EXPECT_EQ(store.intern_font_family(c.name), c.index) << '"' << c.name << '"';
    EXPECT_EQ(store.font_family_of(1), "Inter");
    EXPECT_EQ(store.font_family_of(3), "Inter ");
    // Index 4 holds the interned empty name, while unused index 6 also reads as "", so an empty
    // result does not tell whether an index is in use.
    EXPECT_EQ(store.font_family_of(4), "");
    EXPECT_EQ(store.font_family_of(5), "Sans");
    EXPECT_EQ(store.font_family_of(6), "");
}

TEST(StyleStoreFonts, TableHoldsAtMost255Families) {
    StyleStore store;
    // Fills indices 1 to 254, which with "sans" at 0 makes 255 families. Index 255 stays unused.
    for (int i = 1; i < 255; ++i) ASSERT_EQ(store.intern_font_family("f" + std::to_string(i)), i);
    EXPECT_EQ(store.font_family_of(254), "f254");
    // Full: a new name falls back to the default family and is not added.
    EXPECT_EQ(store.intern_font_family("one too many"), 0);
    EXPECT_EQ(store.font_family_of(255), "");
    EXPECT_EQ(store.intern_font_family("one too many"), 0);
    // Known names are still found.
    EXPECT_EQ(store.intern_font_family("f254"), 254);
    EXPECT_EQ(store.intern_font_family("f1"), 1);
    EXPECT_EQ(store.intern_font_family("sans"), 0);
}

} // namespace
} // namespace orvaneui::detail
