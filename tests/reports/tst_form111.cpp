// The skills sheet Form111 on a sample school: the grades and subjects it
// offers, the section rule of its section box, the skills copied into max
// of dox\mharah.mdb, and the run of dox\123.rpt, rendered and read back.
#include "program_main.h"
#include "panelfixture.h"
#include "pdf_text.h"
#include "recorded_shell.h"
#include "scripted_dialogs.h"
#include "widget_rows.h"

#include "reports/form111.h"

using namespace zan;
using zan::studentreports::Form111;
using zan::test::items;
using zan::test::PanelSchool;
using zan::test::RecordedShell;
using zan::test::ScriptedDialogs;

namespace {

// The skills of grade 1 the tests print, in place of the sample's: subject
// 2 with one section, subject 5 (لغتي) with two named sections and a code
// without a name, subject 6 without sections at all.
struct Skill {
    // Each field feeds one column of the mad_mhar row that init inserts. subject goes to madnum,
    // number to mhnum, text to mhname, basic to mhMUST and section to MahType. An invalid QVariant
    // section is written as a null.
    int subject, number;
    const char* text;
    int basic;
    QVariant section;
};
// Read with sectionRule_data, these codes give the expected rows. Code 9 is subject 2's only code,
// so its section box stays off. Codes 3 and 4 are the two named sections of لغتي. Code 150 prints
// with an empty section, and subject 6's null codes print with an empty section too.
const Skill kSkills[] = {
    {2, 1, "يذكر أركان الإسلام", 1, 9},
    {2, 2, "يذكر أركان الإيمان", 0, 9},
    {5, 1, "يقرأ الحروف الهجائية", 1, 3},
    {5, 2, "يكتب الحروف بأشكالها", 0, 4},
    {5, 3, "يقرأ نصا قصيرا", 0, 3},
    {5, 4, "يلقي نشيدا", 0, 150},
    {6, 1, "يقرأ الأعداد ويكتبها", 1, QVariant()},
    {6, 2, "يجمع عددين", 0, QVariant()},
};

}  // namespace

// Every test opens the sample school afresh through init, with grade 1's skills replaced by
// kSkills.
class TestForm111 : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void opensFromTheToolbar();
    void sectionRule_data();
    void sectionRule();
    void secondPrintReplacesTheFirst();
    void sheetRendersOnOneA4Page();
    void designerOpensTheSheet();
    void gradeWithoutSubjects();

private:
    Form111* openForm111();
    void chooseSubject(Form111* w, const QString& name);
    // max of the program folder's dox\mharah.mdb, one "a|b|c|d|e|f" a row.
    QStringList workRows() const;

    std::unique_ptr<ScriptedDialogs> m_dialogs;
    std::unique_ptr<PanelSchool> m_school;
};

// The dialogs are scripted before the school opens. Every grade 1 row of mad_mhar is deleted
// first, so the sheet sees only the eight rows of kSkills.
void TestForm111::init()
{
    m_dialogs = std::make_unique<ScriptedDialogs>();
    m_school = std::make_unique<PanelSchool>();
    QVERIFY(m_school->open());
    auto ministry = m_school->main->ministryDb();
    ministry->execute(QStringLiteral("DELETE FROM mad_mhar WHERE alsaf = 1"));
    for (const Skill& k : kSkills)
        ministry->execute(
            QStringLiteral("INSERT INTO mad_mhar (alsaf, madnum, mhnum, mhname, mhMUST, MahType) VALUES (1, ?, ?, ?, ?, ?)"),
            {k.subject, k.number, QString::fromUtf8(k.text), k.basic, db::Value::fromVariant(k.section)});
}

// The school is dropped before the scripted dialogs are checked. The dialogs go last.
void TestForm111::cleanup()
{
    m_school.reset();
    QVERIFY(m_dialogs->verifyAllAnswered());
    m_dialogs.reset();
}

// Opens the sheet as a user does, with a click on the main window's Image111. It returns null when
// no window of that name got loaded or it never got exposed, and callers QVERIFY the result.
Form111* TestForm111::openForm111()
{
    QTest::mouseClick(m_school->main->Image111, Qt::LeftButton);
    auto* w = qobject_cast<Form111*>(app().loadedWindow(Form111::windowName()));
    if (w && !QTest::qWaitForWindowExposed(w))
        return nullptr;
    return w;
}

// A QVERIFY here only leaves this helper. The failure is still recorded with the subject's name as
// its message, but the calling test goes on.
void TestForm111::chooseSubject(Form111* w, const QString& name)
{
    const int at = w->Combo5->findText(name);
    QVERIFY2(at >= 0, qPrintable(name));
    QVERIFY(w->Combo5->setListIndex(at));
}

