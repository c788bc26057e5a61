// The file drivers (DigestFile, the file entries, Crc32File): outcomes, stop flag, odd files.
#include "BlockFile.h"
#include "CRC32.h"
#include "EngineTestSupport.h"

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <functional>
#include <future>
#include <gtest/gtest.h>
#include <sys/fsuid.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <zlib.h>

namespace quorvel::test {
namespace {

using namespace std::chrono_literals;

constexpr uint8_t Untouched = 0xAB;

struct StopFlagReset
{
    ~StopFlagReset() { AbortRequested = 0; }
};

std::vector<uint8_t> Counting(size_t length)
{
    std::vector<uint8_t> bytes(length);
    for (size_t i = 0; i < length; ++i)
        bytes[i] = static_cast<uint8_t>(i * 7 + 3);
    return bytes;
}

struct Outcome
{
    uint16_t code = 0xBEEF;
    std::string text; // the digest as hex, or "untouched"
};

Outcome RunDigestFile(const std::string& path, const TDigestAlgorithm* descriptor, uint16_t bufferSize)
{
    TDigestValue digest;
    digest.fill(Untouched);
    std::vector<uint8_t> buffer(std::max<size_t>(bufferSize, 1));
    Outcome out;
    DigestFile(path, descriptor, digest, buffer.data(), bufferSize, out.code);
    const bool untouched =
        std::all_of(digest.begin(), digest.end(), [](uint8_t b) { return b == Untouched; });
    out.text = untouched ? "untouched" : Hex(digest.data(), 32);
    return out;
}

Outcome RunCrc32File(const std::string& path, uint16_t bufferSize)
{
    uint32_t crc = 0x12345678;
    std::vector<uint8_t> buffer(std::max<size_t>(bufferSize, 1));
    Outcome out;
    Crc32File(path, crc, buffer.data(), bufferSize, out.code);
    char text[9];
    std::snprintf(text, sizeof text, "%08x", crc);
    out.text = crc == 0x12345678 ? "untouched" : text;
    return out;
}

std::string Sha256Of(const std::vector<uint8_t>& bytes)
{
    return OracleDigest(Algorithms[2], bytes.data(), bytes.size());
}

std::string Crc32Of(const std::vector<uint8_t>& bytes)
{
    char text[9];
    std::snprintf(text, sizeof text, "%08lx", crc32(0, bytes.data(), static_cast<uInt>(bytes.size())));
    return text;
}

TEST(FileDriver, OutcomesTable)
{
    TempFolder folder;
    const std::vector<uint8_t> block = Counting(64);
    const std::vector<uint8_t> threeBlocks = Counting(64 * 3 + 5);
    const std::string longName = folder.Path(std::string(200, 'd'));
    ::mkdir(longName.c_str(), 0700);
    const std::string fifo = folder.Path("fifo");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);

    struct Case
    {
        const char* name;
        std::string path;
        uint16_t bufferSize;
        bool stopFirst;
        uint16_t code;
        std::string sha256; // "untouched" or the digest expected
        std::string crc;
    };
    const Case cases[] = {
        {"empty file", folder.Write("empty", {}), 64, false, 0, Sha256Of({}), "00000000"},
        {"exactly one buffer", folder.Write("block", block), 64, false, 0, Sha256Of(block), Crc32Of(block)},
        {"several buffers", folder.Write("three", threeBlocks), 64, false, 0, Sha256Of(threeBlocks),
         Crc32Of(threeBlocks)},
        {"one-byte buffer", folder.Path("three"), 1, false, 0, Sha256Of(threeBlocks), Crc32Of(threeBlocks)},
        {"stop already set: first block fed", folder.Path("three"), 64, true, 65535, Sha256Of(block),
         Crc32Of(block)},
        {"stop already set, empty file", folder.Path("empty"), 64, true, 65535, Sha256Of({}), "00000000"},
        {"missing file", folder.Path("missing"), 64, false, 2, "untouched", "untouched"},
        {"a folder", folder.Path(""), 64, false, 21, "", ""},
        {"a path longer than 255 bytes",
         folder.Write(std::string(200, 'd') + "/" + std::string(100, 'f'), block), 64, false, 0,
         Sha256Of(block), Crc32Of(block)},
        {"a FIFO without a writer, stop already set", fifo, 64, true, 65535, Sha256Of({}), "00000000"},
        {"no buffer size", folder.Path("block"), 0, false, 22, "untouched", "untouched"},
        {"empty name", "", 64, false, 22, "untouched", "untouched"},
        {"a NUL inside the name", folder.Path("block") + std::string(1, '\0') + "x", 64, false, 22,
         "untouched", "untouched"},
    };
    StopFlagReset reset;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AbortRequested = c.stopFirst ? 1 : 0;
        const Outcome digest = RunDigestFile(c.path, &SHA256Descriptor, c.bufferSize);
        const Outcome crc = RunCrc32File(c.path, c.bufferSize);
        EXPECT_EQ(digest.code, c.code);
        EXPECT_EQ(crc.code, c.code);
        if (!c.sha256.empty()) {
            EXPECT_EQ(digest.text.substr(0, c.sha256.size()), c.sha256);
            EXPECT_EQ(crc.text, c.crc);
        }
    }
}

