// A document's extension table: records made on the first ask, record
// operations only over records that exist, document steps over every
// extension in install order, and the answers when no layer gives one.
#include "document/block.hpp"
#include "document/document_impl.hpp"
#include "document/extension.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orvaneui::detail {
namespace {

// The extension callbacks are plain functions without state of their own, so they log through this
// pointer. The fixture points it at its own list for the length of one test.
std::vector<std::string>* g_calls = nullptr;

struct Counter {
    explicit Counter(const DocumentImpl&) {}
    int events = 0;
};

// The letter makes a separate function for each extension, so the log shows which one was called.
template <char Name>
void note_event(void* record, DocumentImpl&, DocumentEvent) {
    ++static_cast<Counter*>(record)->events;
    g_calls->push_back(std::string("event ") + Name);
}

template <char Name>
void note_pass(DocumentImpl&) {
    g_calls->push_back(std::string("pass ") + Name);
}

template <char Name>
bool note_step(DocumentImpl&, const detail::ChildLists&) {
    g_calls->push_back(std::string("step ") + Name);
    // Only b asks for another run, so a true result from the whole table shows that one extension
    // asking is enough.
    return Name == 'b';
}

bool skips_everything(const Block&) { return true; }

bool composes(const DocumentImpl&, int, const Block&, std::string_view& text) {
    text = "composed";
    return true;
}

// Leaves hit_test_skips and composed_text unset, so a table holding only this extension has to
// fall back to its default answers.
const DocumentExtension kA{
    .make = make_extension_record<Counter>,
    .destroy = destroy_extension_record<Counter>,
    .notify = note_event<'a'>,
    .after_layout_pass = note_pass<'a'>,
    .layout_step = note_step<'a'>,
};
const DocumentExtension kB{
    .make = make_extension_record<Counter>,
    .destroy = destroy_extension_record<Counter>,
    .notify = note_event<'b'>,
    .after_layout_pass = note_pass<'b'>,
    .layout_step = note_step<'b'>,
    .hit_test_skips = skips_everything,
    .composed_text = composes,
};

class ExtensionsTest : public ::testing::Test {
protected:
    void SetUp() override { g_calls = &calls; }
    void TearDown() override { g_calls = nullptr; }

    DocumentImpl doc; // a bare record: only what the test installs
    std::vector<std::string> calls;
};

TEST_F(ExtensionsTest, SlotsFollowTheInstallOrderAndRecordsComeOnTheFirstAsk) {
    const ExtensionSlot a = doc.extensions.install(kA);
    const ExtensionSlot b = doc.extensions.install(kB);
    EXPECT_EQ(a.index, 0);
    EXPECT_EQ(b.index, 1);
    EXPECT_EQ(doc.extensions.size(), 2u);
    EXPECT_FALSE(doc.extensions.any_record());
    EXPECT_EQ(doc.extensions.existing(b), nullptr);
    const DocumentImpl& constant = doc;
    // Asking through a const document still makes the record, and only b's: installing made none.
    Counter& made = extension_record<Counter>(constant, b);
    EXPECT_TRUE(doc.extensions.any_record());
    EXPECT_EQ(doc.extensions.existing(b), &made);
    EXPECT_EQ(&extension_record<Counter>(doc, b), &made) << "made once";
    // Two extensions fill slots 0 and 1, so slot 5 is past the end and gives null instead of a
    // record.
    EXPECT_EQ(doc.extensions.existing(ExtensionSlot{5}), nullptr) << "not installed";
}

TEST_F(ExtensionsTest, RecordOperationsReachOnlyTheRecordsThatExist) {
    const ExtensionSlot a = doc.extensions.install(kA);
    doc.extensions.install(kB);
    doc.extensions.notify(doc, DocumentEvent::ContentForgotten);
    EXPECT_TRUE(calls.empty());
    extension_record<Counter>(doc, a);
    // Asking is enough to make a's record. b still has none, so the next event reaches a alone.
    doc.extensions.notify(doc, DocumentEvent::BlocksRecollected);
    EXPECT_EQ(calls, std::vector<std::string>{"event a"});
    EXPECT_EQ(extension_record<Counter>(doc, a).events, 1);
}

TEST_F(ExtensionsTest, DocumentStepsRunOverEveryExtensionInInstallOrder) {
    doc.extensions.install(kA);
    doc.extensions.install(kB);
    // No record has been asked for here, yet both extensions run: document steps, unlike notify,
    // do not depend on records.
    doc.extensions.after_layout_pass(doc);
    EXPECT_TRUE(doc.extensions.layout_step(doc, {})) << "b asked for another run";
    EXPECT_EQ(calls, (std::vector<std::string>{"pass a", "pass b", "step a", "step b"}));
    Block block;
    EXPECT_TRUE(doc.extensions.hit_test_skips(block));
}

TEST_F(ExtensionsTest, WithoutAnAnswerTheValueAndNoMarks) {
    Block control;
    control.edit_control().value = "value";
    doc.extensions.install(kA);
    EXPECT_EQ(doc.extensions.composed_text(doc, 0, control), "value");
    EXPECT_FALSE(doc.extensions.caret_marks(doc, 0, control).focused);
    EXPECT_FALSE(doc.extensions.hit_test_skips(control));
    // b supplies composed_text, which now takes the place of the control's own value.
    doc.extensions.install(kB);
    EXPECT_EQ(doc.extensions.composed_text(doc, 0, control), "composed");
}

} // namespace
} // namespace orvaneui::detail
