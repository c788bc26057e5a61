// Which kind of program a file is, from our own reading of its header: the kind texts of the file line.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace quorvel {

// How much of a file the reader looks at; headers placed further in are not seen.
inline constexpr qsizetype ExecutableHeaderBytes = 4096;

// The kind text of a program: "32" or "64" (PE and ELF programs), "16" (NE), "OS/2 16" (NE for
// OS/2), "POSIX" (PE of the POSIX subsystem), "DOS" (MZ alone, or with an LE/LX header), "PIF"
// (a .pif file). Empty for anything else: libraries, data, folders, unreadable or missing files.
QString ExecutableKind(const QByteArray& nativePath);
QString ExecutableKind(const QString& path);

// The same answer from a header already read (its first bytes, any length) and the file's name.
// Bounds-checked throughout: any bytes at all give an answer.
QString ExecutableKindOfHeader(QByteArrayView header, QByteArrayView fileName);

} // namespace quorvel
