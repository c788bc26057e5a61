// Result, warning and summary lines of a list check.
#include "SumCheckText.h"

#include "NameQuoting.h"
#include "SumFormat.h"

namespace quorvel {
namespace {

std::string Warning(size_t count, std::string_view one, std::string_view several)
{
    std::string line(SumProgramName);
    line += ": WARNING: " + std::to_string(count) + " ";
    line += count == 1 ? one : several;
    line += '\n';
    return line;
}

} // namespace

std::string CheckResultLine(std::string_view name, std::string_view verdict, bool terminal)
{
    std::string line;
    if (terminal && HoldsTerminalControls(name)) {
        line += '\\';
        line += TerminalEscapedName(name);
    } else if (name.find_first_of("\n\r") != std::string_view::npos) {
        line += '\\';
        line += EscapeName(name);
    } else {
        line += name;
    }
    line += ": ";
    line += verdict;
    line += '\n';
    return line;
}

std::string ImproperLineWarning(std::string_view list, size_t line, std::string_view tag)
{
    std::string text(SumProgramName);
    text += ": ";
    text += list;
    text += ": " + std::to_string(line) + ": improperly formatted ";
    if (!tag.empty()) {
        text += tag;
        text += ' ';
    }
    text += "checksum line\n";
    return text;
}

std::string CheckSummaryLines(const TCheckCounts& counts)
{
    std::string lines;
    if (counts.Improper > 0)
        lines += Warning(counts.Improper, "line is improperly formatted", "lines are improperly formatted");
    if (counts.Unreadable > 0)
        lines +=
            Warning(counts.Unreadable, "listed file could not be read", "listed files could not be read");
    if (counts.Mismatched > 0)
        lines +=
            Warning(counts.Mismatched, "computed checksum did NOT match", "computed checksums did NOT match");
    return lines;
}

} // namespace quorvel
