// Document ids come from one process-wide counter; 0 is never handed out.
#pragma once

#include <atomic>
#include <cstdint>

namespace orvaneui::detail {

// Takes the next id from the counter: a wrapped 0 is skipped, so the ids run
// 1, 2, ..., 0xffffffff, 1, ...
std::uint32_t take_document_id(std::atomic<std::uint32_t>& counter);

} // namespace orvaneui::detail
