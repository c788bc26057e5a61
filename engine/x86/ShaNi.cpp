// SHA-1 and SHA-256 compression with the SHA extensions (FIPS 180-4, sections 6.1.2 and 6.2.2).
//
// The instructions want the state packed their way: SHA-1 keeps A..D in one register (A in the top
// lane) and E alone in the top lane of another; SHA-256 splits the eight words into ABEF and CDGH,
// A and C in the top lanes. Message words sit with W[t] in the top lane for SHA-1 and in the bottom
// lane for SHA-256, as sha1rnds4 and sha256rnds2 read them.
#include "ShaConstants.h"
#include "X86Kernels.h"

#include <immintrin.h>
#include <utility>

namespace quorvel {
namespace {

// Byte order: SHA-1 wants the whole 16 bytes reversed (W[t] to the top lane), SHA-256 each word
// reversed in place.
inline __m128i ReverseAllBytes()
{
    return _mm_set_epi64x(0x0001020304050607, 0x08090a0b0c0d0e0f);
}
inline __m128i ReverseBytesInWords()
{
    return _mm_set_epi64x(0x0c0d0e0f08090a0b, 0x0405060700010203);
}

// SHA-1: group g holds W[4g..4g+3]. Group g also advances the schedule: the sha1msg2 step for group
// g+1, the XOR of W[t-8] for group g+2 and the sha1msg1 step for group g+3.
template <int G> inline void Sha1Group(__m128i (&w)[4], __m128i& abcd, __m128i& previous, __m128i e0)
{
    __m128i e;
    if constexpr (G == 0)
        e = _mm_add_epi32(e0, w[0]);
    else
        e = _mm_sha1nexte_epu32(previous, w[G % 4]);
    if constexpr (G >= 3 && G <= 18)
        w[(G + 1) % 4] = _mm_sha1msg2_epu32(w[(G + 1) % 4], w[G % 4]);
    if constexpr (G >= 2 && G <= 17)
        w[(G + 2) % 4] = _mm_xor_si128(w[(G + 2) % 4], w[G % 4]);
    if constexpr (G >= 1 && G <= 16)
        w[(G + 3) % 4] = _mm_sha1msg1_epu32(w[(G + 3) % 4], w[G % 4]);
    previous = abcd;
    abcd = _mm_sha1rnds4_epu32(abcd, e, G / 5);
}

template <int... G>
inline void Sha1Rounds(std::integer_sequence<int, G...>, __m128i (&w)[4], __m128i& abcd, __m128i& previous,
                       __m128i e0)
{
    (Sha1Group<G>(w, abcd, previous, e0), ...);
}

constexpr const auto& Sha256K = SHA256RoundConstants;

// SHA-256: group g holds W[4g..4g+3] and runs four rounds as two sha256rnds2. It then finishes
// group g+1 (add W[t-7], sha256msg2) and starts group g+3 (sha256msg1).
template <int G> inline void Sha256Group(__m128i (&w)[4], __m128i& abef, __m128i& cdgh)
{
    __m128i wk = _mm_add_epi32(w[G % 4], _mm_loadu_si128(reinterpret_cast<const __m128i*>(Sha256K + 4 * G)));
    cdgh = _mm_sha256rnds2_epu32(cdgh, abef, wk); // the roles swap: cdgh now holds ABEF
    wk = _mm_shuffle_epi32(wk, 0x0E);
    abef = _mm_sha256rnds2_epu32(abef, cdgh, wk); // and swap back
    if constexpr (G >= 3 && G <= 14) {
        const __m128i wMinus7 = _mm_alignr_epi8(w[G % 4], w[(G + 3) % 4], 4);
        w[(G + 1) % 4] = _mm_sha256msg2_epu32(_mm_add_epi32(w[(G + 1) % 4], wMinus7), w[G % 4]);
    }
    if constexpr (G >= 1 && G <= 12)
        w[(G + 3) % 4] = _mm_sha256msg1_epu32(w[(G + 3) % 4], w[G % 4]);
}

template <int... G>
inline void Sha256Rounds(std::integer_sequence<int, G...>, __m128i (&w)[4], __m128i& abef, __m128i& cdgh)
{
    (Sha256Group<G>(w, abef, cdgh), ...);
}

inline __m128i Load(const uint8_t* p)
{
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}

} // namespace

void SHA1CompressBlocksShaNi(uint32_t* state, const uint8_t* blocks, size_t blockCount)
{
    const __m128i order = ReverseAllBytes();
    __m128i abcd = _mm_shuffle_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(state)), 0x1B);
    __m128i e0 = _mm_set_epi32(static_cast<int>(state[4]), 0, 0, 0);

    for (; blockCount > 0; --blockCount, blocks += 64) {
        __m128i w[4];
        for (int i = 0; i < 4; ++i)
            w[i] = _mm_shuffle_epi8(Load(blocks + 16 * i), order);
        const __m128i savedAbcd = abcd;
        __m128i previous = abcd;
        Sha1Rounds(std::make_integer_sequence<int, 20>{}, w, abcd, previous, e0);
        // After 80 rounds E is A of four rounds earlier turned by 30 bits; sha1nexte adds it in.
        e0 = _mm_sha1nexte_epu32(previous, e0);
        abcd = _mm_add_epi32(abcd, savedAbcd);
    }

    _mm_storeu_si128(reinterpret_cast<__m128i*>(state), _mm_shuffle_epi32(abcd, 0x1B));
    state[4] = static_cast<uint32_t>(_mm_extract_epi32(e0, 3));
}

void SHA256CompressBlocksShaNi(uint32_t* state, const uint8_t* blocks, size_t blockCount)
{
    const __m128i order = ReverseBytesInWords();
    // state: A B C D | E F G H (lane 0 first). Pack into ABEF and CDGH, top lane first.
    const __m128i badc = _mm_shuffle_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(state)), 0xB1);
    const __m128i hgfe =
        _mm_shuffle_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(state + 4)), 0x1B);
    __m128i abef = _mm_alignr_epi8(badc, hgfe, 8);
    __m128i cdgh = _mm_blend_epi16(hgfe, badc, 0xF0);

    for (; blockCount > 0; --blockCount, blocks += 64) {
        __m128i w[4];
        for (int i = 0; i < 4; ++i)
            w[i] = _mm_shuffle_epi8(Load(blocks + 16 * i), order);
        const __m128i savedAbef = abef;
        const __m128i savedCdgh = cdgh;
        Sha256Rounds(std::make_integer_sequence<int, 16>{}, w, abef, cdgh);
        abef = _mm_add_epi32(abef, savedAbef);
        cdgh = _mm_add_epi32(cdgh, savedCdgh);
    }

    const __m128i feba = _mm_shuffle_epi32(abef, 0x1B);
    const __m128i dchg = _mm_shuffle_epi32(cdgh, 0xB1);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(state), _mm_blend_epi16(feba, dchg, 0xF0));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(state + 4), _mm_alignr_epi8(dchg, feba, 8));
}

} // namespace quorvel
