// The table of the algorithms: one row each, with everything the window, its jobs, the engine, quorvel-sum
// and the checksum lists say about an algorithm.
#pragma once

#include <array>
#include <bitset>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string_view>

namespace quorvel {

// In table order: the order of the window's rows, of the jobs started for a file and of output lines,
// and the order of strength (a later algorithm is the stronger proof that a file is the one published).
enum class TAlgorithm : uint8_t
{
    Crc32,
    Md5,
    Sha1,
    Sha256,
    Sha512,
    Count // not an algorithm: how many there are
};

inline constexpr std::size_t AlgorithmCount = static_cast<std::size_t>(TAlgorithm::Count);

using TAlgorithmSet = std::bitset<AlgorithmCount>;

// Every algorithm, in table order.
inline constexpr std::array<TAlgorithm, AlgorithmCount> AllAlgorithms = [] {
    std::array<TAlgorithm, AlgorithmCount> ids{};
    for (std::size_t i = 0; i < AlgorithmCount; ++i)
        ids[i] = static_cast<TAlgorithm>(i);
    return ids;
}();

constexpr std::size_t AlgorithmIndex(TAlgorithm algorithm)
{
    return static_cast<std::size_t>(algorithm);
}

// A digest buffer, large enough for every algorithm: the digest occupies its first DigestBytes bytes.
using TDigestValue = std::array<uint8_t, 64>;

struct TAlgorithmRow
{
    TAlgorithm Id;
    std::string_view ShownName; // as the window and its report show it: "SHA-256"
    std::string_view Tag;       // in tagged lines, in settings files and on the command line: "SHA256"
    uint8_t DigestBytes;
    // How list files are named after it ("sha256": <file>.sha256, <file>.sha256sum, SHA256SUMS,
    // sha256sum.txt); empty where lists of it go by another name (CRC-32's .sfv).
    std::string_view ListStem;
    // Other tags a checksum list may give it: the forms OpenSSL and other tools print ("SHA-256").
    std::array<std::string_view, 2> TagAliases;
    // Its Subresource Integrity prefix ("sha256-"), where that form exists.
    std::string_view IntegrityPrefix;
    // A match alone does not protect against forgery: the window says so beside the verdict.
    bool Weak;
    // Its box's key in the settings file ("SHA256=1"): stored files rely on it, so it never changes.
    std::string_view SettingKey;
    // Whether its box is ticked before any settings file says otherwise.
    bool TickedByDefault;
    // The hint of its copy button: a French text the catalogues translate ("Copier SHA-256").
    const char* CopyHint;

    constexpr std::size_t HexDigits() const { return std::size_t{DigestBytes} * 2; }
};

inline constexpr std::array<TAlgorithmRow, AlgorithmCount> AlgorithmTable = {{
    {.Id = TAlgorithm::Crc32,
     .ShownName = "CRC32",
     .Tag = "CRC32",
     .DigestBytes = 4,
     .ListStem = "",
     .TagAliases = {},
     .IntegrityPrefix = "",
     .Weak = true,
     .SettingKey = "CRC32",
     .TickedByDefault = true,
     .CopyHint = "Copier CRC32"},
    {.Id = TAlgorithm::Md5,
     .ShownName = "MD5",
     .Tag = "MD5",
     .DigestBytes = 16,
     .ListStem = "md5",
     .TagAliases = {},
     .IntegrityPrefix = "",
     .Weak = true,
     .SettingKey = "MD5",
     .TickedByDefault = false,
     .CopyHint = "Copier MD5"},
    {.Id = TAlgorithm::Sha1,
     .ShownName = "SHA-1",
     .Tag = "SHA1",
     .DigestBytes = 20,
     .ListStem = "sha1",
     .TagAliases = {"SHA-1"},
     .IntegrityPrefix = "",
     .Weak = true,
     .SettingKey = "SHA1",
     .TickedByDefault = false,
     .CopyHint = "Copier SHA-1"},
    {.Id = TAlgorithm::Sha256,
     .ShownName = "SHA-256",
     .Tag = "SHA256",
     .DigestBytes = 32,
     .ListStem = "sha256",
     .TagAliases = {"SHA-256", "SHA2-256"},
     .IntegrityPrefix = "sha256-",
     .Weak = false,
     .SettingKey = "SHA256",
     .TickedByDefault = false,
     .CopyHint = "Copier SHA-256"},
    {.Id = TAlgorithm::Sha512,
     .ShownName = "SHA-512",
     .Tag = "SHA512",
     .DigestBytes = 64,
     .ListStem = "sha512",
     .TagAliases = {"SHA-512", "SHA2-512"},
     .IntegrityPrefix = "sha512-",
     .Weak = false,
     .SettingKey = "SHA512",
     .TickedByDefault = false,
     .CopyHint = "Copier SHA-512"},
}};

// The set of the algorithms named.
inline TAlgorithmSet AlgorithmSetOf(std::initializer_list<TAlgorithm> algorithms)
{
    TAlgorithmSet set;
    for (const TAlgorithm algorithm : algorithms)
        set.set(AlgorithmIndex(algorithm));
    return set;
}

constexpr const TAlgorithmRow& AlgorithmRow(TAlgorithm algorithm)
{
    return AlgorithmTable[AlgorithmIndex(algorithm)];
}

// How hard a digest is to forge, for choosing among published ones: one that resists forgery above any
// that does not, then the longer. A row's place in the table is its place in the window, not its strength.
constexpr int AlgorithmStrength(TAlgorithm algorithm)
{
    const TAlgorithmRow& row = AlgorithmRow(algorithm);
    return (row.Weak ? 0 : 1000) + row.DigestBytes;
}

// A row left out of the table would leave its place default-made, taken for CRC-32.
static_assert([] {
    for (std::size_t i = 0; i < AlgorithmCount; ++i)
        if (AlgorithmIndex(AlgorithmTable[i].Id) != i)
            return false;
    return true;
}());

// Every digest fits the shared buffer.
static_assert([] {
    for (const TAlgorithmRow& row : AlgorithmTable)
        if (row.DigestBytes > std::tuple_size_v<TDigestValue>)
            return false;
    return true;
}());

// A bare hex string names its algorithm by its length alone: no two rows may share one.
static_assert([] {
    for (std::size_t i = 0; i < AlgorithmCount; ++i)
        for (std::size_t j = i + 1; j < AlgorithmCount; ++j)
            if (AlgorithmTable[i].DigestBytes == AlgorithmTable[j].DigestBytes)
                return false;
    return true;
}());

// The algorithm whose digest has that many hex digits, if any: only for a bare hex string, whose
// algorithm nothing else names.
std::optional<TAlgorithm> AlgorithmOfHexDigits(std::size_t hexDigits);

// The algorithm whose tag is exactly this one.
std::optional<TAlgorithm> AlgorithmOfTag(std::string_view tag);

// The algorithm whose tag this is regardless of case (crc32, Sha512, ...): the command line's names.
std::optional<TAlgorithm> AlgorithmOfTagAnyCase(std::string_view tag);

// The algorithm whose tag or tag alias is exactly this one ("SHA256", "SHA-256", "SHA2-256").
std::optional<TAlgorithm> AlgorithmOfListTag(std::string_view tag);

} // namespace quorvel
