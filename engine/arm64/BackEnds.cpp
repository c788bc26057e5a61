// The AArch64 back-end rows, as data.
#include "BackEnds.h"

#include "Arm64Kernels.h"
#include "CpuFeatures.h"

namespace quorvel::arm64 {
namespace {

struct TBackEndRow
{
    const char* Name;                             // says what the kernels use
    uint32_t Needs;                               // TCpuFeature bits
    std::array<TKernel, AlgorithmCount> Replaces; // the kernels it brings; the others stay as before
};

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

void Overlay(TKernels& kernels, const std::array<TKernel, AlgorithmCount>& replaces)
{
    for (std::size_t i = 0; i < AlgorithmCount; ++i)
        if (replaces[i])
            kernels.Of[i] = replaces[i];
}

} // namespace

std::vector<TKernels> BackEnds(const TKernels& portable, uint32_t has)
{
    std::vector<TKernels> backEnds{portable};
    for (const TBackEndRow& row : Rows) {
        if ((has & row.Needs) != row.Needs)
            continue;
        TKernels kernels = backEnds.back();
        kernels.Name = row.Name;
        Overlay(kernels, row.Replaces);
        backEnds.push_back(kernels);
    }
    return backEnds;
}

} // namespace quorvel::arm64
