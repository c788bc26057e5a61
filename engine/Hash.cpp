// The registry, the stop flag and the generic file-digesting driver.
#include "Hash.h"

#include "BlockFile.h"

#include <algorithm>

namespace quorvel {

std::atomic<uint8_t> AbortRequested{0};

TDigestRegistry& DigestRegistry()
{
    static TDigestRegistry registry{};
    return registry;
}

void RegisterDigestAlgorithm(uint8_t number, const TDigestAlgorithm* descriptor)
{
    if (number >= DigestRegistrySlots || descriptor == nullptr)
        return;
    if (descriptor->AlgorithmNumber != number || descriptor->Signature != DigestSignature ||
        descriptor->RecordVersion != DigestRecordVersion || descriptor->RecordSize != DigestRecordSize)
        return;
    DigestRegistry()[number] = descriptor;
}

std::string_view AlgorithmNameText(const TDigestAlgorithm& descriptor)
{
    const size_t length = std::min<size_t>(descriptor.AlgorithmName[0], sizeof descriptor.AlgorithmName - 1);
    return {reinterpret_cast<const char*>(descriptor.AlgorithmName + 1), length};
}

void DigestFile(const std::string& fileName, const TDigestAlgorithm* descriptor, TDigestValue& digest,
                void* buffer, uint16_t bufferSize, uint16_t& errorCode)
{
    if (descriptor == nullptr || descriptor->Signature != DigestSignature) {
        errorCode = ResultInvalidDescriptor;
        return;
    }
    TDigestContext context;
    ReadFileInBlocks(
        fileName, buffer, bufferSize, errorCode, [&] { descriptor->Init(context); },
        [&](const uint8_t* data, size_t count) {
            descriptor->Update(context, data, static_cast<int32_t>(count));
        },
        [&] { descriptor->Final(context, digest); });
}

} // namespace quorvel
