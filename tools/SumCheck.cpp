// Checking lists: every line read with the shared checksum-line parser, each listed file digested
// once for all the algorithms of its consecutive lines, results written in the list's order.
#include "SumCheck.h"

#include "ChecksumLine.h"
#include "ChecksumListNames.h"
#include "Hash.h"
#include "SumCheckText.h"
#include "SumFormat.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <optional>

namespace quorvel {
namespace {

constexpr std::string_view StandardInputName = "standard input";

void WriteText(std::FILE* stream, std::string_view text)
{
    std::fwrite(text.data(), 1, text.size(), stream);
}

// Standard error gets a line: standard output first, so that both stay in order on one terminal.
void WriteError(std::string_view text)
{
    std::fflush(stdout);
    WriteText(stderr, text);
}

struct TListLine
{
    size_t Number;
    TChecksumLine Parsed;
};

// The lines of a list, or nullopt and the errno when it cannot be read.
std::optional<std::vector<std::string>> ReadListLines(std::FILE* source, int& error)
{
    std::vector<std::string> lines;
    char* buffer = nullptr;
    size_t capacity = 0;
    ssize_t length;
    errno = 0;
    while ((length = ::getline(&buffer, &capacity, source)) >= 0) {
        std::string line(buffer, static_cast<size_t>(length));
        if (!line.empty() && line.back() == '\n')
            line.pop_back();
        lines.push_back(std::move(line));
    }
    std::free(buffer);
    if (std::ferror(source) != 0) {
        error = errno;
        return std::nullopt;
    }
    return lines;
}

} // namespace

TSumChecker::TSumChecker(const TSumRequest& request, bool standardInputClosed)
    : request_(request), standardInputClosed_(standardInputClosed),
      runner_(request.Algorithms, standardInputClosed)
{}

bool TSumChecker::CheckLists(const std::vector<std::string>& lists)
{
    bool allWell = true;
    for (const std::string& list : lists)
        allWell = CheckList(list) && allWell;
    return allWell;
}

bool TSumChecker::CheckList(const std::string& list)
{
    const bool fromStandardInput = list == "-";
    const std::string shownName = fromStandardInput ? std::string(StandardInputName) : list;
    std::FILE* source = nullptr;
    if (fromStandardInput) {
        if (standardInputClosed_) {
            WriteError(FailureLine("-", static_cast<uint16_t>(EBADF)));
            return false;
        }
        source = stdin;
    } else {
        source = std::fopen(list.c_str(), "rbe");
        if (source == nullptr) {
            WriteError(FailureLine(list, static_cast<uint16_t>(errno & 0xFFFF)));
            return false;
        }
    }
    int readError = 0;
    const auto texts = ReadListLines(source, readError);
    if (!fromStandardInput)
        std::fclose(source);
    if (!texts) {
        WriteError(std::string(SumProgramName) + ": " + EscapeName(shownName) + ": read error\n");
        return false;
    }

    // With exactly one algorithm named, lines are read as that one's, as sha256sum and its kin do.
    TChecksumLineRules rules;
    if (request_.AlgorithmsNamed && request_.Algorithms.count() == 1)
        for (const TAlgorithm algorithm : AllAlgorithms)
            if (request_.Algorithms.test(AlgorithmIndex(algorithm)))
                rules.Algorithm = algorithm;
    rules.SfvFirst = IsSfvListName(list);
    const std::string namedTag(rules.Algorithm ? AlgorithmRow(*rules.Algorithm).Tag : std::string_view{});

    std::vector<TListLine> lines;
    lines.reserve(texts->size());
    TCheckCounts counts;
    for (size_t i = 0; i < texts->size(); ++i) {
        TChecksumLine parsed = ParseChecksumLine((*texts)[i], rules, i == 0);
        if (parsed.Kind == TChecksumLineKind::Entry && request_.AlgorithmsNamed &&
            !request_.Algorithms.test(AlgorithmIndex(parsed.Entry.Algorithm)))
            parsed.Kind = TChecksumLineKind::Improper;
        if (parsed.Kind == TChecksumLineKind::Ignored)
            continue;
        if (parsed.Kind == TChecksumLineKind::Entry)
            ++counts.Entries;
        lines.push_back({i + 1, std::move(parsed)});
    }
    if (counts.Entries == 0) {
        WriteError(std::string(SumProgramName) + ": " + EscapeName(shownName) +
                   ": no properly formatted checksum lines found\n");
        return false;
    }

    // Consecutive lines naming one file (a BSD list with several algorithms) make one job, so the
    // file is read once for all of them. jobEnds[k]: one past the last line of job k.
    std::vector<TSumJob> jobs;
    std::vector<size_t> jobEnds;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].Parsed.Kind != TChecksumLineKind::Entry)
            continue;
        const TChecksumEntry& entry = lines[i].Parsed.Entry;
        const size_t bit = AlgorithmIndex(entry.Algorithm);
        if (!jobs.empty() && jobs.back().FileName == entry.Name) {
            jobs.back().Algorithms.set(bit);
            jobEnds.back() = i + 1;
            continue;
        }
        jobs.push_back({entry.Name, TAlgorithmSet().set(bit)});
        jobEnds.push_back(i + 1);
    }

    const TCheckOptions& options = request_.CheckOptions;
    const auto noteImproper = [&](const TListLine& line) {
        ++counts.Improper;
        if (options.Warn && !options.Status)
            WriteError(ImproperLineWarning(EscapeName(shownName), line.Number, namedTag));
    };
    size_t next = 0; // the first line not yet reported
    size_t job = 0;
    runner_.Run(jobs, [&](const std::string&, const TSumResults& results) {
        for (const size_t end = jobEnds[job++]; next < end; ++next) {
            const TListLine& line = lines[next];
            if (line.Parsed.Kind != TChecksumLineKind::Entry) {
                noteImproper(line);
                continue;
            }
            const TChecksumEntry& entry = line.Parsed.Entry;
            const TSumResult& result = results[AlgorithmIndex(entry.Algorithm)];
            if (result.Code != ResultSuccess) {
                if (options.IgnoreMissing && result.Code == ENOENT)
                    continue;
                WriteError(FailureLine(entry.Name, result.Code));
                ++counts.Unreadable;
                if (!options.Status)
                    WriteText(stdout, CheckResultLine(entry.Name, "FAILED open or read"));
                continue;
            }
            ++counts.Verified;
            if (result.Hex == entry.Hex) {
                if (!options.Status && !options.Quiet)
                    WriteText(stdout, CheckResultLine(entry.Name, "OK"));
            } else {
                ++counts.Mismatched;
                if (!options.Status)
                    WriteText(stdout, CheckResultLine(entry.Name, "FAILED"));
            }
        }
    });
    for (; next < lines.size(); ++next)
        noteImproper(lines[next]);

    if (!options.Status)
        WriteError(CheckSummaryLines(counts));
    bool allWell =
        counts.Unreadable == 0 && counts.Mismatched == 0 && !(options.Strict && counts.Improper > 0);
    if (options.IgnoreMissing && counts.Verified == 0) {
        if (!options.Status)
            WriteError(std::string(SumProgramName) + ": " + EscapeName(shownName) +
                       ": no file was verified\n");
        allWell = false;
    }
    return allWell;
}

} // namespace quorvel
