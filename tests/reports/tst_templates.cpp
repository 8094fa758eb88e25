// The user's report templates in the report panel's group forms (a new
// template, the designer, deleting one, the list click) and the report-name
// list Form8 that names them, driven as a person does on a sample school.
#include "file_faults.h"
#include "program_main.h"
#include "panelfixture.h"
#include "pdf_text.h"
#include "recorded_shell.h"
#include "scripted_dialogs.h"
#include "test_files.h"
#include "widget_rows.h"

#include "reports/form8.h"
#include "reports/usertemplates.h"
#include "templates.h"

using namespace zan;
using zan::studentreports::Form8;
using zan::studentreports::Frame2;
using zan::test::items;
using zan::test::PanelSchool;
using zan::test::readBytes;
using zan::test::RecordedShell;
using zan::test::ScriptedDialogs;
using zan::test::writeBytes;
using zan::win::DialogCall;

namespace {

// The base template, whose REPORT file every new template copies. The panel refuses its name,
// blanks around it included, for a new template.
const QString kBase = QStringLiteral("كشف اسماء الطلاب");
// init writes this template as "OLD LAYOUT", so a replacement by the base or a deletion can be
// told apart by its bytes.
const QString kClassList = QStringLiteral("قائمة الفصل");

}  // namespace

// Each case gets a fresh school from init, with the panel already in group forms mode; cleanup
// discards it.
class TestTemplates : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void newTemplateIsACopyOfTheBase();
    void emptyAnswerMakesNothing();
    void namesThatAreNoFileNames_data();
    void namesThatAreNoFileNames();
    void takenNameAsksFirst_data();
    void takenNameAsksFirst();
    void missingBaseIsNamed();
    void refusedFilesAreToldWithTheirCause_data();
    void refusedFilesAreToldWithTheirCause();
    void listClickChoosesTheReport();
    void deleteAsksAndDeletesOnlyThatFile();
    void reportNamesAddSaveDelete();
    void reportNamesRefuseWhatIsNoReportFile();
    void reportNamesGoToThePanel();
    void namesOfTheReportListDeleteNoOtherFile();
    void sampleTemplatesPrintAClass();

private:
    // The REPORT file for a template name, taken unchanged, so the Arabic names are the file names
    // themselves.
    QString reportFile(const QString& name) const { return m_school->folder.file("REPORT/" + name + ".rpt"); }
    void chooseEntry(const QString& entry);
    Form8* openForm8();

    // Dialogs are declared first, so they outlive the shell and the school if cleanup does not
    // reset them.
    std::unique_ptr<ScriptedDialogs> m_dialogs;
    std::unique_ptr<RecordedShell> m_shell;
    std::unique_ptr<PanelSchool> m_school;
    Frame2* m_panel = nullptr;
};

// The scripted dialogs and the recorded shell exist before the school opens.
void TestTemplates::init()
{
    m_dialogs = std::make_unique<ScriptedDialogs>();
    m_shell = std::make_unique<RecordedShell>();
    m_school = std::make_unique<PanelSchool>();
    QVERIFY(m_school->open());
    m_panel = m_school->panel;
    // Written before Command6 is clicked, so the list the click builds already holds it.
    writeBytes(reportFile(kClassList), "OLD LAYOUT");
    m_school->main->Image22_Click();
    QTest::mouseClick(m_panel->Command6, Qt::LeftButton);
    // Both this order and those expected later follow ascending code points of the names: أ, then
    // ق, then ك.
    QCOMPARE(items(m_panel->List1), (QStringList{kClassList, kBase}));
    // The new, delete and report-names buttons must be shown in group forms mode.
    QVERIFY(!m_panel->Command3->isHidden() && !m_panel->Command9->isHidden() && !m_panel->Command10->isHidden());
}

// The school and the shell are released before verifyAllAnswered runs, so any dialog raised while
// they close is counted as well.
void TestTemplates::cleanup()
{
    m_school.reset();
    m_shell.reset();
    QVERIFY(m_dialogs->verifyAllAnswered());
    m_dialogs.reset();
    m_panel = nullptr;
}

