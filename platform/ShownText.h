// Names from outside (a file system, a checksum list, a paste, a key's user id) shown as text.
#pragma once

#include <QByteArray>
#include <QString>
#include <string>

class QWidget;

namespace quorvel {

// text with every character that would act instead of showing replaced by a visible escape: C0 and C1
// controls and DEL ("\x1B"), line and paragraph separators and the bidirectional marks, embeddings,
// overrides and isolates ("\u202E"), and the characters that show nothing (zero-width space, word
// joiner, soft hyphen, byte-order mark), which could make a name read as another.
QString VisibleText(const QString& text);

// A name as the system or a list gives it (bytes, as the file system stores them), decoded the way the
// file system's names are, then made visible.
QString VisibleName(const QByteArray& nativeName);
QString VisibleName(const std::string& nativeName);

// What a tooltip must be given so that it shows text as it stands: Qt renders a tooltip that looks like
// markup as rich text (pictures, fonts, hidden comments), so such a text is handed over escaped.
QString PlainToolTip(const QString& text);

// The widget's tooltip shows text as it stands, and its accessible description says the same.
void SetPlainToolTip(QWidget& widget, const QString& text);

} // namespace quorvel
