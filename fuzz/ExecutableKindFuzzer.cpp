// Fuzzing the executable-kind header reader: any header and name give one of the known kind texts.
#include "ExecutableKind.h"

#include <QStringList>
#include <cstdio>
#include <cstdlib>
#include <fuzzer/FuzzedDataProvider.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const QStringList Kinds = {QString(), "32", "64", "16", "OS/2 16", "POSIX", "DOS", "PIF"};
    FuzzedDataProvider input(data, size);
    const std::string name = input.ConsumeRandomLengthString(24);
    const std::string header = input.ConsumeRemainingBytesAsString();
    const QByteArrayView headerView(header.data(), static_cast<qsizetype>(header.size()));
    const QByteArrayView nameView(name.data(), static_cast<qsizetype>(name.size()));

    const QString kind = quorvel::ExecutableKindOfHeader(headerView, nameView);
    if (!Kinds.contains(kind)) {
        std::fprintf(stderr, "unknown kind text \"%s\"\n", qPrintable(kind));
        std::abort();
    }
    return 0;
}