TEST(FileDriver, InvalidDescriptorOpensNothing)
{
    TDigestAlgorithm unmarked = SHA256Descriptor;
    unmarked.Signature = 0;
    TDigestAlgorithm otherVersion = SHA256Descriptor; // only the signature matters to the driver
    otherVersion.RecordVersion = 1;
    otherVersion.RecordSize = 88;
    TempFolder folder;
    const std::string path = folder.Write("abc", Bytes("abc"));

    EXPECT_EQ(RunDigestFile(folder.Path("missing"), nullptr, 64).code, 204);
    const Outcome refused = RunDigestFile(folder.Path("missing"), &unmarked, 64);
    EXPECT_EQ(refused.code, 204);
    EXPECT_EQ(refused.text, "untouched");
    EXPECT_EQ(RunDigestFile(path, &otherVersion, 64).text, Sha256Of(Bytes("abc")));
}

// Root reads every file: as root, this thread alone takes nobody's file identity for the opens,
// which also drops root's right to override file permissions.
class FileIdentityOfNobody
{
public:
    FileIdentityOfNobody() : wasRoot_(::geteuid() == 0)
    {
        if (wasRoot_)
            ::setfsuid(65534);
    }
    ~FileIdentityOfNobody()
    {
        if (wasRoot_)
            ::setfsuid(0);
    }

private:
    bool wasRoot_;
};

TEST(FileDriver, NoReadPermission)
{
    TempFolder folder;
    const std::string path = folder.Write("secret", Bytes("abc"));
    ::chmod(path.c_str(), 0);
    FileIdentityOfNobody nobody;
    EXPECT_EQ(RunDigestFile(path, &MD5Descriptor, 64).code, 13);
    EXPECT_EQ(RunCrc32File(path, 64).code, 13);
}

TEST(FileDriver, FileEntriesDeliverTheirLengthAndNoMore)
{
    TempFolder folder;
    const std::vector<uint8_t> content = Counting(100000);
    const std::string path = folder.Write("data", content);
    std::vector<uint8_t> buffer(32768);

    auto check = [&](const Algorithm& a, auto entry, auto guarded) {
        guarded.guard.fill(Untouched);
        uint16_t code = 1;
        entry(path, guarded.digest, buffer.data(), 32768, code);
        EXPECT_EQ(code, 0) << a.name;
        EXPECT_EQ(Hex(guarded.digest.data(), guarded.digest.size()),
                  OracleDigest(a, content.data(), content.size()));
        EXPECT_TRUE(
            std::all_of(guarded.guard.begin(), guarded.guard.end(), [](uint8_t b) { return b == Untouched; }))
            << a.name << " wrote past its destination";
    };
    struct MD5Guarded
    {
        TMD5Digest digest;
        std::array<uint8_t, 64> guard;
    };
    struct SHA1Guarded
    {
        TSHA1Digest digest;
        std::array<uint8_t, 64> guard;
    };
    struct SHA256Guarded
    {
        TSHA256Digest digest;
        std::array<uint8_t, 64> guard;
    };
    struct SHA512Guarded
    {
        TSHA512Digest digest;
        std::array<uint8_t, 64> guard;
    };
    check(Algorithms[0], MD5File, MD5Guarded{});
    check(Algorithms[1], SHA1File, SHA1Guarded{});
    check(Algorithms[2], SHA256File, SHA256Guarded{});
    check(Algorithms[3], SHA512File, SHA512Guarded{});
}

