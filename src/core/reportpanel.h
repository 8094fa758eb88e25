// The main window's report panel, as the main window sees it.
//
// The panel (the frame Frame2 with its tabs, options, combo boxes and
// buttons, and the procedures chek, cheklel, comboz and the tab handling)
// belongs to the student reports, but it lives inside the main window and
// the main window's load sets it up.  ReportPanel is what that load, the
// toolbar and the window's resize ask of it, as intents; how the panel
// carries them out, and which controls it has, is its own business.  Its
// controls carry their names as object names (SSTab1, Frame3, Combo1,
// Option14 ...), so that tests and readers find them by name.
//
// The load, in its order:
//  1. clearGradeTabs(): the six grade tabs emptied and hidden, the grade
//     frame at its place;
//  2. chek() or cheklel() for the first panelMode, by the school's kind;
//  3. adaptForAdultEducation() for an adult-education school;
//  4. the grade list: addGrade() for each named grade in grade order,
//     showGradeTab() for each of those of grades 1 .. 6 (a school without
//     upper grades), then the grade shown (showGradeName(), which lists its
//     classes, or comboz()) and its tab selected (selectGradeTab()).
// The panel itself is the frame Frame2: a child of the main window, hidden
// until the toolbar opens it, centred by the main window's resize.
//
// The report library registers its panel with App::setReportPanelFactory.
// Without it the main window makes BuiltInReportPanel: a grade tab strip,
// the grade frame with its grade list and the five subject options an
// adult-education school changes, so that the main window's load runs
// whole; its tab handling sets panelMode and the grade list, and its
// procedures do nothing else.
#pragma once

#include <QFrame>

class QRadioButton;

namespace zan {

class ComboBox;
class TabStrip;
class mune;

class ReportPanel : public QFrame {
    Q_OBJECT
public:
    // Grades 1 .. 6 have a tab each.
    static constexpr int GradeTabs = 6;

    // The panel is made for, and parented to, the main window.
    explicit ReportPanel(mune* owner);
    ~ReportPanel() override;

    // ---- the main window's load
    // Every grade tab without a caption and hidden; the grade frame Frame3
    // at Top 900.
    virtual void clearGradeTabs() = 0;
    // An adult-education school: the subjects it does not teach (art,
    // physical education, history, English) hidden, and geography named
    // "الاجتماعيات".
    virtual void adaptForAdultEducation() = 0;
    // A named grade added at the end of the grade list.
    virtual void addGrade(const QString& name) = 0;
    // The tab of grade 1 .. 6 shown.
    virtual void showGradeTab(int grade) = 0;
    // The grade list shows `name`; a change of its text lists the grade's
    // classes, as a person's typing does.
    virtual void showGradeName(const QString& name) = 0;
    // Selects the tab of grade 1 .. 6, which runs the tab handling when the
    // selection changes; false (nothing changes) for a grade without a tab.
    virtual bool selectGradeTab(int grade) = 0;

    // ---- procedures the program calls by name
    // The subject logic of an ordinary school and of an adult-education
    // school for the current panelMode.
    virtual void chek() = 0;
    virtual void cheklel() = 0;
    // Refills the class list for the grade the grade list shows.
    virtual void comboz() = 0;
    // The toolbar icon "تقارير الطلاب": shows the panel.
    virtual void Image22_Click() = 0;

    mune& owner() const { return *m_owner; }

private:
    mune* m_owner;
};

// The panel of a program built without the student reports.
class BuiltInReportPanel final : public ReportPanel {
    Q_OBJECT
public:
    explicit BuiltInReportPanel(mune* owner);

    void clearGradeTabs() override;
    void adaptForAdultEducation() override;
    void addGrade(const QString& name) override;
    void showGradeTab(int grade) override;
    void showGradeName(const QString& name) override;
    bool selectGradeTab(int grade) override;
    void chek() override {}
    void cheklel() override {}
    void comboz() override {}
    void Image22_Click() override {}

    // panelMode := the tab's grade and Combo1 shows that grade's name.
    void SSTab1_Click(int previousTab);

    TabStrip* SSTab1;  // grades 1 .. 6
    QFrame* Frame3;    // the grade frame
    ComboBox* Combo1;  // grade names
    QRadioButton* Option14;  // "التربية الفنيه"
    QRadioButton* Option15;  // " التربية البدنيه"
    QRadioButton* Option18;  // "تاريخ"
    QRadioButton* Option19;  // "جغرافيا"
    QRadioButton* Option20;  // "انجليزي"
};

}  // namespace zan
