// Descriptors, registration rules and the large-count path of Update.
#include "EngineTestSupport.h"

#include <gtest/gtest.h>
#include <sys/mman.h>

namespace quorvel::test {
namespace {

TEST(Descriptors, FieldsOfTheFourAlgorithms)
{
    struct Expected
    {
        const TDigestAlgorithm* descriptor;
        uint32_t number;
        const char* name;
        uint16_t blockLength;
        uint16_t digestLength;
        std::vector<uint32_t> oid;
    };
    const Expected table[] = {
        {&MD5Descriptor, 1, "MD5", 64, 16, {1, 2, 840, 113549, 2, 5}},
        {&SHA1Descriptor, 3, "SHA1", 64, 20, {1, 3, 14, 3, 2, 26}},
        {&SHA256Descriptor, 5, "SHA256", 64, 32, {2, 16, 840, 1, 101, 3, 4, 2, 1}},
        {&SHA512Descriptor, 7, "SHA512", 128, 64, {2, 16, 840, 1, 101, 3, 4, 2, 3}},
    };
    for (const Expected& e : table) {
        const TDigestAlgorithm& d = *e.descriptor;
        SCOPED_TRACE(e.name);
        EXPECT_EQ(d.Signature, 15738);
        EXPECT_EQ(d.RecordSize, 80);
        EXPECT_EQ(d.RecordVersion, 65540u);
        EXPECT_EQ(d.AlgorithmNumber, e.number);
        EXPECT_EQ(AlgorithmNameText(d), e.name);
        for (size_t i = 1 + AlgorithmNameText(d).size(); i < sizeof d.AlgorithmName; ++i)
            EXPECT_EQ(d.AlgorithmName[i], 0);
        EXPECT_EQ(d.BlockLength, e.blockLength);
        EXPECT_EQ(d.DigestLength, e.digestLength);
        ASSERT_EQ(d.OidArcCount, e.oid.size());
        for (size_t i = 0; i < OidArcSlots; ++i)
            EXPECT_EQ(d.OidArcs[i], i < e.oid.size() ? e.oid[i] : 0xFFFFFFFFu) << i;
        for (uint8_t byte : d.Reserved)
            EXPECT_EQ(byte, 0);
    }
}

TEST(Registry, StartupFillsTheFourSlotsAndRegistrationChecksTheRecord)
{
    RegisterDigestAlgorithms();
    const TDigestRegistry& registry = DigestRegistry();
    for (size_t slot = 0; slot < registry.size(); ++slot) {
        const TDigestAlgorithm* expected = slot == 1   ? &MD5Descriptor
                                           : slot == 3 ? &SHA1Descriptor
                                           : slot == 5 ? &SHA256Descriptor
                                           : slot == 7 ? &SHA512Descriptor
                                                       : nullptr;
        EXPECT_EQ(registry[slot], expected) << slot;
    }

    auto variant = [](auto change) {
        TDigestAlgorithm d = SHA256Descriptor;
        d.AlgorithmNumber = 2;
        change(d);
        return d;
    };
    const TDigestAlgorithm sound = variant([](TDigestAlgorithm&) {});
    const TDigestAlgorithm badSignature = variant([](TDigestAlgorithm& d) { d.Signature = 1; });
    const TDigestAlgorithm badVersion = variant([](TDigestAlgorithm& d) { d.RecordVersion = 65539; });
    const TDigestAlgorithm badSize = variant([](TDigestAlgorithm& d) { d.RecordSize = 88; });
    const TDigestAlgorithm high = variant([](TDigestAlgorithm& d) { d.AlgorithmNumber = 9; });

    RegisterDigestAlgorithm(2, nullptr);
    RegisterDigestAlgorithm(2, &badSignature);
    RegisterDigestAlgorithm(2, &badVersion);
    RegisterDigestAlgorithm(2, &badSize);
    RegisterDigestAlgorithm(4, &sound); // number differs from AlgorithmNumber
    RegisterDigestAlgorithm(9, &high);  // no slot 9: ignored
    RegisterDigestAlgorithm(255, &high);
    EXPECT_EQ(registry[2], nullptr);
    EXPECT_EQ(registry[4], nullptr);

    RegisterDigestAlgorithm(2, &sound);
    EXPECT_EQ(registry[2], &sound);
    const TDigestAlgorithm replacement = sound;
    RegisterDigestAlgorithm(2, &replacement);
    EXPECT_EQ(registry[2], &replacement);

    RegisterDigestAlgorithms(); // start-up empties every slot first
    EXPECT_EQ(registry[2], nullptr);
}

// One Update of more than 1FFFFFFF bytes adds exactly 8 bits per byte (the product no longer fits 32 bits).
TEST(LargeUpdate, BitCountOfMoreThan1FFFFFFFBytes)
{
    constexpr size_t Length = 0x20000001;
    void* zeros = ::mmap(nullptr, Length, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    ASSERT_NE(zeros, MAP_FAILED);
    for (const TDigestAlgorithm* d : {&MD5Descriptor, &SHA512Descriptor}) {
        TDigestContext context;
        d->Init(context);
        d->Update(context, zeros, static_cast<int32_t>(Length));
        // 0x20000001 * 8 = 0x1_0000_0008
        EXPECT_EQ(context.BitCount[0], 8u) << AlgorithmNameText(*d);
        EXPECT_EQ(context.BitCount[1], 1u);
        EXPECT_EQ(context.BitCount[2], 0u);
        EXPECT_EQ(context.BitCount[3], 0u);
    }
    ::munmap(zeros, Length);
}

TEST(LargeUpdate, AddToBitCountCarriesThroughAllFourWords)
{
    TDigestContext context{};
    context.BitCount[0] = 0xFFFFFFF8;
    context.BitCount[1] = 0xFFFFFFFF;
    context.BitCount[2] = 0xFFFFFFFF;
    AddToBitCount(context, 1, true);
    EXPECT_EQ(context.BitCount[0], 0u);
    EXPECT_EQ(context.BitCount[1], 0u);
    EXPECT_EQ(context.BitCount[2], 0u);
    EXPECT_EQ(context.BitCount[3], 1u);
    AddToBitCount(context, 0x10000000, true); // past 0FFFFFFF: 2^31 bits
    EXPECT_EQ(context.BitCount[0], 0x80000000u);
    AddToBitCount(context, 5, false);
    EXPECT_EQ(context.BitCount[0], 0x80000005u);
}

} // namespace
} // namespace quorvel::test
