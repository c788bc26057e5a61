// Feature detection from the hardware capabilities the Linux kernel hands every process: user code
// may not read the ID registers itself, and the kernel only reports what it also lets run.
#include "CpuFeatures.h"

#include <sys/auxv.h>

namespace quorvel::arm64 {
namespace {

// AT_HWCAP bits of the arm64 Linux ABI (they never move once published).
constexpr unsigned long HwcapPmull = 1UL << 4;
constexpr unsigned long HwcapSha1 = 1UL << 5;
constexpr unsigned long HwcapSha2 = 1UL << 6;
constexpr unsigned long HwcapCrc32 = 1UL << 7;
constexpr unsigned long HwcapSha512 = 1UL << 21;

} // namespace

uint32_t DetectCpuFeatures()
{
    const unsigned long hwcap = getauxval(AT_HWCAP);
    uint32_t has = 0;
    const auto set = [&](TCpuFeature feature, unsigned long bit) {
        if ((hwcap & bit) != 0)
            has |= feature;
    };
    set(Crc32, HwcapCrc32);
    set(Pmull, HwcapPmull);
    set(Sha1, HwcapSha1);
    set(Sha2, HwcapSha2);
    set(Sha512, HwcapSha512);
    return has;
}

} // namespace quorvel::arm64
