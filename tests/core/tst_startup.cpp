// The program's first minute as a school's staff meets it: the list of
// schools, the choice, zan.ini and <key>.ini byte for byte, the two
// questions of a school's first start, the school folder and the hand-over
// to the main window; a second copy refused before it writes anything; the
// faults of the ministry system's files told in Arabic.
#include "core/app.h"
#include "core/controls.h"
#include "core/form123.h"
#include "core/mune.h"
#include "platform/win/files.h"
#include "platform/win/fixedrecord.h"
#include "platform/win/paths.h"

#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QLockFile>
#include <QtTest>

#include <cerrno>

#include <sys/wait.h>
#include <unistd.h>

#include "file_faults.h"
#include "program_main.h"
#include "program_folder.h"
#include "sample.h"
#include "scripted_dialogs.h"
#include "test_files.h"

using namespace zan;
using zan::test::ProgramFolder;
using zan::test::readBytes;
using zan::test::recordField;
using zan::test::ScriptedDialogs;
using zan::test::writeBytes;
using zan::win::vbNo;
using zan::win::vbOK;
using zan::win::vbYes;

namespace {

QByteArray zanIni(const QString& picture, const QString& db, const QString& key, const QString& timetable)
{
    return recordField(picture, 250) + recordField(db, 49) + recordField(key, 1) + recordField(timetable, 200);
}

QByteArray keyIni(const QString& flag, const QString& counsellor)
{
    return recordField(flag, 3) + recordField(counsellor, 60);
}

const QString kPrompt = QStringLiteral("اكتب اسم المرشد الطلابي");
const QString kTimetable = QStringLiteral("C:\\Program Files\\PRT\\vbwintbl.mdb");

// The answers to a school's first start: not adult, counsellor left empty.
void answerFirstStart(ScriptedDialogs& dialogs)
{
    dialogs.answer(vbNo).input(QString());
}

// The program started again in the same folder: the school's first start
// answered, it reaches the main window.
void startsAnew()
{
    App::reset();
    registerCoreWindows(app());
    ScriptedDialogs later;
    answerFirstStart(later);
    QVERIFY(app().form123() && app().form123()->handedOver());
    QVERIFY(!app().ended());
}

}  // namespace

class TestStartup : public QObject {
    Q_OBJECT

private slots:
    void noSchool();
    void oneSchoolB();
    void threeSchoolsDoubleClickSecond();
    void doubleClickWithoutRow();
    void manySchoolsAllListed();
    void carryOver();
    void firstStartQuestions_data();
    void firstStartQuestions();
    void schoolFolderExists();
    void interruptedSwapIsPutBack();
    void secondCopyRefused();
    void staleLockThatCannotGoIsNamed();
    void ministryFilesMissing_data();
    void ministryFilesMissing();
    void unusableSchoolKey();
    void closingTheListEnds();
};

void TestStartup::noSchool()
{
    ProgramFolder folder;
    folder.writeMinistry(ProgramFolder::oneSchool());
    ScriptedDialogs dialogs;
    answerFirstStart(dialogs);

    Form123* start = app().form123();
    QVERIFY(start);
    QVERIFY(start->handedOver());
    QCOMPARE(start->List1->count(), 0);
    QVERIFY(!start->isVisible());
    QCOMPARE(start->Label1->text(), QStringLiteral("maaref.mdb"));

    QCOMPARE(readBytes(folder.file("zan.ini")),
             zanIni(folder.path() + "/mulan_02_800.jpg", "C:\\MAAR95\\maaref.mdb", "A", kTimetable));
    QCOMPARE(readBytes(folder.file("a.ini")), keyIni("no", kPrompt));
    QVERIFY(QFileInfo(folder.file("a")).isDir());
    QCOMPARE(app().appSettings.schoolLetter, QStringLiteral("A"));
    QCOMPARE(app().appSettings.ministryDbPath, QString("C:\\MAAR95\\maaref.mdb").leftJustified(49));
    QCOMPARE(app().schoolSettings.adultFlag, QStringLiteral("no "));

    mune* main = app().mainWindow();
    QVERIFY(main);
    QVERIFY(main->isVisible());
    QVERIFY(dialogs.verifyAllAnswered());
}

