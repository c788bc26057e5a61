// CRC-32 by folding four 16-byte lanes with PMULL for long inputs (the constants and the bit order
// are those of Crc32Folding.h: PMULL multiplies 64-bit halves exactly as PCLMULQDQ does), then the
// CRC32 instructions for the folded lane and the last bytes.
#include "Arm64Kernels.h"
#include "Crc32Folding.h"

#include <arm_acle.h>
#include <arm_neon.h>

namespace quorvel {
namespace {

using namespace crc32_folding;

// Where folding starts to pay. Below 1 KiB the CRC32 instructions alone are faster: folding's set-up
// and reduction cost more than the multiplier saves. This is the cutoff the Linux kernel's arm64
// CRC-32 uses for its PMULL path, tuned on the in-order and small out-of-order cores (Cortex-A53,
// Cortex-A72) where the gap is narrowest; on wider cores (Cortex-A76, Neoverse, Apple) folding
// pays from lower down, but there the instruction loop is already fast on short inputs.
constexpr size_t FoldingCutoff = 1024;

inline poly64x2_t Constants(TFoldConstants k)
{
    const uint64_t halves[2] = {k.Low, k.High};
    return vreinterpretq_p64_u64(vld1q_u64(halves));
}

inline poly64x2_t Load(const uint8_t* p)
{
    return vreinterpretq_p64_u8(vld1q_u8(p));
}

// The lane x carried forward by the distance k was made for, XOR-ed with next.
inline poly64x2_t FoldInto(poly64x2_t x, poly64x2_t k, poly64x2_t next)
{
    const poly128_t low = vmull_p64(vgetq_lane_p64(x, 0), vgetq_lane_p64(k, 0));
    const poly128_t high = vmull_high_p64(x, k);
    const uint8x16_t folded = veorq_u8(vreinterpretq_u8_p128(low), vreinterpretq_u8_p128(high));
    return vreinterpretq_p64_u8(veorq_u8(folded, vreinterpretq_u8_p64(next)));
}

} // namespace

uint32_t Crc32FoldPmull(uint32_t crc, const uint8_t* data, size_t length)
{
    if (length < FoldingCutoff)
        return Crc32FoldArmv8(crc, data, length);

    // The CRC register joins the stream over its first four bytes.
    const uint32_t first[4] = {crc, 0, 0, 0};
    poly64x2_t x0 = vreinterpretq_p64_u8(veorq_u8(vld1q_u8(data), vreinterpretq_u8_u32(vld1q_u32(first))));
    poly64x2_t x1 = Load(data + 16), x2 = Load(data + 32), x3 = Load(data + 48);
    data += 64;
    length -= 64;

    // Four lanes in flight hide the multiplier's latency.
    const poly64x2_t byFour = Constants(FoldBy(4 * 128));
    for (; length >= 64; data += 64, length -= 64) {
        x0 = FoldInto(x0, byFour, Load(data));
        x1 = FoldInto(x1, byFour, Load(data + 16));
        x2 = FoldInto(x2, byFour, Load(data + 32));
        x3 = FoldInto(x3, byFour, Load(data + 48));
    }
    const poly64x2_t byOne = Constants(FoldBy(128));
    x1 = FoldInto(x0, byOne, x1);
    x2 = FoldInto(x1, byOne, x2);
    x3 = FoldInto(x2, byOne, x3);
    for (; length >= 16; data += 16, length -= 16)
        x3 = FoldInto(x3, byOne, Load(data));

    // The folded lane stands for the stream so far: its CRC from a zero register is the stream's.
    const uint64x2_t lane = vreinterpretq_u64_p64(x3);
    crc = __crc32d(__crc32d(0, vgetq_lane_u64(lane, 0)), vgetq_lane_u64(lane, 1));
    return Crc32FoldArmv8(crc, data, length);
}

} // namespace quorvel
