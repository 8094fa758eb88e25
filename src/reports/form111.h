// The skills sheet "Form111" (caption "استمارة تقويم طالب لكل مادة"): the
// skills of one subject of one grade, as the ministry database lists them,
// on a sheet the teacher fills in for a student.  The user picks a grade,
// a subject of that grade and, for a subject whose skills fall into several
// sections (لغتي), one section or all of them ("الكل"); the print copies
// those skills into the work table max of the program folder's
// dox\mharah.mdb and runs dox\123.rpt on it, on screen or on the printer.
// "تحرير" opens dox\123.rpt in the report designer.
//
// The main window's toolbar icon "ورقة متابعة" shows it.
//
// max holds one row per skill, fields by position: 0 grade name, 1 subject
// name, 2 skill text, 3 basic-skill mark (mhMUST), 4 skill number, 5 section
// name (empty when its code has no name), and 6 the word "أساسية" for a
// basic skill, for the sheet to print.  Beside it the one-row table
// "المدرسة" gives the sheet its heading: the school's name and year.
//
// Promises beyond what a person sees:
//  - The grade and subject lists offer only what the ministry database
//    holds, each entry keeping its own grade or subject number, so a sheet
//    never shows one grade's skills under another grade's name.
//  - A section code that has no name (or no code at all) is not offered;
//    its skills print under "الكل" with an empty section.
//  - max and "المدرسة" are refilled in one transaction before the run; a
//    print of a grade without subjects says so instead of running.
//
// Loaded at its first showing; its back button unloads it.
#pragma once

#include "platform/db/db.h"

#include <QList>
#include <QWidget>

class QPushButton;
class QRadioButton;

namespace zan {
class ComboBox;
namespace report {
class ReportControl;
}
}  // namespace zan

namespace zan::studentreports {

class Form111 : public QWidget {
    Q_OBJECT
public:
    static QString windowName() { return QStringLiteral("Form111"); }
    static QString allSections() { return QStringLiteral("الكل"); }
    // dox\123.rpt and dox\mharah.mdb of the program folder (Windows texts).
    static QString reportFile();
    static QString workDatabase();

    Form111();
    ~Form111() override;

    // False (after a message) when the ministry database cannot be read.
    bool Form_Load();
    void comboz();
    void Combo1_Click();
    void Combo5_Click();
    void Command1_Click();  // print
    void Command2_Click();  // designer
    void Command7_Click();  // back

    // The grade and subject numbers chosen, 0 when none.
    int gradeNumber() const;
    int subjectNumber() const;

    ComboBox* Combo1;  // grade
    ComboBox* Combo5;  // subject
    ComboBox* Combo2;  // section of لغتي
    QRadioButton* ps;  // "على الشاشة"
    QRadioButton* pp;  // "على الطابعة"
    QPushButton* Command1;
    QPushButton* Command2;
    QPushButton* Command7;
    report::ReportControl* cr;

    db::DataControl bata1;  // st_sofoof
    db::DataControl Data2;  // mw_mawaddata
    db::DataControl Data1;  // mad_mhar
    db::DataControl Data3;  // dox\mharah.mdb, max

private:
    // max and "المدرسة" refilled for the choice; false after telling what failed.
    bool fillWorkTables();

    QList<int> m_subjects;  // subject numbers of Combo5's entries
};

namespace form111texts {
QString noSubjects(const QString& grade);
QString readFailed(const QString& reason);
QString fillFailed(const QString& reason);
}  // namespace form111texts

}  // namespace zan::studentreports
