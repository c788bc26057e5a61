// The radio group: selection by index (clamped), by click and by arrow keys, one change signal each.
#include "RadioGroup.h"

#include <QRadioButton>
#include <QtTest>

using quorvel::TRadioGroup;

class RadioGroupTest : public QObject
{
    Q_OBJECT

private slots:
    void itemIndexIsClamped_data();
    void itemIndexIsClamped();
    void clicksAndArrowsSelect();
};

void RadioGroupTest::itemIndexIsClamped_data()
{
    QTest::addColumn<int>("requested");
    QTest::addColumn<int>("selected");
    QTest::newRow("in range") << 2 << 2;
    QTest::newRow("past the end selects the last") << 7 << 3;
    QTest::newRow("minus one is none") << -1 << -1;
    QTest::newRow("negative is none") << -5 << -1;
}

void RadioGroupTest::itemIndexIsClamped()
{
    QFETCH(int, requested);
    QFETCH(int, selected);
    TRadioGroup group;
    group.setItems({"0", "2", "4", "8"});
    group.setItemIndex(0);
    QSignalSpy changes(&group, &TRadioGroup::itemIndexChanged);
    group.setItemIndex(requested);
    QCOMPARE(group.itemIndex(), selected);
    for (int i = 0; i < 4; ++i) {
        QCOMPARE(group.button(i)->isChecked(), i == selected);
    }
    group.setItemIndex(requested); // unchanged: no signal
    QCOMPARE(changes.count(), selected == 0 ? 0 : 1);
}

void RadioGroupTest::clicksAndArrowsSelect()
{
    TRadioGroup group;
    group.setItems({"0", "2", "4", "8"});
    group.setColumns(4);
    group.resize(185, 38);
    group.setItemIndex(3);
    QSignalSpy changes(&group, &TRadioGroup::itemIndexChanged);
    group.button(1)->click();
    QCOMPARE(group.itemIndex(), 1);
    group.button(1)->click(); // clicking the selected item keeps it
    QCOMPARE(group.itemIndex(), 1);
    QVERIFY(group.button(1)->isChecked());
    QTest::keyClick(group.button(1), Qt::Key_Right);
    QCOMPARE(group.itemIndex(), 2);
    QTest::keyClick(group.button(2), Qt::Key_Left);
    QTest::keyClick(group.button(1), Qt::Key_Left);
    QTest::keyClick(group.button(0), Qt::Key_Left); // wraps to the last
    QCOMPARE(group.itemIndex(), 3);
    QCOMPARE(changes.count(), 5);
    // Only the selected item is a Tab stop.
    QVERIFY((group.button(3)->focusPolicy() & Qt::TabFocus) != 0);
    QVERIFY((group.button(0)->focusPolicy() & Qt::TabFocus) == 0);
}

QTEST_MAIN(RadioGroupTest)
#include "tst_RadioGroup.moc"
