// Binding the compression kernels once per process: the back ends the CPU can run, then the choice.
#include "Kernels.h"

#include "AlgorithmRoutines.h"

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

std::vector<TKernels> StackBackEnds(const TKernels& portable, uint32_t has, std::span<const TBackEndRow> rows)
{
    std::vector<TKernels> backEnds{portable};
    for (const TBackEndRow& row : rows) {
        if ((has & row.Needs) != row.Needs)
            continue;
        TKernels kernels = backEnds.back();
        kernels.Name = row.Name;
        for (std::size_t i = 0; i < AlgorithmCount; ++i)
            if (row.Replaces[i])
                kernels.Of[i] = row.Replaces[i];
        backEnds.push_back(kernels);
    }
    return backEnds;
}

const TKernels& PortableKernels()
{
    static const TKernels kernels = [] {
        TKernels portable{"portable", {}};
        for (const TAlgorithm algorithm : AllAlgorithms)
            portable[algorithm] = AlgorithmRoutines(algorithm).Portable;
        return portable;
    }();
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
    for (const TAlgorithm algorithm : AllAlgorithms) {
        const char* name = preferred[AlgorithmIndex(algorithm)];
        if (const TKernels* backEnd = name != nullptr ? FindBackEnd(backEnds, name) : nullptr)
            chosen[algorithm] = (*backEnd)[algorithm];
    }
    return chosen;
}

const TKernels& ActiveKernels()
{
    static const TKernels kernels = ChooseKernels(AvailableKernels(), Machine().Preferred, ForcedBackEnd());
    return kernels;
}

const char* KernelSource(const TKernels& kernels, TAlgorithm algorithm)
{
    for (const TKernels& backEnd : AvailableKernels())
        if (backEnd[algorithm] == kernels[algorithm])
            return backEnd.Name;
    return "";
}

} // namespace quorvel
