// Remote patches: what a pass into a queue records, the exact JSON, the
// escaper, and the queue's weak life (cleared, cut off, destroyed).
#include "view_builder/patch_json.hpp"
#include "orvaneui/remote_patch.hpp"
#include "orvaneui/view.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace orvaneui {
namespace {

// The pointer's type picks the begin that takes a queue; the other begin takes a sink.
void remote_pass(View& view, RemotePatchQueue* queue, const std::function<void(View&)>& build) {
    view.begin(queue);
    build(view);
    view.end();
}

// The JSON and an emptied queue.
std::string take_json(RemotePatchQueue& queue) {
    // Writing the JSON leaves the patches in the queue. Without the clear, the next expectation
    // would see them again.
    std::string json = queue.to_json();
    queue.clear();
    return json;
}

// The button sits directly below the root, so its create_element has no parent key. The index is
// written for every op, and is 0 where it has no use.
constexpr const char* kGoPatches =
    "[{\"op\":\"create_element\",\"id\":\"orv-3b5203e02fac2b88\",\"tag\":\"button\",\"index\":0},"
    "{\"op\":\"set_text\",\"id\":\"orv-3b5203e02fac2b88\",\"value\":\"Go\",\"index\":0},"
    "{\"op\":\"set_attr\",\"id\":\"orv-3b5203e02fac2b88\",\"name\":\"data-orv-name\",\"value\":\"go\",\"index\":0},"
    "{\"op\":\"set_attr\",\"id\":\"orv-3b5203e02fac2b88\",\"name\":\"type\",\"value\":\"button\",\"index\":0}]";

TEST(RemotePatches, OneButtonAsExactJson) {
    View view(ViewTheme::Plain);
    RemotePatchQueue queue;
    WidgetRef go;
    // The ref is kept outside the lambda because the test goes on changing the button after the
    // pass has ended.
    const auto build = [&](View& v) { go = v.button("Go", false, "go"); };
    remote_pass(view, &queue, build);
    EXPECT_EQ(take_json(queue), kGoPatches);
    // Nothing changed: nothing recorded.
    remote_pass(view, &queue, build);
    EXPECT_EQ(queue.to_json(), "[]");
    // Between passes a ref's change goes to the queue of the last pass.
    go.text("Stop");
    EXPECT_EQ(take_json(queue), "[{\"op\":\"set_text\",\"id\":\"orv-3b5203e02fac2b88\",\"value\":\"Stop\",\"index\":0}]");
    // An empty value loses its key in the JSON, so a set_attr without value stands for the empty
    // string. Between passes the set and the removal are both recorded and do not cancel out.
    go.attr("title", "").remove_attr("title");
    EXPECT_EQ(take_json(queue),
              "[{\"op\":\"set_attr\",\"id\":\"orv-3b5203e02fac2b88\",\"name\":\"title\",\"index\":0},"
              "{\"op\":\"remove_attr\",\"id\":\"orv-3b5203e02fac2b88\",\"name\":\"title\",\"index\":0}]");
}

TEST(RemotePatches, StructureFirstThenAttributesInPreOrder) {
    View view(ViewTheme::Plain);
    RemotePatchQueue queue;
    const auto build = [](View& v, bool second) {
        {
            // The inner block closes the list before the paragraph is built, which makes the
            // paragraph a sibling of the list at index 1 and not its third child.
            View::Scope list = v.element("ul", "list", "l");
            v.element_ref("li", "", "a").text("one");
            // A bare text is a node of its own: it is recorded as create_text with its parent and
            // index, then as set_text. The raw HTML after it leaves no patch.
            v.text("tail");
            v.html("<b>never sent</b>");
        }
        if (second) v.paragraph("p");
    };
    remote_pass(view, &queue, [&](View& v) { build(v, true); });
    const WidgetNode& ul = view.root().children[0];
    const WidgetNode& li = ul.children[0];
    const WidgetNode& text = ul.children[1];
    const WidgetNode& p = view.root().children[1];
    // Copies of the ids: the next pass drops the paragraph, and its id is still needed to check
    // the removal.
    const std::string u = ul.dom_id, l = li.dom_id, t = text.dom_id, q = p.dom_id;
    EXPECT_EQ(take_json(queue),
              "[{\"op\":\"create_element\",\"id\":\"" + u + "\",\"tag\":\"ul\",\"index\":0},"
              "{\"op\":\"create_element\",\"id\":\"" + l + "\",\"parent\":\"" + u + "\",\"tag\":\"li\",\"index\":0},"
              "{\"op\":\"set_text\",\"id\":\"" + l + "\",\"value\":\"one\",\"index\":0},"
              "{\"op\":\"create_text\",\"id\":\"" + t + "\",\"parent\":\"" + u + "\",\"index\":1},"
              "{\"op\":\"set_text\",\"id\":\"" + t + "\",\"value\":\"tail\",\"index\":0},"
              "{\"op\":\"create_element\",\"id\":\"" + q + "\",\"tag\":\"p\",\"index\":1},"
              "{\"op\":\"set_text\",\"id\":\"" + q + "\",\"value\":\"p\",\"index\":0},"
              "{\"op\":\"set_attr\",\"id\":\"" + u + "\",\"name\":\"data-orv-name\",\"value\":\"l\",\"index\":0},"
              "{\"op\":\"set_attr\",\"id\":\"" + u + "\",\"name\":\"class\",\"value\":\"list\",\"index\":0},"
              "{\"op\":\"set_attr\",\"id\":\"" + l + "\",\"name\":\"data-orv-name\",\"value\":\"a\",\"index\":0}]");
    // Dropping the paragraph records its removal.
    remote_pass(view, &queue, [&](View& v) { build(v, false); });
    // A removal names its node by id alone. The index stays 0 although the paragraph stood at 1.
    EXPECT_EQ(take_json(queue), "[{\"op\":\"remove\",\"id\":\"" + q + "\",\"index\":0}]");
}

TEST(RemotePatches, WhereMutationsGoBetweenPasses) {
    using Build = std::function<void(View&)>;
    struct Case {
        const char* what;
        // The owning pointer is passed by reference so that a row can destroy the queue while the
        // view still knows it.
        std::function<void(View&, const Build&, std::unique_ptr<RemotePatchQueue>&)> between;
        // Whether a text changed through a ref after this step still reaches the queue.
        bool recorded;
    };
    const Case cases[] = {
        {"nothing installed", [](View&, const Build&, auto&) {}, true},
        {"a host dispatch cuts the queue off",
         [](View& v, const Build&, auto&) { v.set_mutation_dispatch([](const View::Mutation&) {}); }, false},
        {"removing the dispatch again leaves it cut off",
         [](View& v, const Build&, auto&) {
             v.set_mutation_dispatch([](const View::Mutation&) {});
             v.set_mutation_dispatch(nullptr);
         },
         false},
        {"a pass with a null queue forgets it",
         [](View& v, const Build& build, auto&) {
             // The cast picks the begin that takes a queue. A plain nullptr, as in the next row,
             // picks the one that takes a sink, and that one leaves the last queue in place.
             v.begin(static_cast<RemotePatchQueue*>(nullptr));
             build(v);
             v.end();
         },
         false},
        {"a pass into a sink keeps it",
         [](View& v, const Build& build, auto&) {
             v.begin(nullptr);
             build(v);
             v.end();
         },
         true},
        {"the queue was destroyed", [](View&, const Build&, auto& owned) { owned.reset(); }, false},
    };
    for (const Case& c : cases) {
        // Queue and view are new for each row, so a dispatch or a cut-off queue does not carry
        // over to the next.
        auto owned = std::make_unique<RemotePatchQueue>();
        View view(ViewTheme::Plain);
        WidgetRef r;
        const Build build = [&](View& v) { r = v.paragraph("a", "", "p"); };
        remote_pass(view, owned.get(), build);
        c.between(view, build, owned);
        // Drops what the first pass recorded, so that the size below counts the text change alone.
        if (owned) owned->clear();
        r.text("b"); // must not crash whatever happened to the queue
        EXPECT_EQ(r.text_value(), "b") << c.what;
        if (owned) {
            EXPECT_EQ(owned->size(), c.recorded ? 1u : 0u) << c.what;
        }
    }
}

TEST(RemotePatches, QueueLifeAcrossPasses) {
    View view(ViewTheme::Tavrin);
    const auto build = [](View& v, const char* label) { v.button(label, false, "b"); };
    // A pass without a queue builds the tree and records nothing; a later
    // remote pass records only the differences against it.
    RemotePatchQueue queue;
    // A patch put in by hand shows that the pass with a null queue neither adds to this queue nor
    // empties it: the size stays 1.
    queue.push(RemotePatch{RemotePatchOp::Remove, "orv-x", "", "", "", "", 0});
    view.begin(static_cast<RemotePatchQueue*>(nullptr));
    build(view, "one");
    view.end();
    EXPECT_EQ(queue.size(), 1u);
    queue.clear();
    // The button exists from the pass before, so going from one to two takes a single set_text and
    // no creation.
    remote_pass(view, &queue, [&](View& v) { build(v, "two"); });
    const std::string id = view.root().children[0].dom_id;
    EXPECT_EQ(take_json(queue), "[{\"op\":\"set_text\",\"id\":\"" + id + "\",\"value\":\"two\",\"index\":0}]");

    // A queue destroyed in the middle of a pass takes nothing more.
    const auto paragraph = [](View& v) { v.paragraph("new"); };
    {
        auto doomed = std::make_unique<RemotePatchQueue>();
        view.begin(doomed.get());
        build(view, "three");
        // The view is left in mid-pass without its queue. The paragraph built next must still
        // enter the tree, and the steps below rely on finding it there.
        doomed.reset();
        paragraph(view);
        view.end();
    }
    // A nested begin with another queue does not redirect the pass.
    RemotePatchQueue other;
    view.begin(&queue);
    // Passes nest: the first end closes this inner one, and the paragraph after it still belongs
    // to the outer pass, which runs until the second end.
    view.begin(&other);
    build(view, "four");
    view.end();
    paragraph(view);
    view.end();
    EXPECT_TRUE(other.empty());
    EXPECT_EQ(queue.size(), 1u); // "four"; the paragraph was already built
    // A pass without a sink sends its texts as changes outside a pass are
    // sent: to the queue of the last remote pass.
    view.begin(nullptr);
    // The last remote pass went to queue, so the new label joins "four" there and makes two
    // patches. The paragraph is unchanged and adds none.
    build(view, "five");
    paragraph(view);
    view.end();
    EXPECT_EQ(queue.size(), 2u);
    EXPECT_EQ(queue.patches().back().value, "five");
}

TEST(RemotePatches, SinkSlotsAndTheUnknownOp) {
    RemotePatchQueue queue;
    RemotePatchSink sink(&queue);
    // These nodes belong to no view. The sink works from the fields of the node it is given, so
    // the id and the tag are set by hand.
    WidgetNode node;
    node.dom_id = "orv-1";
    node.tag = "div";
    WidgetNode anonymous;
    sink.reset();
    // Raw HTML has no patch op, so creating or setting it leaves the queue empty, just as the
    // reset does.
    sink.create_raw_html(node, nullptr, 3);
    sink.set_raw_html(node, "<b>x</b>");
    sink.remove(anonymous); // no dom id: nothing
    EXPECT_TRUE(queue.empty());
    sink.remove(node);
    // A value outside the named ops is written as "unknown", with its empty id kept and the other
    // empty strings left out. The index is the largest 64-bit unsigned number and must come out
    // with all its digits.
    queue.push(RemotePatch{static_cast<RemotePatchOp>(6), "", "", "", "", "", 18446744073709551615ull});
    EXPECT_EQ(queue.to_json(), "[{\"op\":\"remove\",\"id\":\"orv-1\",\"index\":0},"
                               "{\"op\":\"unknown\",\"id\":\"\",\"index\":18446744073709551615}]");
    // An unbound sink records nothing.
    RemotePatchSink unbound;
    // The default-built sink has no queue to write to, so this call must do nothing and must not
    // fail.
    unbound.create_element(node, nullptr, 0);
    EXPECT_EQ(unbound.queue(), nullptr);
    EXPECT_EQ(queue.size(), 2u);
}

TEST(RemotePatches, EscapeTable) {
    const std::pair<std::string, std::string> cases[] = {
        {"a\"b\\c\td\x01" "e", "a\\\"b\\\\c\\td\\u0001e"},
        {"\b\f\n\r\x1b", "\\b\\f\\n\\r\\u001b"},
        {std::string("\0", 1), "\\u0000"},
        {"a/b \x7f", "a/b \x7f"},
        {"caf\xc3\xa9 \xf0\x9f\x99\x82 \xe2\x82\xac", "caf\xc3\xa9 \xf0\x9f\x99\x82 \xe2\x82\xac"},
        // Each byte outside well-formed UTF-8 becomes U+FFFD.
        {"\xff", "\xef\xbf\xbd"},
        {"a\xc3", "a\xef\xbf\xbd"},
        {"\xe2\x82x", "\xef\xbf\xbd\xef\xbf\xbdx"},
        {"\xc0\xaf", "\xef\xbf\xbd\xef\xbf\xbd"},
        {"\xed\xa0\x80", "\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd"},
        {"\x80\"", "\xef\xbf\xbd\\\""},
        {"", ""},
    };
    // A bad byte does not upset what follows it: in the row with 0x80 and a quote, the byte is
    // replaced and the quote is still escaped.
    for (const auto& [in, out] : cases) {
        std::string escaped;
        detail::patch_json_escape(escaped, in);
        EXPECT_EQ(escaped, out) << in;
    }
    // Through a whole pass: a name, a value and a text.
    View view(ViewTheme::Plain);
    RemotePatchQueue queue;
    // The same rules reach the text and the attribute value: 0xff becomes U+FFFD, and the quote
    // and the backslash in data-a are escaped. The name __p brings no data-orv-name attribute,
    // unlike go in the button test.
    remote_pass(view, &queue, [](View& v) { v.paragraph("x\xff", "", "__p").attr("data-a", "q\"\\"); });
    const std::string id = view.root().children[0].dom_id;
    EXPECT_EQ(queue.to_json(), "[{\"op\":\"create_element\",\"id\":\"" + id + "\",\"tag\":\"p\",\"index\":0},"
                               "{\"op\":\"set_text\",\"id\":\"" + id + "\",\"value\":\"x\xef\xbf\xbd\",\"index\":0},"
                               "{\"op\":\"set_attr\",\"id\":\"" + id + "\",\"name\":\"data-a\",\"value\":\"q\\\"\\\\\","
                               "\"index\":0}]");
}

} // namespace
} // namespace orvaneui
