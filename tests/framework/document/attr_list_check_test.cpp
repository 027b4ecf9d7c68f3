// The sweep reads its switch once per process and prints to stderr, so each
// case runs in a forked child, which writes what was printed and what was
// expected (addresses are only known there) into files the test compares.
#include "document/attr_list_check.hpp"

#include "support/child_process.hpp"
#include "support/loaded_document.hpp"
#include "support/document_probe.hpp"

#include <lexbor/dom/interfaces/attr.h>
#include <lexbor/dom/interfaces/attr_const.h>
#include <lexbor/tag/const.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace orvaneui {
namespace {

// The expected lines are compared with the sweep's output character for character, so addresses
// need the same printed form.
std::string ptr(const void* p) {
    char text[32];
    std::snprintf(text, sizeof text, "%p", p);
    return text;
}

// Both texts come back from files, because the child's memory is gone once it has ended.
struct Outcome {
    std::string printed;
    std::string expected;
};

// Runs `body` in a child with the switch set (or not); the body returns the
// text it expects and the sweep's output is what stderr got meanwhile.
Outcome run_checked(bool switch_on, const std::function<std::string(std::string& printed)>& body) {
    // The directory is made before the fork, so that parent and child know the same path.
    const std::string dir = test::make_temp_dir();
    EXPECT_FALSE(dir.empty());
    const int rc = test::run_in_child([&] {
        // The switch has to be settled before `body` makes the first sweep, since later changes go
        // unnoticed in that process.
        if (switch_on) {
            setenv("ORVANEUI_ATTR_CHECK", "", 1);
        } else {
            // The child inherits the environment of the test run, so a switch set outside must be
            // removed for the off case.
            unsetenv("ORVANEUI_ATTR_CHECK");
        }
        std::string printed;
        const std::string expected = body(printed);
        // Each stream is a temporary that closes at the end of its statement, so both files are
        // complete before the child returns.
        std::ofstream(dir + "/printed") << printed;
        std::ofstream(dir + "/expected") << expected;
        return 0;
    });
    EXPECT_EQ(rc, 0);
    return {test::read_file(dir + "/printed"), test::read_file(dir + "/expected")};
}

// The capture spans just this one call, which keeps other stderr output of the child out of the
// compared text.
std::string sweep(Document& d, const char* label) {
    test::StderrCapture capture;
    detail::debug_validate_attr_lists(*probe::record_of(d), label);
    return capture.text();
}

// Builds the line for attribute `k` of a report. The links are read from the attribute as it is
// now, while the caller passes the value, because the sweep shortens long values and prints a
// placeholder for missing ones.
std::string attr_line(std::size_t k, const lxb_dom_attr_t* a, const lxb_dom_element_t* owner_expected,
                      const std::string& value) {
    return "    attr[" + std::to_string(k) + "]=" + ptr(a) + " name=" + std::to_string(unsigned(a->node.local_name)) +
           " owner=" + ptr(a->owner) + (a->owner == owner_expected ? "(self)" : "(OTHER)") + " prev=" +
           ptr(a->prev) + " next=" + ptr(a->next) + " value=" + value + "\n";
}

// Builds a report's head line. It reads first_attr and last_attr at the time of the call, so it
// must run while the damage is still in place. Tag and node type are fixed, so it fits div
// elements only, and `cls` has a space after each class, as in "x y ".
std::string corrupt_line(const char* label, int block, const char* id, const char* cls, const lxb_dom_element_t* e,
                         const char* problem) {
    return std::string("[attrcheck:") + label + "] CORRUPT block=" + std::to_string(block) + " tag=div id=" + id +
           " cls=" + cls + " elem=" + ptr(e) + " ntype=1 nlocal=" + std::to_string(unsigned(LXB_TAG_DIV)) +
           " first=" + ptr(e->first_attr) + " last=" + ptr(e->last_attr) + ": " + problem + "\n";
}

TEST(AttrListCheck, HealthyListsPrintOnlyTheSummary) {
    const Outcome out = run_checked(true, [](std::string& printed) {
        Document d;
        d.set_html("<div id=a class='x y'><p title=t>text</p></div><div hidden></div><span>s</span>");
        printed = sweep(d, "layout-entry");
        printed += sweep(d, "dock-structure-changed");
        // The block count is taken from the document, so the test does not depend on how many
        // blocks this markup produces.
        const std::string n = std::to_string(probe::blocks(d).size());
        return "[attrcheck:layout-entry] swept " + n + " blocks, 0 corrupt\n" + "[attrcheck:dock-structure-changed] swept " +
               n + " blocks, 0 corrupt\n";
    });
    EXPECT_EQ(out.printed, out.expected);
    // Two empty texts would compare equal, so this makes sure that the child really wrote its
    // expectation.
    EXPECT_NE(out.expected.find(" 0 corrupt"), std::string::npos);
}

// Each half runs in its own child and so has its own first call. The first starts with the switch
// off and stays silent after it is set; the second starts with it on and keeps printing after it
// is removed.
TEST(AttrListCheck, SwitchIsReadAtTheFirstCallOnly) {
    Outcome out = run_checked(false, [](std::string& printed) {
        Document d;
        d.set_html("<div id=a></div>");
        printed = sweep(d, "first");
        setenv("ORVANEUI_ATTR_CHECK", "1", 1);
        printed += sweep(d, "second");
        return std::string();
    });
    EXPECT_EQ(out.printed, "");
    out = run_checked(true, [](std::string& printed) {
        Document d;
        d.set_html("<div id=a></div>");
        printed = sweep(d, "first");
        unsetenv("ORVANEUI_ATTR_CHECK");
        printed += sweep(d, "second");
        return std::string("[attrcheck:first] swept 1 blocks, 0 corrupt\n[attrcheck:second] swept 1 blocks, 0 corrupt\n");
    });
    EXPECT_EQ(out.printed, out.expected);
}

// The id is itself an attribute, so the loop starts at 1: a count of 64 gives the id and a1 to
// a63.
std::string many_attributes(const char* id, int count) {
    std::string html = std::string("<div id=") + id;
    for (int i = 1; i < count; ++i) html += " a" + std::to_string(i) + "=v" + std::to_string(i);
    return html + "></div>";
}

TEST(AttrListCheck, SixtyFourAttributesPassAndSixtyFiveDoNot) {
    const Outcome out = run_checked(true, [](std::string& printed) {
        Document d;
        // Both sides of the limit stand in one document: block 0 with 64 attributes passes and
        // block 1 with 65 is reported, though its links are intact.
        d.set_html(many_attributes("ok", 64) + many_attributes("long", 65));
        printed = sweep(d, "t");
        lxb_dom_element_t* e = test::by_id_in(d, "long");
        std::string want = corrupt_line("t", 1, "long", "", e, "chain too long/cyclic");
        const lxb_dom_attr_t* a = e->first_attr;
        // A report lists at most eight attributes of a chain, here the id and then v1 to v7.
        for (int k = 0; k < 8; ++k, a = a->next) want += attr_line(std::size_t(k), a, e, k == 0 ? "long" : "v" + std::to_string(k));
        return want + "[attrcheck:t] swept 2 blocks, 1 corrupt\n";
    });
    EXPECT_EQ(out.printed, out.expected);
    EXPECT_NE(out.expected.find("block=1 tag=div id=long cls= elem="), std::string::npos) << out.expected;
}

// Detailed reports stop after three blocks while counting goes on, so c3 and c4 show up only in
// the total of 5. The damaged blocks differ in their fault, and the healthy one among them must
// not be counted.
TEST(AttrListCheck, FiveCorruptBlocksGiveThreeReportsAndCountFive) {
    const Outcome out = run_checked(true, [](std::string& printed) {
        Document d;
        d.set_html("<div id=c0 class='x y' hidden data-long='0123456789abcdef0123456789ABCDEFtail'></div>"
                   "text between"
                   "<div id=c1 title=t></div><div id=fine></div><div id=c2 title=t lang=en></div>"
                   "<div id=c3 title=t></div><div id=c4 title=t></div>");
        lxb_dom_element_t* e0 = test::by_id_in(d, "c0");
        lxb_dom_element_t* e1 = test::by_id_in(d, "c1");
        lxb_dom_element_t* e2 = test::by_id_in(d, "c2");
        lxb_dom_element_t* e3 = test::by_id_in(d, "c3");
        lxb_dom_element_t* e4 = test::by_id_in(d, "c4");
        lxb_dom_element_t* fine = test::by_id_in(d, "fine");
        // The indexes are looked up because the loose text between the divs can shift them. Only
        // the three blocks that get a report need one.
        const int b0 = test::block_index(d, "c0"), b1 = test::block_index(d, "c1"), b2 = test::block_index(d, "c2");
        // Saved links, put back before the document goes.
        lxb_dom_attr_t* const e1_second = e1->first_attr->next;
        // This is the second of three attributes, so making it the last one leaves the chain
        // running past the recorded end.
        lxb_dom_attr_t* const e2_middle = e2->first_attr->next;
        lxb_dom_attr_t* const e3_last = e3->last_attr;
        lxb_dom_attr_t* const e4_first = e4->first_attr;

        // c0: the prev link of its third attribute points at itself.
        lxb_dom_attr_t* const e0_third = e0->first_attr->next->next;
        lxb_dom_attr_t* const e0_third_prev = e0_third->prev;
        e0_third->prev = e0_third;
        // c1: the second attribute claims another owner.
        e1_second->owner = fine;
        // c2: the last pointer stops short.
        e2->last_attr = e2_middle;
        // c3: last pointer null while first is not.
        e3->last_attr = nullptr;
        // c4: the first attribute's prev is not null.
        e4_first->prev = e4_first;

        printed = sweep(d, "end-view-mutations");

        // The expectation is put together before the repair below, because the helpers print the
        // links as they stand.
        std::string want = corrupt_line("end-view-mutations", b0, "c0", "x y ", e0, "prev link broken");
        const lxb_dom_attr_t* a = e0->first_attr;
        want += attr_line(0, a, e0, "c0");
        // The assignment in the argument moves `a` on before the call, so each statement describes
        // the next attribute in the chain.
        want += attr_line(1, a = a->next, e0, "x y");
        want += attr_line(2, a = a->next, e0, "<null>"); // lexbor keeps no value for a bare attribute
        // Values are cut after 32 characters, so the "tail" at the end of the attribute does not
        // appear.
        want += attr_line(3, a = a->next, e0, "0123456789abcdef0123456789ABCDEF");
        want += corrupt_line("end-view-mutations", b1, "c1", "", e1, "owner mismatch");
        want += attr_line(0, e1->first_attr, e1, "c1");
        want += attr_line(1, e1_second, e1, "t");
        want += corrupt_line("end-view-mutations", b2, "c2", "", e2, "last_attr mismatch");
        a = e2->first_attr;
        want += attr_line(0, a, e2, "c2");
        want += attr_line(1, a = a->next, e2, "t");
        want += attr_line(2, a = a->next, e2, "en");
        want += "[attrcheck:end-view-mutations] swept " + std::to_string(probe::blocks(d).size()) + " blocks, 5 corrupt\n";

        e0_third->prev = e0_third_prev;
        e1_second->owner = e1;
        // The chain itself was never cut, so the third attribute can still be reached from the
        // first and becomes the last again.
        e2->last_attr = e2->first_attr->next->next;
        e3->last_attr = e3_last;
        e4_first->prev = nullptr;
        // A second sweep shows that the repair is complete and that the count starts from zero on
        // each call.
        printed += sweep(d, "after");
        want += "[attrcheck:after] swept " + std::to_string(probe::blocks(d).size()) + " blocks, 0 corrupt\n";
        return want;
    });
    EXPECT_EQ(out.printed, out.expected);
}

TEST(AttrListCheck, AnonymousBlocksAreCountedButNotExamined) {
    const Outcome out = run_checked(true, [](std::string& printed) {
        Document d;
        d.set_html("<div id=a>one<b>two</b>three</div><p>four</p>");
        // An anonymous block has no element behind it, so the store returns null for it.
        std::size_t anonymous = 0;
        for (const Block& b : probe::blocks(d)) anonymous += probe::styles(d).style_store.element_of(b.element) == nullptr;
        printed = sweep(d, "t");
        // Without an anonymous block the test would prove nothing; this text cannot match the
        // sweep's output, so the comparison fails instead of passing by accident.
        if (anonymous == 0) return std::string("no anonymous block\n");
        return "[attrcheck:t] swept " + std::to_string(probe::blocks(d).size()) + " blocks, 0 corrupt\n";
    });
    EXPECT_EQ(out.printed, out.expected);
}

} // namespace
} // namespace orvaneui
