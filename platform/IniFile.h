// The settings file: booleans, integers and texts by section and key, each write going to disk at once.
#pragma once

#include <QString>

namespace quorvel {

// Every read looks at the file as it is on disk now and every write replaces the file at once, atomically
// (see ReplaceFileContents), so a failed write leaves the old contents. The text rules are IniDocument's.
// Texts are UTF-8; booleans are written "1"/"0" and read as integers, any non-zero value being true;
// integers are decimal. A missing key, an unreadable file or a value that is not a number where one is
// expected yields the caller's default.
class IniFile
{
public:
    explicit IniFile(QString fileName);

    const QString& FileName() const { return fileName_; }
    bool Exists() const;

    QString ReadString(const QString& section, const QString& key, const QString& defaultValue) const;
    int ReadInteger(const QString& section, const QString& key, int defaultValue) const;
    bool ReadBool(const QString& section, const QString& key, bool defaultValue) const;

    // Each returns false when the value could not be written; LastError() then tells why (an errno value;
    // EINVAL for a name or value that cannot be stored on one line). A missing file is created.
    bool WriteString(const QString& section, const QString& key, const QString& value);
    bool WriteInteger(const QString& section, const QString& key, int value);
    bool WriteBool(const QString& section, const QString& key, bool value);

    // Whether the file can hold this value under these names: false for anything with a line break or NUL.
    static bool CanHold(const QString& section, const QString& key, const QString& value);

    // The errno value of the last failed write, 0 after a successful one.
    int LastError() const { return lastError_; }

private:
    QString fileName_;
    int lastError_ = 0;
};

} // namespace quorvel
