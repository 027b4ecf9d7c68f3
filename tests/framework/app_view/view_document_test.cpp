// Passes diffed into a live document through its own sink, checked against a
// fresh document that receives the same tree whole (replay_view_node).
#include "support/view_nodes.hpp"

#include "view_builder/replay_view_node.hpp"
#include "document/document_impl.hpp"
#include "orvaneui/document.hpp"
#include "support/document_probe.hpp"

#include <lexbor/html/interfaces/document.h>
#include <lexbor/html/serialize.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>
#include <source_location>
#include <string>
#include <vector>

namespace orvaneui {
namespace {

// Starting page for the live document and for the replay one, so the two can be compared as plain
// strings. The serializer quotes the attribute, which is why the expected markup reads
// id="orv-root".
constexpr const char* kShell = "<html><body><div id=orv-root></div></body></html>";

// The markup under the body.
std::string body_markup(Document& document) {
    // Serializes what lies inside the body, without the body tag itself.
    lxb_html_document_t* html = probe::html_document(document);
    lxb_dom_node_t* body = lxb_dom_interface_node(lxb_html_document_body_element(html));
    lexbor_str_t str{};
    EXPECT_EQ(lxb_html_serialize_deep_str(body, &str), LXB_STATUS_OK);
    // The text is copied out before the lexbor string goes back to the document's own text pool.
    // The last argument is false because the string header lives on the stack.
    std::string out(reinterpret_cast<const char*>(str.data), str.length);
    lexbor_str_destroy(&str, body->owner_document->text, false);
    return out;
}

// One pass of the View into the document's sink, as a host runs it.
void diff_into(Document& document, View& view, const std::function<void(View&)>& build) {
    // The begin and end calls bracket one whole pass, and the document is read after the batch has
    // ended. ASSERT_NE leaves just this helper, which therefore has to return void; the calling
    // test carries on.
    ViewSink* sink = document.begin_view_mutations();
    ASSERT_NE(sink, nullptr);
    view.begin(sink);
    build(view);
    view.end();
    document.end_view_mutations();
}

// A fresh document that receives the View's whole tree.
std::string replayed(const View& view) {
    // Walks the View's finished tree, not its mutations, so the result does not depend on how many
    // passes led there. Comparing it with the live document shows whether the diffs added up to
    // the same page.
    Document fresh;
    fresh.set_html(kShell);
    ViewSink* sink = fresh.begin_view_mutations();
    const auto& children = view.root().children;
    // Each top-level widget is sent with a null parent and its position, which puts it directly
    // under orv-root.
    for (std::size_t i = 0; i < children.size(); ++i) detail::replay_view_node(*sink, children[i], nullptr, i);
    fresh.end_view_mutations();
    return body_markup(fresh);
}

// Both paragraphs come from one line of the loop and have no key, so only their order within the
// pass tells them apart. The title changes in each pass and the last pass adds lang to the second
// one, so a mix-up would show in the markup.
TEST(ViewDocument, UnkeyedParagraphsFromOneLoopKeepTheirOwnElements) {
    Document document;
    document.set_html(kShell);
    View view(ViewTheme::Tavrin);
    for (int pass = 0; pass < 3; ++pass) {
        diff_into(document, view, [pass](View& v) {
            int i = 0;
            for (const char* text : {"first", "second"}) {
                WidgetNode& p = test::paragraph(v, text);
                v.set_attr(p, "title", std::string(text) + "-" + std::to_string(pass));
                // The counter test stands first so that i advances in every pass; behind the pass
                // test, short-circuiting would skip the increment.
                if (i++ == 1 && pass == 2) v.set_attr(p, "lang", "en");
            }
        });
    }
    EXPECT_EQ(body_markup(document), "<div id=\"orv-root\"><p title=\"first-2\">first</p>"
                                     "<p title=\"second-2\" lang=\"en\">second</p></div>");
    EXPECT_EQ(body_markup(document), replayed(view));
    // And a pass that drops the second removes exactly that one.
    diff_into(document, view, [](View& v) {
        // The title repeats the value of the previous pass, leaving the missing second paragraph
        // as the sole difference.
        for (const char* text : {"first"}) v.set_attr(test::paragraph(v, text), "title", "first-2");
    });
    EXPECT_EQ(body_markup(document), "<div id=\"orv-root\"><p title=\"first-2\">first</p></div>");
}

// The same builder runs once with the document's sink and once with none, where the View just
// keeps its tree. The expected markup also pins down that the "__html" key is not written as
// data-orv-name and that raw markup gets no wrapper element.
TEST(ViewDocument, ANullSinkPassReplayedGivesTheDocumentAPassWithTheSinkGives) {
    const auto build = [](View& v) {
        View::Scope box = v.container("panel", "box");
        test::paragraph(v, "hello", "greeting");
        test::text_node(v, "plain ");
        test::html_node(v, "<b>bold</b>", "__html");
    };
    Document direct;
    direct.set_html(kShell);
    View with_sink(ViewTheme::Plain);
    diff_into(direct, with_sink, build);

    View without(ViewTheme::Plain);
    without.begin(nullptr);
    build(without);
    without.end();
    EXPECT_EQ(replayed(without), body_markup(direct));
    EXPECT_EQ(body_markup(direct), "<div id=\"orv-root\"><div data-orv-name=\"box\" class=\"panel\">"
                                   "<p data-orv-name=\"greeting\">hello</p>plain <b>bold</b></div></div>");
}

TEST(ViewDocument, ChildrenAppendedThroughTheHostsDispatchArriveWithTheirNames) {
    Document document;
    document.set_html(kShell);
    View view(ViewTheme::Plain);
    diff_into(document, view, [](View& v) { View::Scope list = v.container("", "list"); });
    // What the host installs: each change in a batch of its own.
    view.set_mutation_dispatch([&](const View::Mutation& mutation) {
        // With no sink the mutation is skipped along with the matching end call.
        if (ViewSink* sink = document.begin_view_mutations()) {
            mutation(*sink);
            document.end_view_mutations();
        }
    });
    // The appended item has to be findable by name on the next line, with no pass in between.
    view.find_widget("list").append([](View& v) { test::paragraph(v, "new", "item"); });
    view.find_widget("item").attr("title", "t");
    EXPECT_EQ(body_markup(document), "<div id=\"orv-root\"><div data-orv-name=\"list\">"
                                     "<p data-orv-name=\"item\" title=\"t\">new</p></div></div>");
    // Checks that the View's own tree took both changes too, since the replay is made from that
    // tree alone.
    EXPECT_EQ(body_markup(document), replayed(view));
}

// --- the random builder ---------------------------------------------------------

// Distinct call sites for unkeyed nodes, one per line.
const std::source_location kSites[] = {
    std::source_location::current(),
    std::source_location::current(),
    std::source_location::current(),
};

// The test's own description of one node, kept between passes and edited at random. The View is
// rebuilt from it in each pass.
struct Model {
    // The order matters: the value indexes kKinds in build, and comparisons with Leaf separate the
    // elements, which take attributes and classes, from text and raw markup.
    enum Type { Box, Leaf, Text, Html } type = Box;
    std::string tag;
    std::string key; // "", "__..." or public (possibly repeated)
    // Index into kSites. Unkeyed siblings with the same value look like nodes made by one loop.
    int site = 0;
    std::string classes;
    std::string text;
    std::vector<WidgetNode::Attribute> attrs; // set every pass, in order
    std::vector<std::string> styles;          // each written as "style" in one pass
    std::vector<std::string> drop;            // removed in the next pass only
    // Held by value, so inserting or erasing a child invalidates pointers to its siblings.
    std::vector<Model> children;
};

// Owns the model tree and applies edits to it between passes. The seed makes runs repeatable with
// one standard library; uniform_int_distribution may draw differently in another.
class RandomTree {
public:
    explicit RandomTree(unsigned seed) : rng_(seed) {}

