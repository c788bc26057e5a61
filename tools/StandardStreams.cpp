// Filling closed standard descriptors at start-up.
#include "StandardStreams.h"

#include <fcntl.h>
#include <unistd.h>

namespace quorvel {

std::array<bool, 3> ReserveStandardStreams()
{
    std::array<bool, 3> closed{};
    for (int fd = 0; fd < 3; ++fd) {
        if (::fcntl(fd, F_GETFD) != -1)
            continue;
        closed[static_cast<size_t>(fd)] = true;
        // open() takes the lowest free number, which is fd itself since the lower ones are open now.
        const int filler = ::open("/dev/null", O_RDONLY);
        if (filler >= 0 && filler != fd)
            ::close(filler);
    }
    return closed;
}

} // namespace quorvel
