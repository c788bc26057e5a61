// Digest text without widgets: hexadecimal digests, grouping, the failure text of a job.
#include "DigestText.h"

#include "HexText.h"
#include "JobResult.h"
#include "StringTable.h"

namespace quorvel {

QString RemoveChar(const QString& text, QChar c)
{
    QString result = text;
    result.remove(c);
    return result;
}

QString GroupText(const QString& text, QChar separator, int width)
{
    QString result = RemoveChar(text, separator);
    if (width <= 0)
        return result;
    const qsizetype step = qsizetype{width} + 1;
    // p counts from 1, so the separator lands at index p - 1; the text grows as they go in.
    for (qsizetype p = step; p < result.size(); p += step)
        result.insert(p - 1, separator);
    return result;
}

int GroupWidthOfIndex(int index)
{
    return index >= 1 && index <= 3 ? 1 << index : 0;
}

QString DigestToHex(const uint8_t* bytes, std::size_t count)
{
    if (bytes == nullptr)
        return {};
    return QString::fromLatin1(HexOfBytes(bytes, count)).toUpper();
}

QString JobErrorText(uint16_t errorCode)
{
    if (errorCode == JobStopped)
        return QStringLiteral("!");
    return LoadStr(strings::IOResultError) + QString::number(errorCode);
}

} // namespace quorvel