    // The root itself is never opened; its children become the top-level widgets. The model is not
    // const here because building uses up the pending removals.
    void build(View& v) {
        for (Model& child : root_.children) build(v, child);
    }

    // One to three random edits (sometimes none).
    void edit() {
        const int edits = pick(4);
        for (int i = 0; i < edits; ++i) edit_once();
    }

private:
    // Gives 0 to n - 1, so n must be at least 1. Callers check for an empty list before picking
    // from it.
    int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }
    // The reference points into the temporary list, so the value must be used or copied within the
    // calling statement.
    template <class T>
    const T& one_of(std::initializer_list<T> list) {
        return *(list.begin() + pick(int(list.size())));
    }

    void build(View& v, Model& m) {
        static constexpr WidgetKind kKinds[] = {WidgetKind::Container, WidgetKind::Heading, WidgetKind::Text,
                                                WidgetKind::RawHtml};
        const bool box = m.type == Model::Box;
        // Only boxes are opened for children, and they need the matching close_node below; the
        // other kinds get their text instead.
        WidgetNode& node = v.open_node(kKinds[m.type], m.tag, m.classes, m.key, kSites[m.site], box);
        // Removals go before the sets. If one round of edits drops title and then sets it to v2,
        // drop holds title and attrs holds title=v2, and the node ends up with v2. The other order
        // would lose it.
        for (const std::string& name : m.drop) v.remove_attr(node, name);
        m.drop.clear();
        for (const auto& [name, value] : m.attrs) v.set_attr(node, name, value);
        for (const std::string& style : m.styles) v.set_attr(node, "style", style);
        if (box) {
            for (Model& child : m.children) build(v, child);
            v.close_node();
        } else {
            v.set_text(node, m.text);
        }
    }

