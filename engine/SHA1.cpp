// SHA-1 context routines, file entry and descriptor.
#include "SHA1.h"

#include "BlockDigest.h"

namespace quorvel {
namespace {

using namespace block_digest;

constexpr size_t BlockLength = 64;
constexpr size_t CountLength = 8;
constexpr uint32_t InitialWords[5] = {0x67452301, 0xEFCDAB89, 0x98BADCFE, 0x10325476, 0xC3D2E1F0};
constexpr uint32_t OidArcs[OidArcSlots] = {1, 3, 14, 3, 2, 26, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF};

} // namespace

const TDigestAlgorithm SHA1Descriptor = {DigestSignature,
                                         DigestRecordSize,
                                         DigestRecordVersion,
                                         BlockLength,
                                         20,
                                         SHA1Init,
                                         SHA1Final,
                                         SHA1Update,
                                         3,
                                         {4, 'S', 'H', 'A', '1'},
                                         OidArcs,
                                         6,
                                         SHA1FinalBits,
                                         {}};

void SHA1Init(TDigestContext& context)
{
    Start(context, InitialWords);
}

void SHA1Update(TDigestContext& context, const void* data, int32_t length)
{
    if (length <= 0)
        return;
    AddBits64(context, uint64_t(uint32_t(length)) * 8);
    Absorb<BlockLength>(context, static_cast<const uint8_t*>(data), size_t(length),
                        ActiveKernels()[TAlgorithm::Sha1].Compress, true);
}

void SHA1FinalBits(TDigestContext& context, TDigestValue& digest, uint8_t lastByte, int32_t lastBits)
{
    PadAndCompress<BlockLength, CountLength>(
        context, lastByte, lastBits, ActiveKernels()[TAlgorithm::Sha1].Compress,
        [&](uint32_t bits) { AddBits64(context, bits); },
        [&](uint8_t* field) {
            StoreBigEndian32(field, context.BitCount[1]);
            StoreBigEndian32(field + 4, context.BitCount[0]);
        });
    digest.fill(0);
    for (size_t i = 0; i < 5; ++i)
        StoreBigEndian32(digest.data() + 4 * i, context.HashState[i]);
    Wipe(context);
}

void SHA1Final(TDigestContext& context, TDigestValue& digest)
{
    SHA1FinalBits(context, digest, 0, 0);
}

void SHA1Compress(TDigestContext& context, const uint8_t* block)
{
    ActiveKernels()[TAlgorithm::Sha1].Compress(context.HashState, block, 1);
}

void SHA1File(const std::string& fileName, TSHA1Digest& digest, void* buffer, uint16_t bufferSize,
              uint16_t& errorCode)
{
    DigestFileInto(fileName, SHA1Descriptor, digest, buffer, bufferSize, errorCode);
}

} // namespace quorvel
