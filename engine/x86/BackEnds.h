// The x86-64 back ends as rows (what each needs from the CPU, which kernels it replaces) and, per
// kind of CPU, which back end's kernel is fastest for each algorithm.
#pragma once

#include "CpuFeatures.h"
#include "Kernels.h"

#include <vector>

namespace quorvel::x86 {

// The portable back end first, then one back end per row whose needs the CPU has, each the one
// before with the row's kernels in place.
std::vector<TKernels> BackEnds(const TKernels& portable, uint32_t has);

// Where measurement found a narrower back end faster than the widest one on this kind of CPU.
TPreferredBackEnds PreferredBackEnds(const TCpuFeatures& cpu);

} // namespace quorvel::x86
