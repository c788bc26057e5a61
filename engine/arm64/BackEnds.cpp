// The AArch64 back-end rows, as data.
#include "BackEnds.h"

#include "Arm64Kernels.h"
#include "CpuFeatures.h"

namespace quorvel::arm64 {
namespace {

// Narrowest first. No preferences per core: each row's kernel beats the one it replaces on every
// core that has its instructions, so the widest back end is the choice.
const TBackEndRow Rows[] = {
    {"aarch64", 0,
     KernelsOf({{TAlgorithm::Md5, MD5CompressBlocksA64}, {TAlgorithm::Sha512, SHA512CompressBlocksA64}})},
    {"armv8-crc", Crc32, KernelsOf({{TAlgorithm::Crc32, Crc32FoldArmv8}})},
    {"armv8-sha", Sha1 | Sha2,
     KernelsOf(
         {{TAlgorithm::Sha1, SHA1CompressBlocksArmv8}, {TAlgorithm::Sha256, SHA256CompressBlocksArmv8}})},
    {"armv8-pmull", Crc32 | Pmull, KernelsOf({{TAlgorithm::Crc32, Crc32FoldPmull}})},
    {"armv8.2-sha512", Sha512, KernelsOf({{TAlgorithm::Sha512, SHA512CompressBlocksArmv8}})},
};

} // namespace

std::vector<TKernels> BackEnds(const TKernels& portable, uint32_t has)
{
    return StackBackEnds(portable, has, Rows);
}

} // namespace quorvel::arm64
