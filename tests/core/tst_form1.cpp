// The settings and maintenance window on a school started in the whole
// program: what its load shows, the settings and counsellor saves read back
// byte for byte, the reset of <key>.ini, the compaction and replacement of
// the ministry database (and replacements that fail, leaving it as it was),
// the two bulk updates of st_student, the floppy copies and the help picture.
#include "core/app.h"
#include "core/controls.h"
#include "core/form1.h"
#include "core/mune.h"
#include "core/settings.h"
#include "platform/db/db.h"
#include "platform/win/files.h"
#include "platform/win/fixedrecord.h"
#include "platform/win/paths.h"
#include "platform/win/shell.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFrame>
#include <QPushButton>
#include <QStorageInfo>
#include <QtTest>

#include <sqlite3.h>

#include <csignal>

#include <sys/resource.h>

#include "file_faults.h"
#include "program_folder.h"
#include "program_main.h"
#include "sample.h"
#include "scripted_dialogs.h"
#include "test_files.h"

using namespace zan;
using zan::test::ProgramFolder;
using zan::test::readBytes;
using zan::test::recordField;
using zan::test::SampleSchool;
using zan::test::ScriptedDialogs;
using zan::test::writeBytes;

namespace {

// Compares files by their SHA-256 digest of the whole contents, so a "byte for byte as it was"
// check needs only one short value kept from before the action.
QByteArray hashOf(const QString& path)
{
    return QCryptographicHash::hash(readBytes(path), QCryptographicHash::Sha256);
}

// Goes through the application's window registry by name; qobject_cast gives nullptr when the
// window shown is not a Form1, so the callers' QVERIFY(w ...) checks catch a wrong window as well
// as a missing one.
Form1* showForm1()
{
    return qobject_cast<Form1*>(app().showWindow(QStringLiteral("Form1")));
}

// Files of a folder, the hidden ones included (a temporary file left behind
// shows here).
QStringList filesIn(const QString& folder)
{
    // Directories are left out and the names come sorted, so a compare against a fixed, ordered
    // QStringList does not depend on the order the file system lists them in.
    return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

// Rows of a ministry table, as texts, for comparing whole tables.
QList<QStringList> tableRows(const QString& dbPath, const QString& table)
{
    QList<QStringList> out;
    // Each row becomes a list of texts in field order, so two tables compare equal only when every
    // row and every field matches in the same order.
    auto db = db::Database::open(dbPath);
    auto rs = db->openRecordset(table);
    for (rs->moveFirst(); !rs->eof(); rs->moveNext()) {
        QStringList row;
        // Null is written as "<Null>" rather than as an empty text, so a field that turns from
        // Null into "" (or back) still shows up as a difference.
        for (int i = 0; i < rs->fieldCount(); ++i)
            row << (rs->field(i).isNull() ? QStringLiteral("<Null>") : rs->field(i).toText());
        out << row;
    }
    return out;
}

// Space the compaction can take away: rows added and deleted again.
void loosen(const QString& dbPath)
{
    // Makes the file bigger than its data, so that the compaction under test has something to
    // remove; compactionAndReplacementAlternate checks that the copy comes out smaller.
    auto db = db::Database::open(dbPath);
    db::Transaction t(*db);
    // The 400 inserts share one transaction, so they are written as one commit rather than 400
    // separate ones.
    for (int i = 0; i < 400; ++i)
        db->execute(QStringLiteral("INSERT INTO tarmeez (no1, no2, name1) VALUES (999, ?, ?)"),
                    {i, QString(40, QChar(0x0628))});
    t.commit();
    // Only the rows marked with no1 = 999 are deleted, so the school's own tarmeez rows stay; the
    // file keeps the room those rows took.
    db->execute(QStringLiteral("DELETE FROM tarmeez WHERE no1 = 999"));
}

using Row = QMap<QString, QVariant>;

}  // namespace

// Each slot builds its own sample school or student fixture and its own ScriptedDialogs, so no
// slot depends on what an earlier one left in the program.
class TestForm1 : public QObject {
    Q_OBJECT

private slots:
    void sizeText_data();
    void sizeText();
    void loadShowsTheFiles();
    void pictureAndTimetableSaves();
    void dialogsCancelledChangeNothing();
    void counsellorSave();
    void counsellorSaveWithoutSettingsFile();
    void resetEndsTheProgram_data();
    void resetEndsTheProgram();
    void removalsTheSystemRefusesAreTold();
    void compactionAndReplacementAlternate();
    void replacementThatFailsLeavesTheDatabase_data();
    void replacementThatFailsLeavesTheDatabase();
    void compactionWithoutItsFolder();
    void endOfYearPreparation_data();
    void endOfYearPreparation();
    void identityAutoFill_data();
    void identityAutoFill();
    void bulkUpdateIsAllOrNothing();
    void floppyCopies();
    void helpPicture();
    void picturesTheSystemRefusesAreTold_data();
    void picturesTheSystemRefusesAreTold();
    void closesOnlyThroughItsButton();
};

// ---------------------------------------------------------------- size text

void TestForm1::sizeText_data()
{
    QTest::addColumn<qint64>("bytes");
    QTest::addColumn<QString>("text");
    // The byte count is divided by 1,000,000 and cut (not rounded) to two decimals, with trailing
    // zeros dropped and a leading space: 12,349,999 gives 12.349999, cut to 12.34; 12,300,000
    // gives 12.30, shown as 12.3; 9,999 gives 0.009999, cut to 0.
    QTest::newRow("12,345,678") << qint64(12345678) << " 12.34 MB";
    QTest::newRow("cut, not rounded") << qint64(12349999) << " 12.34 MB";
    QTest::newRow("no trailing zero") << qint64(12300000) << " 12.3 MB";
    QTest::newRow("whole") << qint64(10000000) << " 10 MB";
    QTest::newRow("below one megabyte") << qint64(500000) << " 0.5 MB";
    QTest::newRow("one hundredth") << qint64(10000) << " 0.01 MB";
    QTest::newRow("less than a hundredth") << qint64(9999) << " 0 MB";
    QTest::newRow("empty") << qint64(0) << " 0 MB";
    QTest::newRow("large") << qint64(2345678901) << " 2345.67 MB";
}

void TestForm1::sizeText()
{
    QFETCH(qint64, bytes);
    QFETCH(QString, text);
    // sizeText is static, so these rows need no window and no school.
    QCOMPARE(Form1::sizeText(bytes), text);
}

// ---------------------------------------------------------------- load

void TestForm1::loadShowsTheFiles()
{
    // open(false) starts the school without rebuilding its group databases; only floppyCopies
    // needs them and calls open() instead.
    SampleSchool school;
    ScriptedDialogs dialogs;
    QVERIFY(school.open(false));
    // zan.ini changed on disk after the start: the window shows the file.
    AppSettings s = readAppSettings(school.folder.path());
    s.timetableDbPath = QStringLiteral("D:\\PRT\\vbwintbl.mdb");
    writeAppSettings(school.folder.path(), s);

    Form1* w = showForm1();
    QVERIFY(w && w->isVisible());
    QVERIFY(w->windowFlags() & Qt::FramelessWindowHint);
    QCOMPARE(w->layoutDirection(), Qt::RightToLeft);
    QCOMPARE(w->windowTitle(), QStringLiteral("الضبط"));
    // Text1 holds the background picture's path: the program folder followed by the name of the
    // shipped picture.
    QCOMPARE(w->Text1->text(), school.folder.path() + QStringLiteral("/mulan_02_800.jpg"));
    QCOMPARE(w->Text2->text(), QStringLiteral("D:\\PRT\\vbwintbl.mdb"));
    QCOMPARE(app().appSettings.timetableDb(), QStringLiteral("D:\\PRT\\vbwintbl.mdb"));
    // L2 shows the ministry database in its Windows form, and l4 shows the size of the sample
    // system's first database, formatted by sizeText.
    QCOMPARE(w->L2->text(), QStringLiteral("C:\\MAAR95\\maaref.mdb"));
    QCOMPARE(w->l4->text(), Form1::sizeText(QFileInfo(school.system.databases.at(0)).size()));
    // Both labels stay empty until a compaction has run: the compaction button is the only one of
    // the three offered at load, while the replacement (Command9) and the background save
    // (Command3) stay disabled.
    QVERIFY(w->Label2->text().isEmpty());
    QVERIFY(w->Label1->text().isEmpty());
    QVERIFY(w->Command8->isEnabled());
    QVERIFY(!w->Command9->isEnabled());
    QVERIFY(!w->Command3->isEnabled());
    QCOMPARE(w->Text3->text(), QStringLiteral("المرشد"));
    // Frame3 holds the help picture and shows only after Command11.
    QVERIFY(!w->Frame3->isVisible());
    // Every control the window names, by its name.
    for (const char* name : {"Frame1", "Frame2", "Frame3", "Frame4", "Frame5", "Frame6", "L2", "l4", "Label1", "Label2",
                             "Text1", "Text2", "Text3", "Image1", "Image2", "Command1", "Command2", "Command3",
                             "Command4", "Command5", "Command6", "Command7", "Command8", "Command9", "Command10",
                             "Command11", "Command12"})
        QVERIFY2(w->findChild<QWidget*>(QString::fromLatin1(name)), name);
    // The captions are compared exactly, including the double space in Command3's caption.
    QCOMPARE(w->Command9->text(), QStringLiteral("استبدل القاعدة بعد ازالة الفراغ"));
    QCOMPARE(w->Command3->text(), QStringLiteral("حفظ  تعديل الخلفية"));
    // No dialog may come up during the load itself.
    QVERIFY(dialogs.calls().isEmpty());
}

// ---------------------------------------------------------------- settings

void TestForm1::pictureAndTimetableSaves()
{
    SampleSchool school;
    ScriptedDialogs dialogs;
    QVERIFY(school.open(false));
    const QString ini = school.folder.file(QStringLiteral("zan.ini"));
    const QByteArray before = readBytes(ini);
    // zan.ini is a 500-byte fixed record; the checks below read it as 250 bytes of picture path,
    // 50 bytes of database and key, and 200 bytes of timetable path.
    QCOMPARE(before.size(), 500);

    // A picture of another size than the shipped one.
    const QString picture = school.folder.file(QStringLiteral("صور/back.jpg"));
    QVERIFY(QDir().mkpath(QFileInfo(picture).path()));
    QImage img(64, 48, QImage::Format_RGB32);
    img.fill(Qt::red);
    QVERIFY(img.save(picture, "JPG"));

    Form1* w = showForm1();
    // dialogs.file queues the answer for the next file dialog; the title and filter that dialog
    // was given are recorded in calls().
    dialogs.file(picture);
    QTest::mouseClick(w->Command2, Qt::LeftButton);
    QCOMPARE(dialogs.calls().last().title, QStringLiteral("اختر صورة  خلفية لبرنامج dovoreva"));
    QCOMPARE(dialogs.calls().last().filter, QStringLiteral("*.jpg;*.bmp|*.jpg;*.bmp"));
    QCOMPARE(w->Text1->text(), picture);
    // Save is enabled only once a picture has been chosen.
    QVERIFY(w->Command3->isEnabled());
    // Shown at once, under the toolbar, nothing saved yet.
    QCOMPARE(school.main->mm->picture().size(), QSize(64, 48));
    QCOMPARE(twips::top(school.main->mm), 480);
    QCOMPARE(twips::height(school.main->mm), win::pxToTwips(school.main->height()) - 1000);
    // Choosing a picture changes nothing on disk until Command3.
    QCOMPARE(readBytes(ini), before);

    QTest::mouseClick(w->Command3, Qt::LeftButton);
    const QByteArray saved = readBytes(ini);
    QCOMPARE(saved.size(), 500);
    // Only the picture field is rewritten, padded to its 250 bytes as recordField lays out a
    // field; the third argument of the next mid works out to 50, so it covers the database and key
    // bytes.
    QCOMPARE(saved.mid(0, 250), recordField(picture, 250));
    QCOMPARE(saved.mid(250, 250 + 50 - 250), before.mid(250, 50));  // database and key as they were
    QCOMPARE(saved.mid(300), before.mid(300));
    // The saved path is also what the program holds in memory.
    QCOMPARE(app().appSettings.picture(), picture);

    // The timetable database: saved at once with whatever Text1 holds.
    w->Text1->setText(QStringLiteral("  C:\\صور\\خلفية.bmp  "));
    const QString timetable = school.folder.file(QStringLiteral("PRT/vbwintbl.mdb"));
    dialogs.file(timetable);
    // Command12 writes zan.ini as soon as the file is picked; no press of Command3 is needed.
    QTest::mouseClick(w->Command12, Qt::LeftButton);
    QCOMPARE(dialogs.calls().last().title, QStringLiteral("اختر ملف قاعدة البيانات لبرنامج العرف"));
    QCOMPARE(dialogs.calls().last().filter, QStringLiteral("vbwintbl.mdb|vbwintbl.mdb"));
    QCOMPARE(w->Text2->text(), timetable);
    const QByteArray again = readBytes(ini);
    QCOMPARE(again.mid(0, 250), recordField(QStringLiteral("C:\\صور\\خلفية.bmp"), 250));
    QCOMPARE(again.mid(250, 50), before.mid(250, 50));
    QCOMPARE(again.mid(300, 200), recordField(timetable, 200));
    // The next windows read the new path from memory.
    QCOMPARE(app().appSettings.timetableDb(), timetable);
    // The field in memory keeps its 200-character width, as in the file, while timetableDb()
    // returns the bare path.
    QCOMPARE(app().appSettings.timetableDbPath.size(), 200);

    // A picture chosen and the window closed unsaved: the background stays,
    // zan.ini keeps its path.
    const QByteArray kept = readBytes(ini);
    // A picture picked and then Command4 pressed without a save: the file must stay as it was, and
    // the background the user picked stays on screen.
    dialogs.file(school.folder.file(QStringLiteral("mulan_02_800.jpg")));
    QTest::mouseClick(w->Command2, Qt::LeftButton);
    QTest::mouseClick(w->Command4, Qt::LeftButton);
    // Command4 only schedules the deletion; flushing DeferredDelete makes loadedWindow see the
    // window as gone.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!app().loadedWindow(QStringLiteral("Form1")));
    QCOMPARE(readBytes(ini), kept);
    QCOMPARE(school.main->mm->picture().size(), QImage(school.folder.file(QStringLiteral("mulan_02_800.jpg"))).size());
    // Fails when an answer was queued but no dialog ever took it.
    QVERIFY(dialogs.verifyAllAnswered());
}

void TestForm1::dialogsCancelledChangeNothing()
{
    SampleSchool school;
    ScriptedDialogs dialogs;
    QVERIFY(school.open(false));
    const QString ini = school.folder.file(QStringLiteral("zan.ini"));
    const QByteArray before = readBytes(ini);
    const QSize background = school.main->mm->picture().size();
    Form1* w = showForm1();
    const QString text1 = w->Text1->text(), text2 = w->Text2->text();
    // Two empty file answers stand for two cancelled file dialogs, one for Command2 and one for
    // Command12.
    dialogs.file(QString()).file(QString());
    QTest::mouseClick(w->Command2, Qt::LeftButton);
    QTest::mouseClick(w->Command12, Qt::LeftButton);
    QCOMPARE(w->Text1->text(), text1);
    QCOMPARE(w->Text2->text(), text2);
    // A cancelled pick must not enable the save.
    QVERIFY(!w->Command3->isEnabled());
    QCOMPARE(readBytes(ini), before);
    QCOMPARE(school.main->mm->picture().size(), background);

    // A path longer than its field would be kept cut, naming another file:
    // refused, and zan.ini stays.
    const QString deep = school.folder.file(QString(190, QLatin1Char('x')) + QStringLiteral("/vbwintbl.mdb"));
    // The file answer is followed by OK for the message box that refuses the path.
    dialogs.file(deep).answer(win::vbOK);
    QTest::mouseClick(w->Command12, Qt::LeftButton);
    QVERIFY(dialogs.calls().last().text.contains(QStringLiteral("200")));
    QCOMPARE(readBytes(ini), before);
    // The in-memory path also stays as the load read it.
    QCOMPARE(app().appSettings.timetableDb(), text2);

    // A file that is no picture: said, and nothing changes.
    const QString notPicture = school.folder.file(QStringLiteral("x.jpg"));
    writeBytes(notPicture, "not a picture");
    dialogs.file(notPicture).answer(win::vbOK);
    QTest::mouseClick(w->Command2, Qt::LeftButton);
    QVERIFY(dialogs.calls().last().text.contains(notPicture));
    QCOMPARE(w->Text1->text(), text1);
    QVERIFY(!w->Command3->isEnabled());
    QCOMPARE(school.main->mm->picture().size(), background);
    QVERIFY(dialogs.verifyAllAnswered());
}

void TestForm1::counsellorSave()
{
    SampleSchool school;
    ScriptedDialogs dialogs;
    QVERIFY(school.open(false));
    const QString ini = school.folder.file(QStringLiteral("a.ini"));
    Form1* w = showForm1();

    // The name is entered with spaces around it; what is saved and shown again is the trimmed
    // name.
    w->Text3->setText(QStringLiteral("   سعيد بن علي الغامدي  "));
    dialogs.answer(win::vbOK);
    // Image2 acts as the counsellor's save button; after writing it shows a message telling the
    // user the files need rebuilding.
    QTest::mouseClick(w->Image2, Qt::LeftButton);
    QCOMPARE(dialogs.calls().last().text, QStringLiteral("تحتاج لاعادة بناء الملفات"));
    QCOMPARE(dialogs.calls().last().title, QStringLiteral("رساله الي المستخدم"));
    // a.ini is rewritten as the "no " flag followed by the name in a 60-byte field, so the flag
    // the fixture wrote survives the save.
    QCOMPARE(readBytes(ini), QByteArray("no ") + recordField(QStringLiteral("سعيد بن علي الغامدي"), 60));
    QCOMPARE(w->Text3->text(), QStringLiteral("سعيد بن علي الغامدي"));
    QCOMPARE(app().schoolSettings.counsellor(), QStringLiteral("سعيد بن علي الغامدي"));
    QCOMPARE(app().schoolSettings.counsellorName.size(), 60);

    // A longer name is kept cut to 60 characters; the flag stays.
    const QString longName = QString(70, QChar(0x0645));
    w->Text3->setText(longName);
    dialogs.answer(win::vbOK);
    QTest::mouseClick(w->Image2, Qt::LeftButton);
    QCOMPARE(readBytes(ini), QByteArray("no ") + recordField(longName.left(60), 60));
    QCOMPARE(w->Text3->text(), longName.left(60));
    QVERIFY(dialogs.verifyAllAnswered());
}

void TestForm1::counsellorSaveWithoutSettingsFile()
{
    SampleSchool school;
    ScriptedDialogs dialogs;
    QVERIFY(school.open(false));
    const QString ini = school.folder.file(QStringLiteral("a.ini"));
    Form1* w = showForm1();
    // a.ini is removed after the window has loaded, so the save finds it missing; the file must
    // not be created again, and the program must not end.
    QVERIFY(QFile::remove(ini));
    w->Text3->setText(QStringLiteral("سعيد"));
    dialogs.answer(win::vbOK);
    QTest::mouseClick(w->Image2, Qt::LeftButton);
    QVERIFY(dialogs.calls().last().text.contains(QStringLiteral("لم يحفظ اسم المرشد الطلابي")));
    QVERIFY(dialogs.calls().last().text.contains(QStringLiteral("a.ini")));
    QVERIFY(!QFile::exists(ini));
    QVERIFY(!app().ended());
    QVERIFY(dialogs.verifyAllAnswered());
}

void TestForm1::resetEndsTheProgram_data()
{
    QTest::addColumn<bool>("gone");
    QTest::newRow("settings file deleted") << false;
    QTest::newRow("settings file already gone") << true;
}

// Command5 deletes a.ini and then ends the whole program with a critical message; when the file is
// already gone, a first message naming its path comes before that one.
void TestForm1::resetEndsTheProgram()
{
    QFETCH(bool, gone);
    SampleSchool school;
    ScriptedDialogs dialogs;
    QVERIFY(school.open(false));
    const QString ini = school.folder.file(QStringLiteral("a.ini"));
    Form1* w = showForm1();
    if (gone) {
        QVERIFY(QFile::remove(ini));
        // When the file is already gone, one more OK is queued for the message about it.
        dialogs.answer(win::vbOK);
    }
    dialogs.answer(win::vbOK);
    QTest::mouseClick(w->Command5, Qt::LeftButton);
    QVERIFY(!QFile::exists(ini));
    const QList<win::DialogCall>& calls = dialogs.calls();
    QCOMPARE(calls.size(), gone ? 2 : 1);
    if (gone)
        QVERIFY(calls.first().text.contains(ini));
    QCOMPARE(calls.last().text,
             QStringLiteral(" سوف اقوم بغلق البرنامج حتي لاتحصل اي مشاكل ارجو من المستخدم الكريم اعادة تشغيله مرة اخري"));
    QCOMPARE(calls.last().title, QStringLiteral("انتبـــه"));
    QCOMPARE(calls.last().icon(), int(win::vbCritical));
    // Ending the program also unloads the main window, "mune".
    QVERIFY(app().ended());
    QVERIFY(!app().loadedWindow(QStringLiteral("mune")));
    QVERIFY(dialogs.verifyAllAnswered());
}

// A settings file or an old compacted copy the system will not remove: the
// window says so in Arabic with the system's cause, naming the file set
// apart, and goes on.
void TestForm1::removalsTheSystemRefusesAreTold()
{
    SampleSchool school;
    ScriptedDialogs dialogs;
    QVERIFY(school.open(false));
    const QString ini = school.folder.file(QStringLiteral("a.ini"));
    // The compacted copy's path in native form, so the fault filter below matches the path the
    // removal is given; an earlier copy is planted there first.
    const QString scratch = win::nativePath(Form1::scratchFile());
    writeBytes(scratch, "an earlier copy");
    // Every removal of either file fails with EACCES, as if the system had refused it.
    zan::test::FileFaults faults;
    faults.failWhen([&](win::FileOp op, const QString& path) { return op == win::FileOp::Remove && (path == ini || path == scratch); },
                    EACCES);
    Form1* w = showForm1();
    dialogs.answer(win::vbOK).answer(win::vbOK);
    // The reset tries to delete a.ini and the compaction tries to clear the old copy; each refusal
    // brings one message, a.ini's first.
    QTest::mouseClick(w->Command5, Qt::LeftButton);
    QTest::mouseClick(w->Command8, Qt::LeftButton);
    QCOMPARE(dialogs.calls().size(), 2);
    for (const QString& file : {ini, scratch}) {
        const QString told = dialogs.calls().at(file == ini ? 0 : 1).text;
        // tellsFileFailure checks that the message names the file and gives the cause for that
        // error number.
        QVERIFY2(zan::test::tellsFileFailure(told, file, EACCES), qPrintable(told));
    }
    QVERIFY2(dialogs.calls().at(0).text.startsWith(QStringLiteral("تعذر حذف ملف اعدادات المدرسة")), qPrintable(dialogs.calls().at(0).text));
    // Both files stay as they were, the compaction is still offered, and the program does not end
    // even though the reset was refused.
    QVERIFY(QFile::exists(ini));
    QCOMPARE(readBytes(scratch), QByteArray("an earlier copy"));
    QVERIFY(w->Command8->isEnabled());
    QVERIFY(!app().ended());
    QVERIFY(dialogs.verifyAllAnswered());
}

// ---------------------------------------------------------------- compaction

void TestForm1::compactionAndReplacementAlternate()
{
    SampleSchool school;
    ScriptedDialogs dialogs;
    QVERIFY(school.open(false));
    const QString ministry = school.system.databases.at(0);
    const QString folder = QFileInfo(ministry).path();
    // The database is released before loosen opens it on its own and writes to it.
    db::Database::release(ministry);
    loosen(ministry);
    // The student table is kept to check that neither the compaction nor the replacement loses or
    // changes a row.
    const QList<QStringList> students = tableRows(ministry, QStringLiteral("st_student"));
    // A scratch file left by an earlier run, named in another case.
    writeBytes(folder + QStringLiteral("/mar.mdb"), "left over");
    const qint64 sizeBefore = QFileInfo(ministry).size();

    Form1* w = showForm1();
    QCOMPARE(w->l4->text(), Form1::sizeText(sizeBefore));
    QTest::mouseClick(w->Command8, Qt::LeftButton);
    const QString scratch = folder + QStringLiteral("/mar.mdb");
    // The copy is made beside the database: smaller, with the same students, while the ministry
    // file keeps its size.
    QCOMPARE(w->Label2->text(), QStringLiteral("C:\\MAAR95\\MAR.MDB"));
    QVERIFY(QFileInfo(scratch).size() < sizeBefore);
    QCOMPARE(w->Label1->text(), Form1::sizeText(QFileInfo(scratch).size()));
    QCOMPARE(tableRows(scratch, QStringLiteral("st_student")), students);
    QCOMPARE(QFileInfo(ministry).size(), sizeBefore);  // the ministry database as it was
    // Only the replacement is offered now.
    QVERIFY(!w->Command8->isEnabled());
    QVERIFY(w->Command9->isEnabled());
    // QTest clicks a disabled button without effect, so this shows that only the replacement can
    // follow a compaction.
    QTest::mouseClick(w->Command8, Qt::LeftButton);  // disabled: nothing happens
    QCOMPARE(w->Label2->text(), QStringLiteral("C:\\MAAR95\\MAR.MDB"));
    // The nine bindings are on the ministry database again.
    for (db::DataControl* c : school.main->ministryControls()) {
        QVERIFY(c->isOpen());
        QCOMPARE(c->databaseName, app().appSettings.ministryDbPath);
    }

    const qint64 compacted = QFileInfo(scratch).size();
    // The replacement puts the compacted file in place of the ministry database, which now has the
    // copy's size.
    QTest::mouseClick(w->Command9, Qt::LeftButton);
    QCOMPARE(QFileInfo(ministry).size(), compacted);
    QCOMPARE(w->l4->text(), Form1::sizeText(compacted));
    QVERIFY(w->Label2->text().isEmpty());
    QVERIFY(w->Label1->text().isEmpty());
    QVERIFY(w->Command8->isEnabled());
    QVERIFY(!w->Command9->isEnabled());
    // The copy is gone and nothing else is left beside the database.
    QVERIFY(!QFile::exists(scratch));
    // The listing includes hidden files, so any temporary file left by the replacement would show
    // here; only the database and rep3.mdb may remain.
    QCOMPARE(filesIn(folder), QStringList({QFileInfo(ministry).fileName(), QStringLiteral("rep3.mdb")}));
    QCOMPARE(tableRows(ministry, QStringLiteral("st_student")), students);
    for (db::DataControl* c : school.main->ministryControls())
        QVERIFY(c->isOpen());
    // The main window's student binding reads the replaced file with the same row count.
    QCOMPARE(school.main->student.recordset().recordCount(), int(students.size()));

    // After a compaction, a new load offers the compaction again.
    QTest::mouseClick(w->Command8, Qt::LeftButton);
    QVERIFY(w->Command9->isEnabled());
    QTest::mouseClick(w->Command4, Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    w = showForm1();
    QVERIFY(w->Command8->isEnabled());
    QVERIFY(!w->Command9->isEnabled());
    QVERIFY(w->Label2->text().isEmpty());
    // The wait cursor set during the work must be restored.
    QVERIFY(QApplication::overrideCursor() == nullptr);
    QVERIFY(dialogs.calls().isEmpty());
}

void TestForm1::replacementThatFailsLeavesTheDatabase_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("said");
    // Where the replacement is no longer offered, the compaction is offered in its place, as the
    // test checks below.
    QTest::addColumn<bool>("stillOffered");  // the replacement is still the next step
    // Damaged, incomplete, locked, partly written or refused copies keep the replacement offered;
    // a database written since the compaction, or a copy that has gone, sends the user back to the
    // compaction.
    QTest::newRow("damaged copy") << "damaged" << QStringLiteral("ليس قاعدة بيانات صالحة") << true;
    QTest::newRow("a table missing from the copy") << "table" << QStringLiteral("st_gheyab") << true;
    QTest::newRow("held by another program") << "locked" << QStringLiteral("مستخدم الآن من برنامج آخر") << true;
    QTest::newRow("written since the compaction") << "written" << QStringLiteral("تغيرت قاعدة بيانات معارف") << false;
    QTest::newRow("copy gone") << "gone" << QStringLiteral("غير موجودة") << false;
    QTest::newRow("disk full half-way through the copy") << "full" << QStringLiteral("تعذر") << true;
    QTest::newRow("unwritable folder") << "unwritable" << QStringLiteral("تعذر") << true;
}

void TestForm1::replacementThatFailsLeavesTheDatabase()
{
    QFETCH(QString, how);
    QFETCH(QString, said);
    QFETCH(bool, stillOffered);
    sample::SampleOptions options = ProgramFolder::oneSchool(3);
    // For a copy that can break off, C:\MAAR95 lies on another file system
    // than the ministry database (on drive D:): the compacted file is copied
    // beside it, not renamed.
    std::unique_ptr<QTemporaryDir> driveC;
    // For a copy that breaks off partway, the compacted file must be on another device, so
    // /dev/shm is used; without a second device the row is skipped.
    if (how == QLatin1String("full")) {
        driveC = std::make_unique<QTemporaryDir>(QStringLiteral("/dev/shm/zan-XXXXXX"));
        if (!driveC->isValid() || QStorageInfo(driveC->path()).device() == QStorageInfo(QDir::tempPath()).device())
            QSKIP("no second file system at hand");
        options.ministryFolderText = QStringLiteral("D:\\MAARIF\\");
    }
    SampleSchool school(options);
    ScriptedDialogs dialogs;
    QVERIFY(school.open(false));
    if (driveC) {
        // drives.txt maps drive C: to that folder, and MAAR95 is made there for the compaction.
        writeBytes(school.folder.file(QStringLiteral("drives.txt")), "C=" + QFile::encodeName(driveC->path()) + "\n");
        QVERIFY(QDir(driveC->path()).mkdir(QStringLiteral("MAAR95")));
    }
    const QString ministry = school.system.databases.at(0);
    const QString folder = QFileInfo(ministry).path();
    db::Database::release(ministry);
    loosen(ministry);
    Form1* w = showForm1();
    QTest::mouseClick(w->Command8, Qt::LeftButton);
    QVERIFY(w->Command9->isEnabled());
    const QString scratch = win::nativePath(Form1::scratchFile());
    QVERIFY(QFile::exists(scratch));

    sqlite3* other = nullptr;
    // 16,384 bytes of one value are written over the middle of the copy, so it can no longer be
    // read as a database.
    if (how == QLatin1String("damaged")) {
        QFile f(scratch);
        QVERIFY(f.open(QIODevice::ReadWrite));
        f.seek(f.size() / 2);
        f.write(QByteArray(16384, '\xA5'));
    } else if (how == QLatin1String("table")) {
        auto copy = db::Database::open(scratch);
        copy->execute(QStringLiteral("DROP TABLE st_gheyab"));
        db::Database::release(scratch);
    } else if (how == QLatin1String("locked")) {
        QCOMPARE(sqlite3_open_v2(QFile::encodeName(ministry).constData(), &other, SQLITE_OPEN_READWRITE, nullptr),
                 SQLITE_OK);
        QCOMPARE(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    } else if (how == QLatin1String("written")) {
        // An absence, a mark or a phone number entered meanwhile.
        db::Recordset& rs = school.main->student.recordset();
        rs.moveFirst();
        rs.edit();
        rs.setField(QStringLiteral("MobileNo"), QStringLiteral("0550000000"));
        rs.update();
    } else if (how == QLatin1String("gone")) {
        QVERIFY(QFile::remove(scratch));
    } else if (how == QLatin1String("unwritable")) {
        QVERIFY(QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
        // As root the folder stays writable despite the permissions, so they are restored before
        // the skip.
        if (QFileInfo(folder).isWritable()) {
            QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
            QSKIP("a folder cannot be made unwritable for root");
        }
    }
    // The hash and the file list are taken after the damage is set up, just before the
    // replacement, so they hold what must survive it.
    const QByteArray before = hashOf(ministry);
    const QStringList files = filesIn(folder);
    // The current limit is kept so it can be restored right after the click.
    rlimit fileLimit{};
    getrlimit(RLIMIT_FSIZE, &fileLimit);
    if (how == QLatin1String("full")) {
        // No file of this process may grow past half the copy: the copy
        // beside the ministry database breaks off in the middle.
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit half = fileLimit;
        // A limit of half the copy's size: a 1,000,000-byte copy stops at 500,000 bytes.
        half.rlim_cur = rlim_t(QFileInfo(scratch).size() / 2);
        QCOMPARE(setrlimit(RLIMIT_FSIZE, &half), 0);
    }

    // One OK for the failure message; when the file is held, a second OK answers the bindings
    // failing to open it again.
    dialogs.answer(win::vbOK);
    if (other)  // the bindings cannot open the file again while it is held
        dialogs.answer(win::vbOK);
    // The index of the first message the replacement brings; value() gives an empty text if it
    // brought none, and the contains check then fails.
    const qsizetype asked = dialogs.calls().size();
    QTest::mouseClick(w->Command9, Qt::LeftButton);
    // The limit, the lock and the permissions are undone before any check, so a failing check
    // cannot leave them in force for the cleanup.
    setrlimit(RLIMIT_FSIZE, &fileLimit);
    sqlite3_close_v2(other);
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);

    const QString told = dialogs.calls().value(asked).text;
    QVERIFY2(told.contains(said), qPrintable(told));
    QCOMPARE(hashOf(ministry), before);  // byte for byte as it was
    // In the two rows that send the user back to the compaction, the copy is removed, so the file
    // list differs on purpose.
    if (how != QLatin1String("written") && how != QLatin1String("gone"))
        QCOMPARE(filesIn(folder), files);  // no temporary file left
    QCOMPARE(w->Command9->isEnabled(), stillOffered);
    QCOMPARE(w->Command8->isEnabled(), !stillOffered);
    if (!stillOffered) {
        QVERIFY(!QFile::exists(scratch));
        QVERIFY(w->Label2->text().isEmpty());
    }
    // The bindings are back on the ministry database and read it (once the
    // other program let go of it).
    for (db::DataControl* c : school.main->ministryControls()) {
        QCOMPARE(c->databaseName, app().appSettings.ministryDbPath);
        QCOMPARE(c->isOpen(), other == nullptr);
    }
    QVERIFY(school.main->student.recordset().recordCount() > 0);
    QVERIFY(QApplication::overrideCursor() == nullptr);
    QVERIFY(!app().ended());
    QVERIFY(dialogs.verifyAllAnswered());
}

void TestForm1::compactionWithoutItsFolder()
{
    // The ministry system on drive D: C:\MAAR95 does not exist.
    sample::SampleOptions o = ProgramFolder::oneSchool(2);
    // With the ministry system on D:, the folder C:\MAAR95 is missing; the message names both the
    // Windows path and the folder it stands for under the program folder.
    o.ministryFolderText = QStringLiteral("D:\\MAARIF\\");
    SampleSchool school(o);
    ScriptedDialogs dialogs;
    QVERIFY(school.open(false));
    const QString ministry = school.system.databases.at(0);
    const QByteArray before = hashOf(ministry);
    Form1* w = showForm1();
    dialogs.answer(win::vbOK);
    QTest::mouseClick(w->Command8, Qt::LeftButton);
    QVERIFY(dialogs.calls().last().text.contains(QStringLiteral("C:\\MAAR95")));
    QVERIFY(dialogs.calls().last().text.contains(school.folder.file(QStringLiteral("drive_c/MAAR95"))));
    QVERIFY(w->Label2->text().isEmpty());
    QVERIFY(w->Command8->isEnabled());
    QVERIFY(!w->Command9->isEnabled());
    // Nothing is written, and the student binding stays open.
    QCOMPARE(hashOf(ministry), before);
    QVERIFY(school.main->student.isOpen());

    // A ministry database that went away: said at the load and at the compaction.
    QTest::mouseClick(w->Command4, Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    for (db::DataControl* c : school.main->ministryControls())
        c->close();
    db::Database::release(ministry);
    QVERIFY(QFile::remove(ministry));
    // One OK for the load, one for the compaction; each names the missing file.
    dialogs.answer(win::vbOK).answer(win::vbOK);
    w = showForm1();
    QVERIFY(dialogs.calls().last().text.contains(ministry));
    QVERIFY(w->l4->text().isEmpty());
    QTest::mouseClick(w->Command8, Qt::LeftButton);
    QVERIFY(dialogs.calls().last().text.contains(ministry));
    QVERIFY(!app().ended());
    QVERIFY(dialogs.verifyAllAnswered());
}

// ---------------------------------------------------------------- st_student

namespace {

// A school of a few grades and the students of a test, opened in the whole
// program (no rebuild needed: the window works on the ministry database).
struct StudentFixture {
    // The folder the ministry system and a.ini are written into.
    ProgramFolder folder;
    QString ministry;
    mune* main = nullptr;

    // `prepare` may change the database before the program opens it.
    bool open(const std::function<void(sample::FixtureDb&)>& students,
              const std::function<void(const QString&)>& prepare = {})
    {
        // The school, the year, the grades, the classes and the test's students go into the
        // ministry database in one transaction.
        const sample::MinistrySystem system = sample::writeEmptyMinistrySystem(folder.path());
        ministry = system.databases.at(0);
        {
            auto db = sample::FixtureDb::open(ministry);
            db->begin();
            db->addSchool(QStringLiteral("مدرسة النور الابتدائية"));
            db->addYear(QStringLiteral("1431/1432"), QStringLiteral("سعد محمد"));
            db->addGrade(1, QStringLiteral("الاول"), 1, 2);
            db->addGrade(2, QStringLiteral("الثاني"), 1, 2);
            db->addGrade(3, QStringLiteral("الثالث"), 1, 1);
            db->addGrade(75, QStringLiteral("خاص"), 0, 2);  // beyond the table of test kinds
            for (int g = 1; g <= 3; ++g)
                db->addClass(g, 1, QStringLiteral("أ"));
            students(*db);
            db->commit();
        }
        // prepare runs after the commit, and the database is released before the program starts on
        // it.
        if (prepare) {
            prepare(ministry);
            db::Database::release(ministry);
        }
        // a.ini must exist before form123 starts the program; it holds the "no" flag and a
        // counsellor's name.
        writeSchoolSettings(folder.path(), QStringLiteral("a"), SchoolSettings{"no", "المرشد"});
        app().form123();
        main = app().mainWindow();
        // A null main window means the start did not reach it.
        return main != nullptr;
    }

    // The fields of every student, by number.
    QMap<QString, Row> rows(const QStringList& fields)
    {
        // Rows are keyed by numberh as text; two students with the same number would leave only
        // the later one.
        QMap<QString, Row> out;
        auto db = db::Database::open(ministry);
        auto rs = db->openRecordset(QStringLiteral("st_student"));
        for (rs->moveFirst(); !rs->eof(); rs->moveNext()) {
            Row r;
            for (const QString& f : fields)
                r[f] = rs->field(f).toVariant();
            out[rs->field(QStringLiteral("numberh")).toText()] = r;
        }
        return out;
    }
};

// The nine result fields the end-of-year preparation resets.
const QStringList kResultFields{"sum100", "rsoobnum", "natigah", "mrg1", "mrg2", "tdg1", "tdg2", "trtib_saf",
                                "trtib_fasel"};

// Values are paired with field names by position; a missing value becomes an invalid QVariant,
// written as Null.
sample::Fields resultsOf(const QVariantList& values)
{
    sample::Fields f;
    for (int i = 0; i < kResultFields.size(); ++i)
        f.append({kResultFields[i], values.value(i)});
    return f;
}

}  // namespace

void TestForm1::endOfYearPreparation_data()
{
    QTest::addColumn<QVariant>("alsaf");
    QTest::addColumn<QVariant>("all1");
    QTest::addColumn<QVariant>("alshobah");
    QTest::addColumn<bool>("prepared");
    // Only student 1001 varies: in these rows he is prepared when his grade is 1 or 2 and all1 is
    // 1000, whatever alshobah holds, and left as he was for grade 3, all1 2000 or Null, grade 75
    // or a Null grade.
    QTest::newRow("early grade, enrolled") << QVariant(1) << QVariant(1000) << QVariant(1) << true;
    QTest::newRow("early grade, alshobah 0") << QVariant(2) << QVariant(1000) << QVariant(0) << true;
    QTest::newRow("grade with testnow 1") << QVariant(3) << QVariant(1000) << QVariant(1) << false;
    QTest::newRow("not on the roll") << QVariant(1) << QVariant(2000) << QVariant(1) << false;
    QTest::newRow("all1 Null") << QVariant(1) << QVariant() << QVariant(1) << false;
    QTest::newRow("grade beyond 70") << QVariant(75) << QVariant(1000) << QVariant(1) << false;
    QTest::newRow("grade Null") << QVariant() << QVariant(1000) << QVariant(1) << false;
}

void TestForm1::endOfYearPreparation()
{
    QFETCH(QVariant, alsaf);
    QFETCH(QVariant, all1);
    QFETCH(QVariant, alshobah);
    QFETCH(bool, prepared);
    // Non-zero results, so the reset to sum100 = 1 and every other field 0 can be told apart from
    // no change.
    const QVariantList results{0, 2, 3, 1, 2, 4, 5, 7, 3};
    StudentFixture f;
    ScriptedDialogs dialogs;
    QVERIFY(f.open([&](sample::FixtureDb& db) {
        sample::Fields more = resultsOf(results);
        more.append({"all1", all1});
        more.append({"alshobah", alshobah});
        db.addStudent("1001", {"محمد", "عبدالله", "سعد", "القحطاني"}, alsaf, 1, more);
        // A student of an early grade next to it, prepared in every case.
        db.addStudent("1002", {"خالد", "علي", "حسن", "الشهري"}, 1, 1, resultsOf(results));
    }));
    QVERIFY(dialogs.calls().isEmpty());
    Form1* w = showForm1();

    // Cancel: nothing changes.
    const auto before = f.rows(kResultFields);
    // Cancel on the confirmation must leave every result as it was.
    dialogs.answer(win::vbCancel);
    QTest::mouseClick(w->Command1, Qt::LeftButton);
    QCOMPARE(dialogs.calls().last().title, QStringLiteral("الاعداد لادخال نتيجة اخر العام للصفوف الاولية"));
    QCOMPARE(dialogs.calls().last().buttons(), int(win::vbOKCancel));
    QCOMPARE(dialogs.calls().last().icon(), int(win::vbExclamation));
    QCOMPARE(f.rows(kResultFields), before);

    dialogs.answer(win::vbOK);
    QTest::mouseClick(w->Command1, Qt::LeftButton);
    Row done;
    done["sum100"] = 1;
    for (const QString& field : kResultFields.mid(1))
        done[field] = 0;
    const auto after = f.rows(kResultFields);
    // 1001 is prepared or untouched depending on the row; 1002, in grade 1, is prepared in every
    // row.
    QCOMPARE(after.value("1001"), prepared ? done : before.value("1001"));
    QCOMPARE(after.value("1002"), done);
    // The window reads a test kind for each grade; grades 1 and 3 must come out as 2 and 1.
    QCOMPARE(w->gradeTestKind[1], 2);
    QCOMPARE(w->gradeTestKind[3], 1);
    QVERIFY(QApplication::overrideCursor() == nullptr);
    QVERIFY(dialogs.verifyAllAnswered());
}

void TestForm1::identityAutoFill_data()
{
    QTest::addColumn<Row>("before");
    QTest::addColumn<Row>("after");
    // An invalid QVariant, written to the file as Null.
    const QVariant null;
    // numberh, masdar1, date3 and date4 are the sources; gnsiyah decides
    // hawihnow.
    Row sources{{"numberh", "1234"},     {"masdar1", "الرياض"}, {"date3_d", "7"},   {"date3_m", "5"},
                {"date3_y", "1430"},     {"date4_d", "1"},      {"date4_m", "2"},   {"date4_y", "1440"},
                {"gnsiyah", 1}};
    // Returns a copy of r with the keys of more put over it, so each row is written as the change
    // from a base.
    auto with = [](Row r, const Row& more) {
        for (auto it = more.cbegin(); it != more.cend(); ++it)
            r[it.key()] = it.value();
        return r;
    };
    // Targets empty as "" or as Null are both filled.
    const Row allEmpty{{"hawihnum", ""},   {"masdar", null},   {"date1_d", ""},    {"date1_m", null},
                       {"date1_y", ""},    {"date2_d", null},  {"date2_m", null},  {"date2_y", ""},
                       {"hawihnow", null}};
    // From the rows: hawihnum is taken from numberh, masdar from masdar1, date1 from date3, date2
    // from date4, and gnsiyah 1 gives hawihnow 1.
    const Row filled{{"hawihnum", "1234"}, {"masdar", "الرياض"}, {"date1_d", "7"},  {"date1_m", "5"},
                     {"date1_y", "1430"},  {"date2_d", "1"},      {"date2_m", "2"},  {"date2_y", "1440"},
                     {"hawihnow", 1}};
    QTest::newRow("every target empty") << with(sources, allEmpty) << with(sources, filled);
    // A target that already holds a value is never overwritten.
    const Row own{{"hawihnum", "999"}, {"masdar", "جدة"},   {"date1_d", "3"},    {"date1_m", "9"},
                  {"date1_y", "1425"}, {"date2_d", "4"},    {"date2_m", "8"},    {"date2_y", "1435"},
                  {"hawihnow", 2}};
    QTest::newRow("every target held: kept") << with(sources, own) << with(sources, own);
    // Held fields are kept and empty ones filled, field by field, within the same student.
    QTest::newRow("each field on its own")
        << with(sources, with(allEmpty, {{"date1_d", "3"}, {"hawihnum", "999"}}))
        << with(sources, with(filled, {{"date1_d", "3"}, {"hawihnum", "999"}}));
    // gnsiyah 2, or a Null gnsiyah, gives hawihnow 5.
    QTest::newRow("not Saudi") << with(sources, with(allEmpty, {{"gnsiyah", 2}}))
                               << with(sources, with(filled, {{"gnsiyah", 2}, {"hawihnow", 5}}));
    QTest::newRow("nationality unknown") << with(sources, with(allEmpty, {{"gnsiyah", null}}))
                                         << with(sources, with(filled, {{"gnsiyah", null}, {"hawihnow", 5}}));
    // With no masdar1 or dates to copy, those targets stay empty; only hawihnum and hawihnow are
    // filled.
    QTest::newRow("sources empty too")
        << with(allEmpty, {{"numberh", "55"}, {"gnsiyah", 1}})
        << with(allEmpty, {{"numberh", "55"}, {"gnsiyah", 1}, {"hawihnum", "55"}, {"hawihnow", 1}});
}

void TestForm1::identityAutoFill()
{
    QFETCH(Row, before);
    QFETCH(Row, after);
    StudentFixture f;
    ScriptedDialogs dialogs;
    QVERIFY(f.open([&](sample::FixtureDb& db) {
        sample::Fields more{{"all1", 2000}};  // every row, enrolled or not
        // numberh is the student's number, given to addStudent on its own.
        for (auto it = before.cbegin(); it != before.cend(); ++it)
            if (it.key() != QLatin1String("numberh"))
                more.append({it.key(), it.value()});
        db.addStudent(before.value("numberh").toString(), {"محمد", "عبدالله", "سعد", "القحطاني"}, 1, 1, more);
    }));
    Form1* w = showForm1();
    const QStringList fields = before.keys();

    // Cancel on the warning must leave the row as it was.
    dialogs.answer(win::vbCancel);
    QTest::mouseClick(w->Command10, Qt::LeftButton);
    QCOMPARE(dialogs.calls().last().title, QStringLiteral("تحذير"));
    QCOMPARE(f.rows(fields).first(), before);

    dialogs.answer(win::vbOK);
    QTest::mouseClick(w->Command10, Qt::LeftButton);
    const Row got = f.rows(fields).first();
    // isNull separates Null from "", which toString alone would show as the same.
    for (const QString& field : fields) {
        // Texts and numbers compare as the file gives them back.
        QCOMPARE(got.value(field).isNull(), after.value(field).isNull());
        QCOMPARE(got.value(field).toString(), after.value(field).toString());
    }
    QVERIFY(QApplication::overrideCursor() == nullptr);
    QVERIFY(dialogs.verifyAllAnswered());
}

void TestForm1::bulkUpdateIsAllOrNothing()
{
    // The second student's number does not fit a narrowed hawihnum: the
    // auto-fill stops there, and the first student is left as he was too.
    StudentFixture f;
    ScriptedDialogs dialogs;
    QVERIFY(f.open(
        [](sample::FixtureDb& db) {
            // "123" fits a four-character hawihnum, while "1234567" does not.
            db.addStudent("123", {"محمد", "عبدالله", "سعد", "القحطاني"}, 1, 1, {{"gnsiyah", 1}});
            db.addStudent("1234567", {"خالد", "علي", "حسن", "الشهري"}, 1, 1, {{"gnsiyah", 1}});
        },
        [](const QString& ministry) {
            // hawihnum is narrowed to 4 characters before the program opens the database.
            auto db = db::Database::open(ministry);
            const db::TableDef table = db->tableDef(QStringLiteral("st_student"));
            db::FieldDef def = table.fields.at(table.fieldIndex(QStringLiteral("hawihnum")));
            def.size = 4;
            db->changeField(QStringLiteral("st_student"), def);
        }));
    const QByteArray before = hashOf(f.ministry);
    Form1* w = showForm1();
    // One OK for the warning, one for the failure message, which names the field.
    dialogs.answer(win::vbOK).answer(win::vbOK);
    QTest::mouseClick(w->Command10, Qt::LeftButton);
    const QString said = dialogs.calls().last().text;
    QVERIFY2(said.contains(QStringLiteral("لم تتم التعبئة التلقائية، ولم يتغير شيء")), qPrintable(said));
    QVERIFY(said.contains(QStringLiteral("hawihnum")));
    // The first student, whose number fits, is still Null in both fields: the whole update was
    // undone.
    QCOMPARE(f.rows({"hawihnum", "hawihnow"}).value("123"), (Row{{"hawihnum", QVariant()}, {"hawihnow", QVariant()}}));
    QCOMPARE(hashOf(f.ministry), before);
    QVERIFY(QApplication::overrideCursor() == nullptr);
    QVERIFY(!app().ended());
    QVERIFY(dialogs.verifyAllAnswered());
}

// ---------------------------------------------------------------- floppy

void TestForm1::floppyCopies()
{
    SampleSchool school;
    ScriptedDialogs dialogs;
    // open() rebuilds, so the group databases exist for the floppy copies.
    QVERIFY(school.open());  // rebuilt: the group databases exist
    // Image66 in the main window opens Form1, which is then found among the loaded windows.
    QTest::mouseClick(school.main->Image66, Qt::LeftButton);
    auto* w = qobject_cast<Form1*>(app().loadedWindow(QStringLiteral("Form1")));
    QVERIFY(w && w->isVisible());
    const QString drive = school.folder.file(QStringLiteral("drive_a"));
    const QStringList three{"gma.mdb", "gma1.mdb", "gma2.mdb"};

    // No disk in the drive.
    dialogs.answer(win::vbOK);
    QTest::mouseClick(w->Command7, Qt::LeftButton);
    QVERIFY(dialogs.calls().last().text.contains(drive));
    QVERIFY(!QFileInfo::exists(drive));

    // To the disk: three files, not the societies' gma3.mdb.
    QVERIFY(QDir().mkpath(drive));
    // Command7 copies to the disk; the societies' gma3.mdb stays behind.
    QTest::mouseClick(w->Command7, Qt::LeftButton);
    QCOMPARE(filesIn(drive), three);
    for (const QString& name : three)
        QCOMPARE(readBytes(drive + u'/' + name), readBytes(school.school(name)));

    // From the disk, over the school's files (one of them open meanwhile).
    auto open = db::Database::open(school.school("gma1.mdb"));
    for (const QString& name : three) {
        // Each disk file gets a new table, so a copy in the wrong direction would show.
        auto db = db::Database::open(drive + u'/' + name);
        db->execute(QStringLiteral("CREATE TABLE \"from disk\" (x TEXT(5))"));
        db::Database::release(drive + u'/' + name);
    }
    const QByteArray gma3 = readBytes(school.school("gma3.mdb"));
    QTest::mouseClick(w->Command6, Qt::LeftButton);
    for (const QString& name : three)
        QCOMPARE(readBytes(school.school(name)), readBytes(drive + u'/' + name));
    QCOMPARE(readBytes(school.school("gma3.mdb")), gma3);
    QVERIFY(!open->isOpen());

    // A file missing on the disk: none of the three is taken.
    QMap<QString, QByteArray> kept;
    for (const QString& name : three)
        kept[name] = readBytes(school.school(name));
    // With one file missing from the disk, none of the three is copied in, and neither folder
    // keeps a hidden file.
    QVERIFY(QFile::remove(drive + QStringLiteral("/gma2.mdb")));
    dialogs.answer(win::vbOK);
    QTest::mouseClick(w->Command6, Qt::LeftButton);
    QVERIFY(dialogs.calls().last().text.contains(drive + QStringLiteral("/gma2.mdb")));
    for (const QString& name : three)
        QCOMPARE(readBytes(school.school(name)), kept[name]);
    QVERIFY(zan::test::hiddenFilesIn(school.school()).isEmpty());
    QVERIFY(zan::test::hiddenFilesIn(drive).isEmpty());
    QVERIFY(dialogs.verifyAllAnswered());
}

// ---------------------------------------------------------------- help, close

void TestForm1::helpPicture()
{
    SampleSchool school;
    ScriptedDialogs dialogs;
    QVERIFY(school.open(false));
    Form1* w = showForm1();
    // The help picture fills the window at 720x580 and is stretched; a click on it hides the frame
    // again.
    QTest::mouseClick(w->Command11, Qt::LeftButton);
    QVERIFY(w->Frame3->isVisible());
    QCOMPARE(w->Frame3->geometry(), w->rect());
    QCOMPARE(w->Image1->picture().size(), QSize(720, 580));
    QVERIFY(w->Image1->stretch());
    QTest::mouseClick(w->Image1, Qt::LeftButton);
    QVERIFY(!w->Frame3->isVisible());

    // Without TT.gif: said, and the window stays as it is.
    QVERIFY(QFile::remove(school.folder.file(QStringLiteral("TT.gif"))));
    dialogs.answer(win::vbOK);
    QTest::mouseClick(w->Command11, Qt::LeftButton);
    QVERIFY(dialogs.calls().last().text.contains(QStringLiteral("TT.gif")));
    QVERIFY(!w->Frame3->isVisible());
    QVERIFY(dialogs.verifyAllAnswered());
}

// A background chosen, or the help picture of the automatic filling, that
// the system will not let be read: the message names the file and says the
// system's cause in Arabic, and the window stays as it was.
void TestForm1::picturesTheSystemRefusesAreTold_data()
{
    QTest::addColumn<bool>("background");
    QTest::addColumn<int>("errnum");
    QTest::newRow("background refused") << true << EACCES;
    QTest::newRow("background on a failing disk") << true << EIO;
    QTest::newRow("help picture refused") << false << EACCES;
    QTest::newRow("help picture on a failing disk") << false << EIO;
}

void TestForm1::picturesTheSystemRefusesAreTold()
{
    QFETCH(bool, background);
    QFETCH(int, errnum);
    SampleSchool school;
    ScriptedDialogs dialogs;
    QVERIFY(school.open(false));
    // Either a new background made here or the shipped help picture.
    const QString picture = background ? school.folder.file(QStringLiteral("back.jpg")) : school.folder.file(QStringLiteral("TT.gif"));
    if (background) {
        QImage img(64, 48, QImage::Format_RGB32);
        img.fill(Qt::red);
        QVERIFY(img.save(picture, "JPG"));
    }
    const QSize shown = school.main->mm->picture().size();
    Form1* w = showForm1();
    const QString text1 = w->Text1->text();
    zan::test::FileFaults faults;
    // Every read of that file fails with the row's error number.
    faults.failOn(win::FileOp::Read, picture, errnum);
    if (background) {
        dialogs.file(picture).answer(win::vbOK);
        QTest::mouseClick(w->Command2, Qt::LeftButton);
    } else {
        dialogs.answer(win::vbOK);
        QTest::mouseClick(w->Command11, Qt::LeftButton);
    }
    // Choosing a background adds a file dialog to the record before the message; the help picture
    // brings only the message.
    QCOMPARE(dialogs.calls().size(), background ? 2 : 1);
    const QString told = dialogs.calls().last().text;
    QVERIFY2(zan::test::tellsFileFailure(told, picture, errnum), qPrintable(told));
    // The path, the save button, the help frame and the background all stay as they were.
    QCOMPARE(w->Text1->text(), text1);
    QVERIFY(!w->Command3->isEnabled());
    QVERIFY(!w->Frame3->isVisible());
    QCOMPARE(school.main->mm->picture().size(), shown);
    QVERIFY(dialogs.verifyAllAnswered());
}

void TestForm1::closesOnlyThroughItsButton()
{
    SampleSchool school;
    ScriptedDialogs dialogs;
    QVERIFY(school.open(false));
    Form1* w = showForm1();
    // close() returns false: the window turns down a plain close request.
    QVERIFY(!w->close());
    QVERIFY(w->isVisible());
    // Command4 hides the window and has it deleted, after which a new one can be shown.
    QTest::mouseClick(w->Command4, Qt::LeftButton);
    QVERIFY(!w->isVisible());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!app().loadedWindow(QStringLiteral("Form1")));
    QVERIFY(showForm1());
}

// The moc include after this line is needed because TestForm1 is declared in this source file, not
// in a header.
ZAN_TEST_MAIN(TestForm1)
#include "tst_form1.moc"
