// Feature detection by cpuid; xgetbv tells whether the OS saves the wider register files.
#include "CpuFeatures.h"

#include <cpuid.h>
#include <cstring>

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

TCpuVendor VendorOf(unsigned ebx, unsigned ecx, unsigned edx)
{
    char name[13] = {};
    std::memcpy(name, &ebx, 4);
    std::memcpy(name + 4, &edx, 4);
    std::memcpy(name + 8, &ecx, 4);
    if (std::strcmp(name, "GenuineIntel") == 0)
        return TCpuVendor::Intel;
    if (std::strcmp(name, "AuthenticAMD") == 0)
        return TCpuVendor::Amd;
    return TCpuVendor::Other;
}

} // namespace

TCpuFeatures DetectCpuFeatures()
{
    TCpuFeatures f;
    unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
    if (__get_cpuid(0, &eax, &ebx, &ecx, &edx) == 0)
        return f;
    f.Vendor = VendorOf(ebx, ecx, edx);
    if (__get_cpuid(1, &eax, &ebx, &ecx, &edx) == 0)
        return f;
    const unsigned baseFamily = (eax >> 8) & 0xF;
    f.Family = baseFamily == 0xF ? baseFamily + ((eax >> 20) & 0xFF) : baseFamily;
    const auto set = [&f](TCpuFeature feature, bool present) {
        if (present)
            f.Has |= feature;
    };
    set(Ssse3, Bit(ecx, 9));
    set(Sse41, Bit(ecx, 19));
    set(Pclmul, Bit(ecx, 1));
    const bool osxsave = Bit(ecx, 27);
    const bool avx = Bit(ecx, 28);

    // XCR0 bits 1-2: SSE and AVX state; bits 5-7: opmask and the upper halves of the ZMM registers.
    const uint64_t xcr0 = osxsave ? ReadXcr0() : 0;
    const bool osYmm = (xcr0 & 0x06) == 0x06;
    const bool osZmm = (xcr0 & 0xE6) == 0xE6;

    if (__get_cpuid_count(7, 0, &eax, &ebx, &ecx, &edx) == 0)
        return f;
    const bool avx2 = avx && osYmm && Bit(ebx, 5);
    const bool avx512 = avx2 && osZmm && Bit(ebx, 16) && Bit(ebx, 31) && Bit(ebx, 30);
    set(Bmi1, Bit(ebx, 3));
    set(Bmi2, Bit(ebx, 8));
    set(Sha, Bit(ebx, 29));
    set(Avx2, avx2);
    set(Avx512, avx512);
    set(Vpclmul, avx512 && f.HasAll(Pclmul) && Bit(ecx, 10));
    return f;
}

std::string CpuBrand()
{
    unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
    if (__get_cpuid(0x80000000, &eax, &ebx, &ecx, &edx) == 0 || eax < 0x80000004)
        return {};
    char brand[49] = {};
    for (unsigned leaf = 0; leaf < 3; ++leaf) {
        __get_cpuid(0x80000002 + leaf, &eax, &ebx, &ecx, &edx);
        const unsigned words[4] = {eax, ebx, ecx, edx};
        std::memcpy(brand + 16 * leaf, words, sizeof words);
    }
    std::string name = brand;
    const size_t first = name.find_first_not_of(' ');
    const size_t last = name.find_last_not_of(' ');
    return first == std::string::npos ? std::string{} : name.substr(first, last - first + 1);
}

} // namespace quorvel::x86
