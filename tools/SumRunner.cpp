// The worker threads of quorvel-sum, each calling one of the engine's file entries.
#include "SumRunner.h"

#include "CRC32.h"
#include "InputFanOut.h"
#include "MD5.h"
#include "ReadOnceStream.h"
#include "SHA1.h"
#include "SHA256.h"
#include "SHA512.h"
#include "SumFormat.h"

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <fcntl.h>
#include <mutex>
#include <thread>
#include <unistd.h>

namespace quorvel {
namespace {

// How many files a fast worker may finish beyond the last one reported: bounds the memory held
// for results waiting on a slower algorithm.
constexpr size_t LeadWindow = 64;

template <typename TDigest, typename TFileEntry>
TSumResult RunDigestEntry(TFileEntry entry, const std::string& fileName, uint8_t* buffer)
{
    TSumResult result;
    TDigest digest{};
    entry(fileName, digest, buffer, SumReadSize, result.Code);
    if (result.Code == ResultSuccess)
        result.Hex = HexText(digest.data(), digest.size());
    return result;
}

TSumResult RunAlgorithm(TSumAlgorithm algorithm, const std::string& fileName, uint8_t* buffer)
{
    switch (algorithm) {
    case TSumAlgorithm::Crc32: {
        TSumResult result;
        uint32_t crc = 0;
        Crc32File(fileName, crc, buffer, SumReadSize, result.Code);
        if (result.Code == ResultSuccess)
            result.Hex = Crc32Text(crc);
        return result;
    }
    case TSumAlgorithm::Md5:
        return RunDigestEntry<TMD5Digest>(MD5File, fileName, buffer);
    case TSumAlgorithm::Sha1:
        return RunDigestEntry<TSHA1Digest>(SHA1File, fileName, buffer);
    case TSumAlgorithm::Sha256:
        return RunDigestEntry<TSHA256Digest>(SHA256File, fileName, buffer);
    case TSumAlgorithm::Sha512:
        return RunDigestEntry<TSHA512Digest>(SHA512File, fileName, buffer);
    }
    return {};
}

// Whether the name stands for data that can be read only once: standard input, a FIFO, a socket, a
// character device. Several workers opening such a file each would split its bytes between them, or
// each get others.
bool IsStream(const std::string& fileName)
{
    return fileName == "-" || IsReadOnceStream(fileName);
}

uint16_t LastErrorCode()
{
    return static_cast<uint16_t>(static_cast<unsigned>(errno) & 0xFFFFu);
}

} // namespace

TSumRunner::TSumRunner(const TSumAlgorithmSet& algorithms, bool standardInputClosed)
    : standardInputClosed_(standardInputClosed)
{
    for (const TSumAlgorithm algorithm : AllSumAlgorithms) {
        if (algorithms.test(SumAlgorithmIndex(algorithm))) {
            chosen_.push_back(algorithm);
            buffers_.emplace_back(SumReadSize);
        }
    }
}

void TSumRunner::Run(const std::vector<std::string>& fileNames, const TReport& report)
{
    TSumAlgorithmSet all;
    for (const TSumAlgorithm algorithm : chosen_)
        all.set(SumAlgorithmIndex(algorithm));
    std::vector<TSumJob> jobs;
    jobs.reserve(fileNames.size());
    for (const std::string& fileName : fileNames)
        jobs.push_back({fileName, all});
    Run(jobs, report);
}

void TSumRunner::Run(const std::vector<TSumJob>& jobs, const TReport& report)
{
    // A stream must be read by all workers at the same time, so each one splits the list.
    auto begin = jobs.begin();
    while (begin != jobs.end()) {
        const auto end =
            std::find_if(begin, jobs.end(), [](const TSumJob& job) { return IsStream(job.FileName); });
        if (begin != end)
            RunFiles(&*begin, static_cast<size_t>(end - begin), report);
        if (end == jobs.end())
            break;
        report(end->FileName, RunOnStream(*end));
        begin = end + 1;
    }
}

void TSumRunner::RunFiles(const TSumJob* first, size_t count, const TReport& report)
{
    std::mutex lock;
    std::condition_variable changed;
    std::vector<TSumResults> pending(std::min(count, LeadWindow)); // file k waits in slot k % size
    std::vector<size_t> finished(chosen_.size(), 0);               // files done, per worker
    size_t reported = 0;

    std::vector<std::thread> workers;
    workers.reserve(chosen_.size());
    for (size_t worker = 0; worker < chosen_.size(); ++worker) {
        workers.emplace_back([&, worker] {
            const TSumAlgorithm algorithm = chosen_[worker];
            for (size_t file = 0; file < count; ++file) {
                {
                    std::unique_lock<std::mutex> guard(lock);
                    changed.wait(guard, [&] { return file < reported + pending.size(); });
                }
                TSumResult result;
                if (first[file].Algorithms.test(SumAlgorithmIndex(algorithm)))
                    result = RunAlgorithm(algorithm, first[file].FileName, buffers_[worker].data());
                {
                    const std::lock_guard<std::mutex> guard(lock);
                    pending[file % pending.size()][SumAlgorithmIndex(algorithm)] = std::move(result);
                    finished[worker] = file + 1;
                }
                changed.notify_all();
            }
        });
    }

    for (size_t file = 0; file < count; ++file) {
        TSumResults results;
        {
            std::unique_lock<std::mutex> guard(lock);
            changed.wait(guard, [&] { return *std::min_element(finished.begin(), finished.end()) > file; });
            results = std::move(pending[file % pending.size()]);
            pending[file % pending.size()] = TSumResults{};
            reported = file + 1;
        }
        changed.notify_all();
        report(first[file].FileName, results);
    }
    for (std::thread& worker : workers)
        worker.join();
}

TSumResults TSumRunner::RunOnStream(const TSumJob& job)
{
    const auto failAll = [&](uint16_t code) {
        TSumResults results;
        for (const TSumAlgorithm algorithm : chosen_)
            if (job.Algorithms.test(SumAlgorithmIndex(algorithm)))
                results[SumAlgorithmIndex(algorithm)].Code = code;
        return results;
    };
    if (job.FileName == "-") {
        if (standardInputClosed_)
            return failAll(static_cast<uint16_t>(EBADF));
        return RunOnOpenStream(STDIN_FILENO, job.Algorithms);
    }
    // Waiting here for a FIFO's writer is what a command-line user expects, as with cat.
    const int source = ::open(job.FileName.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
    if (source < 0)
        return failAll(LastErrorCode());
    TSumResults results = RunOnOpenStream(source, job.Algorithms);
    ::close(source);
    return results;
}

TSumResults TSumRunner::RunOnOpenStream(int source, const TSumAlgorithmSet& algorithms)
{
    std::vector<size_t> used; // indexes into chosen_
    for (size_t i = 0; i < chosen_.size(); ++i)
        if (algorithms.test(SumAlgorithmIndex(chosen_[i])))
            used.push_back(i);
    TSumResults results;
    const auto failAll = [&](uint16_t code) {
        for (const size_t i : used)
            results[SumAlgorithmIndex(chosen_[i])] = TSumResult{code, {}};
    };
    TInputFanOut fanOut(source, used.size());
    if (fanOut.SetupError() != 0) {
        failAll(fanOut.SetupError());
        return results;
    }
    std::thread pump([&fanOut] { fanOut.Pump(); });
    std::vector<std::thread> workers;
    workers.reserve(used.size());
    for (size_t reader = 0; reader < used.size(); ++reader) {
        workers.emplace_back([this, reader, i = used[reader], &fanOut, &results] {
            results[SumAlgorithmIndex(chosen_[i])] =
                RunAlgorithm(chosen_[i], fanOut.ReaderName(reader), buffers_[i].data());
            fanOut.ReaderDone(reader);
        });
    }
    for (std::thread& worker : workers)
        worker.join();
    pump.join();
    // The workers saw a clean end of their pipes; a failed read of the source still spoils every digest.
    if (fanOut.ReadError() != 0)
        failAll(fanOut.ReadError());
    return results;
}

} // namespace quorvel
