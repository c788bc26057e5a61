// Helpers shared by the engine tests: hex text, the four algorithms with their OpenSSL oracles, temp files.
#pragma once

#include "Hash.h"
#include "MD5.h"
#include "SHA1.h"
#include "SHA256.h"
#include "SHA512.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <string>
#include <string_view>
#include <vector>

namespace quorvel::test {

// Written apart from the program's own encoder, so that a fault there cannot hide on both sides of a
// comparison.
inline std::string Hex(const uint8_t* bytes, size_t length)
{
    static constexpr char Digits[] = "0123456789abcdef";
    std::string text;
    for (size_t i = 0; i < length; ++i) {
        text += Digits[bytes[i] >> 4];
        text += Digits[bytes[i] & 15];
    }
    return text;
}

inline std::vector<uint8_t> Bytes(std::string_view text)
{
    return {text.begin(), text.end()};
}

// A context's chaining value in digest order: MD5 little-endian words; SHA big-endian words, each
// 64-bit word of SHA-512 high half first.
inline std::string ChainingValueHex(const TDigestAlgorithm& d, const TDigestContext& context)
{
    const bool md5 = &d == &MD5Descriptor;
    std::vector<uint8_t> out;
    for (size_t i = 0; i < d.DigestLength / 4U; ++i) {
        const size_t word = &d == &SHA512Descriptor ? (i ^ 1U) : i;
        const uint32_t v = context.HashState[word];
        for (size_t k = 0; k < 4; ++k)
            out.push_back(static_cast<uint8_t>(md5 ? v >> (8 * k) : v >> (24 - 8 * k)));
    }
    return Hex(out.data(), out.size());
}

struct Algorithm
{
    TAlgorithm id;
    const char* name;
    const TDigestAlgorithm* descriptor;
    const EVP_MD* (*oracle)();
};

inline const Algorithm Algorithms[] = {
    {TAlgorithm::Md5, "MD5", &MD5Descriptor, EVP_md5},
    {TAlgorithm::Sha1, "SHA1", &SHA1Descriptor, EVP_sha1},
    {TAlgorithm::Sha256, "SHA256", &SHA256Descriptor, EVP_sha256},
    {TAlgorithm::Sha512, "SHA512", &SHA512Descriptor, EVP_sha512},
};

// Names the algorithm in test output instead of dumping its bytes.
inline void PrintTo(const Algorithm& algorithm, std::ostream* out)
{
    *out << algorithm.name;
}

inline std::string PrintAlgorithm(const testing::TestParamInfo<Algorithm>& info)
{
    return info.param.name;
}

// Our digest of bytes fed in pieces of the given size (0: one call).
inline std::string DigestInPieces(const TDigestAlgorithm& algorithm, const std::vector<uint8_t>& message,
                                  size_t piece)
{
    TDigestContext context;
    algorithm.Init(context);
    if (piece == 0)
        piece = message.size() + 1;
    for (size_t at = 0; at < message.size(); at += piece) {
        const size_t n = std::min(piece, message.size() - at);
        algorithm.Update(context, message.data() + at, static_cast<int32_t>(n));
    }
    TDigestValue digest{};
    algorithm.Final(context, digest);
    return Hex(digest.data(), algorithm.DigestLength);
}

inline std::string OracleDigest(const Algorithm& algorithm, const uint8_t* data, size_t length)
{
    unsigned char out[EVP_MAX_MD_SIZE];
    unsigned int outLength = 0;
    EVP_Digest(data, length, out, &outLength, algorithm.oracle(), nullptr);
    return Hex(out, outLength);
}

// A private folder for one test's files, removed afterwards.
class TempFolder
{
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    std::string Write(const std::string& name, const std::vector<uint8_t>& content) const;
    std::string Path(const std::string& name) const { return (path_ / name).string(); }

private:
    std::filesystem::path path_;
};

} // namespace quorvel::test
