// The sample school as the teacher windows' tests start it: a staff of about
// fifteen teachers (the sample writes a timetable database for them), the
// whole program open and rebuilt, the report files shipped beside it, and
// the teacher reports window opened by the main window's teacher icon.
#pragma once

#include "core/app.h"
#include "core/mune.h"
#include "teachers/jdwel.h"
#include "teachers/windows.h"

#include <QtTest>

#include <memory>

#include "program_folder.h"
#include "sample.h"
#include "scripted_dialogs.h"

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

}  // namespace zan::test
