// Parsing and editing of INI text line by line, leaving unknown lines, comments and odd bytes untouched.
#include "IniDocument.h"

namespace quorvel {
namespace {

constexpr char Utf8Bom[] = "\xEF\xBB\xBF";

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

char AsciiLower(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// A view of part of a line, blanks at both ends removed.
struct Span
{
    qsizetype begin;
    qsizetype end;
};

Span Trimmed(const QByteArray& text, qsizetype begin, qsizetype end)
{
    while (begin < end && IsBlank(text[begin])) {
        ++begin;
    }
    while (end > begin && IsBlank(text[end - 1])) {
        --end;
    }
    return {begin, end};
}

bool SameName(const QByteArray& text, Span span, const QByteArray& name)
{
    if (span.end - span.begin != name.size()) {
        return false;
    }
    for (qsizetype i = 0; i < name.size(); ++i) {
        if (AsciiLower(text[span.begin + i]) != AsciiLower(name[i])) {
            return false;
        }
    }
    return true;
}

// The line without its line end, and without the byte-order mark on the first line.
struct Content
{
    qsizetype begin;
    qsizetype end;
};

Content ContentOf(const QByteArray& line, bool firstLine)
{
    qsizetype begin = 0;
    if (firstLine && line.startsWith(Utf8Bom)) {
        begin = 3;
    }
    qsizetype end = line.size();
    if (end > begin && line[end - 1] == '\n') {
        --end;
        if (end > begin && line[end - 1] == '\r') {
            --end;
        }
    }
    return {begin, end};
}

enum class LineKind
{
    Other,
    Section,
    Key
};

struct ParsedLine
{
    LineKind kind = LineKind::Other;
    Span name{0, 0};          // section or key name
    qsizetype valueStart = 0; // for a key: just after '=' and the blanks that follow it
    qsizetype valueEnd = 0;
};

ParsedLine Parse(const QByteArray& line, bool firstLine)
{
    const Content content = ContentOf(line, firstLine);
    const Span whole = Trimmed(line, content.begin, content.end);
    ParsedLine parsed;
    if (whole.begin == whole.end) {
        return parsed;
    }
    const char first = line[whole.begin];
    if (first == ';' || first == '#') {
        return parsed;
    }
    if (first == '[') {
        const qsizetype close = line.indexOf(']', whole.begin + 1);
        if (close >= 0 && close < whole.end) {
            parsed.kind = LineKind::Section;
            parsed.name = Trimmed(line, whole.begin + 1, close);
        }
        return parsed;
    }
    const qsizetype equals = line.indexOf('=', whole.begin);
    if (equals < 0 || equals >= whole.end) {
        return parsed;
    }
    parsed.name = Trimmed(line, whole.begin, equals);
    if (parsed.name.begin == parsed.name.end) {
        return parsed;
    }
    parsed.kind = LineKind::Key;
    const Span value = Trimmed(line, equals + 1, content.end);
    parsed.valueStart = value.begin;
    parsed.valueEnd = value.end;
    return parsed;
}

bool HasLineBreakOrNul(const QByteArray& text)
{
    return text.contains('\n') || text.contains('\r') || text.contains('\0');
}

bool IsTrimmed(const QByteArray& text)
{
    return !text.isEmpty() && !IsBlank(text.front()) && !IsBlank(text.back());
}

} // namespace

IniDocument::IniDocument(const QByteArray& bytes)
{
    qsizetype start = 0;
    while (start < bytes.size()) {
        const qsizetype newline = bytes.indexOf('\n', start);
        const qsizetype end = newline < 0 ? bytes.size() : newline + 1;
        lines_.push_back(bytes.mid(start, end - start));
        start = end;
    }
}

bool IniDocument::CanStore(const QByteArray& section, const QByteArray& key, const QByteArray& value)
{
    if (!IsTrimmed(section) || !IsTrimmed(key) || HasLineBreakOrNul(section) || HasLineBreakOrNul(key) ||
        HasLineBreakOrNul(value)) {
        return false;
    }
    // A key like these would read back as a comment, a section or a different key.
    const char first = key.front();
    return !section.contains(']') && !key.contains('=') && first != ';' && first != '#' && first != '[';
}

std::optional<IniDocument::KeyLine> IniDocument::FindKey(const QByteArray& section,
                                                         const QByteArray& key) const
{
    bool inSection = false;
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        const QByteArray& line = lines_[i];
        const ParsedLine parsed = Parse(line, i == 0);
        if (parsed.kind == LineKind::Section) {
            inSection = SameName(line, parsed.name, section);
        } else if (inSection && parsed.kind == LineKind::Key && SameName(line, parsed.name, key)) {
            return KeyLine{i, parsed.valueStart};
        }
    }
    return std::nullopt;
}

std::optional<QByteArray> IniDocument::Value(const QByteArray& section, const QByteArray& key) const
{
    const std::optional<KeyLine> found = FindKey(section, key);
    if (!found) {
        return std::nullopt;
    }
    const QByteArray& line = lines_[found->index];
    const ParsedLine parsed = Parse(line, found->index == 0);
    return line.mid(parsed.valueStart, parsed.valueEnd - parsed.valueStart);
}

QByteArray IniDocument::LineEnd() const
{
    if (!lines_.empty() && lines_.front().endsWith('\n')) {
        return lines_.front().endsWith("\r\n") ? QByteArrayLiteral("\r\n") : QByteArrayLiteral("\n");
    }
    return QByteArrayLiteral("\n");
}

bool IniDocument::SetValue(const QByteArray& section, const QByteArray& key, const QByteArray& value)
{
    if (!CanStore(section, key, value)) {
        return false;
    }
    const QByteArray lineEnd = LineEnd();
    if (const std::optional<KeyLine> found = FindKey(section, key)) {
        QByteArray& line = lines_[found->index];
        const Content content = ContentOf(line, found->index == 0);
        line = line.left(found->valueStart) + value + line.mid(content.end);
        return true;
    }

    // The insertion point: after the last key line (or the header) of the first section of that name.
    std::optional<std::size_t> insertAfter;
    bool inSection = false;
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        const ParsedLine parsed = Parse(lines_[i], i == 0);
        if (parsed.kind == LineKind::Section) {
            if (insertAfter) {
                break;
            }
            inSection = SameName(lines_[i], parsed.name, section);
            if (inSection) {
                insertAfter = i;
            }
        } else if (inSection && parsed.kind == LineKind::Key) {
            insertAfter = i;
        }
    }

    std::vector<QByteArray> added;
    std::size_t position = lines_.size();
    if (insertAfter) {
        position = *insertAfter + 1;
    } else {
        const bool lastLineBlank = lines_.empty() || [&] {
            const Content content = ContentOf(lines_.back(), lines_.size() == 1);
            const Span trimmed = Trimmed(lines_.back(), content.begin, content.end);
            return trimmed.begin == trimmed.end;
        }();
        if (!lastLineBlank) {
            added.push_back(lineEnd); // one empty line between sections, for the reader's eye
        }
        added.push_back('[' + section + ']' + lineEnd);
    }
    added.push_back(key + '=' + value + lineEnd);
    // The line before the new ones may be a last line without its line end.
    if (position > 0 && !lines_[position - 1].endsWith('\n')) {
        lines_[position - 1] += lineEnd;
    }
    lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(position), added.begin(), added.end());
    return true;
}

QByteArray IniDocument::Bytes() const
{
    qsizetype size = 0;
    for (const QByteArray& line : lines_) {
        size += line.size();
    }
    QByteArray bytes;
    bytes.reserve(size);
    for (const QByteArray& line : lines_) {
        bytes += line;
    }
    return bytes;
}

} // namespace quorvel
