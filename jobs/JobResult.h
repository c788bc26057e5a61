// What a finished job hands to its owner, by value: its algorithm, the result code and the digest bytes.
#pragma once

#include "Algorithms.h"

#include <QMetaType>
#include <cstdint>

namespace quorvel {

// The result codes the owner tells apart (the engine's, checked in QuorvelThread.cpp); any other value
// is the system's error code.
inline constexpr uint16_t JobSucceeded = 0;
inline constexpr uint16_t JobStopped = 65535;

struct TJobResult
{
    TAlgorithm Algorithm = TAlgorithm::Crc32;
    // 0 on success, the system's error code when the file could not be read, 65535 when stopped.
    uint16_t ErrorCode = 0;
    // The digest occupies the first DigestBytes of the algorithm's row; meaningful only on success.
    TDigestValue Digest{};
    // Read whole, but the file was written, truncated, touched or replaced meanwhile: the digest
    // describes no version of it.
    bool ChangedDuringRead = false;

    bool Succeeded() const { return ErrorCode == JobSucceeded; }
    const uint8_t* DigestData() const { return Digest.data(); }
    std::size_t DigestSize() const { return AlgorithmRow(Algorithm).DigestBytes; }
};

} // namespace quorvel

Q_DECLARE_METATYPE(quorvel::TJobResult)
