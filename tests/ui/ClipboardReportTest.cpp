// The clipboard texts: label padding and width, the whole report byte for byte.
#include "ClipboardReport.h"

#include <gtest/gtest.h>

namespace quorvel {
namespace {

TEST(ClipboardReportTest, PaddedLabelsAtTheWidthOfTheResourceTexts)
{
    const int width =
        ReportLabelWidth({QStringLiteral("Dossier"), QStringLiteral("Fichier"), QStringLiteral("Comparer")});
    ASSERT_EQ(width, 8);
    const std::pair<const char*, const char*> cases[] = {
        {"Dossier", "Dossier  : "},        {"Fichier", "Fichier  : "}, {"", "         : "},
        {"CRC32", "CRC32    : "},          {"MD5", "MD5      : "},     {"SHA-1", "SHA-1    : "},
        {"SHA-256", "SHA-256  : "},        {"SHA-512", "SHA-512  : "}, {"Comparer", "Comparer : "},
        {"Verzeichnis", "Verzeichnis : "},
    };
    for (const auto& [label, padded] : cases)
        EXPECT_EQ(PaddedLabel(QString::fromLatin1(label), width).toStdString(), padded) << label;
}

TEST(ClipboardReportTest, LabelWidthMeasuresTheItemsBetweenSemicolons)
{
    const std::pair<QStringList, int> cases[] = {
        {{"Dossier", "Fichier", "Comparer"}, 8},
        {{"Ordner", "Datei", "Vergleichen"}, 11},
        {{"Dos;sier", "File", "Compare"}, 7},
        {{"", "", ""}, 0},
        {{"", "Fichier", ";;"}, 7},
        {{"Caf\u00e9", "Fichier", "A"}, 7},
    };
    for (const auto& [labels, width] : cases)
        EXPECT_EQ(ReportLabelWidth(labels), width) << labels.join(QLatin1Char('|')).toStdString();
}

TReportContent SampleContent()
{
    TReportContent content;
    content.title = QStringLiteral("Quorvel 1.3.0.0");
    content.folderLabel = QStringLiteral("Dossier");
    content.fileLabel = QStringLiteral("Fichier");
    content.compareLabel = QStringLiteral("Comparer");
    content.folder = QStringLiteral("/home/ana/été/");
    content.fileName = QStringLiteral("data.bin");
    content.fileInfo = QStringLiteral("1 024 octets - Fichier BIN");
    return content;
}

TEST(ClipboardReportTest, WholeReportByteForByte)
{
    const QString head = QStringLiteral("Quorvel 1.3.0.0\r\n"
                                        "\r\n"
                                        "Dossier  : /home/ana/été/\r\n"
                                        "Fichier  : data.bin\r\n"
                                        "         : 1 024 octets - Fichier BIN\r\n");
    const TReportResult crc{QStringLiteral("CRC32"), QStringLiteral("b6 3c fb cd")};
    const TReportResult md5{QStringLiteral("MD5"), QStringLiteral("d41d8cd9 8f00b204 e9800998 ecf8427e")};
    const TReportResult sha1{QStringLiteral("SHA-1"), QStringLiteral("Erreur IOResult 13")};
    const TReportResult sha256{QStringLiteral("SHA-256"), QString()};

    struct Case
    {
        const char* name;
        QList<TReportResult> ticked;
        QString reference;
        bool withoutSpaces;
        QString tail;
    };
    const Case cases[] = {
        {"three ticked and a reference",
         {crc, md5, sha1},
         QStringLiteral("d41d 8cd9"),
         false,
         QStringLiteral("\r\n"
                        "CRC32    : b6 3c fb cd\r\n"
                        "MD5      : d41d8cd9 8f00b204 e9800998 ecf8427e\r\n"
                        "SHA-1    : Erreur IOResult 13\r\n"
                        "\r\n"
                        "Comparer : d41d 8cd9")},
        {"Ctrl held removes every space",
         {crc, md5, sha1},
         QStringLiteral("d41d 8cd9"),
         true,
         QStringLiteral("\r\n"
                        "CRC32    : b63cfbcd\r\n"
                        "MD5      : d41d8cd98f00b204e9800998ecf8427e\r\n"
                        "SHA-1    : ErreurIOResult13\r\n"
                        "\r\n"
                        "Comparer : d41d8cd9")},
        {"none ticked and a reference",
         {},
         QStringLiteral("ABCD"),
         false,
         QStringLiteral("\r\n\r\nComparer : ABCD")},
        {"no reference ends after the last value",
         {md5, sha256},
         QString(),
         false,
         QStringLiteral("\r\n"
                        "MD5      : d41d8cd9 8f00b204 e9800998 ecf8427e\r\n"
                        "SHA-256  : ")},
        {"nothing ticked and no reference ends with the information line", {}, QString(), true, QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TReportContent content = SampleContent();
        content.ticked = c.ticked;
        content.reference = c.reference;
        content.withoutSpaces = c.withoutSpaces;
        EXPECT_EQ(BuildClipboardReport(content).toStdString(), (head + c.tail).toStdString());
    }
}

TEST(ClipboardReportTest, TranslatedLabelsWidenEveryLine)
{
    TReportContent content = SampleContent();
    content.folderLabel = QStringLiteral("Directory");
    content.fileLabel = QStringLiteral("File");
    content.compareLabel = QStringLiteral("Compare");
    content.folder = QStringLiteral("/");
    content.ticked = {{QStringLiteral("SHA-512"), QStringLiteral("00")}};
    content.reference = QStringLiteral("00");
    EXPECT_EQ(BuildClipboardReport(content).toStdString(), "Quorvel 1.3.0.0\r\n"
                                                           "\r\n"
                                                           "Directory : /\r\n"
                                                           "File      : data.bin\r\n"
                                                           "          : 1 024 octets - Fichier BIN\r\n"
                                                           "\r\n"
                                                           "SHA-512   : 00\r\n"
                                                           "\r\n"
                                                           "Compare   : 00");
}

} // namespace
} // namespace quorvel
