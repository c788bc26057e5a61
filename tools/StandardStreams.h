// Keeps standard input, output and error from being taken over by files the program opens later.
#pragma once

#include <array>

namespace quorvel {

// Which of descriptors 0, 1 and 2 were closed when the program started. Each closed one is filled
// with /dev/null opened read-only, so that no pipe or file lands there by accident (reading "-"
// would then read the program's own pipe) and writes to it still fail as they would have.
std::array<bool, 3> ReserveStandardStreams();

} // namespace quorvel
