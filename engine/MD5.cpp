// MD5 context routines, file entry and descriptor.
#include "MD5.h"

#include "BlockDigest.h"

namespace quorvel {
namespace {

using namespace block_digest;

constexpr size_t BlockLength = 64;
constexpr size_t CountLength = 8;
constexpr uint32_t InitialWords[4] = {0x67452301, 0xEFCDAB89, 0x98BADCFE, 0x10325476};
constexpr uint32_t OidArcs[OidArcSlots] = {1, 2, 840, 113549, 2, 5, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF};

} // namespace

const TDigestAlgorithm MD5Descriptor = {DigestSignature,
                                        DigestRecordSize,
                                        DigestRecordVersion,
                                        BlockLength,
                                        16,
                                        MD5Init,
                                        MD5Final,
                                        MD5Update,
                                        1,
                                        {3, 'M', 'D', '5'},
                                        OidArcs,
                                        6,
                                        MD5FinalBits,
                                        {}};

void MD5Init(TDigestContext& context)
{
    Start(context, InitialWords);
}

void MD5Update(TDigestContext& context, const void* data, int32_t length)
{
    if (length <= 0)
        return;
    AddBits64(context, uint64_t(uint32_t(length)) * 8);
    Absorb<BlockLength>(context, static_cast<const uint8_t*>(data), size_t(length),
                        ActiveKernels()[TAlgorithm::Md5].Compress, false);
}

void MD5FinalBits(TDigestContext& context, TDigestValue& digest, uint8_t lastByte, int32_t lastBits)
{
    PadAndCompress<BlockLength, CountLength>(
        context, lastByte, lastBits, ActiveKernels()[TAlgorithm::Md5].Compress,
        [&](uint32_t bits) { AddBits64(context, bits); },
        [&](uint8_t* field) {
            StoreLittleEndian32(field, context.BitCount[0]);
            StoreLittleEndian32(field + 4, context.BitCount[1]);
        });
    // The whole chaining area: the four words little-endian, then zeros.
    for (size_t i = 0; i < 16; ++i)
        StoreLittleEndian32(digest.data() + 4 * i, context.HashState[i]);
    Wipe(context);
}

void MD5Final(TDigestContext& context, TDigestValue& digest)
{
    MD5FinalBits(context, digest, 0, 0);
}

void MD5Compress(TDigestContext& context, const uint8_t* block)
{
    ActiveKernels()[TAlgorithm::Md5].Compress(context.HashState, block, 1);
}

void MD5File(const std::string& fileName, TMD5Digest& digest, void* buffer, uint16_t bufferSize,
             uint16_t& errorCode)
{
    DigestFileInto(fileName, MD5Descriptor, digest, buffer, bufferSize, errorCode);
}

} // namespace quorvel
