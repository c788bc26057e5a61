// What counts as a read-once stream, by the type of what a name leads to.
#include "ReadOnceStream.h"

#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#include <vector>

namespace quorvel {
namespace {

TEST(ReadOnceStreamTest, TellsStreamsByTheirType)
{
    char pattern[] = "/tmp/quorvel-stream.XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    const std::string folder = pattern;
    std::ofstream(folder + "/file") << "abc";
    ASSERT_EQ(::mkfifo((folder + "/fifo").c_str(), 0644), 0);
    ASSERT_EQ(::symlink("fifo", (folder + "/link-to-fifo").c_str()), 0);
    const int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(sock, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string socketPath = folder + "/socket";
    ASSERT_LT(socketPath.size(), sizeof address.sun_path);
    socketPath.copy(address.sun_path, socketPath.size());
    ASSERT_EQ(::bind(sock, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);

    struct TCase
    {
        std::string Name;
        bool Expected;
    };
    std::vector<TCase> cases = {
        {folder + "/fifo", true},
        {folder + "/link-to-fifo", true},
        {socketPath, true},
        {"/dev/ptmx", true},  // terminals hand each byte to one reader
        {"/dev/null", false}, // memory devices give every reader its own stream
        {"/dev/zero", false},
        {"/dev/urandom", false},
        {folder + "/file", false},
        {folder, false},
        {folder + "/missing", false},
        {"-", false}, // standard input is the command line's business, not a name's
    };
    // A terminal hands each byte to one reader; not every container has one to look at.
    if (::access("/dev/ptmx", F_OK) == 0)
        cases.push_back({"/dev/ptmx", true});
    for (const TCase& c : cases)
        EXPECT_EQ(IsReadOnceStream(c.Name), c.Expected) << c.Name;

    ::close(sock);
    std::system(("rm -rf '" + folder + "'").c_str());
}

} // namespace
} // namespace quorvel
