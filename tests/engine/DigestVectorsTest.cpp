// Published vectors, padding boundaries, chunking, FinalBits and wiping, for every block digest and CRC-32.
#include "CRC32.h"
#include "EngineTestSupport.h"

#include <cstring>
#include <gtest/gtest.h>
#include <random>

namespace quorvel::test {
namespace {

const std::string Msg448 = "abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq";
const std::string Msg896 =
    "abcdefghbcdefghicdefghijdefghijkefghijklfghijklmghijklmnhijklmnoijklmnopjklmnopqklmnopqrlmno"
    "pqrsmnopqrstnopqrstu";
const std::string MillionA(1000000, 'a');

struct Vector
{
    const TDigestAlgorithm* algorithm;
    std::string message;
    const char* digest;
};

TEST(DigestVectors, PublishedDigests)
{
    const Vector vectors[] = {
        // RFC 1321, appendix A.5
        {&MD5Descriptor, "", "d41d8cd98f00b204e9800998ecf8427e"},
        {&MD5Descriptor, "a", "0cc175b9c0f1b6a831c399e269772661"},
        {&MD5Descriptor, "abc", "900150983cd24fb0d6963f7d28e17f72"},
        {&MD5Descriptor, "message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {&MD5Descriptor, "abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        {&MD5Descriptor, "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789",
         "d174ab98d277d9f5a5611c2c9f419d9f"},
        {&MD5Descriptor, "12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
        // FIPS 180 examples
        {&SHA1Descriptor, "", "da39a3ee5e6b4b0d3255bfef95601890afd80709"},
        {&SHA1Descriptor, "abc", "a9993e364706816aba3e25717850c26c9cd0d89d"},
        {&SHA1Descriptor, Msg448, "84983e441c3bd26ebaae4aa1f95129e5e54670f1"},
        {&SHA1Descriptor, Msg896, "a49b2446a02c645bf419f995b67091253a04a259"},
        {&SHA1Descriptor, MillionA, "34aa973cd4c4daa4f61eeb2bdbad27316534016f"},
        {&SHA256Descriptor, "", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {&SHA256Descriptor, "abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {&SHA256Descriptor, Msg448, "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
        {&SHA256Descriptor, Msg896, "cf5b16a778af8380036ce59e7b0492370b249b11e8f07a51afac45037afee9d1"},
        {&SHA256Descriptor, MillionA, "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
        {&SHA512Descriptor, "",
         "cf83e1357eefb8bdf1542850d66d8007d620e4050b5715dc83f4a921d36ce9ce47d0d13c5d85f2b0ff8318d2877eec2f63b"
         "931"
         "bd47417a81a538327af927da3e"},
        {&SHA512Descriptor, "abc",
         "ddaf35a193617abacc417349ae20413112e6fa4e89a97ea20a9eeee64b55d39a2192992a274fc1a836ba3c23a3feebbd454"
         "d44"
         "23643ce80e2a9ac94fa54ca49f"},
        {&SHA512Descriptor, Msg448,
         "204a8fc6dda82f0a0ced7beb8e08a41657c16ef468b228a8279be331a703c33596fd15c13b1b07f9aa1d3bea57789ca031a"
         "d85"
         "c7a71dd70354ec631238ca3445"},
        {&SHA512Descriptor, Msg896,
         "8e959b75dae313da8cf4f72814fc143f8f7779c6eb9f7fa17299aeadb6889018501d289e4900f7e4331b99dec4b5433ac7d"
         "329"
         "eeb6dd26545e96e55b874be909"},
        {&SHA512Descriptor, MillionA,
         "e718483d0ce769644e2e42c7bc15b4638e1f98b13b2044285632a803afa973ebde0ff244877ea60a4cb0432ce577c31beb0"
         "09c"
         "5c2c49aa2e4eadb217ad8cc09b"},
    };
    for (const Vector& v : vectors) {
        const std::vector<uint8_t> message = Bytes(v.message);
        // Whole, byte by byte, in pieces of 37, and in two halves: always the published digest.
        for (size_t piece : {size_t{0}, size_t{1}, size_t{37}, message.size() / 2 + 1})
            EXPECT_EQ(DigestInPieces(*v.algorithm, message, piece), v.digest)
                << AlgorithmNameText(*v.algorithm) << " of " << message.size() << " bytes in pieces of "
                << piece;
    }
}

TEST(Crc32, CheckValueTableAndEmpty)
{
    EXPECT_EQ(Crc32Table[1], 0x77073096u);
    EXPECT_EQ(Crc32Table[255], 0x2D02EF8Du);

    uint32_t crc = 0;
    Crc32Init(crc);
    Crc32Update(crc, "123456789", 9);
    Crc32Final(crc);
    EXPECT_EQ(crc, 0xCBF43926u);

    Crc32Init(crc);
    Crc32Update(crc, nullptr, 0);
    Crc32Final(crc);
    EXPECT_EQ(crc, 0u);

    // The same bytes in pieces give the same value.
    Crc32Init(crc);
    for (const char* c = "123456789"; *c != 0; ++c)
        Crc32Update(crc, c, 1);
    Crc32Final(crc);
    EXPECT_EQ(crc, 0xCBF43926u);
}

class BlockDigest : public testing::TestWithParam<Algorithm>
{};

// Lengths around the point where the bit count no longer fits beside the padding.
TEST_P(BlockDigest, PaddingBoundariesAndChunkingMatchOracle)
{
    const Algorithm& a = GetParam();
    const size_t b = a.descriptor->BlockLength;
    std::mt19937 random(7);
    for (size_t length : {b - 9, b - 8, b - 1, b, b + 1, 2 * b - 9, 2 * b - 8, 3 * b + 5}) {
        std::vector<uint8_t> message(length);
        for (auto& byte : message)
            byte = static_cast<uint8_t>(random());
        const std::string expected = OracleDigest(a, message.data(), message.size());
        for (size_t piece : {size_t{0}, size_t{1}, size_t{37}})
            EXPECT_EQ(DigestInPieces(*a.descriptor, message, piece), expected)
                << length << " bytes in pieces of " << piece;
    }
}

using CompressFn = void (*)(TDigestContext&, const uint8_t*);

CompressFn CompressOf(const TDigestAlgorithm* d)
{
    return d == &MD5Descriptor      ? MD5Compress
           : d == &SHA1Descriptor   ? SHA1Compress
           : d == &SHA256Descriptor ? SHA256Compress
                                    : SHA512Compress;
}

// The digest of a message followed by the three bits 1 1 1, from the standard padding built by hand
// and compressed block by block.
std::string DigestOfMessageAndThreeOnes(const Algorithm& a, const std::vector<uint8_t>& message)
{
    const TDigestAlgorithm& d = *a.descriptor;
    const bool md5 = &d == &MD5Descriptor;
    const size_t countLength = d.BlockLength == 128 ? 16 : 8;
    std::vector<uint8_t> padded(message);
    padded.push_back(0xF0); // 1 1 1, then the padding bit
    while ((padded.size() + countLength) % d.BlockLength != 0)
        padded.push_back(0);
    const uint64_t bits = message.size() * 8 + 3;
    std::vector<uint8_t> count(countLength, 0);
    for (size_t i = 0; i < 8; ++i)
        count[md5 ? i : countLength - 1 - i] = static_cast<uint8_t>(bits >> (8 * i));
    padded.insert(padded.end(), count.begin(), count.end());

    TDigestContext context;
    d.Init(context);
    for (size_t at = 0; at < padded.size(); at += d.BlockLength)
        CompressOf (&d)(context, padded.data() + at);

    return ChainingValueHex(d, context);
}

TEST_P(BlockDigest, FinalBits)
{
    const Algorithm& a = GetParam();
    const std::vector<uint8_t> message = Bytes("abc");
    const std::string whole = DigestInPieces(*a.descriptor, message, 0);

    // lastBits outside 1..7 is a message of whole bytes; lastByte is ignored.
    for (int32_t lastBits : {0, 8, -1}) {
        TDigestContext context;
        a.descriptor->Init(context);
        a.descriptor->Update(context, message.data(), 3);
        TDigestValue digest{};
        a.descriptor->FinalBits(context, digest, 0xFF, lastBits);
        EXPECT_EQ(Hex(digest.data(), a.descriptor->DigestLength), whole) << lastBits;
    }

    // Three bits 1 1 1 after the message, for a short message and one whose padding needs a second block.
    const size_t b = a.descriptor->BlockLength;
    for (size_t length : {size_t{3}, b - 9, b - 8}) {
        const std::vector<uint8_t> m(length, 0x5A);
        TDigestContext context;
        a.descriptor->Init(context);
        a.descriptor->Update(context, m.data(), static_cast<int32_t>(m.size()));
        TDigestValue digest{};
        a.descriptor->FinalBits(context, digest, 0xE0, 3);
        EXPECT_EQ(Hex(digest.data(), a.descriptor->DigestLength), DigestOfMessageAndThreeOnes(a, m))
            << length;
        // The low bits of lastByte beyond lastBits do not count.
        a.descriptor->Init(context);
        a.descriptor->Update(context, m.data(), static_cast<int32_t>(m.size()));
        TDigestValue other{};
        a.descriptor->FinalBits(context, other, 0xFF, 3);
        EXPECT_EQ(digest, other);
    }
}

TEST_P(BlockDigest, ContextIsAllZerosAfterFinal)
{
    const Algorithm& a = GetParam();
    const std::vector<uint8_t> message(300, 0x61);
    for (bool bits : {false, true}) {
        TDigestContext context;
        a.descriptor->Init(context);
        a.descriptor->Update(context, message.data(), static_cast<int32_t>(message.size()));
        TDigestValue digest{};
        if (bits)
            a.descriptor->FinalBits(context, digest, 0xA0, 3);
        else
            a.descriptor->Final(context, digest);
        TDigestContext zero;
        std::memset(&zero, 0, sizeof zero);
        EXPECT_EQ(std::memcmp(&context, &zero, sizeof context), 0);
    }
}

TEST_P(BlockDigest, InitClearsUnusedWords)
{
    const Algorithm& a = GetParam();
    TDigestContext context;
    std::memset(&context, 0xCC, sizeof context);
    a.descriptor->Init(context);
    const size_t usedWords = a.descriptor == &MD5Descriptor      ? 4
                             : a.descriptor == &SHA1Descriptor   ? 5
                             : a.descriptor == &SHA256Descriptor ? 8
                                                                 : 16;
    for (size_t i = usedWords; i < 16; ++i)
        EXPECT_EQ(context.HashState[i], 0u) << i;
    for (uint32_t word : context.BitCount)
        EXPECT_EQ(word, 0u);
    EXPECT_EQ(context.BufferFill, 0);
}

INSTANTIATE_TEST_SUITE_P(All, BlockDigest, testing::ValuesIn(Algorithms), PrintAlgorithm);

} // namespace
} // namespace quorvel::test
