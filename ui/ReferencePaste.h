// A pasted reference in any of the forms download pages publish, as the reference field holds it.
#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

namespace quorvel {

struct TPastedReference
{
    QString Hex; // lower case digits, nothing else
    // The file a whole checksum line named, as bytes; nullopt when the text held a digest alone.
    std::optional<QByteArray> Name;
};

// A bare digest (0x, spaces or colons between bytes, any case), one whole GNU or BSD line, or a
// "sha256-"/"sha512-" Subresource Integrity value; nullopt for anything else.
std::optional<TPastedReference> ParsePastedReference(const QString& clipboardText);

// Whether a pasted line's name is another file than shownFile (its last part; "./" and folders ignored).
bool NamesOtherFile(const TPastedReference& pasted, const QByteArray& shownFile);

} // namespace quorvel
