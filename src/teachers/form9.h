// The individual teacher sheets "form9" (caption "تقارير مختارة"): the
// report files afrade\$*.rpt printed for each staff member the user ticks.
//
// For every ticked name, first to last, the one-row table "طباعة منفردة" of
// the school database is emptied and given the fields 1 to 43 of the first
// register row of that name (blanks trimmed), in one transaction, and the
// chosen report runs once on screen or on the printer with the school
// database as its data file 0.  A double click on the list ticks every name
// when the first is ticked and unticks them all otherwise.  The designer
// button opens the chosen report file in the report designer.
//
// A borderless window over its owner; the back button hides and unloads it,
// so every showing reads the names again with nothing ticked.
#pragma once

#include "platform/db/db.h"

#include <QWidget>

class QFrame;
class QPushButton;
class QRadioButton;

namespace zan {
class Label;
class ListBox;
namespace report {
class ReportControl;
}
}  // namespace zan

namespace zan::teachers {

class form9 : public QWidget {
    Q_OBJECT
public:
    static QString windowName() { return QStringLiteral("form9"); }
    static QString reportPattern() { return QStringLiteral("$*.rpt"); }

    form9();
    ~form9() override;

    // False (after a message) when the register cannot be read.
    bool Form_Load();

    void File1_Click();
    void List1_DblClick();
    void Command10_Click();  // print
    void Command8_Click();   // designer
    void Command7_Click();   // back
    void PRN();

    QFrame* Frame1;
    Label* Label1;           // the title
    ListBox* File1;          // the report files
    ListBox* List1;          // the staff, with check boxes
    QRadioButton* Option1;   // "على الشاشة"
    QRadioButton* Option2;   // "على الطابعة"
    QPushButton* Command8;   // "تحرير تقرير"
    QPushButton* Command10;  // print
    QPushButton* Command7;   // back
    report::ReportControl* cr;

    db::DataControl Data1;   // school.mdb, "طباعة منفردة"

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    // Puts the register row of `name` alone into "طباعة منفردة"; false after
    // a message when it cannot.
    bool stage(const QString& name);
};

}  // namespace zan::teachers
