// The case edit's progress bar: the share it fills, the text it leaves alone, and no trace once cleared.
#include "CaseEdit.h"

#include <QImage>
#include <QtTest>

using quorvel::TCaseEdit;

class CaseEditProgressTest : public QObject
{
    Q_OBJECT

private slots:
    void fillsTheShareReadAndKeepsTheText();
    void clearingLeavesNoTrace();
    void unknownLengthShowsNoBar();

private:
    static QImage Render(TCaseEdit& edit)
    {
        QImage image(edit.size(), QImage::Format_RGB32);
        edit.render(&image);
        return image;
    }
};

void CaseEditProgressTest::fillsTheShareReadAndKeepsTheText()
{
    TCaseEdit edit;
    edit.resize(400, 24);
    edit.setReadOnly(true);
    const QImage before = Render(edit);
    edit.SetProgress(0.5, QStringLiteral("50 % — 1,3 Go/s — encore 8 s"));
    const QImage bar = Render(edit);
    const QColor tint = edit.ProgressColor();
    QCOMPARE(bar.pixelColor(100, 12), tint);
    QCOMPARE(bar.pixelColor(190, 12), tint);
    QCOMPARE(bar.pixelColor(210, 12), before.pixelColor(210, 12));
    QCOMPARE(bar.pixelColor(300, 12), before.pixelColor(300, 12));
    // A tint, not a fill: the text keeps a contrast of at least 4.5:1 against it.
    const auto luminance = [](const QColor& c) {
        const auto channel = [](double v) {
            return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
    };
    const double text = luminance(edit.palette().color(QPalette::Text));
    const double back = luminance(tint);
    QVERIFY((std::max(text, back) + 0.05) / (std::min(text, back) + 0.05) >= 4.5);
    QCOMPARE(edit.toolTip(), QStringLiteral("50 % — 1,3 Go/s — encore 8 s"));
    QCOMPARE(edit.accessibleDescription(), edit.toolTip());

    // The text over the bar keeps its own colour.
    edit.setText(QStringLiteral("MMMMMMMMMM"));
    edit.SetProgress(1.0, QStringLiteral("100 %"));
    const QImage withText = Render(edit);
    edit.ClearProgress();
    const QImage plainText = Render(edit);
    int darkPixels = 0;
    for (int x = 0; x < 120; ++x) {
        for (int y = 0; y < 24; ++y) {
            if (plainText.pixelColor(x, y).lightness() < 60) {
                ++darkPixels;
                QCOMPARE(withText.pixelColor(x, y), plainText.pixelColor(x, y));
            }
        }
    }
    QVERIFY(darkPixels > 0);
}

void CaseEditProgressTest::clearingLeavesNoTrace()
{
    TCaseEdit edit;
    edit.resize(300, 24);
    edit.setToolTip(QStringLiteral("before"));
    edit.setAccessibleDescription(QStringLiteral("described"));
    const QImage before = Render(edit);
    edit.SetProgress(0.3, QStringLiteral("30 %"));
    edit.SetProgress(0.7, QStringLiteral("70 %"));
    QVERIFY(edit.ShowsProgress());
    QCOMPARE(edit.ProgressShare(), 0.7);
    edit.ClearProgress();
    QVERIFY(!edit.ShowsProgress());
    QCOMPARE(edit.toolTip(), QStringLiteral("before"));
    QCOMPARE(edit.accessibleDescription(), QStringLiteral("described"));
    QCOMPARE(Render(edit), before);
}

void CaseEditProgressTest::unknownLengthShowsNoBar()
{
    TCaseEdit edit;
    edit.resize(300, 24);
    const QImage before = Render(edit);
    edit.SetProgress(-1, QStringLiteral("1,2 Go lus — 1,3 Go/s"));
    QCOMPARE(Render(edit), before);
    QCOMPARE(edit.toolTip(), QStringLiteral("1,2 Go lus — 1,3 Go/s"));
}

QTEST_MAIN(CaseEditProgressTest)
#include "tst_CaseEditProgress.moc"
