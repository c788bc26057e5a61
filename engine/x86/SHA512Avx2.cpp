// SHA-512 compression (FIPS 180-4, section 6.4.2) with the message schedule of two blocks computed
// side by side in AVX2 registers (one block per 128-bit half, two words per half) and the rounds in
// scalar code, whose 64-bit rotations become rorx.
#include "SHA512Rounds.h"
#include "X86Kernels.h"

#include <bit>
#include <cstring>
#include <immintrin.h>

namespace quorvel {
namespace {

using namespace sha512_rounds;

template <int N> inline __m256i RotateRight(__m256i x)
{
    return _mm256_or_si256(_mm256_srli_epi64(x, N), _mm256_slli_epi64(x, 64 - N));
}

inline __m256i SmallSigma0(__m256i x)
{
    return _mm256_xor_si256(_mm256_xor_si256(RotateRight<1>(x), RotateRight<8>(x)), _mm256_srli_epi64(x, 7));
}

inline __m256i SmallSigma1(__m256i x)
{
    return _mm256_xor_si256(_mm256_xor_si256(RotateRight<19>(x), RotateRight<61>(x)),
                            _mm256_srli_epi64(x, 6));
}

// W[t] + K[t] for two blocks. Entry 4p..4p+3 holds words 2p and 2p+1 of the first block, then of
// the second; register w[p mod 8] holds the same four words while they are needed.
void ScheduleTwoBlocks(const uint8_t* first, const uint8_t* second, uint64_t* wk)
{
    const __m256i order =
        _mm256_set_epi64x(0x08090a0b0c0d0e0f, 0x0001020304050607, 0x08090a0b0c0d0e0f, 0x0001020304050607);
    __m256i w[8];
    for (int p = 0; p < 8; ++p) {
        const __m256i words = _mm256_loadu2_m128i(reinterpret_cast<const __m128i*>(second + 16 * p),
                                                  reinterpret_cast<const __m128i*>(first + 16 * p));
        w[p] = _mm256_shuffle_epi8(words, order);
        const __m256i k =
            _mm256_broadcastsi128_si256(_mm_load_si128(reinterpret_cast<const __m128i*>(K + 2 * p)));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(wk + 4 * p), _mm256_add_epi64(w[p], k));
    }
#pragma GCC unroll 32
    for (int p = 8; p < 40; ++p) {
        // W[t] = s1(W[t-2]) + W[t-7] + s0(W[t-15]) + W[t-16], for t = 2p and 2p+1 at once.
        const __m256i minus2 = w[(p - 1) & 7];
        const __m256i minus7 = _mm256_alignr_epi8(w[(p - 3) & 7], w[(p - 4) & 7], 8);
        const __m256i minus15 = _mm256_alignr_epi8(w[(p - 7) & 7], w[p & 7], 8);
        const __m256i minus16 = w[p & 7];
        w[p & 7] = _mm256_add_epi64(_mm256_add_epi64(SmallSigma1(minus2), minus7),
                                    _mm256_add_epi64(SmallSigma0(minus15), minus16));
        const __m256i k =
            _mm256_broadcastsi128_si256(_mm_load_si128(reinterpret_cast<const __m128i*>(K + 2 * p)));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(wk + 4 * p), _mm256_add_epi64(w[p & 7], k));
    }
}

} // namespace

void SHA512CompressBlocksAvx2(uint32_t* state, const uint8_t* blocks, size_t blockCount)
{
    // On x86 each (low half, high half) pair of the state is already a little-endian 64-bit word.
    uint64_t s[8];
    std::memcpy(s, state, sizeof s);
    alignas(32) uint64_t wk[160];
    while (blockCount > 0) {
        // An odd last block is scheduled twice; the second copy is not used.
        const uint8_t* second = blockCount > 1 ? blocks + 128 : blocks;
        ScheduleTwoBlocks(blocks, second, wk);
        Rounds<4>(s, wk);
        if (blockCount == 1)
            break;
        Rounds<4>(s, wk + 2);
        blocks += 256;
        blockCount -= 2;
    }
    std::memcpy(state, s, sizeof s);
}

} // namespace quorvel
