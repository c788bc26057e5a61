// BLAKE2b on AVX2: rotations by whole bytes are byte shuffles, by 32 a word shuffle, by 63 an add and
// a shift.
#include "BLAKE2bVectorRounds.h"
#include "X86Kernels.h"

namespace quorvel {
namespace {

struct TShuffleRotations
{
    template <int N> static __m256i Right(__m256i x)
    {
        if constexpr (N == 32) {
            return _mm256_shuffle_epi32(x, _MM_SHUFFLE(2, 3, 0, 1));
        } else if constexpr (N == 63) {
            return _mm256_xor_si256(_mm256_srli_epi64(x, 63), _mm256_add_epi64(x, x));
        } else {
            static_assert(N % 8 == 0);
            constexpr char k = N / 8; // each output byte takes the byte k places up in its word
            const __m128i lane = _mm_setr_epi8(
                k % 8, (k + 1) % 8, (k + 2) % 8, (k + 3) % 8, (k + 4) % 8, (k + 5) % 8, (k + 6) % 8,
                (k + 7) % 8, 8 + k % 8, 8 + (k + 1) % 8, 8 + (k + 2) % 8, 8 + (k + 3) % 8, 8 + (k + 4) % 8,
                8 + (k + 5) % 8, 8 + (k + 6) % 8, 8 + (k + 7) % 8);
            return _mm256_shuffle_epi8(x, _mm256_broadcastsi128_si256(lane));
        }
    }
};

} // namespace

void BLAKE2bCompressBlocksAvx2(uint32_t* state, const uint8_t* blocks, size_t blockCount)
{
    blake2b_rows::CompressBlocks<TShuffleRotations>(state, blocks, blockCount);
}

} // namespace quorvel
