// A reader of GNU gettext ".mo" catalogues that refuses damaged or hostile files instead of trusting them.
#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>

namespace quorvel {

class MoCatalog
{
public:
    enum class Status
    {
        Loaded,
        Missing, // no file, or not a readable regular file
        Damaged, // not a catalogue, or an offset or length outside the file
        NotUtf8, // sound, but its header does not declare charset=UTF-8
    };

    // Reads and checks the file (either byte order); on any status but Loaded the catalogue is left empty.
    Status Load(const QString& path);
    Status Parse(const QByteArray& bytes);

    // The translation of text, or text itself when the catalogue has none.
    QString Translate(const QString& text) const;
    // Whether the catalogue holds a translation of text, even one that reads the same (a name like "MD5").
    bool Contains(const QString& text) const { return !text.isEmpty() && entries_.contains(text.toUtf8()); }
    qsizetype Size() const { return entries_.size(); }

private:
    // Original text (the singular for plural entries) to its translation (the first form), as UTF-8.
    QHash<QByteArray, QByteArray> entries_;
};

} // namespace quorvel
