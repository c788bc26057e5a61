// The case-mode edit and the validating reference edit: conversion, keyboard filtering, paste stripping.
#include "CaseEdit.h"
#include "ValidateEdit.h"

#include <QApplication>
#include <QClipboard>
#include <QtTest>

using quorvel::TCaseEdit;
using quorvel::TEditCharCase;
using quorvel::TValidateEdit;

Q_DECLARE_METATYPE(TEditCharCase)

namespace {
const QString kHexChars = QStringLiteral(" 0123456789ABCDEFabcdef");
}

class EditsTest : public QObject
{
    Q_OBJECT

private slots:
    void caseModeConvertsAssignedAndTypedText_data();
    void caseModeConvertsAssignedAndTypedText();
    void changingTheModeConvertsTheHeldText();
    void readOnlyFieldStillConverts();
    void referenceEditFiltersTyping_data();
    void referenceEditFiltersTyping();
    void referenceEditLetsControlKeysPass();
    void referenceEditStripsPastedText_data();
    void referenceEditStripsPastedText();
};

void EditsTest::caseModeConvertsAssignedAndTypedText_data()
{
    QTest::addColumn<TEditCharCase>("mode");
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("expected");
    QTest::newRow("normal keeps") << TEditCharCase::ecNormal << "AbC 12-x"
                                  << "AbC 12-x";
    QTest::newRow("lower") << TEditCharCase::ecLowerCase << "AbC 12-X"
                           << "abc 12-x";
    QTest::newRow("upper") << TEditCharCase::ecUpperCase << "aBc 12-x"
                           << "ABC 12-X";
}

void EditsTest::caseModeConvertsAssignedAndTypedText()
{
    QFETCH(TEditCharCase, mode);
    QFETCH(QString, input);
    QFETCH(QString, expected);

    TCaseEdit assigned;
    assigned.setCharCase(mode);
    assigned.setText(input);
    QCOMPARE(assigned.text(), expected);

    TCaseEdit typed;
    typed.setCharCase(mode);
    QTest::keyClicks(&typed, input);
    QCOMPARE(typed.text(), expected);
}

void EditsTest::changingTheModeConvertsTheHeldText()
{
    TCaseEdit edit;
    edit.setText(QStringLiteral("Ab Cd"));
    QSignalSpy changes(&edit, &TCaseEdit::textChanged);
    edit.setCharCase(TEditCharCase::ecUpperCase);
    QCOMPARE(edit.text(), QStringLiteral("AB CD"));
    edit.setCharCase(TEditCharCase::ecLowerCase);
    QCOMPARE(edit.text(), QStringLiteral("ab cd"));
    // Back to normal keeps what is held; the same mode again changes nothing.
    edit.setCharCase(TEditCharCase::ecNormal);
    edit.setCharCase(TEditCharCase::ecNormal);
    QCOMPARE(edit.text(), QStringLiteral("ab cd"));
    QCOMPARE(changes.count(), 2);
}

void EditsTest::readOnlyFieldStillConverts()
{
    TCaseEdit edit;
    edit.setReadOnly(true);
    edit.setCharCase(TEditCharCase::ecLowerCase);
    edit.setText(QStringLiteral("DEADBEEF É"));
    QCOMPARE(edit.text(), QStringLiteral("deadbeef é"));
    QVERIFY(!edit.bold());
    edit.setBold(true);
    QVERIFY(edit.bold());
}

void EditsTest::referenceEditFiltersTyping_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("expected");
    QTest::newRow("g refused") << "g"
                               << "";
    QTest::newRow("x refused") << "x"
                               << "";
    QTest::newRow("minus refused") << "-"
                                   << "";
    QTest::newRow("A then B lower-cased") << "AB"
                                          << "ab";
    QTest::newRow("digits and space kept") << "12 ef"
                                           << "12 ef";
    QTest::newRow("refused between kept") << "a1g-2Z"
                                          << "a12";
}

void EditsTest::referenceEditFiltersTyping()
{
    QFETCH(QString, typed);
    QFETCH(QString, expected);
    TValidateEdit edit;
    edit.setCheckChars(kHexChars);
    edit.setCharCase(TEditCharCase::ecLowerCase);
    QTest::keyClicks(&edit, typed);
    QCOMPARE(edit.text(), expected);
    QCOMPARE(edit.cursorPosition(), expected.size());
}

void EditsTest::referenceEditLetsControlKeysPass()
{
    TValidateEdit edit;
    edit.setCheckChars(kHexChars);
    QTest::keyClicks(&edit, QStringLiteral("abc"));
    QTest::keyClick(&edit, Qt::Key_Backspace);
    QTest::keyClick(&edit, Qt::Key_Home);
    QTest::keyClicks(&edit, QStringLiteral("9"));
    QCOMPARE(edit.text(), QStringLiteral("9ab"));
}

void EditsTest::referenceEditStripsPastedText_data()
{
    QTest::addColumn<QString>("held");
    QTest::addColumn<int>("cursor");
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<int>("expectedCursor");
    QTest::newRow("prefix and dash") << "" << 0 << "0xAB-CD"
                                     << "0abcd" << 5;
    QTest::newRow("into the middle") << "12" << 1 << "z-3"
                                     << "132" << 2;
    QTest::newRow("nothing allowed") << "ab" << 2 << "xyz"
                                     << "ab" << 2;
}

void EditsTest::referenceEditStripsPastedText()
{
    QFETCH(QString, held);
    QFETCH(int, cursor);
    QFETCH(QString, pasted);
    QFETCH(QString, expected);
    QFETCH(int, expectedCursor);
    TValidateEdit edit;
    edit.setCheckChars(kHexChars);
    edit.setCharCase(TEditCharCase::ecLowerCase);
    edit.setText(held);
    edit.setCursorPosition(cursor);
    QApplication::clipboard()->setText(pasted);
    edit.paste();
    QCOMPARE(edit.text(), expected);
    QCOMPARE(edit.cursorPosition(), expectedCursor);
}

QTEST_MAIN(EditsTest)
#include "tst_Edits.moc"
