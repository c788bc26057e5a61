// Safe reading of a checksum list: type checked before opening, never blocking, bounded in size.
#include "ChecksumListFile.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quorvel {
namespace {

// Where a link inside the folder leads, when that is inside the folder too.
std::optional<std::string> ResolveInside(const std::string& canonicalFolder, const std::string& path)
{
    char resolved[PATH_MAX];
    if (::realpath(path.c_str(), resolved) == nullptr)
        return std::nullopt;
    const std::string target(resolved);
    const std::string prefix = canonicalFolder == "/" ? canonicalFolder : canonicalFolder + "/";
    if (target.compare(0, prefix.size(), prefix) != 0 || target.size() == prefix.size())
        return std::nullopt;
    return target;
}

} // namespace

std::optional<std::string> ReadSmallFileInFolder(const std::string& canonicalFolder, const std::string& name,
                                                 size_t sizeLimit)
{
    std::string path = canonicalFolder == "/" ? "/" + name : canonicalFolder + "/" + name;
    struct stat facts
    {};
    if (::lstat(path.c_str(), &facts) != 0)
        return std::nullopt;
    if (S_ISLNK(facts.st_mode)) {
        auto target = ResolveInside(canonicalFolder, path);
        if (!target || ::lstat(target->c_str(), &facts) != 0)
            return std::nullopt;
        path = std::move(*target);
    }
    if (!S_ISREG(facts.st_mode) || facts.st_size > static_cast<off_t>(sizeLimit))
        return std::nullopt;

    // O_NOFOLLOW and O_NONBLOCK: should the name be swapped for a link or a FIFO after the look
    // above, the open fails or returns at once instead of waiting; fstat then refuses it.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK | O_NOFOLLOW);
    if (fd < 0)
        return std::nullopt;
    std::optional<std::string> text;
    if (::fstat(fd, &facts) == 0 && S_ISREG(facts.st_mode)) {
        // Sized to the file; grown (up to one byte past the limit) only if it grows while read.
        const size_t expected = std::min(static_cast<size_t>(facts.st_size), sizeLimit);
        std::string content(expected + 1, '\0');
        size_t filled = 0;
        bool failed = false;
        while (filled < sizeLimit + 1) {
            if (filled == content.size())
                content.resize(std::min(content.size() * 2, sizeLimit + 1));
            const ssize_t got = ::read(fd, content.data() + filled, content.size() - filled);
            if (got == 0)
                break;
            if (got < 0) {
                if (errno == EINTR)
                    continue;
                failed = true;
                break;
            }
            filled += static_cast<size_t>(got);
        }
        content.resize(filled);
        // A file that grew past the limit since the look above is refused like a large one.
        if (!failed && filled <= sizeLimit)
            text = std::move(content);
    }
    ::close(fd);
    return text;
}

std::optional<std::string> ReadChecksumListFile(const std::string& canonicalFolder, const std::string& name)
{
    auto text = ReadSmallFileInFolder(canonicalFolder, name, ChecksumListSizeLimit);
    if (text && text->find('\0') != std::string::npos)
        return std::nullopt;
    return text;
}

} // namespace quorvel
