// Fuzzing the INI reader: any text is kept byte for byte, and a value it accepts reads back as written.
#include "IniDocument.h"

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <fuzzer/FuzzedDataProvider.h>
#include <optional>
#include <string_view>

namespace {

[[noreturn]] void Fail(const char* what)
{
    std::fprintf(stderr, "%s\n", what);
    std::abort();
}

QByteArray Take(FuzzedDataProvider& input, size_t maxLength)
{
    const std::string text = input.ConsumeRandomLengthString(maxLength);
    return QByteArray(text.data(), static_cast<qsizetype>(text.size()));
}

// The number a value states: blanks around an optional sign and decimal digits, within an int; else none.
std::optional<int> PlainDecimal(const QByteArray& value)
{
    const std::string_view blanks = " \t\n\v\f\r";
    std::string_view text(value.constData(), static_cast<size_t>(value.size()));
    text = text.substr(0, text.find('\0')); // Qt's parsing ends at a NUL byte, as C's does
    const size_t first = text.find_first_not_of(blanks);
    if (first == std::string_view::npos)
        return std::nullopt;
    text = text.substr(first, text.find_last_not_of(blanks) - first + 1);
    const bool negative = text.front() == '-';
    if (text.front() == '+' || negative)
        text.remove_prefix(1);
    if (text.empty() || text.find_first_not_of("0123456789") != std::string_view::npos)
        return std::nullopt;
    long long magnitude = 0;
    for (const char digit : text) {
        magnitude = magnitude * 10 + (digit - '0');
        if (magnitude > 1LL << 31)
            return std::nullopt;
    }
    const long long number = negative ? -magnitude : magnitude;
    if (number < INT_MIN || number > INT_MAX)
        return std::nullopt;
    return static_cast<int>(number);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using quorvel::IniDocument;
    FuzzedDataProvider input(data, size);
    const QByteArray section = Take(input, 16);
    const QByteArray key = Take(input, 16);
    const QByteArray otherKey = Take(input, 16);
    const QByteArray value = Take(input, 32);
    const std::string rest = input.ConsumeRemainingBytesAsString();
    const QByteArray text(rest.data(), static_cast<qsizetype>(rest.size()));

    IniDocument document(text);
    if (document.Bytes() != text)
        Fail("reading changed the text");
    const std::optional<QByteArray> otherBefore = document.Value(section, otherKey);
    if (otherBefore) {
        // What the settings read as an integer (the same parsing) is a plain decimal that fits an int.
        bool ok = false;
        const int number = otherBefore->toInt(&ok, 10);
        const std::optional<int> expected = PlainDecimal(*otherBefore);
        if (ok != expected.has_value() || (ok && number != *expected))
            Fail("a setting's number is read otherwise than as a plain decimal");
    }

    const bool stored = document.SetValue(section, key, value);
    if (stored != IniDocument::CanStore(section, key, value))
        Fail("SetValue and CanStore disagree");
    if (!stored) {
        if (document.Bytes() != text)
            Fail("a refused write changed the text");
        return 0;
    }
    // The write must survive a new reading of the text, and leave every other key alone.
    const IniDocument reread(document.Bytes());
    if (reread.Value(section, key) != std::optional<QByteArray>(value.trimmed()))
        Fail("a written value does not read back");
    if (otherKey.toLower() != key.toLower() && reread.Value(section, otherKey) != otherBefore)
        Fail("a write changed another key");
    return 0;
}