void TestStartup::oneSchoolB()
{
    ProgramFolder folder;
    folder.writeMinistry(ProgramFolder::keyedSchools({"B"}));
    ScriptedDialogs dialogs;
    dialogs.answer(vbYes).input(QStringLiteral("سالم عبدالله"));

    Form123* start = app().form123();
    QVERIFY(start && start->handedOver());
    QCOMPARE(start->schoolKeys, QStringList{"B"});
    QCOMPARE(start->schoolKey, QStringLiteral("b"));
    QCOMPARE(readBytes(folder.file("zan.ini")),
             zanIni(folder.path() + "/mulan_02_800.jpg", "C:\\MAAR95\\mbaref.mdb", "b", kTimetable));
    QCOMPARE(readBytes(folder.file("b.ini")), keyIni("yes", QStringLiteral("سالم عبدالله")));
    QVERIFY(QFileInfo(folder.file("b")).isDir());
    QVERIFY(app().schoolSettings.isAdult());
    QVERIFY(app().mainWindow());

    // The questions were asked as the school's staff see them.
    QCOMPARE(dialogs.calls().size(), 2);
    QCOMPARE(dialogs.calls().at(0).text, QStringLiteral("هل المدرسة تعليم كبار"));
    QCOMPARE(dialogs.calls().at(0).title, QStringLiteral("الرجاء الاختيار"));
    QCOMPARE(dialogs.calls().at(0).buttons(), int(zan::win::vbYesNo));
    QCOMPARE(dialogs.calls().at(1).text, kPrompt);
    QCOMPARE(dialogs.calls().at(1).title, QStringLiteral("الرجاء اكمال المعلومات"));
    QVERIFY(dialogs.calls().at(1).defaultText.isEmpty());
}

void TestStartup::threeSchoolsDoubleClickSecond()
{
    ProgramFolder folder;
    const auto options = ProgramFolder::keyedSchools({"A", "B", "C"});
    folder.writeMinistry(options);
    ScriptedDialogs dialogs;

    Form123* start = app().form123();
    QVERIFY(start);
    QVERIFY(!start->handedOver());
    start->show();
    QVERIFY(QTest::qWaitForWindowExposed(start));
    QCOMPARE(start->List1->count(), 3);
    for (int i = 0; i < 3; ++i)
        QCOMPARE(start->List1->item(i)->text(), options.schools.at(i).name);
    QCOMPARE(start->schoolKeys, (QStringList{"A", "B", "C"}));
    // The window says how a school is chosen.
    QVERIFY(start->Label5->isVisible());
    QCOMPARE(start->Label5->text(), Form123::doubleClickHint());

    // A single click changes nothing the user sees: only the hidden name.
    QListWidget* list = start->List1;
    const QPoint second = list->visualItemRect(list->item(1)).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, second);
    QCOMPARE(start->Label1->text(), QStringLiteral("mbaref.mdb"));
    QVERIFY(start->isVisible());
    QVERIFY(!app().mainWindow());
    QVERIFY(!QFile::exists(folder.file("zan.ini")));

    answerFirstStart(dialogs);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, second);
    QVERIFY(start->handedOver());
    QVERIFY(!start->isVisible());
    QCOMPARE(start->schoolKey, QStringLiteral("b"));
    QCOMPARE(readBytes(folder.file("zan.ini")),
             zanIni(folder.path() + "/mulan_02_800.jpg", "C:\\MAAR95\\mbaref.mdb", "b", kTimetable));
    QVERIFY(QFile::exists(folder.file("b.ini")));
    QVERIFY(app().mainWindow() && app().mainWindow()->isVisible());
    QVERIFY(dialogs.verifyAllAnswered());
}

void TestStartup::doubleClickWithoutRow()
{
    ProgramFolder folder;
    folder.writeMinistry(ProgramFolder::keyedSchools({"A", "B", "C"}));
    ScriptedDialogs dialogs;

    Form123* start = app().form123();
    QVERIFY(start);
    start->show();
    QVERIFY(QTest::qWaitForWindowExposed(start));
    QListWidget* list = start->List1;
    list->setCurrentRow(-1);
    list->clearSelection();
    // Below the last row: no row is there and none is chosen.
    const QPoint empty(list->viewport()->width() / 2, list->viewport()->height() - 4);
    QVERIFY(!list->itemAt(empty));
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, empty);

    QVERIFY(!start->handedOver());
    QVERIFY(start->isVisible());
    QVERIFY(!app().mainWindow());
    QVERIFY(!QFile::exists(folder.file("zan.ini")));
    QVERIFY(dialogs.calls().isEmpty());
}

