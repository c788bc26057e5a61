// The x86-64 back-end rows and the per-CPU preferences, as data.
#include "BackEnds.h"

#include "X86Kernels.h"

namespace quorvel::x86 {
namespace {

using enum TAlgorithm;

// Narrowest first: a row may rely on kernels an earlier row brought (the 512-bit CRC hands its
// short inputs and its last bytes to the 128-bit one, so it also needs what that one needs).
const TBackEndRow Rows[] = {
    {"x86-64", 0, KernelsOf({{Md5, MD5CompressBlocksX64}})},
    {"sha-ni", Ssse3 | Sse41 | Sha,
     KernelsOf({{Sha1, SHA1CompressBlocksShaNi}, {Sha256, SHA256CompressBlocksShaNi}})},
    {"pclmul", Sse41 | Pclmul, KernelsOf({{Crc32, Crc32FoldPclmul}})},
    {"avx2-bmi2", Avx2 | Bmi1 | Bmi2,
     KernelsOf({{Sha512, SHA512CompressBlocksAvx2}, {Blake2b, BLAKE2bCompressBlocksAvx2}})},
    {"avx512-bmi2-loop", Avx512 | Bmi1 | Bmi2, KernelsOf({{Sha512, SHA512CompressBlocksAvx512Loop}})},
    {"avx512-bmi2", Avx512 | Bmi1 | Bmi2,
     KernelsOf({{Sha512, SHA512CompressBlocksAvx512}, {Blake2b, BLAKE2bCompressBlocksAvx512}})},
    {"sha-ni-avx512", Ssse3 | Sse41 | Sha | Avx512, KernelsOf({{Sha1, SHA1CompressBlocksShaNiAvx512}})},
    {"vpclmul", Sse41 | Pclmul | Vpclmul, KernelsOf({{Crc32, Crc32FoldVpclmul}})},
};

// On CPUs of this maker from this family on, the algorithm runs fastest on the named back end.
struct TPreferenceRow
{
    TCpuVendor Vendor;
    unsigned MinFamily;
    TAlgorithm Algorithm;
    const char* BackEnd;
};

// Measured with make bench. Where no row matches, the widest back end wins: on Intel cores with
// AVX-512 every widest kernel measured fastest. On AMD Zen (family 17h on) the plain SHA-NI loop
// beats the AVX-512 schedule beside it (Zen 5: 1.75 against 1.47 GB/s). On Zen 5 the unrolled SHA-512
// kernel overflows the op cache and the looped one wins (0.95 against 0.84 GB/s); Zen 4, whose op
// cache is no larger, is taken alike (family 19h; without AVX-512 the row has no effect).
// BLAKE2b's rows in vector registers lose on Zen 5 (family 1Ah), whose simple vector operations take
// two cycles where the scalar ones take one (timed: vpaddq, vpxor, vpshufb and vprorq 2, vpermq 4),
// and the rounds are one chain of them: 0.97 GB/s with AVX-512 and 0.89 with AVX2, against 1.73 for
// the scalar code (4.5 GHz). On one-cycle vector cores the rows win: llvm-mca's Skylake, Ice Lake and
// Sapphire Rapids models put the scalar code at 396 cycles a block, AVX2 at 337 to 340 and AVX-512 at
// 320; its Zen 3 model (6% above Zen 5's timed scalar code) at 354 and 340 with AVX2. No Intel core was
// at hand to time.
const TPreferenceRow Preferences[] = {
    {TCpuVendor::Amd, 0x17, Sha1, "sha-ni"},
    {TCpuVendor::Amd, 0x19, Sha512, "avx512-bmi2-loop"},
    {TCpuVendor::Amd, 0x1A, Blake2b, "portable"},
};

} // namespace

std::vector<TKernels> BackEnds(const TKernels& portable, uint32_t has)
{
    return StackBackEnds(portable, has, Rows);
}

TPreferredBackEnds PreferredBackEnds(const TCpuFeatures& cpu)
{
    TPreferredBackEnds preferred{};
    for (const TPreferenceRow& row : Preferences)
        if (cpu.Vendor == row.Vendor && cpu.Family >= row.MinFamily)
            preferred[AlgorithmIndex(row.Algorithm)] = row.BackEnd;
    return preferred;
}

} // namespace quorvel::x86
