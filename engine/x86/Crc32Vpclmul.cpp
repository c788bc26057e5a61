// CRC-32 by folding 64-byte blocks with VPCLMULQDQ on 512-bit registers: four registers (256 bytes)
// in flight, then one, then the four 16-byte lanes folded into one and reduced; the last bytes go
// the 16-byte way and then through the table.
#include "Crc32FoldingSse.h"
#include "Kernels.h"
#include "X86Kernels.h"

namespace quorvel {
namespace {

using namespace crc32_folding;

__m512i Load(const uint8_t* p)
{
    return _mm512_loadu_si512(p);
}

// Each 16-byte lane of z carried forward by the distance of k, then XOR-ed with next (0x96: a^b^c).
__m512i FoldInto(__m512i z, __m512i k, __m512i next)
{
    return _mm512_ternarylogic_epi64(_mm512_clmulepi64_epi128(z, k, 0x00),
                                     _mm512_clmulepi64_epi128(z, k, 0x11), next, 0x96);
}

__m512i Constants512(TFoldConstants k)
{
    const auto low = static_cast<long long>(k.Low);
    const auto high = static_cast<long long>(k.High);
    return _mm512_set_epi64(high, low, high, low, high, low, high, low);
}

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

    __m512i z0 =
        _mm512_xor_si512(Load(data), _mm512_zextsi128_si512(_mm_cvtsi32_si128(static_cast<int>(crc))));
    __m512i z1 = Load(data + 64);
    __m512i z2 = Load(data + 128);
    __m512i z3 = Load(data + 192);
    data += 256;
    length -= 256;

    const __m512i by2048 = Constants512(FoldBy(2048));
    for (; length >= 256; data += 256, length -= 256) {
        z0 = FoldInto(z0, by2048, Load(data));
        z1 = FoldInto(z1, by2048, Load(data + 64));
        z2 = FoldInto(z2, by2048, Load(data + 128));
        z3 = FoldInto(z3, by2048, Load(data + 192));
    }

    const __m512i by512 = Constants512(FoldBy(512));
    z1 = FoldInto(z0, by512, z1);
    z2 = FoldInto(z1, by512, z2);
    z3 = FoldInto(z2, by512, z3);
    for (; length >= 64; data += 64, length -= 64)
        z3 = FoldInto(z3, by512, Load(data));

    // Lanes 0..2 lie 384, 256 and 128 bits before lane 3.
    __m128i x = Lane<3>(z3);
    x = _mm_xor_si128(x, Fold(Lane<0>(z3), Constants(FoldBy(384))));
    x = _mm_xor_si128(x, Fold(Lane<1>(z3), Constants(FoldBy(256))));
    x = _mm_xor_si128(x, Fold(Lane<2>(z3), Constants(FoldBy(128))));
    x = FoldLanes(x, data, length);

    return Crc32FoldPortable(Reduce(x), data, length);
}

} // namespace quorvel
