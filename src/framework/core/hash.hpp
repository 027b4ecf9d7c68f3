// 64-bit FNV-1a: the one byte hash behind display-list hashes, pattern and
// geometry cache keys and text-layout keys. Its exact bytes are part of the
// frame hash, which tests compare with recorded values. And a hash of long
// texts that takes 32 bytes a step, for texts rehashed on every keystroke.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace orvaneui::detail {

inline constexpr std::uint64_t kFnvOffsetBasis = 0xcbf29ce484222325ull;
inline constexpr std::uint64_t kFnvPrime = 0x100000001b3ull;

// Continues a hash over n bytes: for each byte, xor it in, then multiply.
inline std::uint64_t fnv1a_continue(std::uint64_t hash, const void* data, std::size_t n) {
    const auto* p = static_cast<const std::uint8_t*>(data);
    for (std::size_t i = 0; i < n; ++i) hash = (hash ^ p[i]) * kFnvPrime;
    return hash;
}

// Continues a hash over a 64-bit value given as 8 bytes, least significant first.
inline std::uint64_t fnv1a_continue_u64(std::uint64_t hash, std::uint64_t value) {
    for (int i = 0; i < 8; ++i) hash = (hash ^ ((value >> (8 * i)) & 0xffu)) * kFnvPrime;
    return hash;
}

// The hash of a text's bytes.
inline std::uint64_t fnv1a(std::string_view text) { return fnv1a_continue(kFnvOffsetBasis, text.data(), text.size()); }

// A 64-bit hash of a text's bytes and length in four lanes of 8-byte words,
// some twenty times faster than fnv1a on long texts: the text-layout cache
// tells a control's text from another by it. Not made to resist chosen
// collisions (nor is FNV-1a).
inline std::uint64_t long_text_hash(std::string_view text) {
    constexpr std::uint64_t kOdd = 0x9E3779B97F4A7C15ull;
    const auto mix = [](std::uint64_t h) {
        h ^= h >> 33;
        h *= 0xFF51AFD7ED558CCDull;
        h ^= h >> 33;
        h *= 0xC4CEB9FE1A85EC53ull;
        return h ^ (h >> 33);
    };
    std::uint64_t lane[4] = {kFnvOffsetBasis, kFnvPrime, kOdd, text.size()};
    const char* p = text.data();
    std::size_t n = text.size();
    for (; n >= 32; p += 32, n -= 32) {
        for (int i = 0; i < 4; ++i) {
            std::uint64_t w;
            std::memcpy(&w, p + 8 * i, 8);
            lane[i] = (lane[i] ^ w) * kOdd;
            lane[i] ^= lane[i] >> 29;
        }
    }
    for (int i = 0; n > 0; ++i) {
        std::uint64_t w = 0;
        const std::size_t take = n < 8 ? n : 8;
        std::memcpy(&w, p, take);
        lane[i] = (lane[i] ^ w ^ (std::uint64_t(take) << 59)) * kOdd;
        p += take;
        n -= take;
    }
    return mix(mix(lane[0] ^ mix(lane[1])) ^ mix(lane[2] ^ mix(lane[3])));
}

} // namespace orvaneui::detail
