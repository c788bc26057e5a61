// The text of an INI file as lines: lookups and edits that keep every other byte of the file as it was.
#pragma once

#include <QByteArray>
#include <optional>
#include <vector>

namespace quorvel {

// Section and key names match without regard to ASCII case, surrounding blanks ignored. Lines starting with
// ';' or '#' are comments; lines that are neither a "[section]" nor a "key=value" line are kept and ignored.
// Duplicates: a key is looked up in every section of that name, in file order, and the first line that
// names it wins; a write replaces that same line, so a read after a write returns what was written.
class IniDocument
{
public:
    explicit IniDocument(const QByteArray& bytes = {});

    // The value of the first matching line, blanks around it removed; nullopt when the key is missing.
    std::optional<QByteArray> Value(const QByteArray& section, const QByteArray& key) const;

    // Sets key in section. An existing line keeps its key spelling and spacing and its line end; a new
    // key goes after the last key of the first section of that name; a new section goes at the end. New
    // lines end as the file's first line does (CR LF or LF). Returns false, changing nothing, for names
    // or values that cannot be stored on one line.
    bool SetValue(const QByteArray& section, const QByteArray& key, const QByteArray& value);

    // Whether SetValue would accept these names and this value.
    static bool CanStore(const QByteArray& section, const QByteArray& key, const QByteArray& value);

    QByteArray Bytes() const;

private:
    struct KeyLine
    {
        std::size_t index;
        qsizetype valueStart; // offset of the value within the line's content
    };

    std::optional<KeyLine> FindKey(const QByteArray& section, const QByteArray& key) const;
    QByteArray LineEnd() const;

    // Each line with its own line end ("\n", "\r\n" or none for a last line without one).
    std::vector<QByteArray> lines_;
};

} // namespace quorvel
