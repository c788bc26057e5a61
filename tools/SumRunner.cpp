// The worker threads of quorvel-sum, each calling one of the engine's file entries.
#include "SumRunner.h"

#include "CRC32.h"
#include "MD5.h"
#include "SHA1.h"
#include "SHA256.h"
#include "SHA512.h"
#include "StandardInputFanOut.h"
#include "SumFormat.h"

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <mutex>
#include <thread>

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
    // Standard input can be read by all workers only at one time, so each "-" splits the list.
    auto begin = fileNames.begin();
    while (begin != fileNames.end()) {
        const auto end = std::find(begin, fileNames.end(), "-");
        if (begin != end)
            RunFiles(&*begin, static_cast<size_t>(end - begin), report);
        if (end == fileNames.end())
            break;
        report(*end, RunOnStandardInput());
        begin = end + 1;
    }
}

void TSumRunner::RunFiles(const std::string* first, size_t count, const TReport& report)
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
                TSumResult result = RunAlgorithm(algorithm, first[file], buffers_[worker].data());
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
        report(first[file], results);
    }
    for (std::thread& worker : workers)
        worker.join();
}

TSumResults TSumRunner::RunOnStandardInput()
{
    TSumResults results;
    const auto failAll = [&](uint16_t code) {
        for (const TSumAlgorithm algorithm : chosen_)
            results[SumAlgorithmIndex(algorithm)] = TSumResult{code, {}};
    };
    if (standardInputClosed_) {
        failAll(static_cast<uint16_t>(EBADF));
        return results;
    }
    TStandardInputFanOut fanOut(chosen_.size());
    if (fanOut.SetupError() != 0) {
        failAll(fanOut.SetupError());
        return results;
    }
    std::thread pump([&fanOut] { fanOut.Pump(); });
    std::vector<std::thread> workers;
    workers.reserve(chosen_.size());
    for (size_t i = 0; i < chosen_.size(); ++i) {
        workers.emplace_back([this, i, &fanOut, &results] {
            results[SumAlgorithmIndex(chosen_[i])] =
                RunAlgorithm(chosen_[i], fanOut.ReaderName(i), buffers_[i].data());
            fanOut.ReaderDone(i);
        });
    }
    for (std::thread& worker : workers)
        worker.join();
    pump.join();
    // The workers saw a clean end of their pipes; a failed read of the input still spoils every digest.
    if (fanOut.ReadError() != 0)
        failAll(fanOut.ReadError());
    return results;
}

} // namespace quorvel
