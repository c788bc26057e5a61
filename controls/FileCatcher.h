// TFileCatcher: the local file paths of one drop, read from its text/uri-list as the system's bytes.
#pragma once

#include <QByteArray>
#include <QList>

class QMimeData;

namespace quorvel {

class TFileCatcher
{
public:
    explicit TFileCatcher(const QMimeData& drop);

    // Number of local files in the drop; addresses of other hosts or schemes are not counted.
    qsizetype FileCount() const { return files_.size(); }
    // The full path of the dropped file at index (from 0), empty when there is none.
    QByteArray FileAt(qsizetype index) const;

    // The local path a file: address names, as bytes; empty when it names no local file.
    static QByteArray LocalPathOf(const QByteArray& address);

private:
    QList<QByteArray> files_;
};

} // namespace quorvel
