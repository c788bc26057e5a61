// The AArch64 back ends as rows: what each needs from the CPU and which kernels it replaces.
#pragma once

#include "Kernels.h"

#include <cstdint>
#include <vector>

namespace quorvel::arm64 {

// The portable back end first, then one back end per row whose needs the CPU has (TCpuFeature
// bits), each the one before with the row's kernels in place.
std::vector<TKernels> BackEnds(const TKernels& portable, uint32_t has);

} // namespace quorvel::arm64
