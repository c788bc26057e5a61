// Command-line reading for quorvel-sum, with getopt's long-option prefixes and its messages.
#include "SumArguments.h"

#include <array>
#include <string_view>

namespace quorvel {
namespace {

constexpr std::string_view AlgorithmOption = "algorithm";
constexpr std::string_view HelpOption = "help";

bool StartsWith(std::string_view text, std::string_view prefix)
{
    return text.substr(0, prefix.size()) == prefix;
}

// Adds one algorithm; false and an error when the name is none of the five.
bool AddAlgorithm(TSumRequest& request, std::string_view name)
{
    const auto algorithm = SumAlgorithmFromName(name);
    if (!algorithm) {
        request.Error =
            "invalid algorithm '" + std::string(name) + "' (choose crc32, md5, sha1, sha256 or sha512)";
        return false;
    }
    request.Algorithms.set(SumAlgorithmIndex(*algorithm));
    return true;
}

} // namespace

TSumRequest ParseSumArguments(const std::vector<std::string>& arguments)
{
    TSumRequest request;
    bool optionsEnded = false;
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string_view argument = arguments[i];
        if (optionsEnded || argument == "-" || !StartsWith(argument, "-")) {
            request.Files.emplace_back(argument);
            continue;
        }
        if (argument == "--") {
            optionsEnded = true;
            continue;
        }
        const bool hasNext = i + 1 < arguments.size();
        if (StartsWith(argument, "--")) {
            const std::string_view body = argument.substr(2);
            const size_t equals = body.find('=');
            const std::string_view name = body.substr(0, equals);
            // Any unambiguous prefix names the option; the two long options share no first letter.
            if (!name.empty() && StartsWith(HelpOption, name)) {
                if (equals != std::string_view::npos) {
                    request.Error = "option '--help' doesn't allow an argument";
                    return request;
                }
                request.ShowHelp = true;
                return request;
            }
            if (!name.empty() && StartsWith(AlgorithmOption, name)) {
                if (equals != std::string_view::npos) {
                    if (!AddAlgorithm(request, body.substr(equals + 1)))
                        return request;
                } else if (hasNext) {
                    if (!AddAlgorithm(request, arguments[++i]))
                        return request;
                } else {
                    request.Error = "option '--algorithm' requires an argument";
                    return request;
                }
                continue;
            }
            request.Error = "unrecognized option '" + std::string(argument) + "'";
            return request;
        }
        // A short option: -a is the only one and takes a value, attached (-amd5) or next.
        if (argument[1] != 'a') {
            request.Error = std::string("invalid option -- '") + argument[1] + "'";
            return request;
        }
        if (argument.size() > 2) {
            if (!AddAlgorithm(request, argument.substr(2)))
                return request;
        } else if (hasNext) {
            if (!AddAlgorithm(request, arguments[++i]))
                return request;
        } else {
            request.Error = "option requires an argument -- 'a'";
            return request;
        }
    }
    if (request.Files.empty()) {
        request.Error = "missing file operand";
        return request;
    }
    if (request.Algorithms.none())
        request.Algorithms.set();
    return request;
}

} // namespace quorvel
