// The devtools DOM replies through the real queues: the root, children with
// their node ids, the cuts of long texts, markup and the box model, stale ids,
// and that typed password text never reaches a reply.
#include "support/dispatch_page.hpp"
#include "support/tools_queue.hpp"

#include "orvaneui/dom_handle.hpp"
#include "support/document_probe.hpp"

#include <gtest/gtest.h>

#include <string>

namespace orvaneui {
namespace {

using Kind = detail::ToolsCommandKind;
using test::NodeId;

class ToolsDom : public test::DispatchPage {
protected:
    std::uint32_t doc_id() { return probe::document_id(document); }
    NodeId nid(std::uint32_t slot, std::uint32_t generation = 1) { return {doc_id(), slot, generation}; }
    NodeId nid(const DomHandle& h) { return {h.document_id, h.node_slot, h.generation}; }
    // The JSON of a node id.
    std::string id_json(std::uint32_t slot, std::uint32_t generation = 1) {
        return "[" + std::to_string(doc_id()) + "," + std::to_string(slot) + "," + std::to_string(generation) + "]";
    }
    std::string ask(Kind kind, NodeId id = {}, std::int64_t request = 7) {
        return test::ask(document, test::tools_command(kind, request, id));
    }
    static std::string result(std::string_view body) { return "{\"id\":7,\"result\":" + std::string(body) + "}"; }
    static std::string error(int code, std::string_view message) {
        return "{\"id\":7,\"error\":{\"code\":" + std::to_string(code) + ",\"message\":\"" + std::string(message) + "\"}}";
    }
};

constexpr const char* kSmallPage = "<html><head><title>T</title><style>div{height:20px}</style></head>"
                                   "<body style='margin:0'>\n"
                                   "  <div id=a class='x y' title='say \"hi\"'>Hello <b>world</b></div>\n"
                                   "  <p style='margin:0;height:10px'>second</p>\n"
                                   "</body></html>";

TEST_F(ToolsDom, EmptyDocumentAnswersNoDocumentOrStaleAndUnknownKinds) {
    EXPECT_EQ(ask(Kind::DomDocument), error(-32011, "no document"));
    EXPECT_EQ(ask(Kind::DomHtml), error(-32011, "no document"));
    EXPECT_EQ(ask(Kind::DomChildren), error(-32010, "stale node"));
    EXPECT_EQ(ask(Kind::CssBoxModel), error(-32010, "stale node"));
    EXPECT_EQ(ask(Kind::Stylesheets), result("{\"sheets\":[]}"));
    EXPECT_EQ(ask(Kind::StylesheetText), error(-32012, "no such stylesheet"));
    EXPECT_EQ(test::ask(document, test::tools_command(static_cast<Kind>(9), 1234)),
              "{\"id\":1234,\"error\":{\"code\":-32601,\"message\":\"unknown method\"}}");
    Document moved(std::move(document)); // a Document without a record
    EXPECT_EQ(ask(Kind::DomDocument), error(-32011, "no document"));
    EXPECT_EQ(ask(Kind::Stylesheets), result("{\"sheets\":[]}"));
}

TEST_F(ToolsDom, WalksASmallPageSlotBySlotInTheOrderNodesWereWritten) {
    load(kSmallPage);
    EXPECT_EQ(ask(Kind::DomDocument),
              result("{\"root\":{\"nid\":" + id_json(1) +
                     ",\"tag\":\"html\",\"children\":2,\"rect\":[0,0,0,0],\"attrs\":[]}}"));
    EXPECT_EQ(ask(Kind::DomChildren, nid(1)),
              result("{\"nodes\":[{\"nid\":" + id_json(2) +
                     ",\"tag\":\"head\",\"children\":2,\"rect\":[0,0,0,0],\"attrs\":[]},{\"nid\":" + id_json(3) +
                     ",\"tag\":\"body\",\"children\":2,\"rect\":[0,0,0,0],\"attrs\":[[\"style\",\"margin:0\"]]}]}"));
    // Whitespace between the body's elements is neither listed nor counted.
    EXPECT_EQ(ask(Kind::DomChildren, nid(3)),
              result("{\"nodes\":[{\"nid\":" + id_json(4) +
                     ",\"tag\":\"div\",\"children\":2,\"rect\":[0,0,800,20],\"attrs\":[[\"id\",\"a\"],[\"class\",\"x "
                     "y\"],[\"title\",\"say \\\"hi\\\"\"]]},{\"nid\":" +
                     id_json(5) +
                     ",\"tag\":\"p\",\"children\":1,\"rect\":[0,20,800,10],\"attrs\":[[\"style\",\"margin:0;height:"
                     "10px\"]]}]}"));
    EXPECT_EQ(ask(Kind::DomChildren, nid(4)),
              result("{\"nodes\":[{\"nid\":" + id_json(6) + ",\"tag\":\"#text\",\"children\":0,\"text\":\"Hello\"},{\"nid\":" +
                     id_json(7) + ",\"tag\":\"b\",\"children\":1,\"rect\":[0,0,0,0],\"attrs\":[]}]}"));
    // Asking again keeps every node in its slot.
    EXPECT_EQ(ask(Kind::DomChildren, nid(1)).find(id_json(3)) != std::string::npos, true);
    EXPECT_EQ(probe::record_of(document)->weak_slots.size(), 7u);
    // A node id and a DomHandle of the same element are the same numbers.
    const DomHandle a = document.weak_handle_for_id("a");
    EXPECT_EQ(nid(a), nid(4));
}

TEST_F(ToolsDom, ChildrenStopAt512ThenSayTruncated) {
    std::string html = "<body><div id=list>";
    for (int i = 0; i < 600; ++i) html += "<i></i>";
    load(html + "</div></body>");
    const NodeId list = nid(document.weak_handle_for_id("list"));
    const std::string reply = ask(Kind::DomChildren, list);
    const std::string first = "{\"nid\":" + id_json(2) + ",\"tag\":\"i\",\"children\":0,\"rect\":";
    const std::string last = "{\"nid\":" + id_json(513) + ",\"tag\":\"i\",";
    EXPECT_EQ(reply.rfind("{\"id\":7,\"result\":{\"nodes\":[" + first, 0), 0u) << reply.substr(0, 200);
    EXPECT_NE(reply.find(last), std::string::npos);
    EXPECT_EQ(reply.find("{\"nid\":" + id_json(514)), std::string::npos);
    EXPECT_EQ(reply.substr(reply.size() - 22), "]}],\"truncated\":true}}");
    EXPECT_EQ(probe::record_of(document)->weak_slots.size(), 513u);

    // The list's own node object counts all 600.
    ask(Kind::DomDocument);          // html: slot 514
    ask(Kind::DomChildren, nid(514)); // head 515, body 516
    EXPECT_NE(ask(Kind::DomChildren, nid(516)).find("{\"nid\":" + id_json(1) + ",\"tag\":\"div\",\"children\":600,"),
              std::string::npos);
}

TEST_F(ToolsDom, TextsAreCollapsedAndCutBeforeTheCharacterHoldingByte160) {
    std::string e_acute = "\xc3\xa9";
    std::string long_text = "a";
    for (int i = 0; i < 150; ++i) long_text += e_acute; // 301 bytes
    std::string expected = "a";
    for (int i = 0; i < 79; ++i) expected += e_acute; // 159 bytes
    load("<body><p id=p>" + long_text + "</p><p id=q>  two\t\n words  </p><p id=r>" + std::string(160, 'x') +
         "</p></body>");
    const auto text_of = [&](std::string_view id) {
        const std::string reply = ask(Kind::DomChildren, nid(document.weak_handle_for_id(id)));
        const std::size_t at = reply.find("\"text\":\"");
        return at == std::string::npos ? reply : reply.substr(at + 8, reply.size() - at - 8 - 5);
    };
    EXPECT_EQ(text_of("p"), expected);
    EXPECT_EQ(text_of("q"), "two words");
    EXPECT_EQ(text_of("r"), std::string(160, 'x')) << "exactly 160 bytes stay whole";
}

TEST_F(ToolsDom, HtmlOfTheRootOrOfANode) {
    load("<body><div id=a data-x='1 &amp; 2'>one<br>two</div></body>");
    EXPECT_EQ(ask(Kind::DomHtml),
              result("{\"html\":\"<html><head></head><body><div id=\\\"a\\\" data-x=\\\"1 &amp; 2\\\">one<br>two</div>"
                     "</body></html>\"}"));
    const DomHandle a = document.weak_handle_for_id("a");
    EXPECT_EQ(ask(Kind::DomHtml, nid(a)),
              result("{\"html\":\"<div id=\\\"a\\\" data-x=\\\"1 &amp; 2\\\">one<br>two</div>\"}"));
    // A text node's markup is its text.
    ask(Kind::DomChildren, nid(a));
    EXPECT_EQ(ask(Kind::DomHtml, nid(a.node_slot + 1)), result("{\"html\":\"one\"}"));
    // Only a document id and a generation that are both set name a node.
    EXPECT_EQ(ask(Kind::DomHtml, {0, a.node_slot, a.generation}), ask(Kind::DomHtml));
    EXPECT_EQ(ask(Kind::DomHtml, {a.document_id, a.node_slot, 0}), ask(Kind::DomHtml));
    EXPECT_EQ(ask(Kind::DomHtml, {a.document_id, 0, 1}), error(-32010, "stale node"));
}

TEST_F(ToolsDom, HtmlIsCutAt512KiB) {
    const std::string prefix = "{\"id\":7,\"result\":{\"html\":\"";
    const std::string suffix = "\",\"truncated\":true}}";
    // One text chunk of 600,000 bytes: appended whole, then cut.
    load("<body>" + std::string(600000, 'x') + "</body>");
    std::string reply = ask(Kind::DomHtml);
    ASSERT_EQ(reply.size(), prefix.size() + 524288 + suffix.size());
    EXPECT_EQ(reply.substr(0, prefix.size() + 25), prefix + "<html><head></head><body>");
    EXPECT_EQ(reply.substr(reply.size() - suffix.size() - 3), "xxx" + suffix);

    // The cut keeps characters whole: 3-byte characters from byte 25 on.
    std::string wide;
    for (int i = 0; i < 200000; ++i) wide += "\xe2\x82\xac"; // euro signs
    load("<body>" + wide + "</body>");
    reply = ask(Kind::DomHtml);
    const std::size_t kept = 25 + (524288 - 25) / 3 * 3;
    ASSERT_EQ(reply.size(), prefix.size() + kept + suffix.size());
    EXPECT_EQ(reply.substr(prefix.size() + kept - 3, 3), "\xe2\x82\xac");

    // Markup that fills the limit exactly while more follows is marked too.
    load("<body>" + std::string(524288 - 25, 'a') + "<p></p></body>");
    reply = ask(Kind::DomHtml);
    ASSERT_EQ(reply.size(), prefix.size() + 524288 + suffix.size());
    EXPECT_EQ(reply.substr(reply.size() - suffix.size() - 1), "a" + suffix);

    // Markup of exactly the limit with nothing after it is whole.
    load("<body>" + std::string(524288 - 25 - 14, 'a') + "</body>");
    reply = ask(Kind::DomHtml);
    EXPECT_EQ(reply.size(), prefix.size() + 524288 + 3);
    EXPECT_EQ(reply.substr(reply.size() - 18), "a</body></html>\"}}");
}

// Page text in node objects is held to the markup limit per reply: a huge
// attribute is cut (a control character escapes to six bytes, so uncut it
// would make a reply of some 100 MB), and children after a spent budget are
// left out as after the 512th.
TEST_F(ToolsDom, NodeObjectsHoldTheMarkupLimitPerReply) {
    const std::size_t limit = 524288;
    const std::string huge(2 * limit, '\x01');
    // Each kept byte escapes to at most six; the rest is the fixed parts.
    const auto bounded = [&](const std::string& reply) {
        return reply.size() < limit * 6 + 4096 && reply.ends_with(",\"truncated\":true}}");
    };
    std::string html = "<body><div id=list>";
    for (int i = 0; i < 4; ++i) html += "<i data-v='" + huge + "'></i>";
    load(html + "</div></body>");
    const std::string children = ask(Kind::DomChildren, nid(document.weak_handle_for_id("list")));
    EXPECT_TRUE(bounded(children)) << children.size();
    // The first child spends the whole budget: the others are left out.
    EXPECT_NE(children.find("{\"nid\":" + id_json(2)), std::string::npos);
    EXPECT_EQ(children.find("{\"nid\":" + id_json(3)), std::string::npos);

    load("<html data-huge='" + huge + "'><body></body></html>");
    const std::string root = ask(Kind::DomDocument);
    EXPECT_TRUE(bounded(root)) << root.size();
    EXPECT_EQ(root.rfind("{\"id\":7,\"result\":{\"root\":{\"nid\":", 0), 0u);

    // Small pages are whole, with no mark.
    load(kSmallPage);
    EXPECT_EQ(ask(Kind::DomDocument).find("truncated"), std::string::npos);
}

TEST_F(ToolsDom, BoxModelOfAnElement) {
    load("<body style='margin:0'><div id=box style='width:100px;height:20px;margin:3px 4px 5px 6px;"
         "padding:1px 2px;border-left:2px solid red'>x</div><div id=gone style='display:none'><p id=inside>x</p></div>"
         "<span id=span style='display:none'>y</span>"
         "<div id=dotted style='border:4px none;border-top:3px dotted blue;height:5px'></div></body>");
    EXPECT_EQ(ask(Kind::CssBoxModel, nid(document.weak_handle_for_id("box"))),
              result("{\"laid_out\":true,\"rect\":[6,3,106,22],\"visual\":[6,3,106,22],\"margin\":[3,4,5,6],"
                     "\"border\":[0,0,0,2],\"padding\":[1,2,1,2],\"scroll_y\":0,\"content_h\":22}"));
    EXPECT_EQ(ask(Kind::CssBoxModel, nid(document.weak_handle_for_id("dotted"))),
              result("{\"laid_out\":true,\"rect\":[0,30,800,8],\"visual\":[0,30,800,8],\"margin\":[0,0,0,0],"
                     "\"border\":[3,0,0,0],\"padding\":[0,0,0,0],\"scroll_y\":0,\"content_h\":8}"));
    // A hidden span has no block; a hidden div keeps one that takes no place.
    for (const char* id : {"gone", "inside", "span"}) {
        EXPECT_EQ(ask(Kind::CssBoxModel, nid(document.weak_handle_for_id(id))), result("{\"laid_out\":false}")) << id;
    }
    // A text node is no element.
    const DomHandle box = document.weak_handle_for_id("box");
    ask(Kind::DomChildren, nid(box)); // its text takes the next slot
    const auto text_slot = std::uint32_t(probe::record_of(document)->weak_slots.size());
    ASSERT_EQ(ask(Kind::DomHtml, nid(text_slot)), result("{\"html\":\"x\"}"));
    EXPECT_EQ(ask(Kind::CssBoxModel, nid(text_slot)), error(-32010, "stale node"));
}

TEST_F(ToolsDom, StaleIdsAnswerStaleNode) {
    load(kSmallPage);
    ask(Kind::DomDocument);
    ASSERT_EQ(ask(Kind::DomChildren, nid(1)).find("\"error\""), std::string::npos);
    Document other;
    other.set_html(kSmallPage);
    const NodeId theirs = nid(other.weak_handle_for_id("a"));
    const struct {
        const char* name;
        NodeId id;
    } cases[] = {
        {"slot + 1 of 0", {doc_id(), 0, 1}},
        {"slot beyond the table", {doc_id(), 99, 1}},
        {"wrong generation", {doc_id(), 1, 2}},
        {"another document's id", theirs},
        {"all zero", {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ask(Kind::DomChildren, c.id), error(-32010, "stale node")) << c.name;
        EXPECT_EQ(ask(Kind::CssBoxModel, c.id), error(-32010, "stale node")) << c.name;
    }
    EXPECT_EQ(ask(Kind::DomHtml, theirs), error(-32010, "stale node"));

    // Loading new HTML destroys the nodes and their ids go stale; the slots
    // are handed out again, lowest first, at the next generation.
    document.set_html(kSmallPage);
    EXPECT_EQ(ask(Kind::DomChildren, nid(1)), error(-32010, "stale node"));
    EXPECT_EQ(ask(Kind::DomHtml, nid(1)), error(-32010, "stale node"));
    EXPECT_NE(ask(Kind::DomDocument).find("{\"nid\":" + id_json(1, 2) + ",\"tag\":\"html\""), std::string::npos);
}

TEST_F(ToolsDom, ReplacedTextsGoStaleAndNewNodesTakeTheLowestFreeSlot) {
    load("<body><ul id=list><li id=one>1</li><li id=two>2</li></ul></body>");
    ask(Kind::DomChildren, nid(document.weak_handle_for_id("list"))); // one: slot 2, two: slot 3
    ask(Kind::DomChildren, nid(2));                                   // its text: slot 4
    ask(Kind::DomChildren, nid(3));                                   // its text: slot 5
    ASSERT_TRUE(document.set_text_by_id("one", "uno"));
    ASSERT_TRUE(document.set_text_by_id("two", "dos")); // slot 5 is the latest freed
    EXPECT_EQ(ask(Kind::DomHtml, nid(4)), error(-32010, "stale node"));
    EXPECT_EQ(ask(Kind::DomHtml, nid(5)), error(-32010, "stale node"));
    EXPECT_EQ(ask(Kind::DomChildren, nid(3)),
              result("{\"nodes\":[{\"nid\":" + id_json(4, 2) + ",\"tag\":\"#text\",\"children\":0,\"text\":\"dos\"}]}"));
    EXPECT_EQ(ask(Kind::DomChildren, nid(2)),
              result("{\"nodes\":[{\"nid\":" + id_json(5, 2) + ",\"tag\":\"#text\",\"children\":0,\"text\":\"uno\"}]}"));
}

TEST_F(ToolsDom, TypedPasswordTextReachesNoReply) {
    load("<body style='margin:0'><form id=form><input id=pw type=password style='display:block;width:200px;"
         "height:20px'></form></body>");
    click("pw");
    for (const char* piece : {"hun", "ter2", "-secret"}) document.dispatch(test::text_event(EventType::TextInput, piece));
    ASSERT_EQ(block("pw").control().value, "hunter2-secret") << "the typing reached the control";
    const NodeId form = nid(document.weak_handle_for_id("form"));
    const std::string replies[] = {ask(Kind::DomChildren, form), ask(Kind::DomHtml, form), ask(Kind::DomHtml),
                                   ask(Kind::DomDocument)};
    for (const std::string& reply : replies) {
        EXPECT_EQ(reply.find("\"error\""), std::string::npos) << reply;
        EXPECT_EQ(reply.find("hunter"), std::string::npos) << reply;
        EXPECT_EQ(reply.find("secret"), std::string::npos) << reply;
    }
}

} // namespace
} // namespace orvaneui
