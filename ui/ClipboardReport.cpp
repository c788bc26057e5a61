// The texts the copy buttons put on the clipboard, built from plain values without widgets.
#include "ClipboardReport.h"

#include "DigestText.h"

#include <algorithm>

namespace quorvel {
namespace {

const QString LineBreak = QStringLiteral("\r\n");

} // namespace

QString ReportAlgorithmName(TAlgorithm algorithm)
{
    const std::string_view name = AlgorithmRow(algorithm).ShownName;
    return QString::fromLatin1(name.data(), qsizetype(name.size()));
}

QString CopiedValue(const QString& shown, bool withoutSpaces)
{
    return withoutSpaces ? RemoveChar(shown, GroupSeparator) : shown;
}

int ReportLabelWidth(const QStringList& labels)
{
    qsizetype width = 0;
    for (const QString& item : labels.join(QLatin1Char(';')).split(QLatin1Char(';'), Qt::SkipEmptyParts))
        width = std::max(width, item.size());
    return static_cast<int>(width);
}

QString PaddedLabel(const QString& label, int width)
{
    return label.leftJustified(width, QLatin1Char(' ')) + QStringLiteral(" : ");
}

QString BuildClipboardReport(const TReportContent& content)
{
    const int width = ReportLabelWidth({content.folderLabel, content.fileLabel, content.compareLabel});

    QString report = content.title + LineBreak + LineBreak;
    report += PaddedLabel(content.folderLabel, width) + content.folder + LineBreak;
    report += PaddedLabel(content.fileLabel, width) + content.fileName + LineBreak;
    report += PaddedLabel(QString(), width) + content.fileInfo + LineBreak;
    for (const TReportResult& result : content.ticked)
        report +=
            LineBreak + PaddedLabel(result.name, width) + CopiedValue(result.shown, content.withoutSpaces);
    if (!content.reference.isEmpty()) {
        report += LineBreak + LineBreak + PaddedLabel(content.compareLabel, width) +
                  CopiedValue(content.reference, content.withoutSpaces);
    }
    return report;
}

} // namespace quorvel
