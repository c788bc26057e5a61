// Finding a file's published digest in the checksum lists of its own folder.
#pragma once

#include "ChecksumAlgorithm.h"

#include <chrono>
#include <string>
#include <string_view>
#include <vector>

namespace quorvel {

enum class TPublishedDigestOutcome : uint8_t
{
    Found,    // Hex, Algorithm, ListName and Line say what and where
    Conflict, // the chosen list names the file twice with different digests (Line and OtherLine)
    NotFound, // no list in the folder names the file
    TimedOut  // the folder was too slow to read before the deadline: nothing is known
};

struct TPublishedDigest
{
    TPublishedDigestOutcome Outcome = TPublishedDigestOutcome::NotFound;
    TAlgorithm Algorithm = TAlgorithm::Crc32;
    std::string Hex;      // lower case
    std::string ListName; // the list's name in the folder, as bytes
    size_t Line = 0;      // 1-based
    size_t OtherLine = 0; // a conflict's line with another digest
};

// Looks through the lists beside filePath (bytes, as the system names the file) for lines naming that
// file as the list writes it, relative to the list's folder ("name" or "./name"), or, in a list made
// for the file ("<file>.sha256"), holding its digest alone. Of the digests
// found, the strongest ticked algorithm wins, then the strongest of the others; then lists made for
// the file before folder-wide ones, then the list's name, then its earliest line. Lists that are not
// safe to read are skipped (see ReadChecksumListFile). Pure: safe on any thread, one call per file;
// the deadline is checked between files.
TPublishedDigest FindPublishedDigest(const std::string& filePath, const TAlgorithmSet& ticked,
                                     std::chrono::steady_clock::time_point deadline);

// The choice FindPublishedDigest makes once it has read the lists: lists are added in the order they
// are preferred (lists made for the file first, then by name), and the best line of all is taken.
class TPublishedDigestChoice
{
public:
    TPublishedDigestChoice(std::string fileName, const TAlgorithmSet& ticked);

    // One list's text; rank: OwnChecksumListRank for a list made for the file, where a digest alone counts.
    void AddList(int rank, const std::string& listName, std::string_view text);

    TPublishedDigest Result() const;

private:
    struct TFoundLine
    {
        size_t List; // in the order added
        size_t Line;
        TAlgorithm Algorithm;
        std::string Hex;
    };

    std::string fileName_;
    TAlgorithmSet ticked_;
    std::vector<std::string> listNames_;
    std::vector<TFoundLine> found_;
};

} // namespace quorvel