// Clicks the centre of the item's rectangle in the viewport, so the panel's own click handling
// runs as for a user rather than a row being set. The entry must match exactly one item, and
// List1's Text() must then read it.
void TestTemplates::chooseEntry(const QString& entry)
{
    const QList<QListWidgetItem*> found = m_panel->List1->findItems(entry, Qt::MatchExactly);
    QCOMPARE(found.size(), 1);
    const QRect at = m_panel->List1->visualItemRect(found.first());
    QTest::mouseClick(m_panel->List1->viewport(), Qt::LeftButton, {}, at.center());
    QCOMPARE(m_panel->List1->Text(), entry);
}

void TestTemplates::newTemplateIsACopyOfTheBase()
{
    // The answer is queued before the click, because the click itself asks for the name.
    m_dialogs->input(QStringLiteral("أول"));
    QTest::mouseClick(m_panel->Command3, Qt::LeftButton);

    const DialogCall& asked = m_dialogs->calls().at(0);
    QCOMPARE(asked.kind, zan::win::DialogKind::Input);
    QCOMPARE(asked.text, QStringLiteral("فضلا ادخل اسم التقرير"));
    QCOMPARE(asked.title, QStringLiteral("تقرير جديد"));
    // The new file holds exactly the base's bytes.
    QCOMPARE(readBytes(reportFile(QStringLiteral("أول"))), readBytes(reportFile(kBase)));
    // Listed at once, not chosen; the designer opened on the new file.
    QCOMPARE(items(m_panel->List1), (QStringList{QStringLiteral("أول"), kClassList, kBase}));
    // The new template is listed but not chosen, so chosenTemplateFile stays empty.
    QVERIFY(m_panel->chosenTemplateFile().isEmpty());
    QCOMPARE(m_shell->openedAsText(), QStringList{reportFile(QStringLiteral("أول"))});
}

// A cancelled name prompt raises no second dialog and writes nothing in REPORT.
void TestTemplates::emptyAnswerMakesNothing()
{
    const QStringList before = QDir(m_school->folder.file("REPORT")).entryList(QDir::Files);
    m_dialogs->cancelInput();
    QTest::mouseClick(m_panel->Command3, Qt::LeftButton);
    QCOMPARE(m_dialogs->calls().size(), 1);
    QCOMPARE(QDir(m_school->folder.file("REPORT")).entryList(QDir::Files), before);
    QCOMPARE(items(m_panel->List1), (QStringList{kClassList, kBase}));
    QVERIFY(m_shell->openedAsText().isEmpty());
}

// says is a fragment searched for in the warning. Blanks alone give their own message, and the
// base's own name is recognised after its blanks are trimmed.
void TestTemplates::namesThatAreNoFileNames_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("says");
    QTest::newRow("blanks only") << "   " << "لم تكتب اسما للتقرير";
    QTest::newRow("a slash") << "الصف/الاول" << "لا يصلح";
    QTest::newRow("a backslash") << "..\\خارج" << "لا يصلح";
    QTest::newRow("a reserved name") << "con" << "لا يصلح";
    QTest::newRow("a reserved name with an ending") << "LPT1.old" << "لا يصلح";
    QTest::newRow("a star") << "كشف*" << "لا يصلح";
    QTest::newRow("a trailing dot") << "كشف." << "لا يصلح";
    QTest::newRow("the base template's own name") << " كشف اسماء الطلاب " << "النموذج الاساسي";
}

