// Driving the program's windows as a person does: an entry picked from a
// combo box, a list row, its check box or the entry reading a text clicked
// with the mouse, text typed key by key.  For the tests of the program's
// windows (it needs the core's controls).
#pragma once

#include "core/controls.h"

#include <QApplication>
#include <QListWidget>
#include <QStyle>
#include <QtTest>

namespace zan::test {

// Chooses the entry `text` of an enabled combo box, as a person picking it
// from its list (the box raises Click).
inline void choose(ComboBox* combo, const QString& text)
{
    const int index = combo->findText(text);
    QVERIFY2(index >= 0, qPrintable(text));
    QVERIFY2(combo->isEnabled(), qPrintable(combo->objectName()));
    QVERIFY(combo->setListIndex(index));
}

// The row of a list showing `text` (the first one).
inline int rowOf(const ListBox* list, const QString& text)
{
    for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->text() == text)
            return i;
    return -1;
}

// Clicks a row's check box with the mouse.
inline void clickCheck(ListBox* list, int row)
{
    QVERIFY(row >= 0 && row < list->count());
    list->scrollToItem(list->item(row));
    const QRect r = list->visualItemRect(list->item(row));
    const int box = list->style()->pixelMetric(QStyle::PM_IndicatorWidth) / 2 + 4;
    const QPoint at(list->isRightToLeft() ? r.right() - box : r.left() + box, r.center().y());
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
}

// Clicks a row (its text, not its check box).
inline void clickRow(ListBox* list, int row)
{
    QVERIFY(row >= 0 && row < list->count());
    list->scrollToItem(list->item(row));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(row)).center());
    QCOMPARE(list->currentRow(), row);
}

// Clicks the entry of a list that reads `text` (the first one), scrolled
// into view first.
inline void clickEntry(QListWidget* list, const QString& text)
{
    QListWidgetItem* item = list->findItems(text, Qt::MatchExactly).value(0);
    QVERIFY2(item, qPrintable(text));
    list->scrollToItem(item);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(item).center());
}

// Types any text, Arabic included, key by key into a control.
inline void typeText(QWidget* w, const QString& text)
{
    for (QChar c : text)
        QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

inline QStringList checkedRows(const ListBox* list)
{
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        if (list->Selected(i))
            out << list->item(i)->text();
    return out;
}

}  // namespace zan::test
