// Every back end the CPU can run, against the portable kernels, OpenSSL and zlib: the same vectors,
// every block boundary, many blocks per call, misaligned starts, and CRC lengths around each cutoff.
#include "Kernels.h"

#include "CRC32.h"
#include "Crc32Folding.h"
#include "EngineTestSupport.h"

#if defined(__x86_64__)
#include "x86/BackEnds.h"
#elif defined(__aarch64__)
#include "arm64/BackEnds.h"
#include "arm64/CpuFeatures.h"
#endif

#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>
#include <random>
#include <zlib.h>

namespace quorvel::test {
namespace {

std::vector<uint8_t> RandomBytes(std::mt19937& random, size_t length)
{
    std::vector<uint8_t> bytes(length);
    for (auto& byte : bytes)
        byte = static_cast<uint8_t>(random());
    return bytes;
}

// BLAKE2b with the given kernel alone: every block but the last in one call from a start offset by
// misalign bytes, then the last, zero-filled, with the count of its bytes and the final flag set by hand.
std::string Blake2bWithKernel(CompressBlocksFn compress, const std::vector<uint8_t>& message, size_t misalign)
{
    std::vector<uint8_t> data(misalign, 0xAA);
    data.insert(data.end(), message.begin(), message.end());
    const size_t leading = message.empty() ? 0 : (message.size() - 1) / 128;
    TDigestContext context;
    BLAKE2bInit(context);
    compress(context.HashState, data.data() + misalign, leading);
    uint8_t last[128] = {};
    const size_t tail = message.size() - leading * 128;
    if (tail > 0)
        std::memcpy(last, data.data() + misalign + leading * 128, tail);
    // The kernel adds 128 to the 128-bit byte count; the last block holds tail bytes.
    const uint64_t bytes = leading * 128 + tail;
    const uint64_t count = bytes - 128;
    context.HashState[16] = static_cast<uint32_t>(count);
    context.HashState[17] = static_cast<uint32_t>(count >> 32);
    const uint32_t high = bytes < 128 ? 0xFFFFFFFF : 0; // the borrow into the high half
    context.HashState[18] = high;
    context.HashState[19] = high;
    context.HashState[20] = context.HashState[21] = 0xFFFFFFFF;
    compress(context.HashState, last, 1);
    return ChainingValueHex(BLAKE2bDescriptor, context);
}

// A digest computed with the given kernel alone: the standard padding built by hand, every block
// handed over in one call from a start offset by misalign bytes.
std::string DigestWithKernel(CompressBlocksFn compress, const TDigestAlgorithm& d,
                             const std::vector<uint8_t>& message, size_t misalign)
{
    if (&d == &BLAKE2bDescriptor)
        return Blake2bWithKernel(compress, message, misalign);
    const bool md5 = &d == &MD5Descriptor;
    const size_t countLength = d.BlockLength == 128 ? 16 : 8;
    std::vector<uint8_t> padded(misalign, 0xAA);
    padded.insert(padded.end(), message.begin(), message.end());
    padded.push_back(0x80);
    while ((padded.size() - misalign + countLength) % d.BlockLength != 0)
        padded.push_back(0);
    const uint64_t bits = message.size() * 8;
    for (size_t i = 0; i < countLength; ++i) {
        const size_t shift = md5 ? 8 * i : 8 * (countLength - 1 - i);
        padded.push_back(shift < 64 ? static_cast<uint8_t>(bits >> shift) : 0);
    }

    TDigestContext context;
    d.Init(context);
    compress(context.HashState, padded.data() + misalign, (padded.size() - misalign) / d.BlockLength);

    return ChainingValueHex(d, context);
}

// The raw register fold as zlib sees it: zlib complements before and after.
uint32_t ZlibFold(uint32_t crc, const uint8_t* data, size_t length)
{
    return ~static_cast<uint32_t>(crc32(~crc & 0xFFFFFFFFul, data, static_cast<uInt>(length)));
}

class KernelTable : public testing::TestWithParam<size_t>
{
protected:
    const TKernels& Kernels() const { return AvailableKernels()[GetParam()]; }
};

std::string KernelTableName(const testing::TestParamInfo<size_t>& info)
{
    std::string name = AvailableKernels()[info.param].Name;
    for (char& c : name)
        if (std::isalnum(static_cast<unsigned char>(c)) == 0)
            c = '_';
    return name;
}

TEST_P(KernelTable, DigestsMatchOpenSSLAtEveryBlockBoundary)
{
    std::mt19937 random(31);
    for (const Algorithm& a : Algorithms) {
        const CompressBlocksFn compress = Kernels()[a.id].Compress;
        const size_t b = a.descriptor->BlockLength;
        std::vector<size_t> lengths;
        for (size_t length = 0; length <= 3 * b; ++length)
            lengths.push_back(length);
        for (int i = 0; i < 20; ++i)
            lengths.push_back(std::uniform_int_distribution<size_t>(3 * b, 40 * b)(random));
        for (size_t length : lengths) {
            const std::vector<uint8_t> message = RandomBytes(random, length);
            const size_t misalign = length % 8;
            ASSERT_EQ(DigestWithKernel(compress, *a.descriptor, message, misalign),
                      OracleDigest(a, message.data(), message.size()))
                << a.name << ", " << length << " bytes, start offset " << misalign;
        }
    }
}

// Whole runs of blocks from any chaining value, in one call and block by block, as the portable kernel.
TEST_P(KernelTable, ManyBlocksPerCallMatchPortable)
{
    std::mt19937 random(47);
    for (const Algorithm& a : Algorithms) {
        const CompressBlocksFn compress = Kernels()[a.id].Compress;
        const CompressBlocksFn portable = PortableKernels()[a.id].Compress;
        const size_t b = a.descriptor->BlockLength;
        for (size_t blockCount : {1, 2, 3, 7, 64, 257}) {
            const std::vector<uint8_t> data = RandomBytes(random, blockCount * b + 3);
            uint32_t start[HashStateWords];
            for (uint32_t& word : start)
                word = static_cast<uint32_t>(random());
            uint32_t expected[HashStateWords], oneCall[HashStateWords], blockByBlock[HashStateWords];
            std::memcpy(expected, start, sizeof start);
            std::memcpy(oneCall, start, sizeof start);
            std::memcpy(blockByBlock, start, sizeof start);
            portable(expected, data.data() + 3, blockCount);
            compress(oneCall, data.data() + 3, blockCount);
            for (size_t i = 0; i < blockCount; ++i)
                compress(blockByBlock, data.data() + 3 + i * b, 1);
            EXPECT_EQ(std::memcmp(oneCall, expected, sizeof expected), 0) << a.name << ", " << blockCount;
            EXPECT_EQ(std::memcmp(blockByBlock, expected, sizeof expected), 0)
                << a.name << ", " << blockCount;
        }
    }
}

// Lengths on both sides of every cutoff of the folding paths (the table below 64 bytes, 16-byte
// lanes, 64-byte groups, 256-byte groups from 512 bytes on), at every start alignment.
TEST_P(KernelTable, Crc32AroundEveryCutoffMatchesZlibAndPortable)
{
    std::mt19937 random(4096);
    // Room for the longest length below (8192 + 64) at the largest offset (13).
    const std::vector<uint8_t> data = RandomBytes(random, 8192 + 64 + 16);
    std::vector<size_t> lengths;
    for (size_t length = 0; length <= 130; ++length)
        lengths.push_back(length);
    for (size_t cutoff :
         {255, 256, 320, 511, 512, 528, 576, 767, 768, 1023, 1024, 4031, 4032, 4095, 4096, 8192})
        for (size_t delta : {0, 1, 2, 15, 16, 17, 63, 64, 65})
            lengths.push_back(cutoff + delta - 1);
    for (size_t length : lengths)
        for (size_t offset : {0, 1, 3, 8, 13}) {
            const uint32_t start = static_cast<uint32_t>(random());
            const uint8_t* p = data.data() + offset;
            const uint32_t expected = ZlibFold(start, p, length);
            ASSERT_EQ(Kernels()[TAlgorithm::Crc32].Fold(start, p, length), expected)
                << length << " bytes at offset " << offset;
            ASSERT_EQ(Crc32FoldPortable(start, p, length), expected);
        }
}

TEST_P(KernelTable, Crc32InRandomPiecesMatchesOneCall)
{
    std::mt19937 random(777);
    const std::vector<uint8_t> data = RandomBytes(random, 70000);
    const uint32_t expected = ZlibFold(0xFFFFFFFF, data.data(), data.size());
    for (int round = 0; round < 20; ++round) {
        uint32_t crc = 0xFFFFFFFF;
        for (size_t at = 0; at < data.size();) {
            const size_t n =
                std::min(data.size() - at, std::uniform_int_distribution<size_t>(0, 3000)(random));
            crc = Kernels()[TAlgorithm::Crc32].Fold(crc, data.data() + at, n);
            at += n;
        }
        ASSERT_EQ(crc, expected) << "round " << round;
    }
}

INSTANTIATE_TEST_SUITE_P(Available, KernelTable, testing::Range(size_t{0}, AvailableKernels().size()),
                         KernelTableName);

// Every algorithm has its kernel, of the kind its portable kernel is (a fold or a compression), and the
// portable back end has exactly one of the two for each.
bool Complete(const TKernels& kernels)
{
    for (const TAlgorithm algorithm : AllAlgorithms) {
        const TKernel& portable = PortableKernels()[algorithm];
        const TKernel& kernel = kernels[algorithm];
        if ((portable.Fold != nullptr) == (portable.Compress != nullptr) ||
            (kernel.Fold != nullptr) != (portable.Fold != nullptr) ||
            (kernel.Compress != nullptr) != (portable.Compress != nullptr))
            return false;
    }
    return true;
}

TEST(KernelSelection, PortableFirstAndEveryTableComplete)
{
    ASSERT_FALSE(AvailableKernels().empty());
    EXPECT_STREQ(AvailableKernels().front().Name, "portable");
    EXPECT_EQ(AvailableKernels().front().Of, PortableKernels().Of);
    for (const TKernels& k : AvailableKernels())
        EXPECT_TRUE(Complete(k)) << k.Name;
    EXPECT_TRUE(Complete(ActiveKernels()));
}

const TKernels* FindNamed(std::span<const TKernels> backEnds, std::string_view name)
{
    for (const TKernels& k : backEnds)
        if (k.Name == name)
            return &k;
    return nullptr;
}

// What the public routines run: the back end the environment names, else the choice for this CPU.
// ctest runs this with QUORVEL_PORTABLE=1 and with QUORVEL_KERNELS naming a back end as well.
TEST(KernelSelection, ActiveKernelsFollowTheEnvironment)
{
    const char* portable = std::getenv("QUORVEL_PORTABLE");
    const char* named = std::getenv("QUORVEL_KERNELS");
    const TKernels* forced = portable != nullptr && std::strcmp(portable, "1") == 0 ? &PortableKernels()
                             : named != nullptr ? FindNamed(AvailableKernels(), named)
                                                : nullptr;
#if defined(__x86_64__)
    const TKernels expected =
        forced != nullptr
            ? *forced
            : ChooseKernels(AvailableKernels(), x86::PreferredBackEnds(x86::DetectCpuFeatures()), "");
#else
    const TKernels expected = forced != nullptr ? *forced : AvailableKernels().back();
#endif
    EXPECT_STREQ(ActiveKernels().Name, forced != nullptr ? forced->Name : "per-cpu");
    for (const TAlgorithm algorithm : AllAlgorithms) {
        EXPECT_EQ(ActiveKernels()[algorithm], expected[algorithm]) << AlgorithmRow(algorithm).Tag;
        EXPECT_STRNE(KernelSource(ActiveKernels(), algorithm), "") << AlgorithmRow(algorithm).Tag;
    }
}

#if defined(__x86_64__)
using namespace x86;

constexpr uint32_t EveryFeature = Ssse3 | Sse41 | Pclmul | Sha | Bmi1 | Bmi2 | Avx2 | Avx512 | Vpclmul;

std::vector<std::string> NamesOf(const std::vector<TKernels>& backEnds)
{
    std::vector<std::string> names;
    for (const TKernels& k : backEnds)
        names.push_back(k.Name);
    return names;
}

// Each row only where the CPU has all it needs, narrowest first, each table complete.
TEST(KernelSelection, BackEndsFollowTheFeatures)
{
    const struct
    {
        uint32_t has;
        std::vector<std::string> names;
    } cases[] = {
        {0, {"portable", "x86-64"}},
        {Sse41 | Pclmul, {"portable", "x86-64", "pclmul"}},
        {Ssse3 | Sse41 | Sha, {"portable", "x86-64", "sha-ni"}},
        {Avx2 | Bmi1, {"portable", "x86-64"}},
        // The 512-bit CRC needs the 128-bit one under it.
        {Sse41 | Vpclmul, {"portable", "x86-64"}},
        {Ssse3 | Sse41 | Pclmul | Bmi1 | Bmi2 | Avx2 | Avx512 | Vpclmul,
         {"portable", "x86-64", "pclmul", "avx2-bmi2", "avx512-bmi2-loop", "avx512-bmi2", "vpclmul"}},
        {EveryFeature,
         {"portable", "x86-64", "sha-ni", "pclmul", "avx2-bmi2", "avx512-bmi2-loop", "avx512-bmi2",
          "sha-ni-avx512", "vpclmul"}},
    };
    for (const auto& c : cases) {
        const std::vector<TKernels> backEnds = BackEnds(PortableKernels(), c.has);
        EXPECT_EQ(NamesOf(backEnds), c.names) << "features " << c.has;
        for (const TKernels& k : backEnds)
            EXPECT_TRUE(Complete(k)) << k.Name;
    }
}

const TKernels& Named(const std::vector<TKernels>& backEnds, std::string_view name)
{
    const TKernels* found = FindNamed(backEnds, name);
    EXPECT_NE(found, nullptr) << "no back end " << name;
    return found != nullptr ? *found : backEnds.front();
}

// Per algorithm, the kernel the table picks for a kind of CPU, unless a back end is forced by name.
TEST(KernelSelection, ChoiceFollowsTheCpuUnlessForced)
{
    using A = TAlgorithm;
    const struct
    {
        const char* cpu;
        TCpuFeatures features;
        const char* forced;
        const char* name;                               // of the chosen table
        std::vector<std::pair<A, const char*>> sources; // the back end each algorithm's kernel comes from
    } cases[] = {
        {"Intel with AVX-512 and SHA",
         {TCpuVendor::Intel, 6, EveryFeature},
         "",
         "per-cpu",
         {{A::Md5, "x86-64"},
          {A::Sha1, "sha-ni-avx512"},
          {A::Sha256, "sha-ni"},
          {A::Sha512, "avx512-bmi2"},
          {A::Blake2b, "avx512-bmi2"},
          {A::Crc32, "vpclmul"}}},
        {"AMD Zen 5",
         {TCpuVendor::Amd, 0x1A, EveryFeature},
         "",
         "per-cpu",
         {{A::Md5, "x86-64"},
          {A::Sha1, "sha-ni"},
          {A::Sha256, "sha-ni"},
          {A::Sha512, "avx512-bmi2-loop"},
          {A::Blake2b, "portable"},
          {A::Crc32, "vpclmul"}}},
        {"AMD Zen 3",
         {TCpuVendor::Amd, 0x19, Ssse3 | Sse41 | Pclmul | Sha | Bmi1 | Bmi2 | Avx2},
         "",
         "per-cpu",
         {{A::Sha1, "sha-ni"}, {A::Sha512, "avx2-bmi2"}, {A::Blake2b, "avx2-bmi2"}, {A::Crc32, "pclmul"}}},
        {"AMD before Zen",
         {TCpuVendor::Amd, 0x15, Ssse3 | Sse41 | Pclmul},
         "",
         "per-cpu",
         {{A::Sha1, "portable"}, {A::Sha512, "portable"}, {A::Crc32, "pclmul"}}},
        {"AMD Zen 5, forced",
         {TCpuVendor::Amd, 0x1A, EveryFeature},
         "sha-ni-avx512",
         "sha-ni-avx512",
         {{A::Sha1, "sha-ni-avx512"}, {A::Sha512, "avx512-bmi2"}, {A::Crc32, "pclmul"}}},
        {"Intel, forced portable",
         {TCpuVendor::Intel, 6, EveryFeature},
         "portable",
         "portable",
         {{A::Md5, "portable"}, {A::Sha1, "portable"}, {A::Crc32, "portable"}}},
        {"Intel, forced to a back end it lacks",
         {TCpuVendor::Intel, 6, Sse41 | Pclmul},
         "vpclmul",
         "per-cpu",
         {{A::Sha1, "portable"}, {A::Crc32, "pclmul"}}},
        {"unknown name",
         {TCpuVendor::Amd, 0x1A, EveryFeature},
         "fastest",
         "per-cpu",
         {{A::Sha1, "sha-ni"}, {A::Crc32, "vpclmul"}}},
    };
    for (const auto& c : cases) {
        const std::vector<TKernels> backEnds = BackEnds(PortableKernels(), c.features.Has);
        const TKernels chosen = ChooseKernels(backEnds, PreferredBackEnds(c.features), c.forced);
        EXPECT_STREQ(chosen.Name, c.name) << c.cpu;
        for (const auto& [algorithm, source] : c.sources)
            EXPECT_EQ(chosen[algorithm], Named(backEnds, source)[algorithm])
                << c.cpu << ": " << AlgorithmRow(algorithm).Tag << " should come from " << source;
    }
}
#endif

#if defined(__aarch64__)
using namespace arm64;

// Each row only where the CPU reports all it needs, narrowest first, each table complete, and the
// widest one taking every algorithm's kernel from the back end made for it.
TEST(KernelSelection, Arm64BackEndsFollowTheFeatures)
{
    using A = TAlgorithm;
    const struct
    {
        const char* cpu;
        uint32_t has;
        std::vector<std::string> names;
        std::vector<std::pair<A, const char*>> sources; // of the widest back end's kernels
    } cases[] = {
        {"no extension",
         0,
         {"portable", "aarch64"},
         {{A::Md5, "aarch64"}, {A::Sha512, "aarch64"}, {A::Crc32, "portable"}}},
        {"CRC32 only",
         Crc32,
         {"portable", "aarch64", "armv8-crc"},
         {{A::Crc32, "armv8-crc"}, {A::Sha1, "portable"}}},
        // Folding hands its short inputs and its last bytes to the CRC32 instructions; SHA-1 and
        // SHA-256 come as one back end.
        {"PMULL and SHA-1 without their partners",
         Pmull | Sha1,
         {"portable", "aarch64"},
         {{A::Crc32, "portable"}}},
        {"Cortex-A72 with the cryptographic extension",
         Crc32 | Pmull | Sha1 | Sha2,
         {"portable", "aarch64", "armv8-crc", "armv8-sha", "armv8-pmull"},
         {{A::Md5, "aarch64"},
          {A::Sha1, "armv8-sha"},
          {A::Sha256, "armv8-sha"},
          {A::Sha512, "aarch64"},
          {A::Crc32, "armv8-pmull"}}},
        {"every extension",
         Crc32 | Pmull | Sha1 | Sha2 | Sha512,
         {"portable", "aarch64", "armv8-crc", "armv8-sha", "armv8-pmull", "armv8.2-sha512"},
         {{A::Sha256, "armv8-sha"}, {A::Sha512, "armv8.2-sha512"}, {A::Crc32, "armv8-pmull"}}},
    };
    for (const auto& c : cases) {
        const std::vector<TKernels> backEnds = BackEnds(PortableKernels(), c.has);
        std::vector<std::string> names;
        for (const TKernels& k : backEnds) {
            names.push_back(k.Name);
            EXPECT_TRUE(Complete(k)) << c.cpu << ": " << k.Name;
        }
        EXPECT_EQ(names, c.names) << c.cpu;
        for (const auto& [algorithm, source] : c.sources) {
            const TKernels* from = FindNamed(backEnds, source);
            ASSERT_NE(from, nullptr) << c.cpu << ": no back end " << source;
            EXPECT_EQ(backEnds.back()[algorithm], (*from)[algorithm])
                << c.cpu << ": " << AlgorithmRow(algorithm).Tag << " should come from " << source;
        }
    }
}
#endif

// x^n mod P by long division in the unreflected form (polynomial 104C11DB7), then reflected.
uint32_t XPowModPByDivision(unsigned n)
{
    uint64_t r = 1;
    for (unsigned i = 0; i < n; ++i) {
        r <<= 1;
        if ((r >> 32) != 0)
            r ^= 0x104C11DB7;
    }
    uint32_t reflected = 0;
    for (int bit = 0; bit < 32; ++bit)
        reflected |= static_cast<uint32_t>((r >> bit) & 1) << (31 - bit);
    return reflected;
}

TEST(Crc32Folding, RemaindersAgreeWithLongDivision)
{
    for (unsigned n : {0u, 1u, 31u, 32u, 33u, 63u, 95u, 159u, 287u, 415u, 479u, 543u, 2015u, 2079u})
        EXPECT_EQ(crc32_folding::XPowModP(n), XPowModPByDivision(n)) << "x^" << n;
}

} // namespace
} // namespace quorvel::test