void TestTemplates::namesThatAreNoFileNames()
{
    QFETCH(QString, typed);
    QFETCH(QString, says);
    // The listings of REPORT and of the school folder, plus the base's bytes, show that a name
    // such as "..\\خارج" wrote nothing outside REPORT and changed no file inside it.
    const QStringList before = QDir(m_school->folder.file("REPORT")).entryList(QDir::Files);
    const QStringList outside = QDir(m_school->folder.path()).entryList(QDir::Files);
    const QByteArray base = readBytes(reportFile(kBase));
    // The name is answered first; vbOK then answers the warning.
    m_dialogs->input(typed).answer(zan::win::vbOK);
    QTest::mouseClick(m_panel->Command3, Qt::LeftButton);

    // Exactly two dialogs: the name prompt and the warning. The quoted-name check that follows is
    // skipped when the typed text trims to nothing.
    QCOMPARE(m_dialogs->calls().size(), 2);
    const DialogCall& told = m_dialogs->calls().at(1);
    QVERIFY2(told.text.contains(says), qPrintable(told.text));
    // The name as typed, set apart: "..\\خارج" reads as it was written.
    if (!typed.trimmed().isEmpty())
        QVERIFY2(told.text.contains(zan::win::quotedPath(typed.trimmed())), qPrintable(told.text));
    QCOMPARE(told.title, QStringLiteral("تنبيه"));
    QCOMPARE(QDir(m_school->folder.file("REPORT")).entryList(QDir::Files), before);
    QCOMPARE(QDir(m_school->folder.path()).entryList(QDir::Files), outside);
    QCOMPARE(readBytes(reportFile(kBase)), base);
    QVERIFY(m_shell->openedAsText().isEmpty());
}

void TestTemplates::takenNameAsksFirst_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("replaced");
    QTest::newRow("no keeps the template") << int(zan::win::vbNo) << false;
    QTest::newRow("yes replaces it by the base") << int(zan::win::vbYes) << true;
}

void TestTemplates::takenNameAsksFirst()
{
    QFETCH(int, answer);
    QFETCH(bool, replaced);
    // The taken name is kClassList, written as "OLD LAYOUT" by init; the message box is answered
    // with the row's button.
    m_dialogs->input(kClassList).answer(zan::win::MsgBoxResult(answer));
    QTest::mouseClick(m_panel->Command3, Qt::LeftButton);

    // The name, then the question whether to replace what has that name.
    QCOMPARE(m_dialogs->calls().size(), 2);
    const DialogCall& asked = m_dialogs->calls().at(1);
    QCOMPARE(asked.kind, zan::win::DialogKind::Message);
    QVERIFY2(asked.text.contains(zan::win::quotedPath(kClassList)), qPrintable(asked.text));
    QCOMPARE(asked.buttons(), int(zan::win::vbYesNo));
    QCOMPARE(asked.defaultButton(), 1);  // No unless the user says otherwise
    // Yes copies the base over the file; No leaves the old bytes.
    QCOMPARE(readBytes(reportFile(kClassList)), replaced ? readBytes(reportFile(kBase)) : QByteArray("OLD LAYOUT"));
    // The designer opens only after a replacement.
    QCOMPARE(m_shell->openedAsText().size(), replaced ? 1 : 0);
    // Either way the list keeps one entry per name, with no duplicate added.
    QCOMPARE(items(m_panel->List1), (QStringList{kClassList, kBase}));
}

// The base's file is removed, so the copy has no source. The message must quote the base's full
// path, and no new file or designer follows.
void TestTemplates::missingBaseIsNamed()
{
    QVERIFY(QFile::remove(reportFile(kBase)));
    m_dialogs->input(QStringLiteral("جديد")).answer(zan::win::vbOK);
    QTest::mouseClick(m_panel->Command3, Qt::LeftButton);
    QCOMPARE(m_dialogs->calls().size(), 2);
    QVERIFY(m_dialogs->calls().at(1).text.contains(zan::win::quotedPath(reportFile(kBase))));
    QVERIFY(!QFileInfo::exists(reportFile(QStringLiteral("جديد"))));
    QVERIFY(m_shell->openedAsText().isEmpty());
}

// The system refuses the template's file: deleting it, or reading the base
// list a new template is copied from.  The message names that file and
// says the system's cause in Arabic; nothing changes.
void TestTemplates::refusedFilesAreToldWithTheirCause_data()
{
    QTest::addColumn<bool>("deleting");
    QTest::addColumn<int>("errnum");
    QTest::newRow("delete on a read-only disk") << true << EROFS;
    QTest::newRow("delete without permission") << true << EACCES;
    QTest::newRow("new from a base it may not read") << false << EACCES;
    QTest::newRow("new from a base the disk cannot read") << false << EIO;
}

