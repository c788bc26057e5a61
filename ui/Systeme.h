// Path and text helpers of the window: the program's folder, trailing separators, the scrambled link text.
#pragma once

#include <QByteArray>
#include <QString>

namespace quorvel {

// Removes every path separator at the end of path; an empty path stays empty.
QString StripTrailingBackslashes(const QString& path);
// The folder of the running program, without a trailing separator ("" for the root folder).
QString AppDirectory();
// The settings file beside the program: exactly one separator before "Quorvel.ini".
QString SettingsFilePath(const QString& appDirectory);

// The key that scrambles the stored link text.
inline constexpr char16_t kScrambleKey = 0x5A;
// stored is a short text: a length byte, then that many characters (extra bytes are ignored, missing ones
// shorten the text). Every character comes back XORed with the key.
QString UnscrambleText(const QByteArray& stored);
// The header link text, as the program stores it.
QByteArray StoredLinkText();

} // namespace quorvel
