// What this AArch64 processor and its kernel let the kernels use, as the kernel reports it.
#pragma once

#include <cstdint>

namespace quorvel::arm64 {

// One bit per instruction-set extension a kernel may need.
enum TCpuFeature : uint32_t
{
    Crc32 = 1U << 0,  // CRC32B/H/W/X
    Pmull = 1U << 1,  // 64-bit carry-less multiplication (PMULL, PMULL2)
    Sha1 = 1U << 2,   // SHA1C/P/M/H, SHA1SU0/SU1
    Sha2 = 1U << 3,   // SHA256H/H2, SHA256SU0/SU1
    Sha512 = 1U << 4, // SHA512H/H2, SHA512SU0/SU1 (ARMv8.2)
};

// Reads the kernel's hardware capabilities (getauxval(AT_HWCAP)) once per call.
uint32_t DetectCpuFeatures();

} // namespace quorvel::arm64
