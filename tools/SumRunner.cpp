// The worker threads of quorvel-sum, each calling one of the engine's file entries.
#include "SumRunner.h"

#include "CRC32.h"
#include "MD5.h"
#include "SHA1.h"
#include "SHA256.h"
#include "SHA512.h"
#include "StandardInputFanOut.h"
#include "SumFormat.h"

#include <thread>

namespace quorvel {
namespace {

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

TSumRunner::TSumRunner(const TSumAlgorithmSet& algorithms)
{
    for (const TSumAlgorithm algorithm : AllSumAlgorithms) {
        if (algorithms.test(SumAlgorithmIndex(algorithm))) {
            chosen_.push_back(algorithm);
            buffers_.emplace_back(SumReadSize);
        }
    }
}

TSumResults TSumRunner::Run(const std::string& fileName)
{
    TSumResults results;
    std::vector<std::thread> workers;
    workers.reserve(chosen_.size());
    for (size_t i = 0; i < chosen_.size(); ++i) {
        workers.emplace_back([this, i, &fileName, &results] {
            results[SumAlgorithmIndex(chosen_[i])] = RunAlgorithm(chosen_[i], fileName, buffers_[i].data());
        });
    }
    for (std::thread& worker : workers)
        worker.join();
    return results;
}

TSumResults TSumRunner::RunOnStandardInput()
{
    TSumResults results;
    TStandardInputFanOut fanOut(chosen_.size());
    if (fanOut.SetupError() != 0) {
        for (const TSumAlgorithm algorithm : chosen_)
            results[SumAlgorithmIndex(algorithm)].Code = fanOut.SetupError();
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
    if (fanOut.ReadError() != 0) {
        for (const TSumAlgorithm algorithm : chosen_)
            results[SumAlgorithmIndex(algorithm)] = TSumResult{fanOut.ReadError(), {}};
    }
    return results;
}

} // namespace quorvel
