// SHA-512 compression (FIPS 180-4, section 6.4.2) with the message schedule of two blocks computed
// side by side in AVX2 registers (one block per 128-bit half, two words per half) and the rounds in
// scalar code, whose 64-bit rotations become rorx. The schedule of the next two blocks is computed
// in parts between the rounds of the current two.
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

// The message schedule of two blocks, computed in parts so that the rounds of the previous two
// blocks can run beside it: Start loads the message words, Continue(k) extends the schedule by
// eight pairs of words. Entries 4p..4p+3 of wk hold W[2p] + K[2p] and W[2p+1] + K[2p+1] of the
// first block, then of the second.
class TTwoBlockSchedule
{
public:
    void Start(const uint8_t* first, const uint8_t* second, uint64_t* wk)
    {
        const __m256i order =
            _mm256_set_epi64x(0x08090a0b0c0d0e0f, 0x0001020304050607, 0x08090a0b0c0d0e0f, 0x0001020304050607);
        wk_ = wk;
        for (int p = 0; p < 8; ++p) {
            const __m256i words = _mm256_loadu2_m128i(reinterpret_cast<const __m128i*>(second + 16 * p),
                                                      reinterpret_cast<const __m128i*>(first + 16 * p));
            w_[p] = _mm256_shuffle_epi8(words, order);
            Store(p, w_[p]);
        }
    }

    // Pairs 8 + 8k to 15 + 8k, for k = 0..3.
    template <int Part> void Continue()
    {
#pragma GCC unroll 8
        for (int p = 8 + 8 * Part; p < 16 + 8 * Part; ++p) {
            // W[t] = s1(W[t-2]) + W[t-7] + s0(W[t-15]) + W[t-16], for t = 2p and 2p+1 at once.
            const __m256i minus2 = w_[(p - 1) & 7];
            const __m256i minus7 = _mm256_alignr_epi8(w_[(p - 3) & 7], w_[(p - 4) & 7], 8);
            const __m256i minus15 = _mm256_alignr_epi8(w_[(p - 7) & 7], w_[p & 7], 8);
            const __m256i minus16 = w_[p & 7];
            w_[p & 7] = _mm256_add_epi64(_mm256_add_epi64(SmallSigma1(minus2), minus7),
                                         _mm256_add_epi64(SmallSigma0(minus15), minus16));
            Store(p, w_[p & 7]);
        }
    }

private:
    void Store(int p, __m256i w)
    {
        const __m256i k =
            _mm256_broadcastsi128_si256(_mm_load_si128(reinterpret_cast<const __m128i*>(K + 2 * p)));
        _mm256_store_si256(reinterpret_cast<__m256i*>(wk_ + 4 * p), _mm256_add_epi64(w, k));
    }

    __m256i w_[8];
    uint64_t* wk_ = nullptr;
};

} // namespace

void SHA512CompressBlocksAvx2(uint32_t* state, const uint8_t* blocks, size_t blockCount)
{
    if (blockCount == 0)
        return;
    // On x86 each (low half, high half) pair of the state is already a little-endian 64-bit word.
    uint64_t s[8];
    std::memcpy(s, state, sizeof s);
    alignas(32) uint64_t wk[2][160];
    TTwoBlockSchedule schedule;

    // An odd last block is scheduled twice; the second copy is not used.
    size_t count = blockCount < 2 ? blockCount : 2;
    schedule.Start(blocks, blocks + 128 * (count - 1), wk[0]);
    schedule.Continue<0>();
    schedule.Continue<1>();
    schedule.Continue<2>();
    schedule.Continue<3>();
    // Each pass runs the rounds of up to two scheduled blocks while scheduling the next two.
    for (int current = 0;; current ^= 1) {
        const uint64_t* ready = wk[current];
        blocks += 128 * count;
        blockCount -= count;
        const size_t readyCount = count;
        if (blockCount == 0) {
            Rounds<4>(s, ready);
            if (readyCount > 1)
                Rounds<4>(s, ready + 2);
            break;
        }
        count = blockCount < 2 ? blockCount : 2;
        schedule.Start(blocks, blocks + 128 * (count - 1), wk[current ^ 1]);
        Rounds<4>(s, ready);
        schedule.Continue<0>();
        schedule.Continue<1>();
        Rounds<4>(s, ready + 2);
        schedule.Continue<2>();
        schedule.Continue<3>();
    }
    std::memcpy(state, s, sizeof s);
}

} // namespace quorvel
