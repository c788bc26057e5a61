// What counts as a read-once stream: data that a second reader would split or never see again.
#pragma once

#include <string>

namespace quorvel {

// True for a FIFO, a socket or a character device (a terminal, /dev/urandom): each byte goes to one
// reader, or a second read gives other bytes. Looks at the type only (stat), never opens, so a FIFO's
// writer is not woken. False for anything else, and for a name that cannot be looked at.
bool IsReadOnceStream(const std::string& fileName);

} // namespace quorvel
