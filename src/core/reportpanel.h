// The main window's report panel, as the main window sees it.
//
// The panel (the frame Frame2 with its tabs, options, combo boxes and
// buttons, and the procedures chek, cheklel, comboz and the tab handling)
// belongs to the student reports, but it lives inside the main window and
// the main window's load sets it up: it empties and hides the six grade
// tabs, puts Frame3 in place, runs the subject logic, adapts the subject
// options of an adult-education school and fills the grade list and tabs.
// ReportPanel is what that load and the window's resize need of it:
//  - the controls the load touches, by the names the panel gives them
//    (SSTab1, Frame3, Combo1, Option14, Option15, Option18, Option19,
//    Option20), set by the concrete panel's constructor;
//  - the procedures the load calls (chek, cheklel, comboz) and the toolbar
//    icon "تقارير الطلاب" (Image22_Click).
// The panel itself is the frame Frame2: a child of the main window, hidden
// until the toolbar opens it, centred by the main window's resize.
//
// The report library registers its panel with App::setReportPanelFactory.
// Without it the main window makes BuiltInReportPanel: just the controls
// above, so that the main window's load runs whole; its tab handling sets
// panelMode and the grade combo, and its procedures do nothing else.
#pragma once

#include <QFrame>

class QComboBox;
class QRadioButton;

namespace zan {

class TabStrip;
class mune;

class ReportPanel : public QFrame {
    Q_OBJECT
public:
    // The panel is made for, and parented to, the main window.
    explicit ReportPanel(mune* owner);
    ~ReportPanel() override;

    // ---- controls the main window's load touches (set by the subclass)
    TabStrip* SSTab1 = nullptr;     // six grade tabs, 0..5 for grades 1..6
    QFrame* Frame3 = nullptr;       // the grade and class frame
    QComboBox* Combo1 = nullptr;    // grade names
    QRadioButton* Option14 = nullptr;  // "التربية الفنيه"
    QRadioButton* Option15 = nullptr;  // " التربية البدنيه"
    QRadioButton* Option18 = nullptr;  // "تاريخ"
    QRadioButton* Option19 = nullptr;  // "جغرافيا"
    QRadioButton* Option20 = nullptr;  // "انجليزي"

    // ---- procedures
    // The subject logic of an ordinary school and of an adult-education
    // school for the current panelMode.
    virtual void chek() = 0;
    virtual void cheklel() = 0;
    // Refills the class list for the grade named in Combo1.
    virtual void comboz() = 0;
    // The toolbar icon "تقارير الطلاب".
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

    void chek() override {}
    void cheklel() override {}
    void comboz() override {}
    void Image22_Click() override {}

    // panelMode := tab + 1 and Combo1 shows that grade's name.
    void SSTab1_Click(int previousTab);
};

}  // namespace zan
