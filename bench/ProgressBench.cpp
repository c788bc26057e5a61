// The cost of progress counting: a file digest as the window's worker runs it (byte counter and file
// state compared) against the engine's file entry alone, on a file in the page cache.
#include "CRC32.h"
#include "Hash.h"
#include "ReadWatch.h"
#include "SHA256.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <map>
#include <string>
#include <unistd.h>
#include <vector>

namespace quorvel {
namespace {

constexpr size_t FileSize = 256u << 20;
constexpr uint16_t BlockSize = 32768; // the workers' buffer

std::string BenchFile()
{
    static const std::string path = [] {
        char name[] = "/tmp/quorvel-progress-bench.XXXXXX";
        const int fd = ::mkstemp(name);
        std::vector<uint8_t> block(1 << 20);
        for (size_t i = 0; i < block.size(); ++i)
            block[i] = static_cast<uint8_t>(i * 2654435761u >> 13);
        for (size_t done = 0; done < FileSize; done += block.size())
            if (::write(fd, block.data(), block.size()) != static_cast<ssize_t>(block.size()))
                std::abort();
        ::close(fd);
        return std::string(name);
    }();
    return path;
}

// One whole-file digest per iteration; counted: under a read watch, as the worker runs it.
template <bool Counted, bool Crc> void FileDigest(benchmark::State& state)
{
    const std::string path = BenchFile();
    std::vector<uint8_t> buffer(BlockSize);
    TReadWatch watch;
    for (auto _ : state) {
        const TReadWatchScope scope(Counted ? &watch : nullptr);
        uint16_t code = 0;
        if constexpr (Crc) {
            uint32_t crc = 0;
            Crc32File(path, crc, buffer.data(), BlockSize, code);
            benchmark::DoNotOptimize(crc);
        } else {
            TSHA256Digest digest{};
            SHA256File(path, digest, buffer.data(), BlockSize, code);
            benchmark::DoNotOptimize(digest);
        }
        if (code != 0)
            state.SkipWithError("read failed");
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(FileSize));
}

class BestRateReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            const auto rate = run.counters.find("bytes_per_second");
            if (run.run_type != Run::RT_Iteration || run.error_occurred || rate == run.counters.end())
                continue;
            std::string name = run.benchmark_name();
            name = name.substr(0, name.find('/', name.find('/') + 1));
            best_[name] = std::max(best_[name], rate->second.value / 1e9);
        }
    }
    double Best(const std::string& name) const
    {
        const auto found = best_.find(name);
        return found == best_.end() ? 0.0 : found->second;
    }

private:
    std::map<std::string, double> best_;
};

} // namespace
} // namespace quorvel

int main(int argc, char** argv)
{
    using namespace quorvel;
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    RegisterDigestAlgorithms();
    benchmark::RegisterBenchmark("CRC32 file/engine", FileDigest<false, true>);
    benchmark::RegisterBenchmark("CRC32 file/counted", FileDigest<true, true>);
    benchmark::RegisterBenchmark("SHA256 file/engine", FileDigest<false, false>);
    benchmark::RegisterBenchmark("SHA256 file/counted", FileDigest<true, false>);
    BestRateReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    ::unlink(BenchFile().c_str());

    std::printf("\nProgress counting: a 256 MiB file in the page cache, 32 KiB blocks, best GB/s\n");
    std::printf("%-8s %10s %22s %8s\n", "digest", "engine", "worker with progress", "cost");
    for (const char* name : {"CRC32", "SHA256"}) {
        const double alone = reporter.Best(std::string(name) + " file/engine");
        const double counted = reporter.Best(std::string(name) + " file/counted");
        std::printf("%-8s %10.2f %22.2f %7.1f%%\n", name, alone, counted,
                    alone > 0 ? 100.0 * (alone - counted) / alone : 0.0);
    }
    return 0;
}
