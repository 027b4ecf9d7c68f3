// The immediate-mode runtime through its Document: positional matching by
// tag and key, the sweep of what a run left out, click handlers for one
// run, state blocks for the runtime's life, and the runtime staying usable
// after a view function or handler throws.
#include "orvaneui/document.hpp"
#include "orvaneui/imm_runtime.hpp"
#include "support/document_probe.hpp"

#include <lexbor/dom/interfaces/element.h>
#include <lexbor/dom/interfaces/node.h>
#include <lexbor/html/interfaces/document.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

namespace orvaneui {
namespace {

using detail::ImmRuntime;

// Drives an immediate-mode runtime through Document and checks the resulting lexbor DOM. Each test
// installs a view with set_imm_view, and tick_imm runs it; invalidate_imm asks for another run
// when nothing else has made the document dirty. ui() dereferences the active runtime, which is
// null again once a tick or click returns or throws, so it may be called only from inside a view.
// The views capture locals by reference, so a test changes those between ticks to steer the next
// run, then compares element pointers, body children, counters or state blocks.
ImmRuntime& ui() { return *detail::imm_active_runtime(); }

std::string attr(lxb_dom_element_t* el, const char* name) {
    std::size_t length = 0;
    const lxb_char_t* value =
        lxb_dom_element_get_attribute(el, reinterpret_cast<const lxb_char_t*>(name), std::strlen(name), &length);
    return value != nullptr ? std::string(reinterpret_cast<const char*>(value), length) : "<none>";
}

// The body's children as "tag#id" (texts as their content).
std::vector<std::string> body_children(Document& document) {
    std::vector<std::string> out;
    lxb_dom_node_t* body = lxb_dom_interface_node(lxb_html_document_body_element(probe::html_document(document)));
    // Walks direct children only, so nested elements such as a p inside a section do not appear in
    // the result. Stray text directly in the body would show up as its own entry.
    for (lxb_dom_node_t* n = body->first_child; n != nullptr; n = n->next) {
        if (n->type != LXB_DOM_NODE_TYPE_ELEMENT) {
            std::size_t length = 0;
            const lxb_char_t* text = lxb_dom_node_text_content(n, &length);
            out.emplace_back(reinterpret_cast<const char*>(text), length);
            continue;
        }
        lxb_dom_element_t* el = lxb_dom_interface_element(n);
        std::size_t length = 0;
        const lxb_char_t* tag = lxb_dom_element_qualified_name(el, &length);
        out.push_back(std::string(reinterpret_cast<const char*>(tag), length) + "#" + attr(el, "id"));
    }
    return out;
}

TEST(ImmRuntime, RunsMatchByPositionTagAndKey) {
    Document document;
    std::vector<unsigned long long> keys = {1, 2, 3};
    std::vector<lxb_dom_element_t*> made;
    bool mark = true;
    // Kept from inside the view because no runtime is active after the tick, while dom_writes() is
    // read between runs.
    ImmRuntime* runtime = nullptr;
    document.set_imm_view([&] {
        runtime = &ui();
        // Cleared per run, so made holds just the latest run's elements and can be compared with
        // the first run's pointers.
        made.clear();
        for (const unsigned long long key : keys) {
            lxb_dom_element_t* el = ui().open_element("div", key, "row");
            // Written while mark is set, in the first run, so the attribute later tells an element
            // kept from that run from a newly created one.
            if (mark) ui().set_attr(el, "data-first", "1");
            ui().append_text_to_current("item " + std::to_string(key));
            ui().close_element();
            made.push_back(el);
        }
    });
    document.tick_imm();
    // The id is "orv-imm-" and the key as 16 lowercase hex digits padded with zeros, so key 1 ends
    // in 0000000000000001.
    EXPECT_EQ(body_children(document),
              (std::vector<std::string>{"div#orv-imm-0000000000000001", "div#orv-imm-0000000000000002",
                                        "div#orv-imm-0000000000000003"}));
    const std::vector<lxb_dom_element_t*> first = made;
    ASSERT_NE(runtime, nullptr);

    // Unchanged runs write nothing.
    mark = false;
    document.invalidate_imm();
    document.tick_imm();
    // The baseline is taken after a run with mark already off, so the two compared runs do exactly
    // the same calls.
    const std::uint64_t writes = runtime->dom_writes();
    document.invalidate_imm();
    document.tick_imm();
    EXPECT_EQ(runtime->dom_writes(), writes);
    EXPECT_EQ(made, first);

    // 1, 3: element 1 stays, 2 and the old 3 go, a new 3 comes.
    keys = {1, 3};
    document.invalidate_imm();
    document.tick_imm();
    EXPECT_EQ(body_children(document),
              (std::vector<std::string>{"div#orv-imm-0000000000000001", "div#orv-imm-0000000000000003"}));
    EXPECT_EQ(made[0], first[0]);
    // The attribute survives runs that no longer set it: leaving out set_attr does not remove what
    // an earlier run wrote.
    EXPECT_EQ(attr(made[0], "data-first"), "1");
    // Key 3 existed before, but at the third position; at the second one it meets old key 2, so a
    // fresh element without the mark is made.
    EXPECT_EQ(attr(made[1], "data-first"), "<none>");
}

TEST(ImmRuntime, ClassesTextsAndCallsOutsideARun) {
    Document document;
    std::string cls = "a";
    std::string text = "one";
    document.set_imm_view([&] {
        // The class passed here is what counts: "a" in the first run, and an empty one in the
        // second removes the attribute.
        lxb_dom_element_t* p = ui().open_element("p", 7, cls);
        ui().set_class(p, ""); // not a removal
        // An empty name and a name with a space are both ignored; the second is checked below
        // through the attribute lookup.
        ui().set_attr(p, "", "x");
        ui().set_attr(p, "a b", "x");
        ui().append_text_to_current(text);
        ui().append_text_to_current("");
        // A refused tag returns null yet still takes a nesting level, so callers can pair open and
        // close without testing the result.
        EXPECT_EQ(ui().open_element("not a tag", 8), nullptr);
        ui().close_element(); // balances the refused open
        ui().close_element();
        ui().close_element(); // only the body: nothing
    });
    document.tick_imm();
    lxb_dom_element_t* p = lxb_dom_interface_element(
        lxb_dom_interface_node(lxb_html_document_body_element(probe::html_document(document)))->first_child);
    EXPECT_EQ(attr(p, "class"), "a");
    cls.clear();
    text = "two";
    document.invalidate_imm();
    document.tick_imm();
    EXPECT_EQ(attr(p, "class"), "<none>");
    EXPECT_EQ(attr(p, "a b"), "<none>");
    std::size_t length = 0;
    const lxb_char_t* content = lxb_dom_node_text_content(lxb_dom_interface_node(p), &length);
    // The second run replaces the text in place: "two" rather than "onetwo", read through the same
    // p pointer.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(content), length), "two");

    EXPECT_EQ(detail::imm_active_runtime(), nullptr);
    ImmRuntime idle;
    // A runtime that is not in a run refuses to open elements, and its close and append calls must
    // be harmless.
    EXPECT_EQ(idle.open_element("p", 1), nullptr);
    idle.close_element();
    idle.append_text_to_current("x");
}

TEST(ImmRuntime, ClickHandlersLiveOneRun) {
    Document document;
    int clicks = 0;
    bool with_handler = true;
    document.set_imm_view([&] {
        ui().open_element("button", 255);
        if (with_handler) ui().register_click(255, [&] { ++clicks; });
        // Key 1 has no element in this view; the click is found by the key in the id, not by
        // looking for a node.
        ui().register_click(1, {}); // empty: handled, does nothing
        ui().close_element();
    });
    document.tick_imm();
    EXPECT_FALSE(document.imm_dirty());
    // Key 255 is ff in hex, hence this id.
    EXPECT_TRUE(document.invoke_imm_click("orv-imm-00000000000000ff"));
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(document.imm_dirty());
    // In order: uppercase digits, 15 digits, 17 digits, a wrong prefix, a non-hex digit, a
    // well-formed key without a handler, and an empty id.
    for (const char* id : {"orv-imm-00000000000000FF", "orv-imm-0000000000000ff", "orv-imm-00000000000000ff0",
                           "orv-imx-00000000000000ff", "orv-imm-000000000000000g", "orv-imm-0000000000000002", ""})
        EXPECT_FALSE(document.invoke_imm_click(id)) << id;
    EXPECT_TRUE(document.invoke_imm_click("orv-imm-0000000000000001"));

    with_handler = false;
    // No invalidate is needed here, since the click above left the document dirty. The run does
    // not register key 255 again, so its handler is gone.
    document.tick_imm();
    EXPECT_FALSE(document.invoke_imm_click("orv-imm-00000000000000ff"));
    EXPECT_EQ(clicks, 1);
}

struct Counter {
    static inline int constructed = 0;
    static inline int destroyed = 0;
    int value = 0;
};

TEST(ImmRuntime, StateBlocksAreMadeOnceAndGrowWhenAskedBigger) {
    // The counts are static and outlive a test, so they are reset for repeated runs in one
    // process.
    Counter::constructed = Counter::destroyed = 0;
    std::vector<void*> blocks;
    {
        // The inner scope ends the document's life before the last check, so the destruction of
        // the final block can be counted.
        Document document;
        bool bigger = false;
        document.set_imm_view([&] {
            const auto construct = [](void* p) {
                new (p) Counter;
                ++Counter::constructed;
            };
            // Ends the object's life without freeing memory, because the storage belongs to the
            // runtime.
            const auto destroy = [](void* p) {
                static_cast<Counter*>(p)->~Counter();
                ++Counter::destroyed;
            };
            if (!bigger) {
                auto* counter = static_cast<Counter*>(ui().get_or_create_slot(9, sizeof(Counter), alignof(Counter),
                                                                              construct, destroy));
                ++counter->value;
                blocks.push_back(counter);
            } else {
                // The same key asked for 64 bytes aligned to 64: a new block.
                void* wide = ui().get_or_create_slot(9, 64, 64, construct, destroy);
                std::memset(wide, 0xab, 64);
                blocks.push_back(wide);
            }
        });
        document.tick_imm();
        document.invalidate_imm();
        document.tick_imm();
        ASSERT_EQ(blocks.size(), 2u);
        EXPECT_EQ(blocks[0], blocks[1]);
        // One increment per run on the same object gives 2, so the second run neither rebuilt nor
        // reset it.
        EXPECT_EQ(static_cast<Counter*>(blocks[0])->value, 2);
        EXPECT_EQ(Counter::constructed, 1);

        bigger = true;
        document.invalidate_imm();
        document.tick_imm();
        // Growing destroys the old object and constructs one in the new block, giving 1 destroyed
        // and 2 constructed.
        EXPECT_EQ(Counter::destroyed, 1);
        EXPECT_EQ(Counter::constructed, 2);
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(blocks[2]) % 64, 0u);
        document.invalidate_imm();
        document.tick_imm();
        // Once grown, the block satisfies the same request again and is reused.
        EXPECT_EQ(blocks[3], blocks[2]);
        EXPECT_EQ(Counter::constructed, 2);
    }
    EXPECT_EQ(Counter::destroyed, 2); // the document took the last block with it
}

TEST(ImmRuntime, AThrowingViewOrHandlerLeavesTheRuntimeUsable) {
    Document document;
    bool fail = true;
    document.set_imm_view([&] {
        ui().open_element("section", 1);
        ui().open_element("p", 2);
        ui().register_click(2, [] { throw std::runtime_error("click"); });
        // Throws with section and p still open, so the next run must not start from the nesting
        // left behind.
        if (fail) throw std::runtime_error("view");
        ui().close_element();
        ui().close_element();
    });
    EXPECT_THROW(document.tick_imm(), std::runtime_error);
    EXPECT_EQ(detail::imm_active_runtime(), nullptr);
    // A failed run stays dirty, which is why the next tick runs the view again without
    // invalidate_imm.
    EXPECT_TRUE(document.imm_dirty());

    fail = false;
    document.tick_imm();
    EXPECT_FALSE(document.imm_dirty());
    EXPECT_EQ(body_children(document), std::vector<std::string>{"section#orv-imm-0000000000000001"});

    // A run that swept elements before it threw: the document's blocks
    // no longer name them.
    bool reorder = true;
    document.set_imm_view([&] {
        // The aside takes the place of the section, which is swept along with its p before the
        // throw.
        if (reorder) ui().open_element("aside", 9);
        throw std::runtime_error("view");
    });
    // Setting a view is enough to make the document dirty; the tick runs it without
    // invalidate_imm.
    EXPECT_THROW(document.tick_imm(), std::runtime_error);
    EXPECT_EQ(body_children(document), std::vector<std::string>{"aside#orv-imm-0000000000000009"});
    document.layout(400, 300, nullptr);
    // Key 2 was the p inside the swept section, so after the layout it has no box and its width
    // reads 0.
    EXPECT_EQ(document.find_element_rect("#orv-imm-0000000000000002").w, 0);
    document.set_imm_view([&] {
        ui().open_element("section", 1);
        ui().open_element("p", 2);
        ui().register_click(2, [] { throw std::runtime_error("click"); });
        ui().close_element();
        ui().close_element();
    });
    document.tick_imm();

    // The handler's exception reaches the caller, but the active runtime is still cleared and the
    // document marked dirty, as after a normal click.
    EXPECT_THROW(document.invoke_imm_click("orv-imm-0000000000000002"), std::runtime_error);
    EXPECT_EQ(detail::imm_active_runtime(), nullptr);
    EXPECT_TRUE(document.imm_dirty());
    document.tick_imm();
    EXPECT_EQ(body_children(document), std::vector<std::string>{"section#orv-imm-0000000000000001"});
}

} // namespace
} // namespace orvaneui
