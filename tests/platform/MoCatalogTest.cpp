// The ".mo" reader: catalogues from msgfmt in both byte orders, the charset check, and damaged files.
#include "MoCatalog.h"

#include "TestCatalogues.h"

#include <QRandomGenerator>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace quorvel {
namespace {

using test::BuildMo;
using test::CompileCatalogue;
using test::PoHeader;

const QByteArray SamplePo = PoHeader() +
                            "msgid \"Quitter\"\nmsgstr \"Quit\"\n\n"
                            "msgid \"Arrêter\"\nmsgstr \"Stop\"\n\n"
                            "msgid \"Impossible d'écrire dans %s\"\nmsgstr \"Cannot write to %s\"\n\n"
                            "msgid \"Pas traduit\"\nmsgstr \"\"\n\n"
                            "msgctxt \"menu\"\nmsgid \"Ouvrir\"\nmsgstr \"Open (menu)\"\n\n"
                            "msgid \"fichier\"\nmsgid_plural \"fichiers\"\n"
                            "msgstr[0] \"file\"\nmsgstr[1] \"files\"\n";

QByteArray ReadBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST(MoCatalog, ReadsMsgfmtCataloguesInBothByteOrders)
{
    QTemporaryDir folder;
    for (const bool bigEndian : {false, true}) {
        const QString path = folder.filePath(bigEndian ? "big.mo" : "little.mo");
        ASSERT_EQ(CompileCatalogue(SamplePo, path, bigEndian), QString());
        MoCatalog catalogue;
        ASSERT_EQ(catalogue.Load(path), MoCatalog::Status::Loaded) << bigEndian;
        const std::pair<const char*, const char*> rows[] = {
            {"Quitter", "Quit"},
            {"Arrêter", "Stop"},
            {"Impossible d'écrire dans %s", "Cannot write to %s"},
            {"fichier", "file"},            // a plural entry answers with its first form
            {"Pas traduit", "Pas traduit"}, // untranslated entries are left out by msgfmt
            {"Ouvrir", "Ouvrir"},           // a context entry never answers a plain lookup
            {"", ""},                       // the empty original is the header, not a text
            {"Inconnu", "Inconnu"},
        };
        for (const auto& [original, translation] : rows) {
            EXPECT_EQ(catalogue.Translate(QString::fromUtf8(original)), QString::fromUtf8(translation))
                << original << (bigEndian ? " big" : " little");
        }
    }
}

TEST(MoCatalog, RefusesCataloguesNotDeclaringUtf8)
{
    QTemporaryDir folder;
    const QString latin = folder.filePath("latin.mo");
    ASSERT_EQ(CompileCatalogue(PoHeader("ISO-8859-1") + "msgid \"Quitter\"\nmsgstr \"Quit\"\n", latin),
              QString());
    MoCatalog catalogue;
    EXPECT_EQ(catalogue.Load(latin), MoCatalog::Status::NotUtf8);
    EXPECT_EQ(catalogue.Translate("Quitter"), QStringLiteral("Quitter"));
    // Without any header nothing declares the character set either.
    EXPECT_EQ(catalogue.Parse(BuildMo({{"Quitter", "Quit"}}, false)), MoCatalog::Status::NotUtf8);
    EXPECT_EQ(catalogue.Parse(
                  BuildMo({{"", "Content-Type: text/plain; charset=utf8\n"}, {"Quitter", "Quit"}}, true)),
              MoCatalog::Status::Loaded);
    EXPECT_EQ(catalogue.Translate("Quitter"), QStringLiteral("Quit"));
}

TEST(MoCatalog, MissingFilesAreNotCatalogues)
{
    QTemporaryDir folder;
    MoCatalog catalogue;
    EXPECT_EQ(catalogue.Load(folder.filePath("absent.mo")), MoCatalog::Status::Missing);
    EXPECT_EQ(catalogue.Load(folder.path()), MoCatalog::Status::Missing);
}

TEST(MoCatalog, EveryTruncationIsRefused)
{
    QTemporaryDir folder;
    const QString path = folder.filePath("sample.mo");
    ASSERT_EQ(CompileCatalogue(SamplePo, path), QString());
    const QByteArray whole = ReadBytes(path);
    for (qsizetype length = 0; length < whole.size(); ++length) {
        MoCatalog catalogue;
        EXPECT_EQ(catalogue.Parse(whole.left(length)), MoCatalog::Status::Damaged) << length;
        EXPECT_EQ(catalogue.Size(), 0);
    }
}

TEST(MoCatalog, HostileTablesAreRefused)
{
    const QByteArray good = BuildMo({{"", "Content-Type: text/plain; charset=UTF-8\n"}, {"a", "b"}}, false);
    const auto patched = [&](qsizetype at, uint32_t value) {
        QByteArray bytes = good;
        for (int i = 0; i < 4; ++i) {
            bytes[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
        }
        return bytes;
    };
    const qsizetype firstOriginal = 28;
    const std::pair<const char*, QByteArray> rows[] = {
        {"wrong magic", patched(0, 0x12345678)},
        {"unknown major revision", patched(4, 0x00020000)},
        {"huge count", patched(8, 0xFFFFFFFF)},
        {"tables past the end", patched(12, 0xFFFFFFF0)},
        {"string offset past the end", patched(firstOriginal + 4, 0x7FFFFFFF)},
        {"offset plus length wraps", patched(firstOriginal + 4, 0xFFFFFFF0)},
        {"length past the end", patched(firstOriginal, 0xFFFFFFFF)},
        {"only the magic", good.left(4)},
    };
    for (const auto& [name, bytes] : rows) {
        MoCatalog catalogue;
        EXPECT_EQ(catalogue.Parse(bytes), MoCatalog::Status::Damaged) << name;
    }
    MoCatalog catalogue;
    ASSERT_EQ(catalogue.Parse(good), MoCatalog::Status::Loaded);

    // Every entry pointing at the whole file: bounded work, refused instead of copied a million times.
    QByteArray overlapping = BuildMo({}, false);
    const uint32_t count = 100000;
    const uint32_t size = 28 + 16 * count;
    overlapping = patched(8, count).left(28);
    overlapping.resize(size);
    for (uint32_t i = 0; i < 2 * count; ++i) {
        const qsizetype at = 28 + 8 * static_cast<qsizetype>(i);
        const uint32_t words[] = {size - 1, 0};
        for (int w = 0; w < 2; ++w) {
            for (int b = 0; b < 4; ++b) {
                overlapping[at + 4 * w + b] = static_cast<char>((words[w] >> (8 * b)) & 0xFF);
            }
        }
    }
    for (int w = 0; w < 2; ++w) { // both tables right after the header
        const uint32_t table = w == 0 ? 28 : 28 + 8 * count;
        for (int b = 0; b < 4; ++b) {
            overlapping[12 + 4 * w + b] = static_cast<char>((table >> (8 * b)) & 0xFF);
        }
    }
    EXPECT_EQ(catalogue.Parse(overlapping), MoCatalog::Status::Damaged);
}

TEST(MoCatalog, RandomGarbageNeverCrashes)
{
    QRandomGenerator random(20261215);
    const QByteArray good = BuildMo({{"", "Content-Type: text/plain; charset=UTF-8\n"}, {"a", "b"}}, true);
    for (int round = 0; round < 2000; ++round) {
        QByteArray bytes = good;
        // Flip a few bytes anywhere, the tables included; the magic stays so the tables get read.
        for (int flips = 0; flips < 4; ++flips) {
            const auto at = static_cast<qsizetype>(random.bounded(4, static_cast<int>(bytes.size())));
            bytes[at] = static_cast<char>(random.bounded(256));
        }
        MoCatalog catalogue;
        const MoCatalog::Status status = catalogue.Parse(bytes);
        EXPECT_TRUE(status == MoCatalog::Status::Damaged || status == MoCatalog::Status::NotUtf8 ||
                    status == MoCatalog::Status::Loaded);
        if (status != MoCatalog::Status::Loaded) {
            EXPECT_EQ(catalogue.Size(), 0);
        }
    }
}

} // namespace
} // namespace quorvel
