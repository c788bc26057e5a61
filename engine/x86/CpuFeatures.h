// What this x86-64 processor and its operating system let the accelerated kernels use.
#pragma once

namespace quorvel::x86 {

struct TCpuFeatures
{
    bool Ssse3 = false;
    bool Sse41 = false;
    bool Pclmul = false;
    bool Sha = false;
    bool Bmi1 = false;
    bool Bmi2 = false;
    bool Avx2 = false;    // and the OS saves YMM state
    bool Avx512 = false;  // F, VL and BW, and the OS saves ZMM state
    bool Vpclmul = false; // on 512-bit registers (implies Avx512)
};

// Asks cpuid (and xgetbv for the registers the OS preserves) once per call.
TCpuFeatures DetectCpuFeatures();

} // namespace quorvel::x86
