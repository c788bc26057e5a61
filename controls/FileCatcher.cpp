// Reading a drop's addresses without QUrl, which would turn names that are not valid UTF-8 into other names.
#include "FileCatcher.h"

#include <QMimeData>

namespace quorvel {
namespace {

const QString kUriList = QStringLiteral("text/uri-list");

} // namespace

TFileCatcher::TFileCatcher(const QMimeData& drop)
{
    const QByteArray list = drop.data(kUriList);
    for (QByteArray line : list.split('\n')) {
        line = line.trimmed(); // lines end in CR LF
        if (line.isEmpty() || line.startsWith('#'))
            continue;
        const QByteArray path = LocalPathOf(line);
        if (!path.isEmpty())
            files_.append(path);
    }
}

QByteArray TFileCatcher::FileAt(qsizetype index) const
{
    return index >= 0 && index < files_.size() ? files_.at(index) : QByteArray();
}

QByteArray TFileCatcher::LocalPathOf(const QByteArray& address)
{
    static const QByteArray scheme("file://");
    if (!address.toLower().startsWith(scheme))
        return {};
    QByteArray rest = address.mid(scheme.size());
    const qsizetype slash = rest.indexOf('/');
    if (slash < 0)
        return {};
    const QByteArray host = rest.left(slash).toLower();
    if (!host.isEmpty() && host != "localhost")
        return {}; // a file on another machine is not ours to read
    const QByteArray path = QByteArray::fromPercentEncoding(rest.mid(slash));
    // A NUL would make the system see a shorter, other name.
    return path.contains('\0') ? QByteArray() : path;
}

} // namespace quorvel
