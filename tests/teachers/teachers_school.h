// The sample school as the teacher windows' tests start it: a staff of about
// fifteen teachers (the sample writes a timetable database for them), the
// whole program open and rebuilt, the report files shipped beside it, and
// the teacher reports window opened by the main window's teacher icon.
#pragma once

#include "core/app.h"
#include "core/mune.h"
#include "teachers/jdwel.h"
#include "teachers/windows.h"

#include <QDir>
#include <QtTest>

#include <memory>

#include "program_folder.h"
#include "sample.h"
#include "scripted_dialogs.h"
#include "teachers_fixture.h"

namespace zan::test {

// nullptr (after a failed check) when the school cannot be opened.
inline teachers::jdwel* openTeacherReports(std::unique_ptr<SampleSchool>& school)
{
    sample::SampleOptions options = ProgramFolder::oneSchool(3);
    options.schools[0].staff = 24;
    school = std::make_unique<SampleSchool>(options);
    teachers::registerWindows(app());
    if (!copyShippedFolders(school->folder.path()))
        return nullptr;
    ScriptedDialogs dialogs;
    if (!school->open())
        return nullptr;
    QTest::mouseClick(school->main->Image00, Qt::LeftButton);
    return qobject_cast<teachers::jdwel*>(app().loadedWindow(teachers::jdwel::windowName()));
}

// A program folder whose school "a" has only a school database, with these
// staff register rows and the school's name, the report files shipped beside
// it and the teacher windows registered: for the windows that work on the
// register alone.
struct RegisterSchool {
    static inline const QString kSchoolName = QStringLiteral("مدرسة الفاروق الابتدائية");

    explicit RegisterSchool(const QList<StaffRow>& staff)
    {
        app().appSettings.schoolLetter = QStringLiteral("a");
        QDir(folder.path()).mkpath(QStringLiteral("a"));
        schoolDb = folder.file(QStringLiteral("a/school.mdb"));
        makeSchoolDb(schoolDb, staff);
        db::Database::open(schoolDb)->execute(QStringLiteral("INSERT INTO \"تنسيق\" (\"اسم المدرسة\", \"المدير\") "
                                                             "VALUES (?1, 'سعد المدير')"),
                                              {kSchoolName});
        copyShippedFolders(folder.path());
        teachers::registerWindows(app());
    }
    ~RegisterSchool() { db::Database::release(schoolDb); }

    std::shared_ptr<db::Database> db() const { return db::Database::open(schoolDb); }

    ProgramFolder folder;
    QString schoolDb;
};

}  // namespace zan::test
