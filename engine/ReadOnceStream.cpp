// The one test of a read-once stream, shared by the window and quorvel-sum.
#include "ReadOnceStream.h"

#include <sys/stat.h>
#include <sys/sysmacros.h>

namespace quorvel {
namespace {

// Linux numbers its memory devices (null, zero, full, random, urandom, ...) under major 1.
constexpr unsigned MemoryDevicesMajor = 1;

} // namespace

bool IsReadOnceStream(const std::string& fileName)
{
    struct stat facts
    {};
    if (::stat(fileName.c_str(), &facts) != 0)
        return false;
    if (S_ISCHR(facts.st_mode))
        return major(facts.st_rdev) != MemoryDevicesMajor;
    return S_ISFIFO(facts.st_mode) || S_ISSOCK(facts.st_mode);
}

} // namespace quorvel
