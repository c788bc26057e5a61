// Whole-file reading and crash-safe replacement of a file's contents (temporary file, fsync, rename).
#pragma once

#include <QByteArray>
#include <QString>

namespace quorvel {

// Largest file that ReadWholeFile accepts; settings and catalogues are far smaller.
inline constexpr qint64 WholeFileLimit = 64 * 1024 * 1024;

// Reads the regular file at path into bytes. Returns 0, or an errno value (ENOENT missing, EISDIR a
// folder, EINVAL not a regular file, EFBIG larger than WholeFileLimit). Never blocks on a FIFO or device.
int ReadWholeFile(const QString& path, QByteArray& bytes);

// 0 when the file at path (after following symbolic links) may be replaced, else an errno value. A file
// whose permission bits allow nobody to write is refused even for root, like a read-only attribute.
int CheckFileWritable(const QString& path);

// Replaces the contents of the file at path with bytes so that the file always holds either the old or the
// new contents, whatever fails: a temporary file in the same folder is written, flushed to disk and renamed
// over the target. Symbolic links are followed to their target; the target keeps its permissions (and its
// owner, as far as the process may set it). Returns 0 or an errno value; on failure the file is untouched.
int ReplaceFileContents(const QString& path, const QByteArray& bytes);

// For tests: ReplaceFileContents calls hook with its temporary file's descriptor at each stage.
enum class TemporaryFileStage
{
    Created,
    BeforeWrite
};
void SetTemporaryFileHookForTests(void (*hook)(TemporaryFileStage stage, int fd));

} // namespace quorvel
