// Start-up registration of the block-digest algorithms.
#include "Hash.h"
#include "MD5.h"
#include "SHA1.h"
#include "SHA256.h"
#include "SHA512.h"

namespace quorvel {

void RegisterDigestAlgorithms()
{
    DigestRegistry().fill(nullptr);
    RegisterDigestAlgorithm(7, &SHA512Descriptor);
    RegisterDigestAlgorithm(5, &SHA256Descriptor);
    RegisterDigestAlgorithm(3, &SHA1Descriptor);
    RegisterDigestAlgorithm(1, &MD5Descriptor);
}

} // namespace quorvel
