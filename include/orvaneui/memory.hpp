// Memory front: every block counted, optionally served by host hooks.
//
// Each block is one request to the installed allocator (or malloc) and carries a
// 24-byte header right before the returned pointer:
//   P-24  raw pointer from alloc/malloc
//   P-16  requested size (u64)
//   P-8   magic 0xa11f0ced while live, 0xdeadbeef once freed (u32)
//   P-4   alignment used (u32)
#pragma once

#include <cstddef>
#include <cstdint>

namespace orvaneui {

// Host allocation hooks; the caller owns the record and it must outlive every
// block allocated while it was installed.
struct Allocator {
    void* (*alloc)(std::size_t size, std::size_t alignment, void* user) = nullptr;
    void* reserved = nullptr; // never read
    void (*free)(void* ptr, void* user) = nullptr;
    void* user = nullptr;
};

namespace mem {

inline constexpr std::uint32_t kLiveMagic = 0xa11f0cedu;
inline constexpr std::uint32_t kFreedMagic = 0xdeadbeefu;
inline constexpr std::size_t kHeaderSize = 24;

struct Stats {
    std::uint64_t live_bytes = 0;
    std::uint64_t live_blocks = 0;
    std::uint64_t peak_bytes = 0;
    std::uint64_t allocs = 0;
    std::uint64_t frees = 0;
};

// Installs the hooks (null restores malloc/free); returns the previous pointer.
// Blocks are released through whatever is installed at release time, so this
// logs an error when blocks are live.
const Allocator* set_allocator(const Allocator* allocator);
const Allocator* current_allocator();

// Alignment used is the smallest power of two >= max(alignment, 8).
void* allocate(std::size_t size, std::size_t alignment = 8);
// Ignores null and anything whose header lacks the live magic.
void deallocate(void* ptr);
// Null ptr allocates; size 0 frees and returns null; never shrinks; on failure
// returns null and leaves ptr valid. Without a host allocator a growing block
// stays in place while its malloc block has room, and a moved block keeps
// half its size again as room, so repeated growth by small steps is linear;
// the counters read as for a move either way (one alloc, one free).
void* reallocate(void* ptr, std::size_t size, std::size_t alignment = 8);

Stats stats();
std::uint64_t report_leaks(); // live block count; prints nothing

// Labels allocations made while it lives; currently does nothing.
class Tag {
public:
    explicit Tag(const char*) {}
    Tag(const Tag&) = delete;
    Tag& operator=(const Tag&) = delete;
};

// Routes lexbor's malloc/realloc/calloc/free through this front (once per process).
void install_lexbor_hooks();

} // namespace mem
} // namespace orvaneui