// The fault hits one operation on one file: removing kClassList, or reading the base.
void TestTemplates::refusedFilesAreToldWithTheirCause()
{
    QFETCH(bool, deleting);
    QFETCH(int, errnum);
    const QString file = reportFile(deleting ? kClassList : kBase);
    const QStringList before = QDir(m_school->folder.file("REPORT")).entryList(QDir::Files);
    zan::test::FileFaults faults;
    faults.failOn(deleting ? zan::win::FileOp::Remove : zan::win::FileOp::Read, file, errnum);
    // A delete needs a chosen entry and a yes to the question; a new template needs a name. Either
    // way, OK answers the failure message that follows.
    if (deleting) {
        chooseEntry(kClassList);
        m_dialogs->answer(zan::win::vbYes).answer(zan::win::vbOK);
        QTest::mouseClick(m_panel->Command9, Qt::LeftButton);
    } else {
        m_dialogs->input(QStringLiteral("جديد")).answer(zan::win::vbOK);
        QTest::mouseClick(m_panel->Command3, Qt::LeftButton);
    }
    // The second dialog is the one that tells of the failure.
    QCOMPARE(m_dialogs->calls().size(), 2);
    const QString told = m_dialogs->calls().at(1).text;
    QVERIFY2(zan::test::tellsFileFailure(told, file, errnum), qPrintable(told));
    // REPORT and the list stay as before, and the designer is not opened.
    QCOMPARE(QDir(m_school->folder.file("REPORT")).entryList(QDir::Files), before);
    QCOMPARE(items(m_panel->List1), (QStringList{kClassList, kBase}));
    QVERIFY(m_shell->openedAsText().isEmpty());
}

void TestTemplates::listClickChoosesTheReport()
{
    chooseEntry(kClassList);
    // Choosing the entry sets the report's file name in Windows form, REPORT\\<name>.rpt under the
    // program folder.
    QCOMPARE(m_school->cr().reportFileName(), win::joinWin(win::programFolder(), "REPORT\\" + kClassList + ".rpt"));
    // Command8 opens the chosen template's file as text.
    QTest::mouseClick(m_panel->Command8, Qt::LeftButton);
    QCOMPARE(m_shell->openedAsText(), QStringList{reportFile(kClassList)});
}

void TestTemplates::deleteAsksAndDeletesOnlyThatFile()
{
    // Nothing chosen: the message, nothing deleted.
    m_dialogs->answer(zan::win::vbOK);
    QTest::mouseClick(m_panel->Command9, Qt::LeftButton);
    // Kept as a copy, to compare with the fourth dialog at the end.
    const DialogCall none = m_dialogs->calls().at(0);
    // Compared exactly, including the closing \r\n.
    QCOMPARE(none.text, QStringLiteral("اسف لايمكن تنفيذ طلبك لانك لم تختار تقرير\r\n"));
    QCOMPARE(none.title, QStringLiteral("تنبيه"));
    QCOMPARE(none.icon(), int(zan::win::vbExclamation));

    // No keeps it.
    chooseEntry(kClassList);
    m_dialogs->answer(zan::win::vbNo);
    QTest::mouseClick(m_panel->Command9, Qt::LeftButton);
    const DialogCall asked = m_dialogs->calls().at(1);
    QCOMPARE(asked.text,
             "سوف يتم حذف التقرير " + zan::win::quotedPath(reportFile(kClassList)) + " هل انت متأكد من ذلك");
    QCOMPARE(asked.title, QStringLiteral("رسالة تحذير"));
    QCOMPARE(asked.buttons(), int(zan::win::vbYesNo));
    QVERIFY(QFileInfo::exists(reportFile(kClassList)));
    QCOMPARE(items(m_panel->List1), (QStringList{kClassList, kBase}));

    // Yes deletes that file alone; nothing is chosen afterwards.
    const QStringList outside = QDir(m_school->folder.path()).entryList(QDir::Files);
    m_dialogs->answer(zan::win::vbYes);
    QTest::mouseClick(m_panel->Command9, Qt::LeftButton);
    QVERIFY(!QFileInfo::exists(reportFile(kClassList)));
    QVERIFY(QFileInfo::exists(reportFile(kBase)));
    QCOMPARE(QDir(m_school->folder.path()).entryList(QDir::Files), outside);
    QCOMPARE(items(m_panel->List1), QStringList{kBase});
    // Nothing is chosen after the deletion, so a second delete gives the message of call 0 again.
    // It is call 3, after the no-question at 1 and the yes-question at 2.
    m_dialogs->answer(zan::win::vbOK);
    QTest::mouseClick(m_panel->Command9, Qt::LeftButton);
    QCOMPARE(m_dialogs->calls().at(3).text, none.text);
}

