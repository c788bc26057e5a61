// CRC-32 by folding 16-byte lanes with PCLMULQDQ (the shared folding loop on 128-bit registers),
// then the table for the last bytes and for short inputs.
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

    const __m128i x = FoldInFours<TLanes128>(crc, data, length);
    return Crc32FoldPortable(Reduce(x), data, length);
}

} // namespace quorvel
