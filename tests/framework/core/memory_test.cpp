#include "orvaneui/log.hpp"
#include "orvaneui/memory.hpp"

#include <gtest/gtest.h>
#include <lexbor/html/html.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace orvaneui {
namespace {

struct RawHeader {
    void* raw;
    std::uint64_t size;
    std::uint32_t magic;
    std::uint32_t alignment;
};

const RawHeader& header(void* p) { return *reinterpret_cast<const RawHeader*>(static_cast<char*>(p) - 24); }

std::uintptr_t addr(void* p) { return reinterpret_cast<std::uintptr_t>(p); }

TEST(MemHeader, LayoutAndCounters) {
    const mem::Stats before = mem::stats();
    void* p = mem::allocate(10, 0);
    ASSERT_NE(p, nullptr);
    const RawHeader& h = header(p);
    EXPECT_EQ(addr(p) % 8, 0u);
    EXPECT_EQ(h.size, 10u);
    EXPECT_EQ(h.magic, mem::kLiveMagic);
    EXPECT_EQ(h.alignment, 8u);
    EXPECT_GE(addr(p), addr(h.raw) + 24);
    const mem::Stats mid = mem::stats();
    EXPECT_EQ(mid.live_bytes - before.live_bytes, 10u);
    EXPECT_EQ(mid.live_blocks - before.live_blocks, 1u);
    EXPECT_EQ(mid.allocs - before.allocs, 1u);

    mem::deallocate(p);
    const mem::Stats after = mem::stats();
    EXPECT_EQ(after.live_bytes, before.live_bytes);
    EXPECT_EQ(after.live_blocks, before.live_blocks);
    EXPECT_EQ(after.frees - before.frees, 1u);
}

TEST(MemAlignment, SmallestPowerOfTwoAtLeastEight) {
    struct Case { std::size_t requested, used; } cases[] = {
        {0, 8}, {1, 8}, {8, 8}, {9, 16}, {16, 16}, {17, 32}, {64, 64}, {100, 128}, {4096, 4096},
    };
    for (auto c : cases) {
        void* p = mem::allocate(1, c.requested);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(header(p).alignment, c.used) << "requested " << c.requested;
        EXPECT_EQ(addr(p) % c.used, 0u) << "requested " << c.requested;
        mem::deallocate(p);
    }
}

TEST(MemDeallocate, IgnoresNullAndForeignPointers) {
    mem::deallocate(nullptr);
    // A buffer whose "header" does not carry the live magic.
    alignas(16) unsigned char buf[64] = {};
    const mem::Stats before = mem::stats();
    mem::deallocate(buf + 32);
    EXPECT_EQ(mem::reallocate(buf + 32, 10, 8), nullptr);
    const mem::Stats after = mem::stats();
    EXPECT_EQ(after.frees, before.frees);
    EXPECT_EQ(after.allocs, before.allocs);
}

TEST(MemDeallocate, DoubleFreeIsIgnored) {
    // The freed magic stays readable only while the raw block is ours; use a
    // host allocator that never releases to keep the header valid.
    struct Arena {
        static void* alloc(std::size_t n, std::size_t, void*) { return std::malloc(n); }
        static void free(void* p, void* user) { static_cast<std::vector<void*>*>(user)->push_back(p); }
    };
    std::vector<void*> released;
    Allocator hooks{Arena::alloc, nullptr, Arena::free, &released};
    const Allocator* prev = mem::set_allocator(&hooks);
    void* p = mem::allocate(16, 8);
    mem::deallocate(p);
    EXPECT_EQ(header(p).magic, mem::kFreedMagic);
    const mem::Stats before = mem::stats();
    mem::deallocate(p);
    EXPECT_EQ(mem::stats().frees, before.frees);
    EXPECT_EQ(released.size(), 1u);
    mem::set_allocator(prev);
    for (void* r : released) std::free(r);
}

TEST(MemReallocate, Rules) {
    void* p = mem::allocate(100, 8);
    std::memset(p, 0xab, 100);
    mem::Stats s0 = mem::stats();

    // Shrinking keeps the block and its recorded size.
    EXPECT_EQ(mem::reallocate(p, 50, 8), p);
    EXPECT_EQ(header(p).size, 100u);
    EXPECT_EQ(mem::stats().live_bytes, s0.live_bytes);

    // A stronger alignment than recorded moves the block.
    void* q = mem::reallocate(p, 50, 64);
    ASSERT_NE(q, p);
    EXPECT_EQ(addr(q) % 64, 0u);

    // Growing copies the old bytes into a new block.
    void* r = mem::reallocate(q, 200, 8);
    ASSERT_NE(r, nullptr);
    for (int i = 0; i < 50; ++i) ASSERT_EQ(static_cast<unsigned char*>(r)[i], 0xab);
    mem::Stats s1 = mem::stats();
    EXPECT_EQ(s1.allocs - s0.allocs, 2u);
    EXPECT_EQ(s1.frees - s0.frees, 2u);
    EXPECT_EQ(s1.live_bytes - s0.live_bytes, 100u); // 200 replaces 100

    // Size 0 frees, null allocates.
    EXPECT_EQ(mem::reallocate(r, 0, 8), nullptr);
    EXPECT_EQ(mem::stats().live_blocks, s0.live_blocks - 1);
    void* n = mem::reallocate(nullptr, 7, 8);
    ASSERT_NE(n, nullptr);
    EXPECT_EQ(header(n).size, 7u);
    mem::deallocate(n);
}

// Growth by small steps, as lexbor grows its arrays: the block moves only a
// few times, keeps its bytes, and the counters read as one move per growth.
TEST(MemReallocate, GrowthBySmallStepsMovesRarely) {
    constexpr int kSteps = 10000;
    const mem::Stats s0 = mem::stats();
    std::size_t size = 64;
    auto* p = static_cast<unsigned char*>(mem::allocate(size, 16));
    std::memset(p, 0x5a, size);
    int moves = 0;
    for (int i = 0; i < kSteps; ++i) {
        size += 64;
        auto* q = static_cast<unsigned char*>(mem::reallocate(p, size, 16));
        ASSERT_NE(q, nullptr);
        moves += q != p;
        p = q;
        ASSERT_EQ(header(p).size, size);
        ASSERT_EQ(header(p).magic, mem::kLiveMagic);
        ASSERT_EQ(p[size - 65], 0x5a);
        std::memset(p + size - 64, 0x5a, 64);
    }
    EXPECT_LT(moves, 40);
    const mem::Stats s1 = mem::stats();
    EXPECT_EQ(s1.live_bytes - s0.live_bytes, size);
    EXPECT_EQ(s1.allocs - s0.allocs, std::uint64_t(kSteps) + 1);
    EXPECT_EQ(s1.frees - s0.frees, std::uint64_t(kSteps));
    EXPECT_GE(s1.peak_bytes, s1.live_bytes);
    mem::deallocate(p);
    EXPECT_EQ(mem::stats().live_bytes, s0.live_bytes);
}

TEST(MemReallocate, FailedGrowthKeepsTheOldBlock) {
    struct Limited {
        static void* alloc(std::size_t n, std::size_t, void*) { return n > 4096 ? nullptr : std::malloc(n); }
        static void free(void* p, void*) { std::free(p); }
    };
    Allocator hooks{Limited::alloc, nullptr, Limited::free, nullptr};
    void* p = mem::allocate(64, 8); // from malloc, before the hooks
    std::memset(p, 7, 64);
    const Allocator* prev = mem::set_allocator(&hooks);
    const mem::Stats before = mem::stats();
    EXPECT_EQ(mem::reallocate(p, 1 << 20, 8), nullptr);
    EXPECT_EQ(mem::allocate(1 << 20, 8), nullptr);
    const mem::Stats after = mem::stats();
    EXPECT_EQ(after.allocs, before.allocs);
    EXPECT_EQ(after.live_bytes, before.live_bytes);
    EXPECT_EQ(header(p).magic, mem::kLiveMagic);
    EXPECT_EQ(static_cast<unsigned char*>(p)[63], 7);
    mem::set_allocator(prev);
    mem::deallocate(p);
}

TEST(MemStats, PeakFollowsLiveBytes) {
    // Peak is process-wide; start from a fresh maximum well above anything live.
    const mem::Stats s = mem::stats();
    const std::size_t big = static_cast<std::size_t>(s.peak_bytes) + 1000;
    void* a = mem::allocate(big, 8);
    void* b = mem::allocate(40, 8);
    mem::deallocate(b);
    const mem::Stats t = mem::stats();
    EXPECT_EQ(t.live_bytes, s.live_bytes + big);
    EXPECT_EQ(t.peak_bytes, s.live_bytes + big + 40);
    mem::deallocate(a);
}

TEST(MemStats, CountersAcrossThreads) {
    const mem::Stats before = mem::stats();
    constexpr int kThreads = 8, kRounds = 20000;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([t] {
            std::vector<void*> held;
            for (int i = 0; i < kRounds; ++i) {
                held.push_back(mem::allocate(16 + (i + t) % 200, 8));
                if (held.size() > 32) {
                    void* p = mem::reallocate(held.front(), 300, 16);
                    mem::deallocate(p);
                    held.erase(held.begin());
                }
            }
            for (void* p : held) mem::deallocate(p);
        });
    }
    for (auto& th : threads) th.join();
    const mem::Stats after = mem::stats();
    EXPECT_EQ(after.live_bytes, before.live_bytes);
    EXPECT_EQ(after.live_blocks, before.live_blocks);
    EXPECT_EQ(after.allocs - before.allocs, after.frees - before.frees);
    EXPECT_GE(after.allocs - before.allocs, std::uint64_t(kThreads) * kRounds);
}