// Command10 loads Form8, which is found by its window name. Returns null when the window is not
// loaded or never exposed, and callers QVERIFY the result.
Form8* TestTemplates::openForm8()
{
    QTest::mouseClick(m_panel->Command10, Qt::LeftButton);
    auto* w = qobject_cast<Form8*>(app().loadedWindow(Form8::windowName()));
    if (w && !QTest::qWaitForWindowExposed(w))
        return nullptr;
    return w;
}

// Form8 starts empty, with the file list f1 and the confirm frame Frame1 hidden.
void TestTemplates::reportNamesAddSaveDelete()
{
    Form8* w = openForm8();
    QVERIFY(w);
    QCOMPARE(w->windowTitle(), QStringLiteral("تحرير نماذج جديدة"));
    QCOMPARE(w->List1->count(), 0);
    QVERIFY(w->f1->isHidden() && w->Frame1->isHidden());

    // Add: a name typed, the file chosen from the folder.
    QTest::mouseClick(w->Command1, Qt::LeftButton);
    // Command1 starts an add and stays disabled until Command2 saves it.
    QVERIFY(!w->Command1->isEnabled());
    w->Text1->setText(QStringLiteral("قائمة اولياء الامور"));
    // Image2 shows f1 with the REPORT files. Setting its index picks the first file, hides f1 and
    // fills Text2 with the file name.
    QTest::mouseClick(w->Image2, Qt::LeftButton);
    QVERIFY(w->f1->isVisible());
    QCOMPARE(items(w->f1), (QStringList{kClassList + ".rpt", kBase + ".rpt"}));
    w->f1->setListIndex(0);
    QVERIFY(w->f1->isHidden());
    QCOMPARE(w->Text2->text(), kClassList + ".rpt");
    QTest::mouseClick(w->Command2, Qt::LeftButton);
    QVERIFY(w->Command1->isEnabled());
    QCOMPARE(items(w->List1), QStringList{QStringLiteral("قائمة اولياء الامور")});

    // The same name once more, with another file; then edit the first row.
    QTest::mouseClick(w->Command1, Qt::LeftButton);
    w->Text1->setText(QStringLiteral("قائمة اولياء الامور"));
    w->Text2->setText(kBase + ".rpt");
    QTest::mouseClick(w->Command2, Qt::LeftButton);
    QTest::mouseClick(w->Command1, Qt::LeftButton);
    w->Text1->setText(QStringLiteral("كشف"));
    w->Text2->setText(kBase + ".rpt");
    QTest::mouseClick(w->Command2, Qt::LeftButton);
    QCOMPARE(items(w->List1), (QStringList{"قائمة اولياء الامور", "قائمة اولياء الامور", "كشف"}));
    QCOMPARE(w->Text2->text(), kClassList + ".rpt");  // the first entry, shown again
    // Choosing row 2 loads its name, and Command2 then overwrites that row instead of adding one.
    w->List1->setListIndex(2);
    QCOMPARE(w->Text1->text(), QStringLiteral("كشف"));
    w->Text1->setText(QStringLiteral("كشف الاسماء"));
    QTest::mouseClick(w->Command2, Qt::LeftButton);
    QCOMPARE(items(w->List1), (QStringList{"قائمة اولياء الامور", "قائمة اولياء الامور", "كشف الاسماء"}));

    // "مسح" then "لا" keeps every row; "نعم" removes every row of that name.
    QTest::mouseClick(w->Command3, Qt::LeftButton);
    QVERIFY(w->Frame1->isVisible());
    QCOMPARE(w->Label4->text(), QStringLiteral("قائمة اولياء الامور"));
    QTest::mouseClick(w->Command6, Qt::LeftButton);
    QVERIFY(w->Frame1->isHidden());
    QCOMPARE(w->List1->count(), 3);
    w->Text1->setText(QStringLiteral("كشف الاسماء"));  // what the boxes say is not what is deleted
    QTest::mouseClick(w->Command3, Qt::LeftButton);
    QCOMPARE(w->Label4->text(), QStringLiteral("قائمة اولياء الامور"));
    QTest::mouseClick(w->Command5, Qt::LeftButton);
    QVERIFY(w->Frame1->isHidden());
    QCOMPARE(items(w->List1), QStringList{"كشف الاسماء"});
    // Removing rows leaves the report files in place.
    QVERIFY(QFileInfo::exists(reportFile(kClassList)) && QFileInfo::exists(reportFile(kBase)));

    // The rows are the school database's.
    QStringList stored;
    // Fields 0 and 1 of the table hold each row's name and file.
    auto rs = m_school->main->schoolDb()->openRecordset(QStringLiteral("تقارير مختلفة"));
    for (; !rs->eof(); rs->moveNext())
        stored << rs->field(0).toText() + u'|' + rs->field(1).toText();
    QCOMPARE(stored, QStringList{"كشف الاسماء|" + kBase + ".rpt"});
}

