// Path and text helpers: the settings path always gets exactly one separator before its file name.
#include "Systeme.h"

#include "Settings.h"

#include <QCoreApplication>
#include <sys/stat.h>

namespace quorvel {

QString StripTrailingBackslashes(const QString& path)
{
    qsizetype end = path.size();
    while (end > 0 && path.at(end - 1) == QLatin1Char('/')) {
        --end;
    }
    return path.left(end);
}

namespace {
QString& AppDirectoryOverride()
{
    static QString folder;
    return folder;
}
} // namespace

QString AppDirectory()
{
    const QString& folder = AppDirectoryOverride();
    return StripTrailingBackslashes(folder.isEmpty() ? QCoreApplication::applicationDirPath() : folder);
}

void OverrideAppDirectory(const QString& folder)
{
    AppDirectoryOverride() = folder;
}

QString SettingsFilePath(const QString& appDirectory)
{
    return StripTrailingBackslashes(appDirectory) + QLatin1Char('/') + QLatin1String(SettingsFileName);
}

QString UnscrambleText(const QByteArray& stored)
{
    if (stored.isEmpty()) {
        return QString();
    }
    const qsizetype length = qMin<qsizetype>(static_cast<unsigned char>(stored.at(0)), stored.size() - 1);
    QString text;
    text.reserve(length);
    for (qsizetype i = 1; i <= length; ++i) {
        text += QChar(static_cast<char16_t>(static_cast<unsigned char>(stored.at(i)) ^ kScrambleKey));
    }
    return text;
}

QByteArray StoredLinkText()
{
    // "www.example.org/quorvel": the program has no public site yet.
    static const unsigned char stored[] = {23,   0x2D, 0x2D, 0x2D, 0x74, 0x3F, 0x22, 0x3B,
                                           0x37, 0x2A, 0x36, 0x3F, 0x74, 0x35, 0x28, 0x3D,
                                           0x75, 0x2B, 0x2F, 0x35, 0x28, 0x2C, 0x3F, 0x36};
    return QByteArray(reinterpret_cast<const char*>(stored), sizeof stored);
}

bool FileExists(const QByteArray& path)
{
    struct stat facts
    {};
    return !path.isEmpty() && ::stat(path.constData(), &facts) == 0 && !S_ISDIR(facts.st_mode);
}

QByteArray ExtractFilePath(const QByteArray& path)
{
    return path.left(path.lastIndexOf('/') + 1);
}

QByteArray ExtractFileName(const QByteArray& path)
{
    return path.mid(path.lastIndexOf('/') + 1);
}

} // namespace quorvel
