// Path and text helpers of the window: the program's folder, trailing separators, the scrambled link text.
#pragma once

#include <QByteArray>
#include <QString>

namespace quorvel {

// Removes every path separator at the end of path; an empty path stays empty.
QString StripTrailingBackslashes(const QString& path);
// The folder of the running program, without a trailing separator ("" for the root folder).
QString AppDirectory();
// For tests: AppDirectory() answers folder instead (so the settings file lies there); empty gives the
// program's own folder back. Set it before the window is created.
void OverrideAppDirectory(const QString& folder);
// The settings file beside the program: exactly one separator before "Quorvel.ini".
QString SettingsFilePath(const QString& appDirectory);

// Paths as the system's bytes (names need not be valid UTF-8).
// True when path names something that exists and is not a folder.
bool FileExists(const QByteArray& path);
// The folder part of path, its trailing separator included ("/" for a file in the root folder).
QByteArray ExtractFilePath(const QByteArray& path);
// The file-name part of path, without any folder.
QByteArray ExtractFileName(const QByteArray& path);

// The key that scrambles the stored link text.
inline constexpr char16_t kScrambleKey = 0x5A;
// stored is a short text: a length byte, then that many characters (extra bytes are ignored, missing ones
// shorten the text). Every character comes back XORed with the key.
QString UnscrambleText(const QByteArray& stored);
// The header link text, as the program stores it.
QByteArray StoredLinkText();

} // namespace quorvel
