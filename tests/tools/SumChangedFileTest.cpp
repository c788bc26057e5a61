// quorvel-sum's runner tells a file that changed while it was read, and counts the bytes as it reads.
#include "SumProgress.h"
#include "SumRunner.h"

#include <cstdio>
#include <fcntl.h>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quorvel {
namespace {

class SumChangedFileTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/quorvel-changed.XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        folder_ = pattern;
    }
    void TearDown() override { std::system(("rm -rf '" + folder_ + "'").c_str()); }

    // A file of three reader blocks with an old modification time, so that any change shows.
    std::string OldFile(const std::string& name) const
    {
        const std::string path = folder_ + "/" + name;
        std::ofstream(path, std::ios::binary) << std::string(3 * SumRingBlockSize, 'q');
        const timespec times[2] = {{1577836800, 0}, {1577836800, 0}};
        EXPECT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
        return path;
    }

    // Digests path; meddle runs once, after the first block.
    TSumResult Run(const std::string& path, const std::function<void()>& meddle, uint64_t* counted = nullptr)
    {
        struct Context
        {
            const std::function<void()>* meddle;
            int blocks;
        } context{&meddle, 0};
        TSumReadProgress progress;
        progress.AfterBlockContext = &context;
        progress.AfterBlock = [](TSumReadProgress&, void* opaque) {
            auto& c = *static_cast<Context*>(opaque);
            if (c.blocks++ == 0)
                (*c.meddle)();
        };
        TSumRunner runner(TAlgorithmSet().set(AlgorithmIndex(TAlgorithm::Sha256)), false);
        runner.SetReadProgress(&progress);
        TSumResult result;
        runner.Run({path}, [&](const std::string&, const TSumResults& results) {
            result = results[AlgorithmIndex(TAlgorithm::Sha256)];
        });
        if (counted != nullptr)
            *counted = progress.BytesRead.load();
        EXPECT_FALSE(progress.Reading.load());
        return result;
    }

    std::string folder_;
};

TEST_F(SumChangedFileTest, EachKindOfChangeIsTold)
{
    const auto writeAt = [](const std::string& path, off_t offset) {
        const int fd = ::open(path.c_str(), O_WRONLY);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::pwrite(fd, "z", 1, offset), 1);
        ::close(fd);
    };
    struct Case
    {
        const char* name;
        std::function<void(const std::string&)> meddle;
        bool changed;
    };
    const Case cases[] = {
        {"untouched", [](const std::string&) {}, false},
        {"appended", [&](const std::string& p) { writeAt(p, 3 * SumRingBlockSize); }, true},
        {"truncated", [](const std::string& p) { ASSERT_EQ(::truncate(p.c_str(), 10), 0); }, true},
        {"rewritten in place, same size", [&](const std::string& p) { writeAt(p, 5); }, true},
        {"replaced by rename",
         [&](const std::string& p) { ASSERT_EQ(std::rename(OldFile("other").c_str(), p.c_str()), 0); }, true},
        {"touched only",
         [](const std::string& p) { ASSERT_EQ(::utimensat(AT_FDCWD, p.c_str(), nullptr, 0), 0); }, true},
        {"deleted", [](const std::string& p) { ASSERT_EQ(::unlink(p.c_str()), 0); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = OldFile("file");
        const TSumResult result = Run(path, [&] { c.meddle(path); });
        EXPECT_EQ(result.Code, 0);
        EXPECT_EQ(result.Hex.size(), 64u);
        EXPECT_EQ(result.Changed, c.changed);
    }
}

TEST_F(SumChangedFileTest, CountsTheBytesRead)
{
    uint64_t counted = 0;
    const TSumResult result = Run(
        OldFile("counted"), [] {}, &counted);
    EXPECT_FALSE(result.Changed);
    EXPECT_EQ(counted, 3 * SumRingBlockSize);
}

TEST(SumProgressTextTest, PercentSpeedAndTimeLeft)
{
    EXPECT_EQ(SumProgressText(1, 5, 420'000'000, 1'000'000'000, 2.0), "[2/5] 42% 210 MB/s 3 s left");
    EXPECT_EQ(SumProgressText(0, 1, 1'300'000'000, 3'095'238'095, 1.0), "[1/1] 42% 1.3 GB/s 2 s left");
    EXPECT_EQ(SumProgressText(0, 1, 1'000'000, 126'000'000, 1.0), "[1/1] 0% 1.0 MB/s 2 min 05 s left");
    EXPECT_EQ(SumProgressText(0, 1, 0, 100, 0.5), "[1/1] 0% 0 B/s ? left");
    EXPECT_EQ(SumProgressText(0, 2, 2'600'000'000, -1, 2.0), "[1/2] 2.6 GB 1.3 GB/s");
}

} // namespace
} // namespace quorvel
