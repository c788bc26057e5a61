// BLAKE2b on AVX-512VL: every rotation is one instruction, on the same 256-bit rows as the AVX2 kernel.
#include "BLAKE2bVectorRounds.h"
#include "X86Kernels.h"

namespace quorvel {
namespace {

struct TRotateInstruction
{
    template <int N> static __m256i Right(__m256i x) { return _mm256_ror_epi64(x, N); }
};

} // namespace

void BLAKE2bCompressBlocksAvx512(uint32_t* state, const uint8_t* blocks, size_t blockCount)
{
    blake2b_rows::CompressBlocks<TRotateInstruction>(state, blocks, blockCount);
}

} // namespace quorvel