void TestStartup::manySchoolsAllListed()
{
    // More schools than the old key table of 21 held: all of them listed,
    // and the last one can be chosen.
    ProgramFolder folder;
    const auto system = folder.writeMinistry(ProgramFolder::keyedSchools({"A"}));
    QList<sample::Mar1Row> rows;
    QStringList keys;
    for (int i = 0; i < 23; ++i) {
        const QString key(QChar('A' + i));
        rows << sample::Mar1Row{QStringLiteral("مدرسة رقم %1").arg(i + 1), key};
        keys << key;
    }
    sample::writeRep3(system.rep3Path, rows);
    sample::SchoolOptions last = ProgramFolder::keyedSchools({"W"}).schools.first();
    sample::writeMinistryDatabase(system.folder + "/mwaref.mdb", last, 1);
    ScriptedDialogs dialogs;

    Form123* start = app().form123();
    QVERIFY(start);
    QCOMPARE(start->List1->count(), 23);
    QCOMPARE(start->schoolKeys, keys);
    start->show();
    QVERIFY(QTest::qWaitForWindowExposed(start));
    start->List1->scrollToBottom();
    QListWidgetItem* item = start->List1->item(22);
    const QPoint at = start->List1->visualItemRect(item).center();
    QTest::mouseClick(start->List1->viewport(), Qt::LeftButton, {}, at);
    answerFirstStart(dialogs);
    QTest::mouseDClick(start->List1->viewport(), Qt::LeftButton, {}, at);
    QVERIFY(start->handedOver());
    QCOMPARE(app().appSettings.schoolKey(), QStringLiteral("w"));
    QCOMPARE(app().appSettings.ministryDb(), QStringLiteral("C:\\MAAR95\\mwaref.mdb"));
}

void TestStartup::carryOver()
{
    ProgramFolder folder;
    folder.writeMinistry(ProgramFolder::keyedSchools({"A", "B"}));
    // Chosen earlier: the school A, a picture of the school's own and a
    // timetable program elsewhere; the padding of each field is the file's.
    QFile::copy(folder.file("mulan_02_800.jpg"), folder.file("مدرستنا.jpg"));
    const QByteArray earlier =
        zanIni(folder.path() + "/مدرستنا.jpg", "C:\\MAAR95\\maaref.mdb", "a", "D:\\جدول\\vbwintbl.mdb");
    writeBytes(folder.file("zan.ini"), earlier);
    writeBytes(folder.file("b.ini"), keyIni("no", QStringLiteral("خالد")));
    ScriptedDialogs dialogs;

    Form123* start = app().form123();
    QVERIFY(start);
    QVERIFY(start->keptSettings);
    start->List1->setCurrentRow(1);
    start->List1_DblClick();
    QVERIFY(start->handedOver());

    const QByteArray now = readBytes(folder.file("zan.ini"));
    QCOMPARE(now.size(), 500);
    QCOMPARE(now.mid(0, 250), earlier.mid(0, 250));
    QCOMPARE(now.mid(300, 200), earlier.mid(300, 200));
    QCOMPARE(now.mid(250, 49), recordField("C:\\MAAR95\\mbaref.mdb", 49));
    QCOMPARE(now.mid(299, 1), QByteArray("b"));
    // b.ini existed: nothing asked, nothing rewritten.
    QVERIFY(dialogs.calls().isEmpty());
    QCOMPARE(app().schoolSettings.counsellor(), QStringLiteral("خالد"));
}

void TestStartup::firstStartQuestions_data()
{
    QTest::addColumn<int>("adultAnswer");
    QTest::addColumn<bool>("cancel");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QByteArray>("expected");

    QTest::newRow("adult, name typed") << int(vbYes) << false << QStringLiteral("محمد بن سعد")
                                       << keyIni("yes", QStringLiteral("محمد بن سعد"));
    QTest::newRow("not adult, left empty") << int(vbNo) << false << QString() << keyIni("no", kPrompt);
    QTest::newRow("not adult, cancelled") << int(vbNo) << true << QString() << keyIni("no", kPrompt);
    const QString seventy = QString(QStringLiteral("عبدالرحمن ")).repeated(7);
    QCOMPARE(seventy.size(), 70);
    QTest::newRow("name of 70 characters") << int(vbNo) << false << seventy << keyIni("no", seventy.left(60));
}

