// Random messages in random chunkings against OpenSSL (digests) and zlib (CRC-32).
#include "CRC32.h"
#include "EngineTestSupport.h"

#include <gtest/gtest.h>
#include <random>
#include <zlib.h>

namespace quorvel::test {
namespace {

std::vector<uint8_t> RandomMessage(std::mt19937& random, size_t maxLength)
{
    std::vector<uint8_t> message(std::uniform_int_distribution<size_t>(0, maxLength)(random));
    for (auto& byte : message)
        byte = static_cast<uint8_t>(random());
    return message;
}

// Splits a message at random points and hands each piece to feed.
template <typename Feed>
void FeedInRandomPieces(std::mt19937& random, const std::vector<uint8_t>& message, Feed feed)
{
    size_t at = 0;
    while (at < message.size()) {
        const size_t n =
            std::uniform_int_distribution<size_t>(0, std::min<size_t>(message.size() - at, 700))(random);
        feed(message.data() + at, n);
        at += n;
    }
}

class Differential : public testing::TestWithParam<Algorithm>
{};

TEST_P(Differential, RandomMessagesInRandomPiecesMatchOpenSSL)
{
    const Algorithm& a = GetParam();
    std::mt19937 random(20261215);
    for (int round = 0; round < 300; ++round) {
        const std::vector<uint8_t> message = RandomMessage(random, round < 250 ? 600 : 70000);
        TDigestContext context;
        a.descriptor->Init(context);
        FeedInRandomPieces(random, message, [&](const uint8_t* data, size_t n) {
            a.descriptor->Update(context, data, static_cast<int32_t>(n));
        });
        TDigestValue digest{};
        a.descriptor->Final(context, digest);
        ASSERT_EQ(Hex(digest.data(), a.descriptor->DigestLength),
                  OracleDigest(a, message.data(), message.size()))
            << "round " << round << ", " << message.size() << " bytes";
    }
}

INSTANTIATE_TEST_SUITE_P(All, Differential, testing::ValuesIn(Algorithms), PrintAlgorithm);

TEST(Crc32Differential, RandomMessagesInRandomPiecesMatchZlib)
{
    std::mt19937 random(4032);
    for (int round = 0; round < 300; ++round) {
        const std::vector<uint8_t> message = RandomMessage(random, round < 250 ? 600 : 70000);
        uint32_t crc = 0;
        Crc32Init(crc);
        FeedInRandomPieces(random, message, [&](const uint8_t* data, size_t n) {
            Crc32Update(crc, data, static_cast<int32_t>(n));
        });
        Crc32Final(crc);
        const uLong expected = crc32(0, message.data(), static_cast<uInt>(message.size()));
        ASSERT_EQ(crc, expected) << "round " << round << ", " << message.size() << " bytes";
    }
}

} // namespace
} // namespace quorvel::test
