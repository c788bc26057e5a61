// Binding the compression kernels once per process: the back ends the CPU can run, then the choice.
#include "Kernels.h"

#include <cstdlib>
#include <cstring>
#include <vector>

#if defined(__x86_64__)
#include "x86/BackEnds.h"
#elif defined(__aarch64__)
#include "arm64/BackEnds.h"
#include "arm64/CpuFeatures.h"
#endif

namespace quorvel {
namespace {

struct TMachine
{
    std::vector<TKernels> BackEnds;
    TPreferredBackEnds Preferred{};
};

TMachine DetectMachine()
{
#if defined(__x86_64__)
    const x86::TCpuFeatures cpu = x86::DetectCpuFeatures();
    return {x86::BackEnds(PortableKernels(), cpu.Has), x86::PreferredBackEnds(cpu)};
#elif defined(__aarch64__)
    return {arm64::BackEnds(PortableKernels(), arm64::DetectCpuFeatures()), {}};
#else
    return {{PortableKernels()}, {}};
#endif
}

const TMachine& Machine()
{
    static const TMachine machine = DetectMachine();
    return machine;
}

// QUORVEL_PORTABLE=1 names the portable back end; else QUORVEL_KERNELS may name one.
std::string_view ForcedBackEnd()
{
    const char* portable = std::getenv("QUORVEL_PORTABLE");
    if (portable != nullptr && std::strcmp(portable, "1") == 0)
        return PortableKernels().Name;
    const char* named = std::getenv("QUORVEL_KERNELS");
    return named != nullptr ? named : "";
}

const TKernels* FindBackEnd(std::span<const TKernels> backEnds, std::string_view name)
{
    for (const TKernels& kernels : backEnds)
        if (name == kernels.Name)
            return &kernels;
    return nullptr;
}

} // namespace

const char* KernelAlgorithmName(TKernelAlgorithm algorithm)
{
    static constexpr const char* Names[] = {"MD5", "SHA1", "SHA256", "SHA512", "CRC32"};
    return Names[static_cast<size_t>(algorithm)];
}

bool SameKernel(const TKernels& a, const TKernels& b, TKernelAlgorithm algorithm)
{
    switch (algorithm) {
    case TKernelAlgorithm::MD5:
        return a.MD5 == b.MD5;
    case TKernelAlgorithm::SHA1:
        return a.SHA1 == b.SHA1;
    case TKernelAlgorithm::SHA256:
        return a.SHA256 == b.SHA256;
    case TKernelAlgorithm::SHA512:
        return a.SHA512 == b.SHA512;
    case TKernelAlgorithm::CRC32:
        return a.Crc32 == b.Crc32;
    }
    return false;
}

void TakeKernel(TKernels& to, const TKernels& from, TKernelAlgorithm algorithm)
{
    switch (algorithm) {
    case TKernelAlgorithm::MD5:
        to.MD5 = from.MD5;
        break;
    case TKernelAlgorithm::SHA1:
        to.SHA1 = from.SHA1;
        break;
    case TKernelAlgorithm::SHA256:
        to.SHA256 = from.SHA256;
        break;
    case TKernelAlgorithm::SHA512:
        to.SHA512 = from.SHA512;
        break;
    case TKernelAlgorithm::CRC32:
        to.Crc32 = from.Crc32;
        break;
    }
}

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
    return Machine().BackEnds;
}

TKernels ChooseKernels(std::span<const TKernels> backEnds, const TPreferredBackEnds& preferred,
                       std::string_view forced)
{
    if (const TKernels* named = FindBackEnd(backEnds, forced))
        return *named;
    TKernels chosen = backEnds.back();
    chosen.Name = "per-cpu";
    for (TKernelAlgorithm algorithm : KernelAlgorithms) {
        const char* name = preferred[static_cast<size_t>(algorithm)];
        if (const TKernels* backEnd = name != nullptr ? FindBackEnd(backEnds, name) : nullptr)
            TakeKernel(chosen, *backEnd, algorithm);
    }
    return chosen;
}

const TKernels& ActiveKernels()
{
    static const TKernels kernels = ChooseKernels(AvailableKernels(), Machine().Preferred, ForcedBackEnd());
    return kernels;
}

const char* KernelSource(const TKernels& kernels, TKernelAlgorithm algorithm)
{
    for (const TKernels& backEnd : AvailableKernels())
        if (SameKernel(backEnd, kernels, algorithm))
            return backEnd.Name;
    return "";
}

} // namespace quorvel