    Model random_node(int depth) {
        Model m;
        // From depth 3 on the type is 1 to 3, never Box, which ends the recursion. Inserts start
        // at depth 1, so a new subtree has at most three levels, though it may land deep inside
        // the existing tree.
        m.type = depth < 3 ? Model::Type(pick(4)) : Model::Type(1 + pick(3));
        switch (m.type) {
        case Model::Box: m.tag = one_of({"div", "section", "ul"}); break;
        case Model::Leaf: m.tag = one_of({"p", "span", "h2"}); break;
        case Model::Text: m.tag = "#text"; break;
        case Model::Html: m.tag = "#html"; break;
        }
        // Half of the choices are no key. "row" and the fifty "k" names are a small pool, so
        // repeated public names do turn up.
        m.key = one_of<std::string>({"", "", "", "__inner", "row", "k" + std::to_string(pick(50))});
        m.site = pick(3);
        if (m.type <= Model::Leaf) m.classes = one_of({"", "", "a", "a b"});
        retext(m);
        if (m.type == Model::Box) {
            const int n = pick(4);
            for (int i = 0; i < n; ++i) m.children.push_back(random_node(depth + 1));
        }
        return m;
    }

    void retext(Model& m) {
        if (m.type == Model::Html) {
            m.text = one_of({"<b>x</b>", "<i>y</i>z", "<em>e</em>"});
        } else if (m.type != Model::Box) {
            // The appended digit keeps the text from being empty: "" becomes "0", "1" or "2". The
            // draw may also give the old text again, making the edit a change of nothing.
            m.text = one_of({"", "t", "text", "more text"}) + std::to_string(pick(3));
        }
    }

    // Every node in document order with its parent.
    void collect(Model& parent, std::vector<std::pair<Model*, Model*>>& out) {
        // The pairs point into the children vectors and hold until the next insert or erase, so
        // edit_once collects them afresh and makes a single kind of change.
        for (Model& child : parent.children) {
            out.emplace_back(&parent, &child);
            collect(child, out);
        }
    }

