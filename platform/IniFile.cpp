// Reads and writes of the settings file through IniDocument, with atomic replacement on every write.
#include "IniFile.h"

#include "AtomicFile.h"
#include "IniDocument.h"

#include <QFileInfo>
#include <cerrno>
#include <optional>

namespace quorvel {
namespace {

std::optional<QByteArray> ReadValue(const QString& fileName, const QString& section, const QString& key)
{
    QByteArray bytes;
    if (ReadWholeFile(fileName, bytes) != 0) {
        return std::nullopt;
    }
    return IniDocument(bytes).Value(section.toUtf8(), key.toUtf8());
}

} // namespace

IniFile::IniFile(QString fileName) : fileName_(std::move(fileName)) {}

bool IniFile::Exists() const
{
    return !fileName_.isEmpty() && QFileInfo(fileName_).isFile();
}

QString IniFile::ReadString(const QString& section, const QString& key, const QString& defaultValue) const
{
    const std::optional<QByteArray> value = ReadValue(fileName_, section, key);
    return value ? QString::fromUtf8(*value) : defaultValue;
}

int IniFile::ReadInteger(const QString& section, const QString& key, int defaultValue) const
{
    const std::optional<QByteArray> value = ReadValue(fileName_, section, key);
    if (!value) {
        return defaultValue;
    }
    bool ok = false;
    const int number = value->toInt(&ok, 10);
    return ok ? number : defaultValue;
}

bool IniFile::ReadBool(const QString& section, const QString& key, bool defaultValue) const
{
    return ReadInteger(section, key, defaultValue ? 1 : 0) != 0;
}

bool IniFile::WriteString(const QString& section, const QString& key, const QString& value)
{
    QByteArray bytes;
    int error = ReadWholeFile(fileName_, bytes);
    if (error == ENOENT && !fileName_.isEmpty()) {
        error = 0; // a new file, unless the folder refuses it below
    }
    IniDocument document(bytes);
    const QByteArray sectionName = section.toUtf8();
    const QByteArray keyName = key.toUtf8();
    // A stored value that reads as this text stays as it is: bytes that are not UTF-8 (an old folder
    // name, say) would not survive a round trip through the text.
    const std::optional<QByteArray> stored = document.Value(sectionName, keyName);
    const bool unchanged = stored && QString::fromUtf8(*stored) == value;
    if (error == 0 && !unchanged && !document.SetValue(sectionName, keyName, value.toUtf8())) {
        error = EINVAL;
    }
    if (error == 0) {
        const QByteArray updated = document.Bytes();
        // An unchanged file is not rewritten, but a read-only one still refuses the write.
        error = updated == bytes ? CheckFileWritable(fileName_) : ReplaceFileContents(fileName_, updated);
    }
    lastError_ = error;
    return error == 0;
}

bool IniFile::CanHold(const QString& section, const QString& key, const QString& value)
{
    return IniDocument::CanStore(section.toUtf8(), key.toUtf8(), value.toUtf8());
}

bool IniFile::WriteInteger(const QString& section, const QString& key, int value)
{
    return WriteString(section, key, QString::number(value));
}

bool IniFile::WriteBool(const QString& section, const QString& key, bool value)
{
    return WriteString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

} // namespace quorvel
