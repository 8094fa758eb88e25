/*
 * Provides a panel base that names itself Frame2 and starts hidden, and a built-in panel that lays
 * out, in twips, a six-tab grade strip, the grade frame with a disabled grade combo, and five
 * subject options. The main window's load drives it through the grade methods. Grades count from 1
 * and tabs from 0, so each method shifts by one. Tab clicks come back through SSTab1_Click, which
 * sets the owner's panel mode and the combo's grade name.
 */
#include "core/reportpanel.h"

#include "core/app.h"
#include "core/controls.h"
#include "core/formbuilder.h"
#include "core/mune.h"

#include <QRadioButton>

namespace zan {

ReportPanel::ReportPanel(mune* owner) : QFrame(owner), m_owner(owner)
{
    setObjectName(QStringLiteral("Frame2"));
    hide();
}

ReportPanel::~ReportPanel() = default;

BuiltInReportPanel::BuiltInReportPanel(mune* owner) : ReportPanel(owner)
{
    twips::setGeometry(this, 0, 0, 9000, 6000);
    const FormBuilder f(this);
    SSTab1 = f.tabs(QStringLiteral("SSTab1"), GradeTabs, 120, 120, 8760, 600);
    // This connection is what makes a tab change from selectGradeTab run SSTab1_Click.
    connect(SSTab1, &TabStrip::Click, this, &BuiltInReportPanel::SSTab1_Click);

    Frame3 = f.panel(QStringLiteral("Frame3"), 120, 120, 8760, 1500);
    Combo1 = f.in(Frame3).combo(QStringLiteral("Combo1"), 4500, 300, 3000, 360);
    Combo1->setEnabled(false);

    Option14 = f.option(QStringLiteral("Option14"), QStringLiteral("التربية الفنيه"), 7200, 4000, 1600, 360);
    Option15 = f.option(QStringLiteral("Option15"), QStringLiteral(" التربية البدنيه"), 5500, 4000, 1600, 360);
    Option18 = f.option(QStringLiteral("Option18"), QStringLiteral("تاريخ"), 3800, 4000, 1600, 360);
    Option19 = f.option(QStringLiteral("Option19"), QStringLiteral("جغرافيا"), 2100, 4000, 1600, 360);
    Option20 = f.option(QStringLiteral("Option20"), QStringLiteral("انجليزي"), 400, 4000, 1600, 360);
}

void BuiltInReportPanel::clearGradeTabs()
{
    for (int i = 0; i < GradeTabs; ++i) {
        SSTab1->setTabCaption(i, QString());
        SSTab1->setTabVisible(i, false);
    }
    twips::setTop(Frame3, 900);
}

void BuiltInReportPanel::adaptForAdultEducation()
{
    Option18->hide();
    Option14->hide();
    Option15->hide();
    Option20->hide();
    Option19->setText(QStringLiteral("الاجتماعيات"));
}

void BuiltInReportPanel::addGrade(const QString& name)
{
    Combo1->AddItem(name);
}

void BuiltInReportPanel::showGradeTab(int grade)
{
    SSTab1->setTabVisible(grade - 1, true);
}

void BuiltInReportPanel::showGradeName(const QString& name)
{
    Combo1->setText(name);
}

bool BuiltInReportPanel::selectGradeTab(int grade)
{
    // Grade 3 selects tab index 2, and the strip's result is passed back unchanged.
    return SSTab1->setTab(grade - 1);
}

void BuiltInReportPanel::SSTab1_Click(int)
{
    // Tab() + 1 turns the tab index back into a grade: tab 0 gives grade 1, and that grade's name
    // from the shared grade table then fills Combo1.
    owner().setPanelMode(gradeMode(SSTab1->Tab() + 1));
    Combo1->setText(app().gradeClassNames.grade(SSTab1->Tab() + 1));
}

}  // namespace zan
