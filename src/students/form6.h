// The student groups window Form6: exam committees, guidance groups and
// societies, each kind kept in a group database of its own in the school
// folder (students/groups.h).  Three large buttons choose the kind; the tabs
// fill groups with the students of a class (members), define the groups
// with their location and supervisor (groups), and print the group lists,
// class lists and cards through the report layer or export a group's
// members to Word (printing).
//
// The window opens in the exam committees: the kind whose title and rule
// the window has always shown at load.  A kind button sets the database,
// the titles (and so the rule) and the report pair together.
//
// Promises beyond what a person sees:
//  - Emptying a group, emptying every group of the kind and deleting a group
//    ask first (Yes/No naming the group or the kind); No changes nothing.
//  - Adding, removing, emptying and deleting each write in one transaction:
//    all of it or nothing.  Under the one-group rule a student is never put
//    into a second group, and a deleted group leaves no members behind.
//  - Adding needs a group of the kind in the group box: students are never
//    stored under a group that does not exist (an empty box included).
//  - A roster reads the kind's memberships once, not once per student.
//  - When the members tab comes up again after the printing tab changed its
//    boxes, its roster and member list are rebuilt for what the boxes show,
//    so an add always records the class the roster shows.
//  - The Word list names the group of the group box and lists that group's
//    members as read at the moment of the export.
//  - A database that cannot be read or written, a missing class list, a
//    report that cannot run or a Word document that cannot be written is
//    told in an Arabic message naming what failed; nothing is written
//    half-way.
#pragma once

#include "platform/db/db.h"
#include "students/groups.h"

#include <QString>
#include <QWidget>

#include <functional>
#include <memory>

class QFrame;
class QGroupBox;
class QPushButton;
class QRadioButton;

namespace zan {

class ComboBox;
class ImageBox;
class Label;
class ListBox;
class TabStrip;
class TextBox;

namespace report {
class ReportControl;
}

namespace students {

class Form6 : public QWidget {
    Q_OBJECT
public:
    static QString windowName();  // "Form6"
    // The count label's text for n members.
    static QString countText(int members);

    Form6();
    ~Form6() override;

    // Points the bindings at the school folder, opens in the exam
    // committees and fills every list.  What cannot be read is told; the
    // window opens with the rest.
    void Form_Load();

    GroupKind kind() const { return m_kind; }
    // The tab of each page (SSTab1's index).
    enum Tab { MembersTab = 0, GroupsTab = 1, PrintingTab = 2 };

    // ---- procedures
    void setKind(GroupKind kind);  // the kind buttons
    void fox();
    void comboz();
    void FT();

    // ---- handlers
    void Command14_Click();
    void Command15_Click();
    void Command13_Click();
    void Command9_Click();
    void SSTab1_Click(int previousTab);
    void Label6_Change();
    void Combo1_Click();
    void Combo2_Click();
    void Combo3_Click();
    void Command2_Click();  // add
    void Command1_Click();  // remove
    void Command5_Click();  // empty the group
    void Command6_Click();  // empty every group of the kind
    void List1_DblClick();
    void List2_DblClick();
    void List3_Click();
    void Command8_Click();  // save the group
    void Command4_Click();  // delete the group
    void Command3_Click();  // empty the boxes
    void Option4_Click();
    void Combo5_Click();
    void Combo4_Click();
    void Combo6_Click();
    void Combo6_Change();
    void Command12_Click();  // print
    void Command7_Click();   // Word list

    // The Word document last written by Command7 (native path), if any.
    const QString& lastWordList() const { return m_lastWordList; }

    // ---- data bindings (Windows path texts in the school folder)
    db::DataControl Data1;  // the class's student list, NAME
    db::DataControl Data2;  // the kind's group database, gma
    db::DataControl Data3;  // the kind's group database, bean
    db::DataControl Data4;  // gma.mdb, PRINTREPORT
    db::DataControl Data5;  // school.mdb, تنسيق

    // ---- controls
    QPushButton* Command14 = nullptr;  // exam committees
    QPushButton* Command15 = nullptr;  // guidance
    QPushButton* Command13 = nullptr;  // societies
    QPushButton* Command9 = nullptr;   // close
    TabStrip* SSTab1 = nullptr;
    QFrame* Page[3] = {};

    // Members tab.
    Label* Label4 = nullptr;
    ComboBox* Combo1 = nullptr;  // grade
    ComboBox* Combo2 = nullptr;  // class
    ListBox* List1 = nullptr;    // roster
    ComboBox* Combo3 = nullptr;  // group
    ListBox* List2 = nullptr;    // members
    Label* Label5 = nullptr;     // count
    QPushButton* Command2 = nullptr;
    QPushButton* Command1 = nullptr;
    QPushButton* Command5 = nullptr;
    QPushButton* Command6 = nullptr;

    // Groups tab.
    Label* Label6 = nullptr;
    ListBox* List3 = nullptr;
    TextBox* Text1 = nullptr;  // name
    TextBox* Text2 = nullptr;  // location
    TextBox* Text3 = nullptr;  // supervisor
    QPushButton* Command8 = nullptr;
    QPushButton* Command4 = nullptr;
    QPushButton* Command3 = nullptr;

    // Printing tab.
    Label* Label7 = nullptr;
    QGroupBox* Frame1 = nullptr;  // the three lists
    QRadioButton* Option3 = nullptr;
    QRadioButton* Option4 = nullptr;
    QRadioButton* Option5 = nullptr;
    ComboBox* Combo6 = nullptr;  // group
    ComboBox* Combo5 = nullptr;  // grade
    ComboBox* Combo4 = nullptr;  // class
    QGroupBox* Frame2 = nullptr;  // destination
    QRadioButton* Option1 = nullptr;
    QRadioButton* Option2 = nullptr;
    QPushButton* Command12 = nullptr;
    QPushButton* Command7 = nullptr;
    ImageBox* Image1 = nullptr;
    TextBox* Text4 = nullptr;  // hidden: the school name of تنسيق

    report::ReportControl* cr = nullptr;

private:
    void buildControls();
    void showPage();
    // The kind's group database, opened anew (the rebuild may have replaced
    // the file since); nullptr after telling the user what failed.
    std::unique_ptr<GroupDatabase> groupDatabase();
    // Rebuilds the roster of class `cls` of grade `grade` by the one-group
    // rule or the several-groups rule.
    // Each takes the kind's database opened by the action, or opens it
    // itself when given none.
    void comboz(GroupDatabase* g);
    void fillRoster(const QString& grade, const QString& cls, bool oneGroup, GroupDatabase* g);
    void listMembers(GroupDatabase* g);
    void showCount();
    void fillGroupBoxes(const QList<Group>& groups);
    // After a save or a delete: the group boxes and list anew, the first
    // group shown and listed on the members tab.
    void refillGroups(GroupDatabase& g);
    void tickAll(ListBox* list);
    void readSchoolName();
    // Opens the kind's database and makes `change` on it: the database, or
    // nullptr when it could not be opened or the change failed (told, with
    // `failure` naming what failed).
    std::unique_ptr<GroupDatabase> changeGroups(const QString& failure,
                                                const std::function<void(GroupDatabase&)>& change);
    // A Yes/No question, without an icon; true on Yes.
    static bool confirmed(const QString& question, const QString& title);
    void failed(const QString& what, const QString& detail);
    bool oneGroupRule() const;

    GroupKind m_kind = GroupKind::ExamCommittees;
    // What the members tab's lists were built for.
    QString m_rosterGrade, m_rosterClass, m_membersGroup;
    QString m_lastWordList;
};

}  // namespace students
}  // namespace zan