// Reads the first six fields of each row of max in table order, read-only. Each row becomes one
// string such as "الاول|لغتي|يقرأ الحروف الهجائية|1|1|القراءة". The inner block closes the
// recordset and the database before the path is released.
QStringList TestForm111::workRows() const
{
    const QString path = win::nativePath(Form111::workDatabase());
    QStringList rows;
    {
        auto db = db::Database::open(path, db::Database::Mode::ReadOnly);
        auto rs = db->openRecordset(QStringLiteral("max"));
        for (; !rs->eof(); rs->moveNext()) {
            QStringList f;
            for (int i = 0; i < 6; ++i)
                f << rs->field(i).toText();
            rows << f.join(u'|');
        }
    }
    db::Database::release(path);
    return rows;
}

// The sheet opens on grade 1 and subject 1, with ps ticked. Its grades and subjects come from the
// school, not from kSkills.
void TestForm111::opensFromTheToolbar()
{
    Form111* w = openForm111();
    QVERIFY(w);
    QCOMPARE(w->windowTitle(), QStringLiteral("استمارة تقويم طالب لكل مادة"));
    QCOMPARE(items(w->Combo1), (QStringList{"الاول", "الثاني", "الثالث", "الرابع", "الخامس", "السادس"}));
    QCOMPARE(w->gradeNumber(), 1);
    QCOMPARE(items(w->Combo5), (QStringList{"القرآن الكريم", "التوحيد", "الفقه والسلوك", "لغتي", "الرياضيات",
                                             "العلوم", "التربية الفنية", "التربية البدنية"}));
    QCOMPARE(w->subjectNumber(), 1);
    QVERIFY(w->ps->isChecked());
    QCOMPARE(w->Command1->text(), QStringLiteral("طباعة"));

    // Another grade lists its own subjects with their numbers.
    QVERIFY(w->Combo1->setListIndex(5));
    // The second list entry is grade 2, so index 5 gives grade number 6. The subject number comes
    // from the subject itself, not from its place in the list: the English subject is 11.
    QCOMPARE(w->gradeNumber(), 6);
    QVERIFY(items(w->Combo5).contains(QStringLiteral("اللغة الإنجليزية")));
    chooseSubject(w, QStringLiteral("اللغة الإنجليزية"));
    QCOMPARE(w->subjectNumber(), 11);
}

// Each row names a subject to choose, the section box list it must show, the section to pick and
// the rows max must hold after the print.
void TestForm111::sectionRule_data()
{
    QTest::addColumn<QString>("subject");
    QTest::addColumn<QStringList>("sections");  // empty: the box disabled
    QTest::addColumn<QString>("section");       // chosen before the print
    QTest::addColumn<QStringList>("rows");      // max after the print

    // The first field of every row in max is the grade's name.
    const QString g = QStringLiteral("الاول|");
    // Both skills of subject 2 carry code 9. A single code gives no choice, so the box is off, yet
    // each row still carries its section's name.
    QTest::newRow("one code: no sections, every skill with its section")
        << "التوحيد" << QStringList{} << QString()
        << QStringList{g + "التوحيد|يذكر أركان الإسلام|1|1|المعرفة والفهم",
                       g + "التوحيد|يذكر أركان الإيمان|0|2|المعرفة والفهم"};
    // Subject 6's skills have null codes, so the box is off and the section field of max stays
    // empty.
    QTest::newRow("no code at all") << "الرياضيات" << QStringList{} << QString()
                                    << QStringList{g + "الرياضيات|يقرأ الأعداد ويكتبها|1|1|",
                                                   g + "الرياضيات|يجمع عددين|0|2|"};
    // With the first entry chosen, all four skills of لغتي print in number order. Code 150 has no
    // name, so skill 4 gets an empty section.
    QTest::newRow("لغتي, all sections: the unnamed code prints without one")
        << "لغتي" << QStringList{"الكل", "القراءة", "الكتابة"} << "الكل"
        << QStringList{g + "لغتي|يقرأ الحروف الهجائية|1|1|القراءة", g + "لغتي|يكتب الحروف بأشكالها|0|2|الكتابة",
                       g + "لغتي|يقرأ نصا قصيرا|0|3|القراءة", g + "لغتي|يلقي نشيدا|0|4|"};
    // Choosing the section of code 3 keeps skills 1 and 3 only; skills 2 (code 4) and 4 (code 150)
    // drop out.
    QTest::newRow("لغتي, one section") << "لغتي" << QStringList{"الكل", "القراءة", "الكتابة"} << "القراءة"
                                       << QStringList{g + "لغتي|يقرأ الحروف الهجائية|1|1|القراءة",
                                                      g + "لغتي|يقرأ نصا قصيرا|0|3|القراءة"};
}

