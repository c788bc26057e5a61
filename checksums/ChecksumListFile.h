// Reading a checksum list found in a folder, only when that is safe and quick.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

namespace quorvel {

inline constexpr size_t ChecksumListSizeLimit = 1024 * 1024;

// The whole text of folder/name, or nullopt when it is not a regular file (FIFOs, devices and
// sockets are never opened, so nothing waits and no writer is disturbed), is a link that leads out of
// the folder, cannot be read, is larger than ChecksumListSizeLimit, or holds a NUL byte (binary).
// canonicalFolder: the folder with every link resolved (realpath).
std::optional<std::string> ReadChecksumListFile(const std::string& canonicalFolder, const std::string& name);

// The same safe read for any small file beside a list (a detached signature, which is binary): refused
// when it is no regular file, leads out of the folder, cannot be read or is larger than sizeLimit.
std::optional<std::string> ReadSmallFileInFolder(const std::string& canonicalFolder, const std::string& name,
                                                 size_t sizeLimit);

} // namespace quorvel
