// Pasted references through the checksum-list parser, so a line never leaves a name's hex letters behind.
#include "ReferencePaste.h"

#include "ReferenceDigest.h"

namespace quorvel {

std::optional<TPastedReference> ParsePastedReference(const QString& clipboardText)
{
    const QByteArray bytes = clipboardText.toUtf8();
    const std::optional<TReferenceDigest> digest =
        ParseReferenceDigest(std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())));
    if (!digest)
        return std::nullopt;
    TPastedReference pasted;
    pasted.Hex = QString::fromLatin1(digest->Hex.data(), static_cast<qsizetype>(digest->Hex.size()));
    if (digest->Name)
        pasted.Name = QByteArray(digest->Name->data(), static_cast<qsizetype>(digest->Name->size()));
    return pasted;
}

bool NamesOtherFile(const TPastedReference& pasted, const QByteArray& shownFile)
{
    if (!pasted.Name || shownFile.isEmpty())
        return false;
    const QByteArray named = pasted.Name->mid(pasted.Name->lastIndexOf('/') + 1);
    const QByteArray shown = shownFile.mid(shownFile.lastIndexOf('/') + 1);
    return named != shown;
}

} // namespace quorvel