// Chooses the subject, checks the section box and picks its section. The print goes to a PDF in a
// temporary folder; then the test checks max and the single report run.
void TestForm111::sectionRule()
{
    QFETCH(QString, subject);
    QFETCH(QStringList, sections);
    QFETCH(QString, section);
    QFETCH(QStringList, rows);
    Form111* w = openForm111();
    QVERIFY(w);
    chooseSubject(w, subject);
    // The box is enabled exactly when the row lists sections, and it starts on the first entry.
    QCOMPARE(w->Combo2->isEnabled(), !sections.isEmpty());
    QCOMPARE(items(w->Combo2), sections);
    if (!sections.isEmpty()) {
        QCOMPARE(w->Combo2->currentText(), QStringLiteral("الكل"));
        QVERIFY(w->Combo2->setListIndex(w->Combo2->findText(section)));
    }
    // pp is chosen before the print; the log then shows Destination=1.
    w->pp->click();
    QTemporaryDir dir;
    zan::test::PdfPrinter printer(dir.filePath(QStringLiteral("sheet.pdf")));
    QTest::mouseClick(w->Command1, Qt::LeftButton);

    QCOMPARE(workRows(), rows);
    QCOMPARE(w->cr->runs().size(), 1);
    const auto& run = w->cr->runs().first();
    QVERIFY(run.ok());
    QCOMPARE(run.reportFileName, Form111::reportFile());
    // The run gets one data file, at index 0: the work database the sheet has just filled.
    QCOMPARE(run.dataFiles.keys(), QList<int>{0});
    QCOMPARE(run.dataFiles.value(0), win::nativePath(Form111::workDatabase()));
    // Field 2 of each expected row is the skill's text, and every one of them must appear in the
    // rendered report.
    for (const QString& r : rows)
        QVERIFY2(run.text.contains(r.section(u'|', 2, 2)), qPrintable(r));
    // The report settings are logged in this order: destination, report file, data file, window
    // state, and last the action that starts the run.
    QCOMPARE(w->cr->logLines(), (QStringList{"Destination=1", "ReportFileName=" + Form111::reportFile(),
                                             "DataFiles(0)=" + Form111::workDatabase(), "WindowState=2",
                                             "Action=1"}));
}

// The first print leaves the four rows of لغتي. The second, for التوحيد, must leave only its own
// two rows, so max is emptied before each fill and never appended to.
void TestForm111::secondPrintReplacesTheFirst()
{
    Form111* w = openForm111();
    QVERIFY(w);
    w->pp->click();
    QTemporaryDir dir;
    zan::test::PdfPrinter printer(dir.filePath(QStringLiteral("sheet.pdf")));
    chooseSubject(w, QStringLiteral("لغتي"));
    QTest::mouseClick(w->Command1, Qt::LeftButton);
    QCOMPARE(workRows().size(), 4);
    chooseSubject(w, QStringLiteral("التوحيد"));
    QTest::mouseClick(w->Command1, Qt::LeftButton);
    const QStringList rows = workRows();
    QCOMPARE(rows.size(), 2);
    for (const QString& r : rows)
        QVERIFY(r.contains(QStringLiteral("التوحيد")));
}

// Renders لغتي and reads the report's text and the PDF back. Both must hold exactly one page.
void TestForm111::sheetRendersOnOneA4Page()
{
    Form111* w = openForm111();
    QVERIFY(w);
    chooseSubject(w, QStringLiteral("لغتي"));
    w->pp->click();
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("sheet.pdf"));
    zan::test::PdfPrinter printer(pdf);
    QTest::mouseClick(w->Command1, Qt::LeftButton);
    const auto& run = w->cr->runs().first();
    QVERIFY(run.ok());
    QCOMPARE(run.pages, 1);
    // The heading of the school and the skills with their sections.
    QVERIFY(run.text.contains(m_school->main->schoolName()));
    QVERIFY(run.text.contains(QStringLiteral("1431/1432")));
    // Only skills with mhMUST 1 get the suffix. Skill 1 of لغتي is basic and skill 2 is not.
    QVERIFY(run.text.contains(QStringLiteral("يقرأ الحروف الهجائية (أساسية)")));
    QVERIFY(!run.text.contains(QStringLiteral("يكتب الحروف بأشكالها (أساسية)")));
    QCOMPARE(zan::test::pdfPages(pdf).size(), 1);
}

// RecordedShell notes what the program asks the shell to open, so nothing opens. Command2 must ask
// for the report file as text, by its native path.
void TestForm111::designerOpensTheSheet()
{
    RecordedShell shell;
    Form111* w = openForm111();
    QVERIFY(w);
    QTest::mouseClick(w->Command2, Qt::LeftButton);
    QCOMPARE(shell.openedAsText(), QStringList{win::nativePath(Form111::reportFile())});
}

// With grade 3's subjects deleted from mw_mawaddata, its subject list is empty and the section box
// is off. A print then only shows a message naming the grade, answered OK, and runs no report.
void TestForm111::gradeWithoutSubjects()
{
    m_school->main->ministryDb()->execute(QStringLiteral("DELETE FROM mw_mawaddata WHERE alsaf = 3"));
    Form111* w = openForm111();
    QVERIFY(w);
    QVERIFY(w->Combo1->setListIndex(2));
    QCOMPARE(w->Combo5->count(), 0);
    QVERIFY(!w->Combo2->isEnabled());
    m_dialogs->answer(zan::win::vbOK);
    QTest::mouseClick(w->Command1, Qt::LeftButton);
    QVERIFY(m_dialogs->calls().last().text.contains(QStringLiteral("الثالث")));
    QVERIFY(w->cr->runs().isEmpty());
}

ZAN_TEST_MAIN(TestForm111)
#include "tst_form111.moc"
