// A program folder for the skill entry window's tests: a temporary folder
// made the program folder, with an empty ministry system for the test to
// fill (FixtureDb on `ministry`), the school folder "b" for the student lists
// the test adds, and the settings the start-up would have read (the ministry
// database, school key "b").  The grade and class names are the test's.
//
//   SkillsFolder folder;
//   auto fx = sample::FixtureDb::open(folder.ministry); ...
//   folder.addStudents("الاول-أ.mdb", {{"1001", "احمد علي"}});
//   app().gradeClassNames.set(1, 0, "الاول"); ...
//   Form2* w = openForm2();
#pragma once

#include "core/app.h"
#include "core/controls.h"
#include "platform/db/db.h"
#include "platform/win/paths.h"
#include "sample.h"
#include "skills/Form2.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace zan::test {

class SkillsFolder {
public:
    SkillsFolder()
    {
        App::reset();
        win::setProgramFolder(program());
        QDir(program()).mkpath(QStringLiteral("b"));
        const auto system =
            sample::writeEmptyMinistrySystem(program(), {{QStringLiteral("مدرسة"), QStringLiteral("B")}});
        ministry = system.databases.value(0);
        AppSettings& s = app().appSettings;
        s.ministryDbPath = QStringLiteral("C:\\MAAR95\\mbaref.mdb").leftJustified(AppSettings::MinistryDbPathWidth);
        s.schoolLetter = QStringLiteral("b");
    }

    ~SkillsFolder()
    {
        App::reset();
        db::Database::release(ministry);
    }

    SkillsFolder(const SkillsFolder&) = delete;
    SkillsFolder& operator=(const SkillsFolder&) = delete;

    bool isValid() const { return m_dir.isValid() && !ministry.isEmpty(); }
    QString program() const { return m_dir.path(); }

    // A student list of the school folder made from the template, its NAME
    // rows (number, name) all of `className`.
    void addStudents(const QString& file, const QList<QPair<QString, QString>>& students,
                     const QString& className = {})
    {
        const QString path = program() + QStringLiteral("/b/") + file;
        QVERIFY(QFile::copy(QStringLiteral(ZAN_PROGRAM_DIR "/master.mdd"), path));
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
        auto db = db::Database::open(path);
        for (const auto& s : students)
            db->execute(
                QStringLiteral("INSERT INTO \"NAME\" (\"اسم الفصل\", \"رقم الطالب\", \"اسم الطالب\") VALUES (?, ?, ?)"),
                {className, s.first, s.second});
    }

    QString ministry;  // native path of the ministry database

private:
    QTemporaryDir m_dir;
};

// The skill entry window, shown and active.
inline skills::Form2* openForm2()
{
    auto* w = qobject_cast<skills::Form2*>(app().showWindow(QStringLiteral("Form2")));
    if (w && !QTest::qWaitForWindowActive(w))
        qWarning("the skill entry window did not become active");
    return w;
}

inline void click(QWidget* w)
{
    QTest::mouseClick(w, Qt::LeftButton);
}

// A click on item `row` of a list, which makes it current.
inline void clickItem(ListBox* list, int row)
{
    QVERIFY(row < list->count());
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(row)).center());
    QCOMPARE(list->currentRow(), row);
}

}  // namespace zan::test