void TestTemplates::reportNamesRefuseWhatIsNoReportFile()
{
    Form8* w = openForm8();
    QVERIFY(w);
    // Save with no row shown and no add pending.
    m_dialogs->answer(zan::win::vbOK);
    w->Text1->setText(QStringLiteral("اسم"));
    w->Text2->setText(kBase + ".rpt");
    QTest::mouseClick(w->Command2, Qt::LeftButton);
    QVERIFY(m_dialogs->calls().last().text.contains(QStringLiteral("لم تختر نموذجا")));

    // A path leaving REPORT, a file that is not .rpt, an empty name and a subfolder file. Each is
    // refused with a message naming REPORT.
    const QStringList files = {"..\\..\\school.mdb", "كشف.txt", "", "a/b.rpt"};
    for (const QString& file : files) {
        QTest::mouseClick(w->Command1, Qt::LeftButton);
        w->Text1->setText(QStringLiteral("اسم"));
        w->Text2->setText(file);
        m_dialogs->answer(zan::win::vbOK);
        QTest::mouseClick(w->Command2, Qt::LeftButton);
        QVERIFY2(m_dialogs->calls().last().text.contains(QStringLiteral("REPORT")), qPrintable(file));
    }
    // A name is needed too.
    w->Text1->setText(QStringLiteral("  "));
    w->Text2->setText(kBase + ".rpt");
    m_dialogs->answer(zan::win::vbOK);
    QTest::mouseClick(w->Command2, Qt::LeftButton);
    QCOMPARE(m_dialogs->calls().last().text, QStringLiteral("فضلا اكتب اسم النموذج"));
    QCOMPARE(w->List1->count(), 0);

    // "مسح" with nothing chosen.
    m_dialogs->answer(zan::win::vbOK);
    QTest::mouseClick(w->Command3, Qt::LeftButton);
    QVERIFY(w->Frame1->isHidden());
}

