// Fuzzing the INI reader: any text is kept byte for byte, and a value it accepts reads back as written.
#include "IniDocument.h"

#include <cstdio>
#include <cstdlib>
#include <fuzzer/FuzzedDataProvider.h>
#include <optional>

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
        // What the settings read as an integer goes through the same number parsing.
        bool ok = false;
        (void)otherBefore->toInt(&ok, 10);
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
