// Fuzzing the ".mo" reader: any bytes give a status, never a crash, and only a loaded catalogue has entries.
#include "MoCatalog.h"

#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    quorvel::MoCatalog catalog;
    const quorvel::MoCatalog::Status status = catalog.Parse(bytes);
    if (status != quorvel::MoCatalog::Status::Loaded && catalog.Size() != 0) {
        std::fprintf(stderr, "a refused catalogue kept %lld entries\n",
                     static_cast<long long>(catalog.Size()));
        std::abort();
    }
    // Lookups of texts that may or may not be in it, the empty text (the header's key) included.
    (void)catalog.Translate(QString());
    (void)catalog.Translate(QString::fromUtf8(bytes.left(64)));
    (void)catalog.Translate(QStringLiteral("Calcul en cours..."));
    return 0;
}