void TestTemplates::reportNamesGoToThePanel()
{
    Form8* w = openForm8();
    QVERIFY(w);
    QTest::mouseClick(w->Command1, Qt::LeftButton);
    w->Text1->setText(QStringLiteral("كشف الفصل للمعلم"));
    w->Text2->setText(kClassList + ".rpt");
    QTest::mouseClick(w->Command2, Qt::LeftButton);
    QTest::mouseClick(w->Command1, Qt::LeftButton);
    w->Text1->setText(QStringLiteral("الاسماء فقط"));
    w->Text2->setText(kBase + ".rpt");
    QTest::mouseClick(w->Command2, Qt::LeftButton);

    // Command4 hides Form8 and lists its names on the panel in Form8's row order, not sorted.
    QTest::mouseClick(w->Command4, Qt::LeftButton);
    QVERIFY(w->isHidden());
    QCOMPARE(items(m_panel->List1), (QStringList{"كشف الفصل للمعلم", "الاسماء فقط"}));
    // The first name is chosen, and stands for its report file.
    QCOMPARE(m_panel->chosenTemplateFile(), kClassList + ".rpt");
    QCOMPARE(m_school->cr().reportFileName(), win::joinWin(win::programFolder(), "REPORT\\" + kClassList + ".rpt"));
    chooseEntry(QStringLiteral("الاسماء فقط"));
    QCOMPARE(m_school->cr().reportFileName(), win::joinWin(win::programFolder(), "REPORT\\" + kBase + ".rpt"));

    // Shown again, the window kept its state.
    QTest::mouseClick(m_panel->Command10, Qt::LeftButton);
    QCOMPARE(app().loadedWindow(Form8::windowName()), w);
    QCOMPARE(w->List1->count(), 2);
}

// A name of the report-name list stands for a report file: deleting through
// a name that stands for a file of another name never deletes that file (the
// list tells the user it stays), and a name whose file is no plain report
// file of REPORT is neither run nor deleted, whatever the rows hold.
void TestTemplates::namesOfTheReportListDeleteNoOtherFile()
{
    // One file lies outside REPORT and one in a REPORT subfolder, with contents that show whether
    // either is touched.
    const QString outside = m_school->folder.file(QStringLiteral("outside.rpt"));
    const QString inner = m_school->folder.file(QStringLiteral("REPORT/a/b.rpt"));
    writeBytes(outside, "OUTSIDE");
    QVERIFY(QDir().mkpath(QFileInfo(inner).path()));
    writeBytes(inner, "INNER");
    const QString phones = QStringLiteral("Phones list");
    {
        // Rows as a school database may hold them, the list's own checks
        // aside.
        auto db = m_school->main->schoolDb();
        // Rows inserted straight into the table, bypassing Form8's checks. The name "Phones list"
        // stands for kClassList's file.
        const QList<QPair<QString, QString>> rows{{phones, kClassList + ".rpt"},
                                                  {kBase, kBase + ".rpt"},
                                                  {QStringLiteral("خارج"), QStringLiteral("..\\outside.rpt")},
                                                  {QStringLiteral("مجلد"), QStringLiteral("a/b.rpt")}};
        for (const auto& [name, file] : rows)
            db->execute(QStringLiteral("INSERT INTO \"تقارير مختلفة\" (\"اسم التقرير\", \"ملف التقرير\") VALUES (?1, ?2)"),
                        {db::Value(name), db::Value(file)});
    }
    Form8* w = openForm8();
    QVERIFY(w);
    QTest::mouseClick(w->Command4, Qt::LeftButton);
    const QStringList names{phones, kBase, QStringLiteral("خارج"), QStringLiteral("مجلد")};
    QCOMPARE(items(m_panel->List1), names);

    // "Phones list" stands for قائمة الفصل.rpt: said, nothing deleted.
    chooseEntry(phones);
    QCOMPARE(m_school->cr().reportFileName(), win::joinWin(win::programFolder(), "REPORT\\" + kClassList + ".rpt"));
    m_dialogs->answer(zan::win::vbOK);
    QTest::mouseClick(m_panel->Command9, Qt::LeftButton);
    // One dialog only, with an OK button and no question: it quotes both the name and its file,
    // and the file keeps its bytes.
    QCOMPARE(m_dialogs->calls().size(), 1);
    const DialogCall told = m_dialogs->calls().at(0);
    QCOMPARE(told.buttons(), int(zan::win::vbOKOnly));
    QVERIFY2(told.text.contains(zan::win::quotedPath(phones)), qPrintable(told.text));
    QVERIFY2(told.text.contains(zan::win::quotedPath(kClassList + ".rpt")), qPrintable(told.text));
    QCOMPARE(readBytes(reportFile(kClassList)), QByteArray("OLD LAYOUT"));
    QCOMPARE(items(m_panel->List1), names);

    // A name that is its file's own: the question of any template.
    chooseEntry(kBase);
    m_dialogs->answer(zan::win::vbNo);
    QTest::mouseClick(m_panel->Command9, Qt::LeftButton);
    QCOMPARE(m_dialogs->calls().size(), 2);
    QVERIFY(m_dialogs->calls().at(1).text.startsWith(QStringLiteral("سوف يتم حذف التقرير ")));
    QVERIFY(QFileInfo::exists(reportFile(kBase)));

    // Names of files outside REPORT or in a folder of it: the list click
    // leaves the report as it was, the delete has nothing chosen.
    const QString chosen = m_school->cr().reportFileName();
    for (const QString& name : {QStringLiteral("خارج"), QStringLiteral("مجلد")}) {
        chooseEntry(name);
        QCOMPARE(m_school->cr().reportFileName(), chosen);
        QVERIFY(m_panel->chosenTemplateFile().isEmpty());
        m_dialogs->answer(zan::win::vbOK);
        QTest::mouseClick(m_panel->Command9, Qt::LeftButton);
        QCOMPARE(m_dialogs->calls().last().text, QStringLiteral("اسف لايمكن تنفيذ طلبك لانك لم تختار تقرير\r\n"));
    }
    // Two dialogs for the first two names and one "nothing chosen" message for each bad row;
    // neither outside file changed.
    QCOMPARE(m_dialogs->calls().size(), 4);
    QCOMPARE(readBytes(outside), QByteArray("OUTSIDE"));
    QCOMPARE(readBytes(inner), QByteArray("INNER"));
    QVERIFY(m_shell->openedAsText().isEmpty());
}

