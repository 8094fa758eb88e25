// A sample school with the main window open on it and the real report
// panel: the program folder gets the shipped report folders, the sample
// ministry system, the school's settings (key "a") and, unless asked not to,
// its working databases made by the rebuild icon, as after a first
// rebuild.
//
//   ScriptedDialogs dialogs;
//   PanelSchool school;                       // ordinary, grades 1..6, classes أ ب ج
//   QVERIFY(school.open(dialogs));
//   school.panel->Command6->click();
//
// The sample names grades "الاول" .. "السادس" and classes "أ", "ب", "ج".
#pragma once

#include "core/app.h"
#include "core/controls.h"
#include "core/form123.h"
#include "core/mune.h"
#include "core/settings.h"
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

class PanelSchool {
public:
    static inline const QString kKey = QStringLiteral("a");
    static inline const QStringList kReportFolders = {"one", "tow", "three", "for", "fif", "six",
                                                       "bdnea", "lone", "ltow", "lthree", "REPORT"};

    ProgramFolder folder;
    sample::SampleOptions options;
    QString adultFlag = QStringLiteral("no");
    mune* main = nullptr;
    reports::Frame2* panel = nullptr;

    PanelSchool()
    {
        options = ProgramFolder::oneSchool(3);
        options.schools[0].classesPerGrade = 3;
    }

    static sample::SampleOptions withGrades(const QList<int>& grades)
    {
        sample::SampleOptions o = ProgramFolder::oneSchool(3);
        o.schools[0].classesPerGrade = 3;
        o.schools[0].grades = grades;
        return o;
    }

    // Writes the folder and opens the main window; `rebuild`: then makes the
    // working databases with the rebuild icon, its question answered on
    // `dialogs`.  False when something could not be made.
    bool open(ScriptedDialogs& dialogs, bool rebuild = true)
    {
        if (!folder.isValid())
            return false;
        const QDir shipped(QStringLiteral(ZAN_PROGRAM_DIR));
        for (const QString& sub : kReportFolders) {
            QDir(folder.path()).mkpath(sub);
            for (const QString& f : QDir(shipped.filePath(sub)).entryList(QDir::Files))
                QFile::copy(shipped.filePath(sub + u'/' + f), folder.file(sub + u'/' + f));
        }
        folder.writeMinistry(options);
        writeSchoolSettings(folder.path(), kKey, SchoolSettings{adultFlag, QStringLiteral("المرشد")});
        reports::registerWindows(app());
        Form123* start = app().form123();
        if (!start || !start->handedOver() || !app().mainWindow()) {
            qWarning("the main window did not open");
            return false;
        }
        main = app().mainWindow();
        panel = qobject_cast<reports::Frame2*>(main->Frame2);
        if (!panel) {
            qWarning("the main window has no report panel of the report library");
            return false;
        }
        main->show();
        if (rebuild) {
            dialogs.answer(win::vbOK);  // the rebuild's question
            if (options.schools[0].class21Students > 0)
                dialogs.answer(win::vbOK);  // students of class 21 are in no class list
            QTest::mouseClick(main->Image11, Qt::LeftButton);
            if (main->rebuildPending()) {
                qWarning("the rebuild did not run");
                return false;
            }
        }
        return true;
    }

    // The school folder as the panel names it (the key as the start-up
    // window chose it), and a native path in it.
    QString schoolText() const { return win::joinWin(win::programFolder(), app().appSettings.schoolLetter); }
    QString school(const QString& file = {}) const
    {
        return win::nativePath(file.isEmpty() ? schoolText() : win::joinWin(schoolText(), file));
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
inline void chooseTab(reports::Frame2* panel, int grade)
{
    QTabBar* bar = panel->SSTab1->bar();
    const QRect tab = bar->tabRect(grade - 1);
    QVERIFY2(tab.isValid(), qPrintable(QStringLiteral("no tab for grade %1").arg(grade)));
    QTest::mouseClick(bar, Qt::LeftButton, {}, tab.center());
    QCOMPARE(panel->SSTab1->Tab(), grade - 1);
}

inline void chooseSubject(reports::Frame2* panel, int option)
{
    QRadioButton* o = panel->subjectOption(option);
    QVERIFY(o);
    QVERIFY2(o->isEnabled(), qPrintable(QStringLiteral("Option%1 is disabled").arg(option)));
    QTest::mouseClick(o, Qt::LeftButton, {}, QPoint(o->width() - 8, o->height() / 2));
    QVERIFY(o->isChecked());
}

}  // namespace zan::test
