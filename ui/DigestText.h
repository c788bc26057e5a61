// Digest text without widgets: hexadecimal digests, grouping, the failure text of a job.
#pragma once

#include <QChar>
#include <QString>
#include <array>
#include <cstddef>
#include <cstdint>

namespace quorvel {

// The separator between digest groups, and the one every consumer of a shown digest removes.
inline constexpr QChar GroupSeparator = QLatin1Char(' ');

// The text without any occurrence of c.
QString RemoveChar(const QString& text, QChar c);

// The text regrouped from scratch: old separators removed, then one after every width characters
// where at least two characters follow, so a lone last character joins the last group.
QString GroupText(const QString& text, QChar separator, int width);

// Group width of the group-size choice: 2, 4 or 8 for indices 1 to 3; 0 (no grouping) otherwise.
int GroupWidthOfIndex(int index);

// Upper-case hexadecimal of count bytes in their order, two digits per byte.
QString DigestToHex(const uint8_t* bytes, std::size_t count);

template <std::size_t N> QString DigestToHex(const std::array<uint8_t, N>& digest)
{
    return DigestToHex(digest.data(), N);
}

// What a failed job shows: "!" when it was stopped, otherwise "Erreur IOResult " and the code.
QString JobErrorText(uint16_t errorCode);

} // namespace quorvel
