// The read watch: bytes counted as the file is read, and files that changed while they were read.
#include "ReadWatch.h"

#include "BlockFile.h"
#include "CRC32.h"
#include "EngineTestSupport.h"

#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace quorvel::test {
namespace {

constexpr uint16_t BlockSize = 32768;

// Gives the file an old modification time, so that any later write shows in its state.
void MakeOld(const std::string& path)
{
    const timespec times[2] = {{1577836800, 0}, {1577836800, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
}

struct WatchedRun
{
    uint16_t code = 0xBEEF;
    uint64_t bytesRead = 0;
    int64_t totalBytes = 0;
    bool changed = false;
    std::vector<uint64_t> countsSeen; // BytesRead as each block ended
};

// Digests path with SHA-256 under a watch; between the first and second block, meddle runs once.
WatchedRun RunWatched(const std::string& path, const std::function<void()>& meddle = {})
{
    struct Context
    {
        const std::function<void()>* meddle;
        WatchedRun* run;
    };
    WatchedRun run;
    Context context{&meddle, &run};
    TReadWatch watch;
    watch.AfterBlockContext = &context;
    watch.AfterBlock = [](TReadWatch& w, void* opaque) {
        auto& c = *static_cast<Context*>(opaque);
        c.run->countsSeen.push_back(w.BytesRead.load());
        if (c.run->countsSeen.size() == 1 && *c.meddle)
            (*c.meddle)();
    };
    TDigestValue digest{};
    std::vector<uint8_t> buffer(BlockSize);
    {
        const TReadWatchScope scope(&watch);
        DigestFile(path, &SHA256Descriptor, digest, buffer.data(), BlockSize, run.code);
    }
    EXPECT_EQ(CurrentReadWatch(), nullptr);
    run.bytesRead = watch.BytesRead.load();
    run.totalBytes = watch.TotalBytes.load();
    run.changed = watch.Changed;
    return run;
}

TEST(ReadWatch, CountsEveryBlockAndKnowsTheSize)
{
    TempFolder folder;
    const std::string path = folder.Write("three", std::vector<uint8_t>(3 * BlockSize + 100, 7));
    const WatchedRun run = RunWatched(path);
    EXPECT_EQ(run.code, ResultSuccess);
    EXPECT_EQ(run.totalBytes, 3 * BlockSize + 100);
    EXPECT_EQ(run.bytesRead, 3u * BlockSize + 100);
    EXPECT_EQ(run.countsSeen,
              (std::vector<uint64_t>{BlockSize, 2 * BlockSize, 3 * BlockSize, 3 * BlockSize + 100}));
    EXPECT_FALSE(run.changed);
}

TEST(ReadWatch, TellsAFileThatChangedDuringTheRead)
{
    TempFolder folder;
    const std::vector<uint8_t> content(3 * BlockSize, 'a');
    const auto writeAt = [](const std::string& path, off_t offset, const char* text) {
        const int fd = ::open(path.c_str(), O_WRONLY);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::pwrite(fd, text, std::strlen(text), offset), static_cast<ssize_t>(std::strlen(text)));
        ::close(fd);
    };
    struct Case
    {
        const char* name;
        std::function<void(const std::string& path)> meddle;
        bool changed;
    };
    const Case cases[] = {
        {"untouched", [](const std::string&) {}, false},
        {"appended", [&](const std::string& p) { writeAt(p, 3 * BlockSize, "more"); }, true},
        {"truncated", [](const std::string& p) { ASSERT_EQ(::truncate(p.c_str(), BlockSize), 0); }, true},
        {"rewritten in place, same size", [&](const std::string& p) { writeAt(p, 2 * BlockSize, "b"); },
         true},
        {"replaced by rename",
         [&](const std::string& p) {
             const std::string other = folder.Write("other", content);
             MakeOld(other);
             ASSERT_EQ(std::rename(other.c_str(), p.c_str()), 0);
         },
         true},
        {"deleted: what was read stays whole",
         [](const std::string& p) { ASSERT_EQ(::unlink(p.c_str()), 0); }, false},
        {"touched only",
         [](const std::string& p) { ASSERT_EQ(::utimensat(AT_FDCWD, p.c_str(), nullptr, 0), 0); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = folder.Write("file", content);
        MakeOld(path);
        const WatchedRun run = RunWatched(path, [&] { c.meddle(path); });
        EXPECT_EQ(run.code, ResultSuccess);
        EXPECT_EQ(run.changed, c.changed);
    }
}

TEST(ReadWatch, AStreamHasNoSizeAndNoStateToCompare)
{
    TempFolder folder;
    const std::string fifo = folder.Path("fifo");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    std::thread writer([&] {
        const int fd = ::open(fifo.c_str(), O_WRONLY);
        const std::vector<uint8_t> bytes(BlockSize + 5, 1);
        ASSERT_EQ(::write(fd, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
        ::close(fd);
    });
    const WatchedRun run = RunWatched(fifo);
    writer.join();
    EXPECT_EQ(run.code, ResultSuccess);
    EXPECT_EQ(run.totalBytes, -1);
    EXPECT_EQ(run.bytesRead, BlockSize + 5u);
    EXPECT_FALSE(run.changed);
}

TEST(ReadWatch, CrcCountsTooAndAFailedOpenLeavesAnEmptyWatch)
{
    TempFolder folder;
    const std::string path = folder.Write("crc", std::vector<uint8_t>(BlockSize * 2, 9));
    TReadWatch watch;
    watch.BytesRead = 123;
    std::vector<uint8_t> buffer(BlockSize);
    uint32_t crc = 0;
    uint16_t code = 0;
    {
        const TReadWatchScope scope(&watch);
        Crc32File(folder.Path("missing"), crc, buffer.data(), BlockSize, code);
        EXPECT_EQ(code, ENOENT);
        EXPECT_EQ(watch.BytesRead.load(), 0u);
        EXPECT_EQ(watch.TotalBytes.load(), -1);
        Crc32File(path, crc, buffer.data(), BlockSize, code);
    }
    EXPECT_EQ(code, ResultSuccess);
    EXPECT_EQ(watch.BytesRead.load(), 2u * BlockSize);
}

} // namespace
} // namespace quorvel::test
