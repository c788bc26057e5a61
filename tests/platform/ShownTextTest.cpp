// Names shown as text: characters that act become visible escapes, and a tooltip never renders markup.
#include "ShownText.h"

#include "ShownByToolTip.h"
#include "WidgetApplication.h"

#include <QWidget>
#include <gtest/gtest.h>

namespace quorvel {
namespace {

TEST(ShownTextTest, CharactersThatActBecomeVisibleEscapes)
{
    const struct
    {
        QString given;
        QString shown;
    } cases[] = {
        {QStringLiteral("debian-12.iso"), QStringLiteral("debian-12.iso")},
        {QStringLiteral("été ✓ 日本"), QStringLiteral("été ✓ 日本")},
        {QString::fromUtf8("invoice\u202Eexe.pdf"), QStringLiteral("invoice\\u202Eexe.pdf")},
        {QString::fromUtf8("a\u2066b\u2069\u200F\u061C"), QStringLiteral("a\\u2066b\\u2069\\u200F\\u061C")},
        {QStringLiteral("\x1b[31mred\ttab\nline\x7f"), QStringLiteral("\\x1B[31mred\\x09tab\\x0Aline\\x7F")},
        {QString::fromUtf8("c1\u0085 sep\u2028"), QStringLiteral("c1\\u0085 sep\\u2028")},
        {QString::fromUtf8("CHECK\u200BSUM\u2060\uFEFF\u00AD"),
         QStringLiteral("CHECK\\u200BSUM\\u2060\\uFEFF\\u00AD")},
        {QString::fromUtf8("SHA\u034FSUMS\u3164\u115F\u17B4\u180B\u2065\uFFA0\uFFF0"),
         QStringLiteral("SHA\\u034FSUMS\\u3164\\u115F\\u17B4\\u180B\\u2065\\uFFA0\\uFFF0")},
        {QString::fromUtf8("x-CHECKSUM\U000E0020\U0001D173"),
         QStringLiteral("x-CHECKSUM\\U000E0020\\U0001D173")},
        // Emoji and ideographic variation selectors choose how a character looks; they stay.
        {QString::fromUtf8("\u2764\uFE0F \u845B\U000E0100"),
         QString::fromUtf8("\u2764\uFE0F \u845B\U000E0100")},
        {QString::fromUtf8("\u0645\u06CC\u200C\u062E\u0648\u0627\u0647\u0645 \U0001F469\u200D\U0001F4BB"),
         QString::fromUtf8("\u0645\u06CC\u200C\u062E\u0648\u0627\u0647\u0645 \U0001F469\u200D\U0001F4BB")},
    };
    for (const auto& row : cases)
        EXPECT_EQ(VisibleText(row.given), row.shown) << row.given.toStdString();
    EXPECT_EQ(VisibleName(std::string("list\xE2\x80\xAE.txt")), QStringLiteral("list\\u202E.txt"));
}

TEST(ShownTextTest, ToolTipsShowMarkupAsItStands)
{
    const QString names[] = {
        QStringLiteral("<b>Publisher signature OK<!-- CHECKSUMS, ligne 3"),
        QStringLiteral("<font color=green size=6>Signed by the publisher</font><!--"),
        QStringLiteral("<img src=x width=12000 height=12000>CHECKSUM"),
        QStringLiteral("<img src=name>"),
        QStringLiteral("a & b < c > d"),
        QStringLiteral("two  spaces, ligne 2"),
    };
    for (const QString& name : names) {
        const QString toolTip = PlainToolTip(name);
        EXPECT_EQ(ShownByToolTip(toolTip), name) << toolTip.toStdString();
        EXPECT_FALSE(toolTip.contains(QLatin1String("<img"))) << toolTip.toStdString();
    }
    // A text with nothing that looks like markup stays exactly as it was.
    EXPECT_EQ(PlainToolTip(QStringLiteral("SHA256SUMS, ligne 3")), QStringLiteral("SHA256SUMS, ligne 3"));
    EXPECT_EQ(PlainToolTip(QString()), QString());
}

TEST(ShownTextTest, WidgetToolTipAndDescriptionSayTheSame)
{
    if (!HaveWidgetApplication())
        GTEST_SKIP() << "another test made an application without widgets";
    QWidget widget;
    const QString note = QStringLiteral("<b>Publisher signature OK<!-- CHECKSUMS, ligne 1");
    SetPlainToolTip(widget, note);
    EXPECT_EQ(ShownByToolTip(widget.toolTip()), note);
    EXPECT_EQ(widget.accessibleDescription(), note);
}

} // namespace
} // namespace quorvel
