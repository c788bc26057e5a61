// In-memory throughput of each algorithm: ours (the public routines on the chosen back end), ours
// on the portable kernels, and the anchors, all in 32 768-byte blocks fed to one context. Ends
// with a table of the best rate each reached in the run and the ratios ours/anchor.
#include "CRC32.h"
#include "Hash.h"
#include "Kernels.h"
#include "MD5.h"
#include "SHA1.h"
#include "SHA256.h"
#include "SHA512.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <isa-l/crc.h>
#include <map>
#include <openssl/evp.h>
#include <random>
#include <string>
#include <vector>
#include <zlib.h>

namespace {

using namespace quorvel;

constexpr size_t BlockSize = 32768;
constexpr size_t BlocksPerMessage = 32; // 1 MiB per iteration: stays in the L2 cache

const std::vector<uint8_t>& Message()
{
    static const std::vector<uint8_t> message = [] {
        std::vector<uint8_t> bytes(BlockSize * BlocksPerMessage);
        std::mt19937 random(1);
        for (auto& byte : bytes)
            byte = static_cast<uint8_t>(random());
        return bytes;
    }();
    return message;
}

void CountBytes(benchmark::State& state)
{
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(Message().size()));
}

// Ours through the public routines.
void OursDigest(benchmark::State& state, const TDigestAlgorithm* algorithm)
{
    const uint8_t* data = Message().data();
    for (auto _ : state) {
        TDigestContext context;
        algorithm->Init(context);
        for (size_t i = 0; i < BlocksPerMessage; ++i)
            algorithm->Update(context, data + i * BlockSize, static_cast<int32_t>(BlockSize));
        TDigestValue digest;
        algorithm->Final(context, digest);
        benchmark::DoNotOptimize(digest);
    }
    CountBytes(state);
}

// The portable kernel behind the same seam: whole blocks straight to the compression function.
void PortableDigest(benchmark::State& state, const TDigestAlgorithm* algorithm, CompressBlocksFn compress)
{
    const uint8_t* data = Message().data();
    for (auto _ : state) {
        TDigestContext context;
        algorithm->Init(context);
        for (size_t i = 0; i < BlocksPerMessage; ++i)
            compress(context.HashState, data + i * BlockSize, BlockSize / algorithm->BlockLength);
        benchmark::DoNotOptimize(context.HashState);
    }
    CountBytes(state);
}

void OpenSslDigest(benchmark::State& state, const EVP_MD* md)
{
    const uint8_t* data = Message().data();
    EVP_MD_CTX* context = EVP_MD_CTX_new();
    for (auto _ : state) {
        EVP_DigestInit_ex(context, md, nullptr);
        for (size_t i = 0; i < BlocksPerMessage; ++i)
            EVP_DigestUpdate(context, data + i * BlockSize, BlockSize);
        unsigned char digest[EVP_MAX_MD_SIZE];
        unsigned int length = 0;
        EVP_DigestFinal_ex(context, digest, &length);
        benchmark::DoNotOptimize(digest);
    }
    EVP_MD_CTX_free(context);
    CountBytes(state);
}

template <typename Chain> void Crc(benchmark::State& state, Chain chain)
{
    const uint8_t* data = Message().data();
    for (auto _ : state) {
        uint32_t crc = 0;
        for (size_t i = 0; i < BlocksPerMessage; ++i)
            crc = chain(crc, data + i * BlockSize);
        benchmark::DoNotOptimize(crc);
    }
    CountBytes(state);
}

uint32_t OursCrc(uint32_t crc, const uint8_t* block)
{
    if (crc == 0)
        Crc32Init(crc);
    Crc32Update(crc, block, static_cast<int32_t>(BlockSize));
    return crc; // the final complement is one instruction; left out of the chain
}

struct TRow
{
    const char* Algorithm;
    const TDigestAlgorithm* Descriptor; // none for CRC-32
    const EVP_MD* (*Md)();
    const char* Anchor;
    double Target;
};