// How many descriptors of this process hold the FIFO open: the job's open adds one.
int OpenCountHere(const std::string& fifo)
{
    struct stat target
    {};
    if (::stat(fifo.c_str(), &target) != 0)
        return 0;
    int count = 0;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
        struct stat held
        {};
        if (::stat(entry.path().c_str(), &held) == 0 && held.st_dev == target.st_dev &&
            held.st_ino == target.st_ino)
            ++count;
    }
    return count;
}

// Whether this process holds the FIFO open: the job has opened it.
bool OpenedHere(const std::string& fifo)
{
    return OpenCountHere(fifo) > 0;
}

// Polls the condition until it holds; false after 30 seconds.
template <typename Condition> bool WaitUntil(Condition condition)
{
    const auto deadline = std::chrono::steady_clock::now() + 30s;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(5ms); // the poll interval, not a synchronisation
    }
    return true;
}

// A FIFO whose writer stays silent: the job must still end when it is stopped.
TEST(FileDriver, StopEndsAWaitForDataThatNeverComes)
{
    TempFolder folder;
    const std::string fifo = folder.Path("silent");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const int writer = ::open(fifo.c_str(), O_RDWR | O_CLOEXEC); // a writer that never writes
    ASSERT_GE(writer, 0);
    StopFlagReset reset;
    AbortRequested = 0;
    auto job = std::async(std::launch::async, [&] { return RunCrc32File(fifo, 64); });
    // Opened beside the silent writer, with no data: the job can only be waiting for data now.
    ASSERT_TRUE(
        WaitUntil([&] { return OpenCountHere(fifo) >= 2 || job.wait_for(0s) == std::future_status::ready; }));
    EXPECT_EQ(job.wait_for(0s), std::future_status::timeout) << "the job did not wait for data";
    AbortRequested = 1;
    ASSERT_EQ(job.wait_for(30s), std::future_status::ready) << "stop did not end the job";
    EXPECT_EQ(job.get().code, 65535);
    ::close(writer);
}

// A FIFO that nobody has opened for writing yet is no empty input: the job waits for a writer, as a
// blocking open would, yet a stop still ends it; a writer that comes later gives its data's digest.
TEST(FileDriver, FifoWithoutAWriterYetWaitsForOne)
{
    TempFolder folder;
    const std::string fifo = folder.Path("late-writer");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // A job that took the FIFO for an empty input has already closed it: writing then must not end the test.
    const auto oldPipeHandler = std::signal(SIGPIPE, SIG_IGN);
    StopFlagReset reset;
    AbortRequested = 0;

    auto crc = std::async(std::launch::async, [&] { return RunCrc32File(fifo, 64); });
    ASSERT_TRUE(WaitUntil([&] { return OpenedHere(fifo) || crc.wait_for(0s) == std::future_status::ready; }));
    EXPECT_NE(crc.wait_for(0s), std::future_status::ready) << "the job ended before any writer came";
    const int writer = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    EXPECT_EQ(::write(writer, "abcd", 4), 4);
    ::close(writer);
    ASSERT_EQ(crc.wait_for(30s), std::future_status::ready) << "the job did not end with its writer";
    const Outcome fed = crc.get();
    EXPECT_EQ(fed.code, 0);
    EXPECT_EQ(fed.text, Crc32Of(Bytes("abcd")));

    auto sha = std::async(std::launch::async, [&] { return RunDigestFile(fifo, &SHA256Descriptor, 64); });
    ASSERT_TRUE(WaitUntil([&] { return OpenedHere(fifo) || sha.wait_for(0s) == std::future_status::ready; }));
    AbortRequested = 1;
    ASSERT_EQ(sha.wait_for(30s), std::future_status::ready) << "stop did not end the wait for a writer";
    EXPECT_EQ(sha.get().code, 65535);
    std::signal(SIGPIPE, oldPipeHandler);
}

