// CRC-32 by folding 16-byte lanes with PCLMULQDQ: four lanes in flight to hide the multiplier's
// latency, then one, then the table for the last bytes and for short inputs.
#include "Crc32FoldingSse.h"
#include "Kernels.h"
#include "X86Kernels.h"

namespace quorvel {

using namespace crc32_folding;

uint32_t Crc32FoldPclmul(uint32_t crc, const uint8_t* data, size_t length)
{
    // Below this the set-up and the reduction cost more than the table saves.
    if (length < 64)
        return Crc32FoldPortable(crc, data, length);

    // The register joins the stream as an XOR over its first four bytes.
    __m128i x0 = _mm_xor_si128(LoadLane(data), _mm_cvtsi32_si128(static_cast<int>(crc)));
    __m128i x1 = LoadLane(data + 16);
    __m128i x2 = LoadLane(data + 32);
    __m128i x3 = LoadLane(data + 48);
    data += 64;
    length -= 64;

    const __m128i by512 = Constants(FoldBy(512));
    for (; length >= 64; data += 64, length -= 64) {
        x0 = _mm_xor_si128(Fold(x0, by512), LoadLane(data));
        x1 = _mm_xor_si128(Fold(x1, by512), LoadLane(data + 16));
        x2 = _mm_xor_si128(Fold(x2, by512), LoadLane(data + 32));
        x3 = _mm_xor_si128(Fold(x3, by512), LoadLane(data + 48));
    }

    const __m128i by128 = Constants(FoldBy(128));
    x1 = _mm_xor_si128(Fold(x0, by128), x1);
    x2 = _mm_xor_si128(Fold(x1, by128), x2);
    x3 = _mm_xor_si128(Fold(x2, by128), x3);
    x3 = FoldLanes(x3, data, length);

    return Crc32FoldPortable(Reduce(x3), data, length);
}

} // namespace quorvel