const TRow Rows[] = {
    {"MD5", &MD5Descriptor, EVP_md5, "OpenSSL", 1.0},
    {"SHA1", &SHA1Descriptor, EVP_sha1, "OpenSSL", 1.0},
    {"SHA256", &SHA256Descriptor, EVP_sha256, "OpenSSL", 1.0},
    {"SHA512", &SHA512Descriptor, EVP_sha512, "OpenSSL", 1.1},
    {"CRC32", nullptr, nullptr, "ISA-L", 0.8},
};

CompressBlocksFn PortableKernel(const TDigestAlgorithm* d)
{
    const TKernels& k = PortableKernels();
    return d == &MD5Descriptor      ? k.MD5
           : d == &SHA1Descriptor   ? k.SHA1
           : d == &SHA256Descriptor ? k.SHA256
                                    : k.SHA512;
}

void RegisterAll()
{
    for (const TRow& row : Rows) {
        const std::string name = row.Algorithm;
        if (row.Descriptor != nullptr) {
            benchmark::RegisterBenchmark((name + "/ours").c_str(), OursDigest, row.Descriptor);
            benchmark::RegisterBenchmark((name + "/portable").c_str(), PortableDigest, row.Descriptor,
                                         PortableKernel(row.Descriptor));
            benchmark::RegisterBenchmark((name + "/" + row.Anchor).c_str(), OpenSslDigest, row.Md());
        }
    }
    benchmark::RegisterBenchmark("CRC32/ours", [](benchmark::State& s) { Crc(s, OursCrc); });
    benchmark::RegisterBenchmark("CRC32/portable", [](benchmark::State& s) {
        Crc(s, [](uint32_t crc, const uint8_t* block) { return Crc32FoldPortable(crc, block, BlockSize); });
    });
    benchmark::RegisterBenchmark("CRC32/ISA-L", [](benchmark::State& s) {
        Crc(s, [](uint32_t crc, const uint8_t* block) { return crc32_gzip_refl(crc, block, BlockSize); });
    });
    benchmark::RegisterBenchmark("CRC32/zlib", [](benchmark::State& s) {
        Crc(s, [](uint32_t crc, const uint8_t* block) {
            return static_cast<uint32_t>(crc32(crc, block, static_cast<uInt>(BlockSize)));
        });
    });
}

// Prints every run as usual and keeps the best rate of each benchmark over the repetitions.
class BestRateReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.run_type != Run::RT_Iteration || run.error_occurred)
                continue;
            const auto rate = run.counters.find("bytes_per_second");
            if (rate == run.counters.end())
                continue;
            std::string name = run.benchmark_name();
            name = name.substr(0, name.find('/', name.find('/') + 1));
            double& best = best_[name];
            best = std::max(best, rate->second.value / 1e9);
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

double Ratio(double ours, double anchor)
{
    return anchor > 0 ? ours / anchor : 0.0;
}

void PrintTable(const BestRateReporter& reporter)
{
    std::printf("\nBack end: %s (best of the run, GB/s = 10^9 bytes/s, %zu-byte blocks)\n",
                ActiveKernels().Name, BlockSize);
    std::printf("%-8s %10s %10s %10s %10s %12s %8s\n", "", "ours", "portable", "anchor", "anchor GB/s",
                "ours/anchor", "target");
    for (const TRow& row : Rows) {
        const std::string name = row.Algorithm;
        const double ours = reporter.Best(name + "/ours");
        const double anchor = reporter.Best(name + "/" + row.Anchor);
        const double ratio = Ratio(ours, anchor);
        std::printf("%-8s %10.2f %10.2f %10s %10.2f %11.2fx %7.1fx%s\n", row.Algorithm, ours,
                    reporter.Best(name + "/portable"), row.Anchor, anchor, ratio, row.Target,
                    ratio >= row.Target ? "" : "  (short)");
    }
    const double ours = reporter.Best("CRC32/ours");
    const double zlib = reporter.Best("CRC32/zlib");
    const double ratio = Ratio(ours, zlib);
    std::printf("%-8s %10.2f %10s %10s %10.2f %11.2fx %7.1fx%s\n", "CRC32", ours, "", "zlib", zlib, ratio,
                5.0, ratio >= 5.0 ? "" : "  (short)");
    std::printf("ours: the public Update routines; portable: the portable kernels fed whole blocks.\n");
}

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    RegisterAll();
    BestRateReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    PrintTable(reporter);
    return 0;
}
