// What counts as a read-once stream: data that a second reader would split or never see again.
#pragma once

#include <string>

namespace quorvel {

// True for a FIFO, a socket or a character device such as a terminal or a serial line: each byte goes
// to one reader only. The kernel's memory devices (/dev/null, /dev/zero, /dev/full, /dev/random,
// /dev/urandom) are not: every reader gets a stream of its own. Looks at the type only (stat), never
// opens, so a FIFO's writer is not woken. False for anything else, and for a name that cannot be
// looked at.
bool IsReadOnceStream(const std::string& fileName);

} // namespace quorvel
