// The AArch64 back-end rows, as data.
#include "BackEnds.h"

#include "Arm64Kernels.h"
#include "CpuFeatures.h"

namespace quorvel::arm64 {
namespace {

// Narrowest first. No preferences per core: each row's kernel beats the one it replaces on every
// core that has its instructions, so the widest back end is the choice.
//
// BLAKE2b has no row. Its G function is one chain of eight dependent steps (an addition, then an xor and
// a rotation), and NEON runs a step's four G functions in two-lane registers whose operations take two
// or three cycles where the general registers take one: the vector code waits on its chain while the
// portable code fills the integer units. llvm-mca (LLVM 14 and 19) on GCC's code, cycles per 128-byte
// block, portable / NEON (REV64, TBL, SHL and SRI) / NEON with the SHA-3 extension's XAR: Cortex-A72
// 695 / 1091 / -, Neoverse N1 465 / 631 / -, V1 349 / 630 / 388, V2 300 / 630 / 389, Cortex-A510
// 806 / 1078 / 860, Ampere1 373 / 776 / 484. Only the Neoverse N2 model puts XAR ahead (390 against
// 549), and only because it prices the portable code's ROR at three cycles; at the one cycle the N1 and
// V1 models give it, the portable code takes 354. The Kryo model (a 2016 Qualcomm core) alone puts
// plain NEON ahead, 514 against 726: too old a core for a row of its own. Apple's model prices every
// register-to-register ALU operation at two cycles on two units, which tells nothing of M1's six.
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