TEST(MemAllocate, OversizedRequestFailsCleanly) {
    const mem::Stats before = mem::stats();
    EXPECT_EQ(mem::allocate(SIZE_MAX - 8, 8), nullptr);
    EXPECT_EQ(mem::allocate(SIZE_MAX, 64), nullptr);
    EXPECT_EQ(mem::stats().allocs, before.allocs);
}

TEST(MemAllocator, HostHooksSeeAlignmentAndUser) {
    struct Recorder {
        std::size_t last_size = 0, last_align = 0;
        int allocs = 0, frees = 0;
        static void* alloc(std::size_t n, std::size_t a, void* u) {
            auto* r = static_cast<Recorder*>(u);
            r->last_size = n;
            r->last_align = a;
            ++r->allocs;
            return std::malloc(n);
        }
        static void free(void* p, void* u) {
            ++static_cast<Recorder*>(u)->frees;
            std::free(p);
        }
    } rec;
    Allocator hooks{Recorder::alloc, nullptr, Recorder::free, &rec};
    const Allocator* prev = mem::set_allocator(&hooks);
    EXPECT_EQ(mem::current_allocator(), &hooks);
    void* p = mem::allocate(100, 32);
    EXPECT_EQ(rec.last_size, 100u + 32 + 24);
    EXPECT_EQ(rec.last_align, 32u);
    mem::deallocate(p);
    EXPECT_EQ(rec.frees, 1);
    EXPECT_EQ(mem::set_allocator(prev), &hooks);
}