// The sample's templates of the school's own print a class as any template
// does: chosen in the list, "صف معين", one class.
void TestTemplates::sampleTemplatesPrintAClass()
{
    // Command6 is clicked again after the sample templates are written so the list is rebuilt with
    // them.
    sample::writeSampleTemplates(m_school->folder.path());
    QTest::mouseClick(m_panel->Command6, Qt::LeftButton);
    const QStringList names = sample::sampleTemplateNames();
    for (const QString& name : names)
        QVERIFY(items(m_panel->List1).contains(name));
    m_panel->pp->click();
    // Combo1 and Combo2 pick the class whose list file, "الثاني-ب.mdb", supplies the students that
    // every run must print.
    m_panel->Combo1->setText(QStringLiteral("الثاني"));
    m_panel->Combo2->setCurrentIndex(m_panel->Combo2->findText(QStringLiteral("ب")));
    const QStringList students = m_school->studentsOf(QStringLiteral("الثاني-ب.mdb"));
    QTemporaryDir dir;
    zan::test::PdfPrinter printer(dir.filePath(QStringLiteral("template.pdf")));
    for (const QString& name : names) {
        chooseEntry(name);
        // The log is cleared for each name, so runs() holds this click's run alone.
        m_school->cr().clearLog();
        QTest::mouseClick(m_panel->Command2, Qt::LeftButton);
        QCOMPARE(m_school->cr().runs().size(), 1);
        const auto& run = m_school->cr().runs().first();
        QVERIFY2(run.ok(), qPrintable(name));
        // Each sample template runs from REPORT\\<name>.rpt, so its name is also its file name,
        // and its text must hold the name and every student.
        QCOMPARE(run.reportFileName, win::joinWin(win::programFolder(), "REPORT\\" + name + ".rpt"));
        QVERIFY(run.text.contains(name));
        for (const QString& student : students)
            QVERIFY2(run.text.contains(student), qPrintable(name + ": " + student));
    }
}

ZAN_TEST_MAIN(TestTemplates)
#include "tst_templates.moc"
