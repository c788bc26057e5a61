// What a tooltip shows on screen, for the tests of names shown as text.
#pragma once

#include <QString>
#include <QTextDocument>

namespace quorvel {

// Qt renders a tooltip as rich text when it looks like markup.
inline QString ShownByToolTip(const QString& toolTip)
{
    QTextDocument document;
    if (Qt::mightBeRichText(toolTip))
        document.setHtml(toolTip);
    else
        document.setPlainText(toolTip);
    return document.toPlainText();
}

} // namespace quorvel
