// The reference edit's paste filter (Ctrl+V and the context menu) and the character marks of the case edit.
#include "CaseEdit.h"
#include "ValidateEdit.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QMenu>
#include <QSignalSpy>
#include <QtTest>

using quorvel::TCaseEdit;
using quorvel::TCharMarks;
using quorvel::TValidateEdit;

namespace {

// A filter that knows one published form: "sum:" and digits.
std::optional<QString> TakeSumPrefix(const QString& text)
{
    if (!text.startsWith(QStringLiteral("sum:")))
        return std::nullopt;
    return text.mid(4);
}

// Columns of the picture where two renderings of the same edit differ.
QList<int> DifferingColumns(const QImage& a, const QImage& b)
{
    QList<int> columns;
    for (int x = 0; x < a.width(); ++x) {
        for (int y = 0; y < a.height(); ++y) {
            if (a.pixel(x, y) != b.pixel(x, y)) {
                columns.append(x);
                break;
            }
        }
    }
    return columns;
}

} // namespace

class PasteAndMarksTest : public QObject
{
    Q_OBJECT

private slots:
    void ctrlVPassesThroughTheFilter();
    void contextMenuPastePassesThroughTheFilter();
    void marksBelongToTheirText();
    void marksArePaintedUnderTheirCharactersOnly();
};

void PasteAndMarksTest::ctrlVPassesThroughTheFilter()
{
    TValidateEdit edit;
    edit.setCheckChars(QStringLiteral("0123456789abcdef"));
    edit.setPasteFilter(TakeSumPrefix);
    QSignalSpy filtered(&edit, &TValidateEdit::filteredPaste);
    edit.show();
    edit.setFocus();

    QApplication::clipboard()->setText(QStringLiteral("sum:abc123"));
    QTest::keyClick(&edit, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(edit.text(), QStringLiteral("abc123"));
    QCOMPARE(filtered.count(), 1);
    QCOMPARE(filtered.at(0).at(0).toString(), QStringLiteral("sum:abc123"));

    // What the filter does not take is an ordinary paste: the allowed characters stay.
    edit.clear();
    QApplication::clipboard()->setText(QStringLiteral("x1y2"));
    QTest::keyClick(&edit, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(edit.text(), QStringLiteral("12"));
    QCOMPARE(filtered.count(), 1);

    // A read-only edit takes no paste at all.
    edit.setReadOnly(true);
    QApplication::clipboard()->setText(QStringLiteral("sum:ff"));
    QTest::keyClick(&edit, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(edit.text(), QStringLiteral("12"));
}

void PasteAndMarksTest::contextMenuPastePassesThroughTheFilter()
{
    TValidateEdit edit;
    edit.setCheckChars(QStringLiteral("0123456789abcdef"));
    edit.setPasteFilter(TakeSumPrefix);
    edit.show();
    QVERIFY(QTest::qWaitForWindowExposed(&edit));
    QApplication::clipboard()->setText(QStringLiteral("sum:beef"));
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5), edit.mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(&edit, &event);
    QMenu* menu = nullptr;
    QTRY_VERIFY((menu = edit.findChild<QMenu*>()) != nullptr);
    QAction* paste = nullptr;
    for (QAction* action : menu->actions()) {
        if (action->text().startsWith(QStringLiteral("&Paste")) || action->objectName() == "edit-paste")
            paste = action;
    }
    QVERIFY(paste != nullptr);
    paste->trigger();
    QCOMPARE(edit.text(), QStringLiteral("beef"));
    menu->close();
}

void PasteAndMarksTest::marksBelongToTheirText()
{
    TCaseEdit edit;
    edit.setText(QStringLiteral("ab12 cd34"));
    TCharMarks marks;
    marks.Underlined = {1, 6};
    marks.BandStart = 0;
    marks.BandLength = 4;
    edit.setCharMarks(marks);
    QCOMPARE(edit.charMarks(), marks);
    // A change of case moves nothing: the marks stay.
    edit.setCharCase(quorvel::TEditCharCase::ecUpperCase);
    QCOMPARE(edit.charMarks(), marks);
    // Any other text leaves them behind.
    edit.setText(QStringLiteral("ab 12 cd 34"));
    QCOMPARE(edit.charMarks(), TCharMarks{});
}

void PasteAndMarksTest::marksArePaintedUnderTheirCharactersOnly()
{
    for (const bool bold : {false, true}) {
        TCaseEdit edit;
        edit.setReadOnly(true);
        edit.setBold(bold);
        edit.resize(400, 25);
        edit.setText(QStringLiteral("0123 4567 89ab cdef"));
        const QImage plain = edit.grab().toImage();
        TCharMarks marks;
        marks.Underlined = {6};
        edit.setCharMarks(marks);
        const QImage underlined = edit.grab().toImage();
        const QList<int> columns = DifferingColumns(plain, underlined);
        QVERIFY(!columns.isEmpty());
        const auto [left, width] = edit.CharacterSpan(6);
        QVERIFY2(columns.constFirst() >= left - 1 && columns.constLast() <= left + width,
                 qPrintable(QStringLiteral("columns %1..%2, character %3+%4")
                                .arg(columns.constFirst())
                                .arg(columns.constLast())
                                .arg(left)
                                .arg(width)));
        // The span is where the glyph is drawn: another digit there changes only those columns.
        edit.setCharMarks({});
        edit.setText(QStringLiteral("0123 4867 89ab cdef"));
        const QList<int> glyph = DifferingColumns(plain, edit.grab().toImage());
        QVERIFY(!glyph.isEmpty());
        QVERIFY2(glyph.constFirst() >= left - 1 && glyph.constLast() <= left + width,
                 qPrintable(QStringLiteral("glyph %1..%2, character %3+%4")
                                .arg(glyph.constFirst())
                                .arg(glyph.constLast())
                                .arg(left)
                                .arg(width)));
        // Neighbouring spans meet without overlapping.
        const auto [left5, width5] = edit.CharacterSpan(5);
        QCOMPARE(left5 + width5, left);
    }
}

QTEST_MAIN(PasteAndMarksTest)
#include "tst_PasteAndMarks.moc"
