// Reading a clearsigned list's structure: one message, its headers, its dash-escaped body, its signature.
#include "ClearsignedList.h"

#include "ListText.h"

#include <vector>

namespace quorvel {
namespace {

constexpr std::string_view MessageBegin = "-----BEGIN PGP SIGNED MESSAGE-----";
constexpr std::string_view SignatureBegin = "-----BEGIN PGP SIGNATURE-----";
constexpr std::string_view SignatureEnd = "-----END PGP SIGNATURE-----";

// The lines of the text without their ends ("\n", "\r\n") and without trailing spaces or tabs, which
// OpenPGP leaves out of a clearsigned message's hash.
std::vector<std::string_view> TrimmedLines(std::string_view text)
{
    text = WithoutByteOrderMark(text);
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const size_t end = text.find('\n');
        lines.push_back(TrimEnd(text.substr(0, end), "\r \t"));
        if (end == std::string_view::npos)
            break;
        text.remove_prefix(end + 1);
    }
    return lines;
}

} // namespace

bool HoldsClearsignedMessage(std::string_view text)
{
    for (const std::string_view line : TrimmedLines(text)) {
        if (line == MessageBegin)
            return true;
    }
    return false;
}

std::optional<std::string> ClearsignedBody(std::string_view text)
{
    const std::vector<std::string_view> lines = TrimmedLines(text);
    size_t at = 0;
    while (at < lines.size() && lines[at].empty())
        ++at;
    if (at == lines.size() || lines[at] != MessageBegin)
        return std::nullopt;
    ++at;

    // Armour headers up to the first empty line; GnuPG writes only "Hash:".
    bool sawHeaderEnd = false;
    for (; at < lines.size(); ++at) {
        if (lines[at].empty()) {
            sawHeaderEnd = true;
            ++at;
            break;
        }
        if (lines[at].substr(0, 6) != "Hash: ")
            return std::nullopt;
    }
    if (!sawHeaderEnd)
        return std::nullopt;

    std::string body;
    bool sawSignature = false;
    for (; at < lines.size(); ++at) {
        std::string_view line = lines[at];
        if (line == SignatureBegin) {
            sawSignature = true;
            ++at;
            break;
        }
        // Every body line that starts with a dash is escaped as "- "; an unescaped one is armour.
        if (!line.empty() && line.front() == '-') {
            if (line.substr(0, 2) != "- ")
                return std::nullopt;
            line.remove_prefix(2);
        }
        body.append(line);
        body.push_back('\n');
    }
    if (!sawSignature)
        return std::nullopt;

    bool sawEnd = false;
    for (; at < lines.size(); ++at) {
        if (lines[at] == SignatureEnd) {
            sawEnd = true;
            ++at;
            break;
        }
        if (!lines[at].empty() && lines[at].front() == '-')
            return std::nullopt;
    }
    if (!sawEnd)
        return std::nullopt;
    for (; at < lines.size(); ++at) {
        if (!lines[at].empty())
            return std::nullopt;
    }
    return body;
}

} // namespace quorvel
