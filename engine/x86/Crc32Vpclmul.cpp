// CRC-32 by folding 64-byte blocks with VPCLMULQDQ on 512-bit registers (the shared folding loop),
// then the four 16-byte lanes folded into one and reduced; the last bytes go the 16-byte way and
// then through the table.
#include "Crc32FoldingSse.h"
#include "Kernels.h"
#include "X86Kernels.h"

namespace quorvel {
namespace {

using namespace crc32_folding;

// 64-byte registers for FoldInFours: four 16-byte lanes folded side by side.
struct TLanes512
{
    using Register = __m512i;
    static constexpr size_t Width = 64;
    static __m512i Load(const uint8_t* p) { return _mm512_loadu_si512(p); }
    static __m512i Joined(const uint8_t* p, uint32_t crc)
    {
        return _mm512_xor_si512(Load(p), _mm512_zextsi128_si512(_mm_cvtsi32_si128(static_cast<int>(crc))));
    }
    static __m512i Constants(TFoldConstants k)
    {
        const auto low = static_cast<long long>(k.Low);
        const auto high = static_cast<long long>(k.High);
        return _mm512_set_epi64(high, low, high, low, high, low, high, low);
    }
    // Each 16-byte lane carried forward, then XOR-ed with next (0x96: a^b^c).
    static __m512i FoldInto(__m512i z, __m512i k, __m512i next)
    {
        return _mm512_ternarylogic_epi64(_mm512_clmulepi64_epi128(z, k, 0x00),
                                         _mm512_clmulepi64_epi128(z, k, 0x11), next, 0x96);
    }
};

// Lane i of z. (The plain extract leaves an undefined source that GCC 12 warns about.)
template <int I> __m128i Lane(__m512i z)
{
    return _mm512_mask_extracti32x4_epi32(_mm_setzero_si128(), 0xF, z, I);
}

} // namespace

uint32_t Crc32FoldVpclmul(uint32_t crc, const uint8_t* data, size_t length)
{
    if (length < 512)
        return Crc32FoldPclmul(crc, data, length);

    const __m512i z3 = FoldInFours<TLanes512>(crc, data, length);

    // Lanes 0..2 lie 384, 256 and 128 bits before lane 3.
    __m128i x = Lane<3>(z3);
    x = _mm_xor_si128(x, Fold(Lane<0>(z3), Constants(FoldBy(384))));
    x = _mm_xor_si128(x, Fold(Lane<1>(z3), Constants(FoldBy(256))));
    x = _mm_xor_si128(x, Fold(Lane<2>(z3), Constants(FoldBy(128))));
    x = FoldLanes(x, data, length);

    return Crc32FoldPortable(Reduce(x), data, length);
}

} // namespace quorvel
