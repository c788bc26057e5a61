// Hex digests, escaped names and the lines built from them.
#include "SumFormat.h"

#include "Hash.h"
#include "NameQuoting.h"

#include <cstring>

namespace quorvel {
namespace {

constexpr char HexDigits[] = "0123456789abcdef";

} // namespace

std::string HexText(const uint8_t* bytes, size_t count)
{
    std::string text;
    text.reserve(count * 2);
    for (size_t i = 0; i < count; ++i) {
        text += HexDigits[bytes[i] >> 4];
        text += HexDigits[bytes[i] & 0x0F];
    }
    return text;
}

std::string Crc32Text(uint32_t crc)
{
    std::string text(8, '0');
    for (int digit = 7; digit >= 0; --digit) {
        text[static_cast<size_t>(digit)] = HexDigits[crc & 0x0F];
        crc >>= 4;
    }
    return text;
}

bool NameNeedsEscape(std::string_view name)
{
    return name.find_first_of("\\\n\r") != std::string_view::npos;
}

std::string EscapeName(std::string_view name)
{
    std::string escaped;
    escaped.reserve(name.size() + 8);
    for (const char c : name) {
        switch (c) {
        case '\\':
            escaped += "\\\\";
            break;
        case '\n':
            escaped += "\\n";
            break;
        case '\r':
            escaped += "\\r";
            break;
        default:
            escaped += c;
        }
    }
    return escaped;
}

std::string LineName(std::string_view name, bool terminal, bool& marked)
{
    if (terminal && HoldsTerminalControls(name)) {
        marked = true;
        return TerminalEscapedName(name);
    }
    marked = NameNeedsEscape(name);
    return marked ? EscapeName(name) : std::string(name);
}

std::string PlainLine(std::string_view hex, std::string_view name, bool terminal)
{
    bool marked = false;
    const std::string shown = LineName(name, terminal, marked);
    std::string line = marked ? "\\" : "";
    line += hex;
    line += "  ";
    line += shown;
    line += '\n';
    return line;
}

std::string TaggedLine(std::string_view tag, std::string_view name, std::string_view hex, bool terminal)
{
    bool marked = false;
    const std::string shown = LineName(name, terminal, marked);
    std::string line = marked ? "\\" : "";
    line += tag;
    line += " (";
    line += shown;
    line += ") = ";
    line += hex;
    line += '\n';
    return line;
}

std::string ResultLines(std::string_view name, const TAlgorithmSet& algorithms, const TSumResults& results,
                        bool terminal)
{
    std::string lines;
    const bool single = algorithms.count() == 1;
    for (const TAlgorithm algorithm : AllAlgorithms) {
        const size_t index = AlgorithmIndex(algorithm);
        if (!algorithms.test(index))
            continue;
        lines += single ? PlainLine(results[index].Hex, name, terminal)
                        : TaggedLine(AlgorithmRow(algorithm).Tag, name, results[index].Hex, terminal);
    }
    return lines;
}

std::string ResultReason(uint16_t code)
{
    switch (code) {
    case ResultStopped:
        return "stopped";
    case ResultInvalidDescriptor:
        return "algorithm not available";
    default:
        return std::strerror(code);
    }
}

std::string FailureLine(std::string_view name, uint16_t code)
{
    std::string line(SumProgramName);
    line += ": ";
    line += MessageName(name);
    line += ": ";
    line += ResultReason(code);
    line += '\n';
    return line;
}

std::string ChangedLine(std::string_view name)
{
    std::string line(SumProgramName);
    line += ": ";
    line += MessageName(name);
    line += ": WARNING: changed while it was read\n";
    return line;
}

} // namespace quorvel
