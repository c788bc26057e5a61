// Every back end the CPU can run, against the portable kernels, OpenSSL and zlib: the same vectors,
// every block boundary, many blocks per call, misaligned starts, and CRC lengths around each cutoff.
#include "Kernels.h"

#include "CRC32.h"
#include "EngineTestSupport.h"
#include "x86/Crc32Folding.h"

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

CompressBlocksFn KernelFor(const TKernels& kernels, const TDigestAlgorithm* d)
{
    return d == &MD5Descriptor      ? kernels.MD5
           : d == &SHA1Descriptor   ? kernels.SHA1
           : d == &SHA256Descriptor ? kernels.SHA256
                                    : kernels.SHA512;
}

// A digest computed with the given kernel alone: the standard padding built by hand, every block
// handed over in one call from a start offset by misalign bytes.
std::string DigestWithKernel(CompressBlocksFn compress, const TDigestAlgorithm& d,
                             const std::vector<uint8_t>& message, size_t misalign)
{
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
        const CompressBlocksFn compress = KernelFor(Kernels(), a.descriptor);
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
        const CompressBlocksFn compress = KernelFor(Kernels(), a.descriptor);
        const CompressBlocksFn portable = KernelFor(PortableKernels(), a.descriptor);
        const size_t b = a.descriptor->BlockLength;
        for (size_t blockCount : {1, 2, 3, 7, 64, 257}) {
            const std::vector<uint8_t> data = RandomBytes(random, blockCount * b + 3);
            uint32_t start[16];
            for (uint32_t& word : start)
                word = static_cast<uint32_t>(random());
            uint32_t expected[16], oneCall[16], blockByBlock[16];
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
            ASSERT_EQ(Kernels().Crc32(start, p, length), expected) << length << " bytes at offset " << offset;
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
            crc = Kernels().Crc32(crc, data.data() + at, n);
            at += n;
        }
        ASSERT_EQ(crc, expected) << "round " << round;
    }
}

INSTANTIATE_TEST_SUITE_P(Available, KernelTable, testing::Range(size_t{0}, AvailableKernels().size()),
                         KernelTableName);

TEST(KernelSelection, PortableFirstActiveIsWidestUnlessForced)
{
    ASSERT_FALSE(AvailableKernels().empty());
    EXPECT_STREQ(AvailableKernels().front().Name, "portable");
    EXPECT_EQ(AvailableKernels().front().Crc32, PortableKernels().Crc32);
    const char* forced = std::getenv("QUORVEL_PORTABLE");
    if (forced != nullptr && std::strcmp(forced, "1") == 0)
        EXPECT_EQ(&ActiveKernels(), &PortableKernels());
    else
        EXPECT_STREQ(ActiveKernels().Name, AvailableKernels().back().Name);
    // Every table is complete.
    for (const TKernels& k : AvailableKernels())
        EXPECT_TRUE(k.MD5 && k.SHA1 && k.SHA256 && k.SHA512 && k.Crc32) << k.Name;
}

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
