// Binding the compression back end once per process: CPU detection, widest back end first.
#include "Kernels.h"

#include <array>
#include <cstdlib>
#include <cstring>

#if defined(__x86_64__)
#include "x86/CpuFeatures.h"
#include "x86/X86Kernels.h"
#endif

namespace quorvel {
namespace {

struct TBackEnds
{
    std::array<TKernels, 5> Tables{};
    size_t Count = 0;

    void Add(const TKernels& kernels) { Tables[Count++] = kernels; }
};

TBackEnds DetectBackEnds()
{
    TBackEnds backEnds;
    TKernels kernels = PortableKernels();
    backEnds.Add(kernels);
#if defined(__x86_64__)
    const x86::TCpuFeatures cpu = x86::DetectCpuFeatures();
    kernels.Name = "x86-64";
    kernels.MD5 = MD5CompressBlocksX64;
    backEnds.Add(kernels);
    if (cpu.Ssse3 && cpu.Sse41 && (cpu.Sha || cpu.Pclmul)) {
        kernels.Name = "sse4.1";
        if (cpu.Sha) {
            kernels.SHA1 = SHA1CompressBlocksShaNi;
            kernels.SHA256 = SHA256CompressBlocksShaNi;
        }
        if (cpu.Pclmul)
            kernels.Crc32 = Crc32FoldPclmul;
        backEnds.Add(kernels);
    }
    if (cpu.Avx2 && cpu.Bmi1 && cpu.Bmi2) {
        kernels.Name = "avx2";
        kernels.SHA512 = SHA512CompressBlocksAvx2;
        backEnds.Add(kernels);
    }
    const bool sha512 = cpu.Avx512 && cpu.Bmi1 && cpu.Bmi2;
    const bool sha1 = cpu.Avx512 && cpu.Sha && cpu.Ssse3 && cpu.Sse41;
    // The 512-bit CRC hands its short inputs and its last bytes to the 128-bit one.
    const bool crc32 = cpu.Vpclmul && cpu.Sse41 && kernels.Crc32 == Crc32FoldPclmul;
    if (sha512 || sha1 || crc32) {
        kernels.Name = "avx512";
        if (sha512)
            kernels.SHA512 = SHA512CompressBlocksAvx512;
        if (sha1)
            kernels.SHA1 = SHA1CompressBlocksShaNiAvx512;
        if (crc32)
            kernels.Crc32 = Crc32FoldVpclmul;
        backEnds.Add(kernels);
    }
#endif
    return backEnds;
}

const TBackEnds& BackEnds()
{
    static const TBackEnds backEnds = DetectBackEnds();
    return backEnds;
}

bool PortableForced()
{
    const char* value = std::getenv("QUORVEL_PORTABLE");
    return value != nullptr && std::strcmp(value, "1") == 0;
}

} // namespace

const TKernels& PortableKernels()
{
    static const TKernels kernels{"portable",
                                  MD5CompressBlocksPortable,
                                  SHA1CompressBlocksPortable,
                                  SHA256CompressBlocksPortable,
                                  SHA512CompressBlocksPortable,
                                  Crc32FoldPortable};
    return kernels;
}

std::span<const TKernels> AvailableKernels()
{
    const TBackEnds& backEnds = BackEnds();
    return {backEnds.Tables.data(), backEnds.Count};
}

const TKernels& ActiveKernels()
{
    static const TKernels& kernels = PortableForced() ? PortableKernels() : AvailableKernels().back();
    return kernels;
}

} // namespace quorvel
