// What this x86-64 processor is (maker, family, name) and what it and its OS let the kernels use.
#pragma once

#include <cstdint>
#include <string>

namespace quorvel::x86 {

// One bit per instruction-set extension a kernel may need.
enum TCpuFeature : uint32_t
{
    Ssse3 = 1U << 0,
    Sse41 = 1U << 1,
    Pclmul = 1U << 2,
    Sha = 1U << 3,
    Bmi1 = 1U << 4,
    Bmi2 = 1U << 5,
    Avx2 = 1U << 6,    // and the OS saves YMM state
    Avx512 = 1U << 7,  // F, VL and BW, and the OS saves ZMM state
    Vpclmul = 1U << 8, // on 512-bit registers (implies Avx512)
};

enum class TCpuVendor
{
    Other,
    Intel,
    Amd,
};

struct TCpuFeatures
{
    TCpuVendor Vendor = TCpuVendor::Other;
    unsigned Family = 0; // base plus extended family, as the makers count them (Zen 5: 0x1A)
    uint32_t Has = 0;    // TCpuFeature bits

    bool HasAll(uint32_t needs) const { return (Has & needs) == needs; }
};

// Asks cpuid (and xgetbv for the registers the OS preserves) once per call.
TCpuFeatures DetectCpuFeatures();

// The processor's own name (cpuid's brand string), or "" when it gives none.
std::string CpuBrand();

} // namespace quorvel::x86
