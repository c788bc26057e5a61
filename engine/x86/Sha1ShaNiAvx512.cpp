// SHA-1 compression (FIPS 180-4, section 6.1.2) with sha1rnds4, the message schedule of the next
// two blocks computed side by side in 256-bit registers just before the rounds of the current two,
// so that the processor runs both at once.
//
// sha1rnds4 holds the SHA unit for three of its four cycles; sha1msg2 would need that unit for two
// more and sha1nexte competes with sha1rnds4 for the cycle in which both become ready, so that
// either one, and not the chain of rounds, would set the pace. Here the schedule uses ordinary
// vector instructions only (AVX-512VL gives the 32-bit rotation and the three-way XOR in one), two
// blocks per instruction so that it leaves the vector ports to the rounds, and E is added by hand.
//
// Register layout as sha1rnds4 wants it: A..D in one register with A in the top lane, W[t] in the
// top lane of its group of four (and E added to it).
#include "X86Kernels.h"

#include <immintrin.h>
#include <utility>

namespace quorvel {
namespace {

// Both halves: the 16 bytes reversed, so that W[4g] lands in the top lane.
inline __m256i ReverseAllBytes()
{
    return _mm256_set_epi64x(0x0001020304050607, 0x08090a0b0c0d0e0f, 0x0001020304050607, 0x08090a0b0c0d0e0f);
}

// The schedule of two blocks, one per 128-bit half, written group by group: entry 2g + i holds
// W[4g..4g+3] of block i.
class TTwoBlockSchedule
{
public:
    void Start(const uint8_t* first, const uint8_t* second, __m128i* schedule)
    {
        first_ = first;
        second_ = second;
        schedule_ = schedule;
    }

    template <int G> void Step()
    {
        if constexpr (G < 4) {
            const __m256i words = _mm256_loadu2_m128i(reinterpret_cast<const __m128i*>(second_ + 16 * G),
                                                      reinterpret_cast<const __m128i*>(first_ + 16 * G));
            ring_[G] = _mm256_shuffle_epi8(words, ReverseAllBytes());
        } else {
            // W[t] = rol1(W[t-3] ^ W[t-8] ^ W[t-14] ^ W[t-16]) for t = 4g..4g+3. In the reversed
            // lanes W[t-14..t-11] are the low half of group g-4 above the high half of group g-3.
            const __m256i minus16 = ring_[G % 4];
            const __m256i minus14 = _mm256_alignr_epi8(ring_[G % 4], ring_[(G + 1) % 4], 8);
            const __m256i minus8 = ring_[(G + 2) % 4];
            const __m256i minus3 = _mm256_bslli_epi128(ring_[(G + 3) % 4], 4); // W[t+3] still missing
            const __m256i y =
                _mm256_xor_si256(_mm256_ternarylogic_epi32(minus16, minus14, minus8, 0x96), minus3);
            // W[t+3] = rol1(y[t+3] ^ W[t]) = rol1(y[t+3]) ^ rol2(y[t]).
            ring_[G % 4] =
                _mm256_xor_si256(_mm256_rol_epi32(y, 1), _mm256_rol_epi32(_mm256_bsrli_epi128(y, 12), 2));
        }
        _mm256_store_si256(reinterpret_cast<__m256i*>(schedule_ + 2 * G), ring_[G % 4]);
    }

private:
    __m256i ring_[4];
    const uint8_t* first_ = nullptr;
    const uint8_t* second_ = nullptr;
    __m128i* schedule_ = nullptr;
};

// E of the next four rounds is A of four rounds earlier turned left by 30 bits, added to the top
// word of the group.
inline __m128i AddE(__m128i words, __m128i previous)
{
    return _mm_mask_add_epi32(words, 0x8, words, _mm_rol_epi32(previous, 30));
}

// The 80 rounds of one block from its schedule (entries 0, 2, 4, ...).
template <int... G>
inline void Block(std::integer_sequence<int, G...>, const __m128i* words, __m128i& abcd, __m128i& e0)
{
    const __m128i savedAbcd = abcd;
    __m128i previous = abcd;
    (
        [&] {
            const __m128i e = G == 0 ? _mm_add_epi32(e0, words[0]) : AddE(words[2 * G], previous);
            previous = abcd;
            abcd = _mm_sha1rnds4_epu32(abcd, e, G / 5);
        }(),
        ...);
    // After 80 rounds E is A of four rounds earlier turned by 30 bits, added to the E before.
    e0 = AddE(e0, previous);
    abcd = _mm_add_epi32(abcd, savedAbcd);
}

template <int... G> inline void Schedule(std::integer_sequence<int, G...>, TTwoBlockSchedule& schedule)
{
    (schedule.Step<G>(), ...);
}

} // namespace

void SHA1CompressBlocksShaNiAvx512(uint32_t* state, const uint8_t* blocks, size_t blockCount)
{
    if (blockCount == 0)
        return;
    constexpr auto groups = std::make_integer_sequence<int, 20>{};
    __m128i abcd = _mm_shuffle_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(state)), 0x1B);
    __m128i e0 = _mm_set_epi32(static_cast<int>(state[4]), 0, 0, 0);

    alignas(32) __m128i schedule[2][40];
    TTwoBlockSchedule next;
    // A lone last block is scheduled twice; the second copy is not used.
    size_t count = blockCount < 2 ? blockCount : 2;
    next.Start(blocks, blocks + 64 * (count - 1), schedule[0]);
    Schedule(groups, next);
    for (int current = 0;; current ^= 1) {
        const __m128i* ready = schedule[current];
        const size_t readyCount = count;
        blocks += 64 * count;
        blockCount -= count;
        if (blockCount > 0) {
            count = blockCount < 2 ? blockCount : 2;
            next.Start(blocks, blocks + 64 * (count - 1), schedule[current ^ 1]);
            Schedule(groups, next);
        }
        // sha1rnds4 has only the legacy SSE encoding, which processors may run hundreds of times
        // slower while the upper halves of the 256-bit registers hold data (measured here).
        _mm256_zeroupper();
        Block(groups, ready, abcd, e0);
        if (readyCount > 1)
            Block(groups, ready + 1, abcd, e0);
        if (blockCount == 0)
            break;
    }

    _mm_storeu_si128(reinterpret_cast<__m128i*>(state), _mm_shuffle_epi32(abcd, 0x1B));
    state[4] = static_cast<uint32_t>(_mm_extract_epi32(e0, 3));
}

} // namespace quorvel
