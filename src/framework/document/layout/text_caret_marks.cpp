// The installed source of caret and composition answers for painting.
#include "document/layout/text_caret_marks.hpp"

#include <atomic>

namespace orvaneui::detail {

namespace {
std::atomic<TextCaretMarksSource> g_source{nullptr};
} // namespace

void set_text_caret_marks_source(TextCaretMarksSource source) { g_source.store(source); }

TextCaretMarks text_caret_marks(const DocumentImpl& doc, int block, const Block& control) {
    const TextCaretMarksSource source = g_source.load();
    return source != nullptr ? source(doc, block, control) : TextCaretMarks{};
}

} // namespace orvaneui::detail