    void edit_once() {
        std::vector<std::pair<Model*, Model*>> all;
        collect(root_, all);
        // The root comes first, so an insert has a box to go into even when the tree is empty.
        std::vector<Model*> boxes{&root_};
        for (auto& [parent, node] : all) {
            if (node->type == Model::Box) boxes.push_back(node);
        }
        // An empty tree can only be inserted into, as every other edit needs an existing node.
        const int op = all.empty() ? 0 : pick(9);
        Model* target = all.empty() ? nullptr : all[pick(int(all.size()))].second;
        switch (op) {
        case 0: { // insert somewhere (a new first child recreates its siblings)
            Model* box = boxes[pick(int(boxes.size()))];
            // The extra 1 allows the position after the last child.
            const int at = pick(int(box->children.size()) + 1);
            Model node = random_node(1);
            if (pick(3) == 0) { // twice from one call site, as a loop does
                // Both copies keep the same site and lose their key, so order alone distinguishes
                // them. The keys of any descendants are copied as they are, which yields repeated
                // names.
                node.key.clear();
                box->children.insert(box->children.begin() + at, node);
                retext(node);
            }
            box->children.insert(box->children.begin() + at, node);
            break;
        }
        case 1: { // remove
            auto [parent, node] = all[pick(int(all.size()))];
            // The node lies inside its parent's vector, so the pointer difference is its index.
            parent->children.erase(parent->children.begin() + (node - parent->children.data()));
            break;
        }
        case 2: retext(*target); break;
        case 3: { // set or change an attribute
            // Text and raw markup have no attributes, so this edit passes them by.
            if (target->type > Model::Leaf) break;
            const std::string name = one_of<std::string>({"title", "lang", "data-x"});
            const std::string value = "v" + std::to_string(pick(4));
            auto it = std::find_if(target->attrs.begin(), target->attrs.end(),
                                   [&](const auto& a) { return a.first == name; });
            // An existing attribute keeps its place and a new one goes last, which shows in the
            // order of the serialized markup.
            if (it != target->attrs.end()) {
                it->second = value;
            } else {
                target->attrs.emplace_back(name, value);
            }
            break;
        }
        case 4: { // stop setting an attribute and remove it
            if (target->attrs.empty()) break;
            const auto it = target->attrs.begin() + pick(int(target->attrs.size()));
            // The name is copied before the erase destroys it.
            target->drop.push_back(it->first);
            target->attrs.erase(it);
            break;
        }
        case 5: { // styles, sometimes written twice in one pass
            if (target->type > Model::Leaf) break;
            target->styles.clear();
            const int n = pick(3);
            for (int i = 0; i < n; ++i) target->styles.push_back(one_of({"color:red", "margin:1px;color:blue", "padding:2px"}));
            // With no style left to write, the attribute is queued for removal, even if the node
            // never had one. A later edit in the same round can still set it, as build removes
            // first.
            if (n == 0) target->drop.push_back("style");
            break;
        }
        case 6: // retag
            // A section or ul turns into a div, and a div into a section. The key and site stay,
            // so the next pass meets a known widget under another tag.
            if (target->type == Model::Box) target->tag = target->tag == "div" ? "section" : "div";
            if (target->type == Model::Leaf) target->tag = target->tag == "p" ? "span" : "p";
            break;
        case 7: target->key = one_of<std::string>({"", "__inner", "row", "k" + std::to_string(pick(50))}); break;
        case 8: if (target->type <= Model::Leaf) target->classes = one_of({"", "a", "a b", "c"}); break;
        }
    }

    std::mt19937 rng_;
    Model root_;
};

// The names in the View's tree, in document order.
std::vector<std::string> widget_names(const View& view) {
    std::vector<std::string> names;
    // An explicit stack replaces recursion. Children are pushed last to first so that they are
    // popped in document order, which keeps the index drawn by the renaming step repeatable.
    std::vector<const WidgetNode*> pending{&view.root()};
    while (!pending.empty()) {
        const WidgetNode* n = pending.back();
        pending.pop_back();
        if (!n->name.empty()) names.push_back(n->name);
        for (auto it = n->children.rbegin(); it != n->children.rend(); ++it) pending.push_back(&*it);
    }
    return names;
}

// Diffs pile up in one document for the whole run, while each pass is checked against a page built
// from nothing.
TEST(ViewDocument, RandomBuilderDiffsMatchAFreshReplayForTwoHundredPasses) {
    Document document;
    document.set_html(kShell);
    View view(ViewTheme::Tavrin);
    // As a host does: a change between passes goes to the document at once.
    view.set_mutation_dispatch([&](const View::Mutation& mutation) {
        if (ViewSink* sink = document.begin_view_mutations()) {
            mutation(*sink);
            document.end_view_mutations();
        }
    });
    RandomTree tree(20240611u);
    // A generator of its own, so the renames do not shift the sequence of tree edits.
    std::mt19937 renames(7u);
    for (int pass = 0; pass < 200; ++pass) {
        tree.edit();
        // Now and then a widget is renamed between passes, which the next
        // pass's repeat checks must see.
        const std::vector<std::string> names = widget_names(view);
        // The empty check also guards the modulo below. About one pass in four renames a widget,
        // to a name from the pool the tree's keys use, so it can clash with one. The model is not
        // told, and the next pass brings the old key again.
        if (!names.empty() && renames() % 4 == 0) {
            view.find_widget(names[renames() % names.size()]).named(renames() % 2 ? "row" : "k" + std::to_string(renames() % 50));
        }
        diff_into(document, view, [&](View& v) { tree.build(v); });
        // Stops at the first pass that differs, since later passes would build on the wrong
        // document.
        ASSERT_EQ(body_markup(document), replayed(view)) << "pass " << pass;
    }
}

} // namespace
} // namespace orvaneui
