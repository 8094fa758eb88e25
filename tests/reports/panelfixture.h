// A sample school with the main window open on it and the real report
// panel: a SampleSchool (program_folder.h) whose program folder also gets
// the shipped report folders and, unless asked not to, its working
// databases made by the rebuild icon, as after a first rebuild.
//
//   ScriptedDialogs dialogs;
//   PanelSchool school;                       // ordinary, grades 1..6, classes أ ب ج
//   QVERIFY(school.open());
//   school.panel->Command6->click();
//
// The sample names grades "الاول" .. "السادس" and classes "أ", "ب", "ج".
#pragma once

#include "core/app.h"
#include "core/controls.h"
#include "core/mune.h"
#include "platform/db/db.h"
#include "platform/report/control.h"
#include "platform/report/preview.h"
#include "platform/win/paths.h"
#include "reports/frame2.h"
#include "reports/windows.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QtTest>

#include "program_folder.h"
#include "sample.h"
#include "scripted_dialogs.h"

namespace zan::test {

class PanelSchool : public SampleSchool {
public:
    studentreports::Frame2* panel = nullptr;

    PanelSchool() { options.schools[0].classesPerGrade = 3; }

    static sample::SampleOptions withGrades(const QList<int>& grades)
    {
        sample::SampleOptions o = ProgramFolder::oneSchool(3);
        o.schools[0].classesPerGrade = 3;
        o.schools[0].grades = grades;
        return o;
    }

    // The shipped report folders and the report library's windows, then the
    // sample school opened (and rebuilt) as SampleSchool::open does.
    bool open(bool rebuild = true)
    {
        if (!folder.isValid() || !copyShippedFolders(folder.path()))
            return false;
        studentreports::registerWindows(app());
        if (!SampleSchool::open(rebuild))
            return false;
        panel = qobject_cast<studentreports::Frame2*>(main->Frame2);
        if (!panel) {
            qWarning("the main window has no report panel of the report library");
            return false;
        }
        return true;
    }

    report::ReportControl& cr() const { return *main->cr; }

    // One field of every row of table NAME of a list file in the school
    // folder, in table order.
    QStringList column(const QString& listFile, const QString& field) const
    {
        QStringList values;
        auto db = db::Database::open(school(listFile), db::Database::Mode::ReadOnly);
        auto rs = db->openRecordset(QStringLiteral("NAME"));
        for (rs->moveFirst(); !rs->eof(); rs->moveNext())
            values << rs->field(field).toText();
        rs.reset();
        db.reset();
        db::Database::release(school(listFile));
        return values;
    }
    QStringList studentsOf(const QString& listFile) const { return column(listFile, QStringLiteral("اسم الطالب")); }

    ~PanelSchool() { report::ReportPreview::closeAll(); }
};

// A grade tab chosen by the user, and a subject option clicked.
inline void chooseTab(studentreports::Frame2* panel, int grade)
{
    QTabBar* bar = panel->SSTab1->bar();
    const QRect tab = bar->tabRect(grade - 1);
    QVERIFY2(tab.isValid(), qPrintable(QStringLiteral("no tab for grade %1").arg(grade)));
    QTest::mouseClick(bar, Qt::LeftButton, {}, tab.center());
    QCOMPARE(panel->SSTab1->Tab(), grade - 1);
}

inline void chooseSubject(studentreports::Frame2* panel, int option)
{
    QRadioButton* o = panel->subjectOption(option);
    QVERIFY(o);
    QVERIFY2(o->isEnabled(), qPrintable(QStringLiteral("Option%1 is disabled").arg(option)));
    QTest::mouseClick(o, Qt::LeftButton, {}, QPoint(o->width() - 8, o->height() / 2));
    QVERIFY(o->isChecked());
}

}  // namespace zan::test
