// The texts the copy buttons put on the clipboard, built from plain values without widgets.
#pragma once

#include "JobResult.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace quorvel {

// The fixed name of an algorithm in the report: its name as the window shows it.
QString ReportAlgorithmName(TAlgorithm algorithm);

// A shown value as copied: exactly as shown, or without any space while Ctrl is held.
QString CopiedValue(const QString& shown, bool withoutSpaces);

// The width of the report's labels: the longest non-empty item of the labels joined by ";",
// so a translated label holding ";" counts by its parts.
int ReportLabelWidth(const QStringList& labels);

// The label, spaces up to the width (a longer label is kept whole), then " : ".
QString PaddedLabel(const QString& label, int width);

struct TReportResult
{
    QString name;  // ReportAlgorithmName of its algorithm
    QString shown; // the field's text as shown
};

// Everything the "copy all" report shows, read from the window at the moment of the click.
struct TReportContent
{
    QString title;       // the program's name and version
    QString folderLabel; // resource texts, taken afresh at each copy
    QString fileLabel;
    QString compareLabel;
    QString folder;              // the current file's folder, trailing separator included
    QString fileName;            // the current file's name
    QString fileInfo;            // the information line under the file name
    QList<TReportResult> ticked; // ticked algorithms only, in their order
    QString reference;           // the reference field's text, empty when none
    bool withoutSpaces = false;
};

// The report, lines separated by CR LF; it ends with a line break only when it has neither
// results nor a reference.
QString BuildClipboardReport(const TReportContent& content);

} // namespace quorvel
