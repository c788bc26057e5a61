// Fuzzing the readers of checksum lines and pasted references: any bytes give an outcome, and every
// digest they hand out is lower-case hex of its algorithm's length.
#include "ChecksumLine.h"
#include "ReferenceDigest.h"

#include <cstdio>
#include <cstdlib>
#include <fuzzer/FuzzedDataProvider.h>

namespace {

using namespace quorvel;

[[noreturn]] void Fail(const char* what)
{
    std::fprintf(stderr, "%s\n", what);
    std::abort();
}

void CheckDigest(const std::string& hex, TAlgorithm algorithm)
{
    if (hex.size() != AlgorithmRow(algorithm).HexDigits())
        Fail("a digest of the wrong length");
    for (const char c : hex) {
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')))
            Fail("a digest with something other than lower-case hex");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzedDataProvider input(data, size);
    TChecksumLineRules rules;
    if (input.ConsumeBool())
        rules.Algorithm = AllAlgorithms[input.ConsumeIntegralInRange<size_t>(0, AlgorithmCount - 1)];
    rules.SfvFirst = input.ConsumeBool();
    rules.AllowSfv = input.ConsumeBool();
    const bool firstLine = input.ConsumeBool();
    const std::string text = input.ConsumeRemainingBytesAsString();

    const TChecksumLine line = ParseChecksumLine(text, rules, firstLine);
    if (line.Kind == TChecksumLineKind::Entry) {
        CheckDigest(line.Entry.Hex, line.Entry.Algorithm);
        if (rules.Algorithm && line.Entry.Algorithm != *rules.Algorithm)
            Fail("an entry of another algorithm than the one named");
        if (!rules.AllowSfv && line.Entry.Form == TChecksumLineForm::Sfv)
            Fail("an SFV entry where SFV is not allowed");
        if (line.Entry.Form == TChecksumLineForm::Sfv && line.Entry.Algorithm != TAlgorithm::Crc32)
            Fail("an SFV entry other than CRC-32");
    }

    if (const std::optional<TReferenceDigest> reference = ParseReferenceDigest(text))
        CheckDigest(reference->Hex, reference->Algorithm);
    return 0;
}
