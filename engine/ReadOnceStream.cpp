// The one test of a read-once stream, shared by the window and quorvel-sum.
#include "ReadOnceStream.h"

#include <sys/stat.h>

namespace quorvel {

bool IsReadOnceStream(const std::string& fileName)
{
    struct stat facts
    {};
    if (::stat(fileName.c_str(), &facts) != 0)
        return false;
    return S_ISFIFO(facts.st_mode) || S_ISSOCK(facts.st_mode) || S_ISCHR(facts.st_mode);
}

} // namespace quorvel