// Everything a stream mode reader gets until the end, in blocks of four bytes.
std::string ReadStreamToEnd(BlockFile& stream, uint16_t& code)
{
    std::string read;
    uint8_t buffer[4];
    size_t got = sizeof buffer;
    while (got == sizeof buffer && code == 0) {
        got = stream.ReadBlock(buffer, sizeof buffer, code);
        read.append(buffer, buffer + got);
    }
    return read;
}

// Stream mode reads a pipe as it comes, across short reads and a descriptor handed over non-blocking,
// until its writer leaves; a descriptor it was handed stays open after it.
TEST(FileDriver, StreamModeReadsAHandedPipeToItsEnd)
{
    StopFlagReset reset;
    AbortRequested = 0;
    int ends[2];
    ASSERT_EQ(::pipe2(ends, O_CLOEXEC | O_NONBLOCK), 0);
    std::thread writer([&] {
        for (const std::string_view part : {"ab", "cde", "f"})
            EXPECT_EQ(::write(ends[1], part.data(), part.size()), ssize_t(part.size()));
        ::close(ends[1]);
    });
    BlockFile stream;
    stream.AdoptStream(ends[0]);
    uint16_t code = 0;
    const std::string read = ReadStreamToEnd(stream, code);
    writer.join();
    EXPECT_EQ(code, 0);
    EXPECT_EQ(read, "abcdef");
    stream.Close();
    EXPECT_GE(::fcntl(ends[0], F_GETFD), 0) << "closed a descriptor it was handed";
    ::close(ends[0]);
}

// A FIFO opened as a stream waits for its writer at the open, as cat does, and ends when the writer
// leaves; a name that does not exist gives the system's error.
TEST(FileDriver, StreamModeOpensAFifoWithItsWriter)
{
    TempFolder folder;
    const std::string fifo = folder.Path("stream");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    StopFlagReset reset;
    AbortRequested = 0;
    std::thread writer([&] {
        const int end = ::open(fifo.c_str(), O_WRONLY | O_CLOEXEC); // waits for the reader
        EXPECT_EQ(::write(end, "xyz12", 5), 5);
        ::close(end);
    });
    BlockFile stream;
    ASSERT_EQ(stream.OpenStream(fifo), 0);
    uint16_t code = 0;
    const std::string read = ReadStreamToEnd(stream, code);
    writer.join();
    EXPECT_EQ(code, 0);
    EXPECT_EQ(read, "xyz12");
    EXPECT_EQ(stream.OpenStream(folder.Path("missing")), ENOENT);
}

// Five digests of one file at once, as the window runs them, each with its own handle and buffer.
TEST(FileDriver, FiveJobsOnOneFileAtOnce)
{
    TempFolder folder;
    const std::vector<uint8_t> content = Counting(300000);
    const std::string path = folder.Write("shared", content);
    std::vector<std::future<Outcome>> jobs;
    jobs.push_back(std::async(std::launch::async, [&] { return RunCrc32File(path, 32768); }));
    for (const Algorithm& a : Algorithms)
        jobs.push_back(
            std::async(std::launch::async, [&] { return RunDigestFile(path, a.descriptor, 32768); }));
    EXPECT_EQ(jobs[0].get().text, Crc32Of(content));
    for (size_t i = 0; i < 4; ++i) {
        const Outcome out = jobs[i + 1].get();
        EXPECT_EQ(out.code, 0);
        const std::string expected = OracleDigest(Algorithms[i], content.data(), content.size());
        EXPECT_EQ(out.text.substr(0, std::min<size_t>(expected.size(), 64)), expected.substr(0, 64));
    }
}

} // namespace
} // namespace quorvel::test