void TestStartup::firstStartQuestions()
{
    QFETCH(int, adultAnswer);
    QFETCH(bool, cancel);
    QFETCH(QString, typed);
    QFETCH(QByteArray, expected);

    ProgramFolder folder;
    folder.writeMinistry(ProgramFolder::keyedSchools({"B"}));
    {
        ScriptedDialogs dialogs;
        dialogs.answer(zan::win::MsgBoxResult(adultAnswer));
        if (cancel)
            dialogs.cancelInput();
        else
            dialogs.input(typed);
        QVERIFY(app().form123());
        QVERIFY(dialogs.verifyAllAnswered());
    }
    QCOMPARE(readBytes(folder.file("b.ini")), expected);
    QCOMPARE(readBytes(folder.file("b.ini")).size(), 63);

    // The next start asks nothing and finds the same record.
    App::reset();
    registerCoreWindows(app());
    ScriptedDialogs again;
    QVERIFY(app().form123());
    QVERIFY(again.calls().isEmpty());
    QCOMPARE(readBytes(folder.file("b.ini")), expected);
    QCOMPARE(app().schoolSettings.isAdult(), adultAnswer == vbYes);
}

void TestStartup::schoolFolderExists()
{
    ProgramFolder folder;
    folder.writeMinistry(ProgramFolder::keyedSchools({"B"}));
    QVERIFY(QDir(folder.path()).mkdir("b"));
    writeBytes(folder.file("b/keep.txt"), "kept");
    ScriptedDialogs dialogs;
    answerFirstStart(dialogs);
    QVERIFY(app().form123() && app().form123()->handedOver());
    QCOMPARE(readBytes(folder.file("b/keep.txt")), QByteArray("kept"));
    QVERIFY(dialogs.verifyAllAnswered());
}

// A rebuild stopped between the two renames of its swap left the school's
// set under <key>.old, with no school folder: the start puts it back before
// it makes the folder, so the school finds its data (and no empty folder
// that a rebuild would take for a school never built).
void TestStartup::interruptedSwapIsPutBack()
{
    ProgramFolder folder;
    folder.writeMinistry(ProgramFolder::keyedSchools({"B"}));
    for (const char* set : {"b.old", "b.new"}) {
        QVERIFY(QDir(folder.path()).mkdir(set));
        QVERIFY(QFile::copy(folder.file("master.mdd"), folder.file(QString(set) + "/asc.mdb")));
    }
    writeBytes(folder.file("b.old/keep.txt"), "the school's own");
    ScriptedDialogs dialogs;
    answerFirstStart(dialogs);
    QVERIFY(app().form123() && app().form123()->handedOver());
    QCOMPARE(readBytes(folder.file("b/keep.txt")), QByteArray("the school's own"));
    QVERIFY(!QFileInfo::exists(folder.file("b.old")));
    QVERIFY(app().mainWindow());
    QVERIFY(!app().mainWindow()->rebuildPending());
    QVERIFY(dialogs.verifyAllAnswered());
}

void TestStartup::secondCopyRefused()
{
    ProgramFolder folder;
    folder.writeMinistry(ProgramFolder::keyedSchools({"B"}));
    // The first copy runs on the school A and holds the folder's lock.
    const QByteArray firstCopys =
        zanIni(folder.path() + "/mulan_02_800.jpg", "C:\\MAAR95\\maaref.mdb", "a", kTimetable);
    writeBytes(folder.file("zan.ini"), firstCopys);
    QLockFile running(folder.file(App::lockFileName()));
    QVERIFY(running.tryLock(0));

    ScriptedDialogs dialogs;
    dialogs.answer(vbOK);
    app().form123();

    QVERIFY(app().ended());
    QCOMPARE(dialogs.calls().size(), 1);
    QCOMPARE(dialogs.calls().at(0).text, QStringLiteral("اسف لايمكن تشغيل اكثر من نسخه من البرنامج"));
    QCOMPARE(dialogs.calls().at(0).title, QStringLiteral("رساله الي المستخدم"));
    QCOMPARE(dialogs.calls().at(0).buttons(), int(zan::win::vbOKOnly));
    // Nothing of the second copy reached the disk.
    QCOMPARE(readBytes(folder.file("zan.ini")), firstCopys);
    QVERIFY(!QFile::exists(folder.file("b.ini")));
    QVERIFY(!QFileInfo::exists(folder.file("b")));
    QVERIFY(!app().mainWindow());

    // Once the first copy has ended, the program starts.
    running.unlock();
    startsAnew();
}

