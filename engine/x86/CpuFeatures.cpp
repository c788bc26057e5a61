// Feature detection by cpuid; xgetbv tells whether the OS saves the wider register files.
#include "CpuFeatures.h"

#include <cpuid.h>
#include <cstdint>

namespace quorvel::x86 {
namespace {

bool Bit(unsigned value, unsigned bit)
{
    return ((value >> bit) & 1U) != 0;
}

// XCR0: which register states the OS saves on a context switch. Read by hand so that this file
// needs no -mxsave.
uint64_t ReadXcr0()
{
    uint32_t low = 0, high = 0;
    __asm__ volatile("xgetbv" : "=a"(low), "=d"(high) : "c"(0));
    return uint64_t{high} << 32 | low;
}

} // namespace

TCpuFeatures DetectCpuFeatures()
{
    TCpuFeatures f;
    unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
    if (__get_cpuid(1, &eax, &ebx, &ecx, &edx) == 0)
        return f;
    f.Ssse3 = Bit(ecx, 9);
    f.Sse41 = Bit(ecx, 19);
    f.Pclmul = Bit(ecx, 1);
    const bool osxsave = Bit(ecx, 27);
    const bool avx = Bit(ecx, 28);

    // XCR0 bits 1-2: SSE and AVX state; bits 5-7: opmask and the upper halves of the ZMM registers.
    const uint64_t xcr0 = osxsave ? ReadXcr0() : 0;
    const bool osYmm = (xcr0 & 0x06) == 0x06;
    const bool osZmm = (xcr0 & 0xE6) == 0xE6;

    if (__get_cpuid_count(7, 0, &eax, &ebx, &ecx, &edx) == 0)
        return f;
    f.Bmi1 = Bit(ebx, 3);
    f.Bmi2 = Bit(ebx, 8);
    f.Sha = Bit(ebx, 29);
    f.Avx2 = avx && osYmm && Bit(ebx, 5);
    f.Avx512 = f.Avx2 && osZmm && Bit(ebx, 16) && Bit(ebx, 31) && Bit(ebx, 30);
    f.Vpclmul = f.Avx512 && f.Pclmul && Bit(ecx, 10);
    return f;
}

} // namespace quorvel::x86
