// A string list keeps no copy of its strings: a pass allocates what the rows
// in view need, however many and however long the strings are. This program
// counts the bytes every operator new hands out, which is why it stands
// apart from the view tests.
#include "orvaneui/view.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

namespace {

std::atomic<std::uint64_t> g_new_bytes{0};

void* counted(std::size_t size) {
    g_new_bytes += size;
    if (void* p = std::malloc(size != 0 ? size : 1)) return p;
    throw std::bad_alloc();
}

} // namespace

void* operator new(std::size_t size) { return counted(size); }
void* operator new[](std::size_t size) { return counted(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace orvaneui {
namespace {

// The bytes one pass of the list allocates.
std::uint64_t pass_bytes(View& view, const std::vector<std::string>& names) {
    const std::uint64_t before = g_new_bytes;
    view.begin(nullptr);
    view.virtual_list("files", names, View::StringListOptions{});
    view.end();
    return g_new_bytes - before;
}

TEST(StringListMemory, APassAllocatesForTheWindowNotForTheStrings) {
    for (std::size_t count : {200u, 20000u}) {
        SCOPED_TRACE(count);
        std::vector<std::string> names;
        for (std::size_t i = 0; i < count; ++i) names.push_back(std::string(200, 'x') + std::to_string(i));
        View view(ViewTheme::Plain);
        view.set_scroll_provider([](std::string_view, Axis) { return View::ScrollGeometry{240, 480.0, true}; });
        // 200 strings of 200 bytes alone are 40 KB; the window's rows take
        // far less than 20,000 of them (4 MB) would.
        EXPECT_LT(pass_bytes(view, names), 200'000u);
        EXPECT_LT(pass_bytes(view, names), 200'000u);
        names[11] += "!";
        EXPECT_LT(pass_bytes(view, names), 200'000u);
    }
}

} // namespace
} // namespace orvaneui