// A copy killed while it ran left its lock file, in a program folder that
// does not let it go (read-only): the start says that, naming the file and
// the cause, not that another copy runs.
void TestStartup::staleLockThatCannotGoIsNamed()
{
    ProgramFolder folder;
    folder.writeMinistry(ProgramFolder::keyedSchools({"B"}));
    const QString lock = folder.file(App::lockFileName());
    const pid_t killed = ::fork();
    if (killed == 0) {
        QLockFile held(lock);
        held.tryLock(0);
        zan::test::FileFaults::endNow(0);  // no unlock: as a kill leaves it
    }
    int status = 0;
    QCOMPARE(::waitpid(killed, &status, 0), killed);
    QVERIFY(QFile::exists(lock));

    {
        zan::test::FileFaults faults;
        faults.failOn(zan::win::FileOp::Remove, lock, EACCES);
        ScriptedDialogs dialogs;
        dialogs.answer(vbOK);
        app().form123();
        QVERIFY(app().ended());
        QCOMPARE(dialogs.calls().size(), 1);
        const QString told = dialogs.calls().at(0).text;
        QVERIFY2(told.contains(lock), qPrintable(told));
        QVERIFY2(told.contains(zan::win::ioReason(EACCES)), qPrintable(told));
        QVERIFY2(!told.contains(QStringLiteral("اكثر من نسخه")), qPrintable(told));
        QVERIFY(!QFile::exists(folder.file("zan.ini")));
        QVERIFY(!app().mainWindow());
    }

    // Once the folder lets it go, the program starts and takes the lock.
    startsAnew();
    QLockFile other(lock);
    QVERIFY(!other.tryLock(0));
}

void TestStartup::ministryFilesMissing_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QString>("named");
    QTest::newRow("no MAAR95.ini") << "no ini" << "MAAR95.ini";
    QTest::newRow("MAAR95.ini without a folder") << "blank ini" << "MAAR95.ini";
    QTest::newRow("folder without backslash") << "no separator" << "MAAR95.ini";
    QTest::newRow("no rep3.mdb") << "no rep3" << "rep3.mdb";
}

void TestStartup::ministryFilesMissing()
{
    QFETCH(QString, fault);
    QFETCH(QString, named);
    ProgramFolder folder;
    const auto system = folder.writeMinistry(ProgramFolder::keyedSchools({"B"}));
    if (fault == "no ini")
        QFile::remove(system.iniPath);
    else if (fault == "blank ini")
        sample::writeMaar95Ini(system.iniPath, QString());
    else if (fault == "no separator")
        sample::writeMaar95Ini(system.iniPath, "C:\\MAAR95");
    else
        QFile::remove(system.rep3Path);

    ScriptedDialogs dialogs;
    dialogs.answer(vbOK);
    app().form123();
    QVERIFY(app().ended());
    QCOMPARE(dialogs.calls().size(), 1);
    QVERIFY2(dialogs.calls().at(0).text.contains(named), qPrintable(dialogs.calls().at(0).text));
    QVERIFY(!QFile::exists(folder.file("zan.ini")));
    QVERIFY(!app().mainWindow());
}

void TestStartup::unusableSchoolKey()
{
    // A key that cannot name a folder would make the school folder the
    // program folder itself.
    ProgramFolder folder;
    const auto system = folder.writeMinistry(ProgramFolder::keyedSchools({"B"}));
    sample::writeRep3(system.rep3Path, {{QStringLiteral("مدرسة بلا رمز"), QString()}});
    ScriptedDialogs dialogs;
    dialogs.answer(vbOK);
    app().form123();
    QVERIFY(app().ended());
    QVERIFY(dialogs.calls().at(0).text.contains("rep3.mdb"));
    QVERIFY(!QFile::exists(folder.file("zan.ini")));
    QVERIFY(!QFile::exists(folder.file(".ini")));
}

void TestStartup::closingTheListEnds()
{
    ProgramFolder folder;
    folder.writeMinistry(ProgramFolder::keyedSchools({"A", "B"}));
    ScriptedDialogs dialogs;
    Form123* start = app().form123();
    QVERIFY(start);
    start->show();
    QVERIFY(QTest::qWaitForWindowExposed(start));
    start->close();
    QVERIFY(app().ended());
    QVERIFY(!QFile::exists(folder.file("zan.ini")));
}

ZAN_TEST_MAIN(TestStartup)
#include "tst_startup.moc"
