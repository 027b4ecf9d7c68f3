#include "orvaneui/memory.hpp"

#include "orvaneui/log.hpp"

#include <lexbor/core/base.h>
#include <lexbor/core/lexbor.h>

#include <malloc.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <string>

namespace orvaneui::mem {
namespace {

// live_blocks is allocs - frees; keeping it derived saves one atomic per call.
std::atomic<std::uint64_t> g_live_bytes{0};
std::atomic<std::uint64_t> g_peak_bytes{0};
std::atomic<std::uint64_t> g_allocs{0};
std::atomic<std::uint64_t> g_frees{0};
const Allocator* g_allocator = nullptr;
std::atomic<unsigned char> g_lexbor_hooks_installed{0};

struct Header {
    void* raw;
    std::uint64_t size;
    std::uint32_t magic;
    std::uint32_t alignment;
};
static_assert(sizeof(Header) == kHeaderSize);

Header* header_of(void* p) { return reinterpret_cast<Header*>(static_cast<char*>(p) - kHeaderSize); }

std::size_t effective_alignment(std::size_t requested) {
    std::size_t a = 8;
    while (a < requested && a != 0) a <<= 1;
    return a;
}

void* raw_alloc(std::size_t n, std::size_t alignment) {
    const Allocator* al = g_allocator;
    if (al && al->alloc) return al->alloc(n, alignment, al->user);
    return std::malloc(n);
}

// Zeroed raw memory; the system's calloc leaves a large block's pages
// untouched, so they become resident only when written.
void* raw_alloc_zeroed(std::size_t n, std::size_t alignment) {
    const Allocator* al = g_allocator;
    if (al && al->alloc) {
        void* p = al->alloc(n, alignment, al->user);
        if (p) std::memset(p, 0, n);
        return p;
    }
    return std::calloc(1, n);
}

bool host_allocates() {
    const Allocator* al = g_allocator;
    return al && al->alloc;
}

void raw_free(void* p) {
    const Allocator* al = g_allocator;
    if (al && al->free) {
        al->free(p, al->user);
        return;
    }
    std::free(p);
}

// --- lexbor hooks ------------------------------------------------------------
void* lexbor_malloc(std::size_t n) { return allocate(n, 16); }
void* lexbor_realloc(void* p, std::size_t n) { return reallocate(p, n, 16); }
void* allocate_zeroed(std::size_t size, std::size_t alignment);
void* lexbor_calloc(std::size_t count, std::size_t size) {
    std::size_t total = 0;
    if (__builtin_mul_overflow(count, size, &total)) return nullptr;
    return allocate_zeroed(total, 16);
}
void lexbor_free(void* p) { deallocate(p); }

} // namespace

const Allocator* set_allocator(const Allocator* allocator) {
    std::uint64_t live = g_allocs.load(std::memory_order_relaxed) - g_frees.load(std::memory_order_relaxed);
    if (live > 0) {
        std::string msg = "mem::set_allocator: " + std::to_string(live) +
                          " blocks are live; they will be released through the new allocator";
        detail::log_msg(LogLevel::Error, msg.c_str());
    }
    const Allocator* prev = g_allocator;
    g_allocator = allocator;
    return prev;
}

const Allocator* current_allocator() { return g_allocator; }

namespace {

void count_alloc(std::uint64_t size) {
    g_allocs.fetch_add(1, std::memory_order_relaxed);
    const std::uint64_t live = g_live_bytes.fetch_add(size, std::memory_order_relaxed) + size;
    std::uint64_t peak = g_peak_bytes.load(std::memory_order_relaxed);
    while (peak < live && !g_peak_bytes.compare_exchange_weak(peak, live, std::memory_order_relaxed)) {
    }
}

void* allocate_with(std::size_t size, std::size_t alignment, void* (*raw_of)(std::size_t, std::size_t)) {
    const std::size_t a = effective_alignment(alignment);
    if (a == 0 || size > SIZE_MAX - a - kHeaderSize) return nullptr;
    char* raw = static_cast<char*>(raw_of(size + a + kHeaderSize, a));
    if (!raw) return nullptr;
    auto addr = reinterpret_cast<std::uintptr_t>(raw) + kHeaderSize;
    addr = (addr + (a - 1)) & ~std::uintptr_t(a - 1);
    void* p = reinterpret_cast<void*>(addr);
    Header* h = header_of(p);
    h->raw = raw;
    h->size = size;
    h->magic = kLiveMagic;
    h->alignment = static_cast<std::uint32_t>(a);
    count_alloc(size);
    return p;
}

void* allocate_zeroed(std::size_t size, std::size_t alignment) { return allocate_with(size, alignment, raw_alloc_zeroed); }

} // namespace

void* allocate(std::size_t size, std::size_t alignment) { return allocate_with(size, alignment, raw_alloc); }

namespace {

// Bytes usable from p on inside its raw block; 0 when a host allocator serves
// blocks (their usable size is unknown).
std::size_t usable_from(void* p, const Header* h) {
    if (host_allocates()) return 0;
    const std::size_t offset = static_cast<std::size_t>(static_cast<char*>(p) - static_cast<char*>(h->raw));
    const std::size_t usable = malloc_usable_size(h->raw);
    return usable > offset ? usable - offset : 0;
}

// Moves a malloc block to a raw block with half its new size again as room,
// through realloc: large blocks are remapped rather than copied, and the
// header travels with the bytes.
void* grow_malloc_block(void* ptr, Header* h, std::size_t size) {
    const std::size_t a = h->alignment;
    const std::size_t old_size = h->size;
    const std::size_t offset = static_cast<std::size_t>(static_cast<char*>(ptr) - static_cast<char*>(h->raw));
    std::size_t slack = size / 2;
    if (size > SIZE_MAX - a - kHeaderSize) return nullptr;
    if (slack > SIZE_MAX - a - kHeaderSize - size) slack = 0;
    auto* raw = static_cast<char*>(std::realloc(h->raw, size + slack + a + kHeaderSize));
    if (!raw) return nullptr;
    auto addr = reinterpret_cast<std::uintptr_t>(raw) + kHeaderSize;
    addr = (addr + (a - 1)) & ~std::uintptr_t(a - 1);
    auto* p = reinterpret_cast<char*>(addr);
    // malloc alignment may differ between blocks: header and bytes move to
    // the aligned place together.
    if (p != raw + offset) std::memmove(p - kHeaderSize, raw + offset - kHeaderSize, old_size + kHeaderSize);
    Header* moved = header_of(p);
    moved->raw = raw;
    g_frees.fetch_add(1, std::memory_order_relaxed);
    g_live_bytes.fetch_sub(old_size, std::memory_order_relaxed);
    moved->size = size;
    count_alloc(size);
    return p;
}

} // namespace

void deallocate(void* ptr) {
    if (!ptr) return;
    Header* h = header_of(ptr);
    if (h->magic != kLiveMagic) return;
    g_frees.fetch_add(1, std::memory_order_relaxed);
    g_live_bytes.fetch_sub(h->size, std::memory_order_relaxed);
    h->magic = kFreedMagic;
    raw_free(h->raw);
}

void* reallocate(void* ptr, std::size_t size, std::size_t alignment) {
    if (!ptr) return allocate(size, alignment);
    Header* h = header_of(ptr);
    if (size == 0) {
        if (h->magic == kLiveMagic) deallocate(ptr);
        return nullptr;
    }
    if (h->magic != kLiveMagic) return nullptr;
    if (h->size >= size && h->alignment >= alignment) return ptr;
    // lexbor grows its arrays by a fixed step; a copy per step would make
    // loading quadratic. A malloc block grows in place when its raw block has
    // room, and a moved one gets half its size again as room, so moves are
    // few. Counters read as for a move: one alloc, one free.
    if (h->alignment >= alignment && size <= usable_from(ptr, h)) {
        g_frees.fetch_add(1, std::memory_order_relaxed);
        g_live_bytes.fetch_sub(h->size, std::memory_order_relaxed);
        h->size = size;
        count_alloc(size);
        return ptr;
    }
    if (!host_allocates() && h->alignment >= alignment) return grow_malloc_block(ptr, h, size);
    void* fresh = allocate(size, alignment);
    if (!fresh) return nullptr;
    std::memcpy(fresh, ptr, h->size < size ? h->size : size);
    if (h->magic == kLiveMagic) deallocate(ptr);
    return fresh;
}

Stats stats() {
    Stats s;
    s.live_bytes = g_live_bytes.load(std::memory_order_relaxed);
    s.peak_bytes = g_peak_bytes.load(std::memory_order_relaxed);
    s.frees = g_frees.load(std::memory_order_relaxed);
    s.allocs = g_allocs.load(std::memory_order_relaxed);
    s.live_blocks = s.allocs - s.frees;
    return s;
}

std::uint64_t report_leaks() { return stats().live_blocks; }

void install_lexbor_hooks() {
    unsigned char expected = 0;
    if (!g_lexbor_hooks_installed.compare_exchange_strong(expected, 1)) return;
    lexbor_memory_setup(lexbor_malloc, lexbor_realloc, lexbor_calloc, lexbor_free);
}

namespace {

// A lexbor block made before the hooks and freed after them would be read as
// if it carried a header; so they go in at load time, before any static
// constructor of the program can reach lexbor.
[[gnu::constructor(101)]] void install_lexbor_hooks_at_load() { install_lexbor_hooks(); }

} // namespace

} // namespace orvaneui::mem