TEST(MemAllocator, ChangingWithLiveBlocksLogsAnError) {
    std::vector<std::string> lines;
    set_log_handler([&](const LogRecord& r) {
        if (r.level == LogLevel::Error) lines.emplace_back(r.text);
    });
    void* p = mem::allocate(8, 8); // at least one live block
    const Allocator* prev = mem::set_allocator(nullptr);
    mem::set_allocator(prev);
    set_log_handler({});
    mem::deallocate(p);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0].find("live"), std::string::npos);
}

// --- lexbor through the front --------------------------------------------------

TEST(MemLexbor, CallocOverflowAndParsingAreCounted) {
    mem::install_lexbor_hooks();
    mem::install_lexbor_hooks(); // second call is a no-op

    const mem::Stats s0 = mem::stats();
    EXPECT_EQ(lexbor_calloc(SIZE_MAX / 2, 4), nullptr);
    EXPECT_EQ(mem::stats().allocs, s0.allocs);

    unsigned char* z = static_cast<unsigned char*>(lexbor_calloc(10, 10));
    ASSERT_NE(z, nullptr);
    for (int i = 0; i < 100; ++i) ASSERT_EQ(z[i], 0);
    EXPECT_EQ(header(z).alignment, 16u);
    lexbor_free(z);

    const mem::Stats before = mem::stats();
    lxb_html_document_t* doc = lxb_html_document_create();
    ASSERT_NE(doc, nullptr);
    static const char html[] = "<html><body><p class=a>Hello <b>world</b></p></body></html>";
    ASSERT_EQ(lxb_html_document_parse(doc, reinterpret_cast<const lxb_char_t*>(html), sizeof html - 1),
              LXB_STATUS_OK);
    const mem::Stats parsed = mem::stats();
    EXPECT_GT(parsed.allocs, before.allocs);
    EXPECT_GT(parsed.live_bytes, before.live_bytes);
    lxb_html_document_destroy(doc);
    const mem::Stats after = mem::stats();
    EXPECT_EQ(after.live_blocks, before.live_blocks);
    EXPECT_EQ(after.live_bytes, before.live_bytes);
}

} // namespace
} // namespace orvaneui
