// Start-up registration of the block-digest algorithms, from the table.
#include "AlgorithmRoutines.h"

namespace quorvel {

void RegisterDigestAlgorithms()
{
    DigestRegistry().fill(nullptr);
    for (auto algorithm = AllAlgorithms.rbegin(); algorithm != AllAlgorithms.rend(); ++algorithm)
        if (const TDigestAlgorithm* descriptor = AlgorithmRoutines(*algorithm).Descriptor)
            RegisterDigestAlgorithm(static_cast<uint8_t>(descriptor->AlgorithmNumber), descriptor);
}

} // namespace quorvel
