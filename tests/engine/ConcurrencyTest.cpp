// Five file digests at once, as the window runs them, while the shared stop flag is set and cleared.
#include "CRC32.h"
#include "EngineTestSupport.h"

#include <future>
#include <gtest/gtest.h>
#include <thread>
#include <zlib.h>

namespace quorvel::test {
namespace {

using namespace std::chrono_literals;

struct StopFlagReset
{
    ~StopFlagReset() { AbortRequested = 0; }
};

struct JobOutcome
{
    uint16_t code = 0xBEEF;
    std::string digest; // hex: the CRC-32 value, or the algorithm's digest bytes
};

// The window's five jobs on one file: CRC-32 first, then the four block digests, each on its own thread
// with its own buffer.
std::vector<std::future<JobOutcome>> StartFiveJobs(const std::string& path, uint16_t bufferSize)
{
    std::vector<std::future<JobOutcome>> jobs;
    jobs.push_back(std::async(std::launch::async, [path, bufferSize] {
        std::vector<uint8_t> buffer(bufferSize);
        JobOutcome out;
        uint32_t crc = 0;
        Crc32File(path, crc, buffer.data(), bufferSize, out.code);
        char text[9];
        std::snprintf(text, sizeof text, "%08x", crc);
        out.digest = text;
        return out;
    }));
    for (const Algorithm& a : Algorithms)
        jobs.push_back(std::async(std::launch::async, [path, bufferSize, descriptor = a.descriptor] {
            std::vector<uint8_t> buffer(bufferSize);
            JobOutcome out;
            TDigestValue digest{};
            DigestFile(path, descriptor, digest, buffer.data(), bufferSize, out.code);
            out.digest = Hex(digest.data(), descriptor->DigestLength);
            return out;
        }));
    return jobs;
}

std::vector<std::string> ExpectedDigests(const std::vector<uint8_t>& content)
{
    char crc[9];
    std::snprintf(crc, sizeof crc, "%08lx", crc32(0, content.data(), static_cast<uInt>(content.size())));
    std::vector<std::string> expected{crc};
    for (const Algorithm& a : Algorithms)
        expected.push_back(OracleDigest(a, content.data(), content.size()));
    return expected;
}

bool AllReady(const std::vector<std::future<JobOutcome>>& jobs)
{
    for (const auto& job : jobs)
        if (job.wait_for(0s) != std::future_status::ready)
            return false;
    return true;
}

// A device that never ends: only the stop flag ends the five jobs, and each one says it was stopped.
TEST(EngineConcurrency, FiveJobsOnANeverEndingDeviceAllEndOnStop)
{
    StopFlagReset reset;
    AbortRequested = 0;
    auto jobs = StartFiveJobs("/dev/zero", 32768);
    AbortRequested = 1;
    for (auto& job : jobs) {
        ASSERT_EQ(job.wait_for(60s), std::future_status::ready) << "stop did not end a job";
        EXPECT_EQ(job.get().code, ResultStopped);
    }
}

// The flag set and cleared over and over while jobs read one file: every job ends either stopped or with
// the right digest, and once the flag stays clear the next five jobs all finish correctly.
TEST(EngineConcurrency, StopFlagToggledWhileFiveJobsRun)
{
    TempFolder folder;
    std::vector<uint8_t> content(1 << 20);
    for (size_t i = 0; i < content.size(); ++i)
        content[i] = static_cast<uint8_t>(i * 131 + (i >> 9));
    const std::string path = folder.Write("shared", content);
    const std::vector<std::string> expected = ExpectedDigests(content);
    StopFlagReset reset;

    for (int round = 0; round < 3; ++round) {
        AbortRequested = 0;
        auto jobs = StartFiveJobs(path, 4096);
        while (!AllReady(jobs)) {
            AbortRequested = 1;
            std::this_thread::yield();
            AbortRequested = 0;
            std::this_thread::yield();
        }
        for (size_t i = 0; i < jobs.size(); ++i) {
            const JobOutcome out = jobs[i].get();
            if (out.code != ResultStopped) {
                EXPECT_EQ(out.code, ResultSuccess) << "job " << i;
                EXPECT_EQ(out.digest, expected[i]) << "job " << i;
            }
        }
    }

    AbortRequested = 0;
    auto jobs = StartFiveJobs(path, 32768);
    for (size_t i = 0; i < jobs.size(); ++i) {
        const JobOutcome out = jobs[i].get();
        EXPECT_EQ(out.code, ResultSuccess) << "job " << i;
        EXPECT_EQ(out.digest, expected[i]) << "job " << i;
    }
}

} // namespace
} // namespace quorvel::test
