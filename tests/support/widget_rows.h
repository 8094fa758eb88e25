// The rows of a list or combo box as a person reads them, first to last:
// for tests that compare what a window offers.
#pragma once

#include <QComboBox>
#include <QListWidget>
#include <QStringList>

namespace zan::test {

inline QStringList items(const QComboBox* box)
{
    QStringList out;
    for (int i = 0; i < box->count(); ++i)
        out << box->itemText(i);
    return out;
}

inline QStringList items(const QListWidget* list)
{
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out << list->item(i)->text();
    return out;
}

}  // namespace zan::test
