// The AArch64 back-end rows, as data.
#include "BackEnds.h"

#include "Arm64Kernels.h"
#include "CpuFeatures.h"

namespace quorvel::arm64 {
namespace {

struct TBackEndRow
{
    const char* Name;  // says what the kernels use
    uint32_t Needs;    // TCpuFeature bits
    TKernels Replaces; // the kernels it brings; the others stay as the back end before has them
};

// Narrowest first. No preferences per core: each row's kernel beats the one it replaces on every
// core that has its instructions, so the widest back end is the choice.
const TBackEndRow Rows[] = {
    {"aarch64", 0, {.MD5 = MD5CompressBlocksA64, .SHA512 = SHA512CompressBlocksA64}},
    {"armv8-crc", Crc32, {.Crc32 = Crc32FoldArmv8}},
    {"armv8-sha", Sha1 | Sha2, {.SHA1 = SHA1CompressBlocksArmv8, .SHA256 = SHA256CompressBlocksArmv8}},
    {"armv8-pmull", Crc32 | Pmull, {.Crc32 = Crc32FoldPmull}},
    {"armv8.2-sha512", Sha512, {.SHA512 = SHA512CompressBlocksArmv8}},
};

void Overlay(TKernels& kernels, const TKernels& replaces)
{
    constexpr TKernels none{};
    for (TKernelAlgorithm algorithm : KernelAlgorithms)
        if (!SameKernel(replaces, none, algorithm))
            TakeKernel(kernels, replaces, algorithm);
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
