// The ".mo" layout: a 28-byte header, two tables of (length, offset) pairs and the strings they point at.
#include "MoCatalog.h"

#include "AtomicFile.h"

#include <QList>
#include <cstdint>

namespace quorvel {
namespace {

constexpr uint32_t MoMagic = 0x950412DE;
constexpr qsizetype HeaderSize = 28;
constexpr uint32_t HighestMajorRevision = 1;

class MoBytes
{
public:
    MoBytes(const QByteArray& bytes, bool bigEndian) : bytes_(bytes), bigEndian_(bigEndian) {}

    // The 32-bit word at offset, which the caller has checked lies inside the file.
    uint32_t Word(uint64_t offset) const
    {
        const auto* p = reinterpret_cast<const unsigned char*>(bytes_.constData()) + offset;
        return bigEndian_ ? (uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3])
                          : (uint32_t(p[3]) << 24 | uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0]);
    }

    bool Holds(uint64_t offset, uint64_t length) const
    {
        const auto size = static_cast<uint64_t>(bytes_.size());
        return offset <= size && length <= size - offset;
    }

    // The string that table entry index describes, or false when it or its closing NUL leaves the file
    // (a file cut short loses that NUL first).
    bool String(uint64_t table, uint32_t index, QByteArrayView& text) const
    {
        const uint64_t entry = table + uint64_t(index) * 8;
        const uint32_t length = Word(entry);
        const uint32_t offset = Word(entry + 4);
        if (!Holds(offset, uint64_t(length) + 1) ||
            bytes_[static_cast<qsizetype>(uint64_t(offset) + length)] != '\0') {
            return false;
        }
        text = QByteArrayView(bytes_).sliced(static_cast<qsizetype>(offset), static_cast<qsizetype>(length));
        return true;
    }

private:
    const QByteArray& bytes_;
    bool bigEndian_;
};

// Plural entries hold their forms separated by NUL: the first one stands for the entry.
QByteArrayView FirstForm(QByteArrayView text)
{
    const qsizetype nul = text.indexOf('\0');
    return nul < 0 ? text : text.first(nul);
}

bool DeclaresUtf8(const QByteArray& header)
{
    for (const QByteArray& line : header.split('\n')) {
        if (!line.trimmed().toLower().startsWith("content-type:")) {
            continue;
        }
        const QByteArray lower = line.toLower();
        const qsizetype at = lower.indexOf("charset=");
        if (at < 0) {
            return false;
        }
        QByteArray charset = lower.mid(at + 8);
        const qsizetype end = charset.indexOf(';');
        charset = (end < 0 ? charset : charset.left(end)).trimmed();
        return charset == "utf-8" || charset == "utf8";
    }
    return false;
}

} // namespace

MoCatalog::Status MoCatalog::Load(const QString& path)
{
    entries_.clear();
    QByteArray bytes;
    if (ReadWholeFile(path, bytes) != 0) {
        return Status::Missing;
    }
    return Parse(bytes);
}

MoCatalog::Status MoCatalog::Parse(const QByteArray& bytes)
{
    entries_.clear();
    if (bytes.size() < HeaderSize) {
        return Status::Damaged;
    }
    const MoBytes little(bytes, false);
    const bool bigEndian = little.Word(0) != MoMagic;
    const MoBytes mo(bytes, bigEndian);
    if (mo.Word(0) != MoMagic || (mo.Word(4) >> 16) > HighestMajorRevision) {
        return Status::Damaged;
    }
    const uint32_t count = mo.Word(8);
    const uint64_t originals = mo.Word(12);
    const uint64_t translations = mo.Word(16);
    if (!mo.Holds(originals, uint64_t(count) * 8) || !mo.Holds(translations, uint64_t(count) * 8)) {
        return Status::Damaged;
    }

    QHash<QByteArray, QByteArray> entries;
    QByteArrayView header;
    bool hasHeader = false;
    // Strings of a sound catalogue never overlap; a hostile one could make every entry point at the whole
    // file, so the total is bounded by the file's size, which also bounds the work done here.
    uint64_t totalLength = 0;
    for (uint32_t i = 0; i < count; ++i) {
        QByteArrayView original;
        QByteArrayView translation;
        if (!mo.String(originals, i, original) || !mo.String(translations, i, translation)) {
            return Status::Damaged;
        }
        totalLength += static_cast<uint64_t>(original.size() + translation.size());
        if (totalLength > static_cast<uint64_t>(bytes.size())) {
            return Status::Damaged;
        }
        if (original.isEmpty()) {
            if (!hasHeader) {
                header = translation;
                hasHeader = true;
            }
            continue;
        }
        // Entries with a context (context, 0x04, text) never answer a plain lookup.
        if (original.contains('\x04')) {
            continue;
        }
        const QByteArrayView translated = FirstForm(translation);
        const QByteArray key = FirstForm(original).toByteArray();
        if (!translated.isEmpty() && !entries.contains(key)) {
            entries.insert(key, translated.toByteArray());
        }
    }
    if (!DeclaresUtf8(header.toByteArray())) {
        return Status::NotUtf8;
    }
    entries_ = std::move(entries);
    return Status::Loaded;
}

QString MoCatalog::Translate(const QString& text) const
{
    if (text.isEmpty()) {
        return text; // the empty original is the catalogue's header, never a translation
    }
    const auto found = entries_.constFind(text.toUtf8());
    return found == entries_.constEnd() ? text : QString::fromUtf8(*found);
}

} // namespace quorvel
