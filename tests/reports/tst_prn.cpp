// The report panel's runs, seen through the main window's report control:
// PRN's order of copies and classes with the student list staged for each
// run, the copies box, student lists that are missing, presses that would
// print nothing, the group forms, the staging that closes every connection
// to asc.mdb, and an evaluation sheet rendered to PDF with the class's rows.
#include "core/schoolfiles.h"
#include "program_main.h"
#include "panelfixture.h"
#include "pdf_text.h"
#include "scripted_dialogs.h"
#include "test_files.h"

using namespace zan;
using zan::studentreports::Frame2;
using zan::test::PanelSchool;
using zan::test::PdfPrinter;
using zan::test::ScriptedDialogs;
namespace paneltexts = zan::studentreports::paneltexts;

namespace {

// A report that shows which list was staged: the class of its first row
// and the number of rows.
const char kMarker[] = "<html><body><p>{{NAME.اسم الفصل}}#{{NAME.@count}}</p></body></html>";

// What each run showed of the marker, in order.
QStringList staged(const report::ReportControl& cr)
{
    QStringList out;
    for (const auto& run : cr.runs())
        out << (run.ok() ? run.text.trimmed() : QStringLiteral("error: ") + run.error->arabicText());
    return out;
}

// The report files the log names, in order, each followed by its number of runs.
QStringList filesAndRuns(const report::ReportControl& cr)
{
    QStringList out;
    for (const auto& entry : cr.log()) {
        if (entry.name == QLatin1String("ReportFileName"))
            out << entry.value.toString().section(u'\\', -1);
        else if (entry.name == QLatin1String("Action"))
            out << QStringLiteral("run");
    }
    return out;
}

QStringList messages(const ScriptedDialogs& dialogs)
{
    QStringList out;
    for (const auto& call : dialogs.calls())
        out << call.text;
    return out;
}

// What the marker report shows of a student list.
QString markerOf(const PanelSchool& school, const QString& listFile)
{
    const QStringList classes = school.column(listFile, QStringLiteral("اسم الفصل"));
    return classes.value(0) + u'#' + QString::number(classes.size());
}

void chooseClass(Frame2* panel, const QString& row)
{
    const int index = panel->Combo2->findText(row);
    QVERIFY2(index >= 0, qPrintable(row));
    panel->Combo2->setCurrentIndex(index);
}

}  // namespace

class TestPrn : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void sequencing_data();
    void sequencing();
    void copiesMustBeAWholeNumber_data();
    void copiesMustBeAWholeNumber();
    void pressPrintsEachSheetForEveryClass();
    void screenDestinationOncePerPress();
    void missingListsAreNamedOnce();
    void nothingToPrintIsSaid();
    void groupForms();
    void stagingClosesConnectionsToAsc();
    void sheetRenderedToPdf();

private:
    // The ordinary sample school with the panel open on grade 1.
    bool openSchool(const QString& adultFlag = QStringLiteral("no"), int class21Students = 0);

    std::unique_ptr<ScriptedDialogs> m_dialogs;
    std::unique_ptr<PanelSchool> m_school;
    std::unique_ptr<PdfPrinter> m_printer;
    QTemporaryDir m_out;
    Frame2* m_panel = nullptr;
};

void TestPrn::init()
{
    m_dialogs = std::make_unique<ScriptedDialogs>();
    m_printer = std::make_unique<PdfPrinter>(m_out.filePath(QStringLiteral("printer.pdf")));
}

void TestPrn::cleanup()
{
    m_school.reset();
    m_printer.reset();
    m_dialogs.reset();
    m_panel = nullptr;
}

bool TestPrn::openSchool(const QString& adultFlag, int class21Students)
{
    m_school = std::make_unique<PanelSchool>();
    m_school->adultFlag = adultFlag;
    m_school->options.schools[0].class21Students = class21Students;
    if (!m_school->open())
        return false;
    zan::test::writeBytes(m_school->folder.file(QStringLiteral("REPORT/marker.rpt")), kMarker);
    m_school->main->Image22_Click();
    m_panel = m_school->panel;
    m_panel->pp->click();  // the PDF printer: no preview windows
    m_school->cr().clearLog();
    return !QTest::currentTestFailed();
}

void TestPrn::sequencing_data()
{
    QTest::addColumn<QString>("copies");
    QTest::addColumn<QString>("row");
    QTest::addColumn<QStringList>("lists");  // the list staged for each run, in order

    const QString a = "الاول-أ.mdb", b = "الاول-ب.mdb", c = "الاول-ج.mdb";
    QTest::newRow("two copies of every class: copies outside") << "2" << "جميع الفصول" << QStringList{a, b, c, a, b, c};
    QTest::newRow("one class") << "1" << "ب" << QStringList{b};
    QTest::newRow("whole grade on one sheet, per copy") << "2" << "الجميع فى ورقة واحد"
                                                        << QStringList{"الاول.mdb", "الاول.mdb"};
    QTest::newRow("Arabic-Indic digits") << "٢" << "ج" << QStringList{c, c};
    QTest::newRow("blanks around the number") << " 3 " << "أ" << QStringList{a, a, a};
}

void TestPrn::sequencing()
{
    QFETCH(QString, copies);
    QFETCH(QString, row);
    QFETCH(QStringList, lists);
    QVERIFY(openSchool());
    QStringList runs;
    for (const QString& list : lists)
        runs << markerOf(*m_school, list);
    QVERIFY(runs.first().endsWith(lists.first().contains(u'-') ? "#3" : "#9"));

    m_panel->Text3->setText(copies);
    chooseClass(m_panel, row);
    report::ReportControl& cr = m_school->cr();
    cr.setReportFileName(win::joinWin(win::programFolder(), QStringLiteral("REPORT\\marker.rpt")));
    cr.clearLog();
    m_panel->PRN();

    QCOMPARE(staged(cr), runs);
    // Every run: the staged list as data file 1, the school database as
    // data file 0, maximized, run; nothing else is written.
    const QString S = schoolFolder();
    QStringList expected;
    for (int i = 0; i < runs.size(); ++i)
        expected << "DataFiles(1)=" + win::joinWin(S, "asc.mdb") << "DataFiles(0)=" + win::joinWin(S, "school.mdb")
                 << "WindowState=2" << "Action=1";
    QCOMPARE(cr.logLines(), expected);
    QVERIFY(m_dialogs->calls().isEmpty());
}

void TestPrn::copiesMustBeAWholeNumber_data()
{
    QTest::addColumn<QString>("copies");
    QTest::newRow("zero") << "0";
    QTest::newRow("empty") << "";
    QTest::newRow("a letter first") << "ب3";
    QTest::newRow("a number and a word") << "3 نسخ";
    QTest::newRow("a fraction") << "2.5";
    QTest::newRow("negative") << "-1";
    QTest::newRow("above 99") << "100";
}

void TestPrn::copiesMustBeAWholeNumber()
{
    QFETCH(QString, copies);
    QVERIFY(openSchool());
    zan::test::chooseTab(m_panel, 1);
    zan::test::chooseSubject(m_panel, 5);  // "توحيد": one sheet, always
    m_panel->Text3->setText(copies);

    m_dialogs->answer(win::vbOK);
    QTest::mouseClick(m_panel->Command2, Qt::LeftButton);
    QCOMPARE(messages(*m_dialogs), QStringList{paneltexts::badCopies()});
    QCOMPARE(m_dialogs->calls().first().title, QStringLiteral("تنبيه"));
    QVERIFY(m_school->cr().runs().isEmpty());

    // PRN on its own says the same and runs nothing.
    m_dialogs->answer(win::vbOK);
    m_panel->PRN();
    QCOMPARE(m_dialogs->calls().size(), 2);
    QVERIFY(m_school->cr().runs().isEmpty());
}

void TestPrn::pressPrintsEachSheetForEveryClass()
{
    QVERIFY(openSchool());
    zan::test::chooseTab(m_panel, 1);
    zan::test::chooseSubject(m_panel, 8);  // "علوم": two sheets per term
    m_panel->Check2->click();              // first term only
    QVERIFY(m_panel->Check1->isChecked() && !m_panel->Check2->isChecked());
    m_panel->Text3->setText(QStringLiteral("2"));
    QCOMPARE(m_panel->Combo2->currentText(), QStringLiteral("جميع الفصول"));

    QTest::mouseClick(m_panel->Command2, Qt::LeftButton);
    const report::ReportControl& cr = m_school->cr();
    QCOMPARE(cr.logLines().first(), QStringLiteral("Destination=1"));
    QCOMPARE(cr.logLines().count(QStringLiteral("Destination=1")), 1);
    QVERIFY(!cr.logLines().join(u'\n').contains(QStringLiteral("WindowLeft")));

    const QStringList sixRuns(6, QStringLiteral("run"));
    QCOMPARE(filesAndRuns(cr), QStringList{"one_olom1.rpt"} + sixRuns + QStringList{"one_olom2.rpt"} + sixRuns);
    const QStringList order = {"أ", "ب", "ج", "أ", "ب", "ج"};
    for (int i = 0; i < 12; ++i) {
        QVERIFY(cr.runs().at(i).ok());
        QVERIFY2(cr.runs().at(i).text.contains(QStringLiteral("الاول / ") + order.at(i % 6)), qPrintable(QString::number(i)));
    }
    QVERIFY(m_dialogs->calls().isEmpty());
}

void TestPrn::screenDestinationOncePerPress()
{
    QVERIFY(openSchool());
    m_panel->ps->click();
    zan::test::chooseTab(m_panel, 2);
    zan::test::chooseSubject(m_panel, 4);  // grade 2 "الفقه والسلوك": tow_slok, always
    chooseClass(m_panel, QStringLiteral("ب"));
    m_school->cr().clearLog();

    QTest::mouseClick(m_panel->Command2, Qt::LeftButton);
    const QString S = schoolFolder();
    QCOMPARE(m_school->cr().logLines(),
             (QStringList{"Destination=0", "WindowLeft=0", "WindowTop=-5",
                          "ReportFileName=" + win::joinWin(win::programFolder(), "tow\\tow_slok.rpt"),
                          "DataFiles(1)=" + win::joinWin(S, "asc.mdb"), "DataFiles(0)=" + win::joinWin(S, "school.mdb"),
                          "WindowState=2", "Action=1"}));
    QVERIFY(m_school->cr().lastPreview());
    QVERIFY(m_school->cr().lastPreview()->isMaximized() || m_school->cr().lastPreview()->windowState() & Qt::WindowMaximized);
}

void TestPrn::missingListsAreNamedOnce()
{
    // Class 21 "خاص" of grade 1 never gets a list; class ب lost its list.
    QVERIFY(openSchool(QStringLiteral("no"), 2));
    QVERIFY(QFile::remove(m_school->school(QStringLiteral("الاول-ب.mdb"))));
    zan::test::chooseTab(m_panel, 1);
    QCOMPARE(m_panel->classRows(), (QStringList{"أ", "ج"}));
    zan::test::chooseSubject(m_panel, 8);
    m_panel->Check2->click();  // first term: one_olom1, one_olom2
    m_panel->Text3->setText(QStringLiteral("2"));

    m_dialogs->answer(win::vbOK);
    QTest::mouseClick(m_panel->Command2, Qt::LeftButton);
    const QStringList fourRuns(4, QStringLiteral("run"));
    QCOMPARE(filesAndRuns(m_school->cr()),
             QStringList{"one_olom1.rpt"} + fourRuns + QStringList{"one_olom2.rpt"} + fourRuns);
    QCOMPARE(messages(*m_dialogs), QStringList{paneltexts::missingLists({"الاول-ب.mdb", "الاول-خاص.mdb"})});

    // The class chosen alone: told, nothing runs.
    m_school->cr().clearLog();
    chooseClass(m_panel, QStringLiteral("خاص"));
    m_dialogs->answer(win::vbOK);
    QTest::mouseClick(m_panel->Command2, Qt::LeftButton);
    QVERIFY(m_school->cr().runs().isEmpty());
    QCOMPARE(messages(*m_dialogs).last(), paneltexts::missingLists({"الاول-خاص.mdb"}));
}

void TestPrn::nothingToPrintIsSaid()
{
    QVERIFY(openSchool());
    zan::test::chooseTab(m_panel, 1);

    // Science with both terms unticked.
    zan::test::chooseSubject(m_panel, 8);
    m_panel->Check1->click();
    m_panel->Check2->click();
    m_dialogs->answer(win::vbOK);
    QTest::mouseClick(m_panel->Command2, Qt::LeftButton);
    QCOMPARE(messages(*m_dialogs).last(), paneltexts::nothingForChoice());
    QCOMPARE(m_school->cr().logLines(), QStringList{"Destination=1"});

    // Science with its boxes hidden by the pointer rule.
    m_panel->Check1->click();
    m_panel->Form_MouseMove();
    QVERIFY(m_panel->Check1->isHidden());
    m_dialogs->answer(win::vbOK);
    QTest::mouseClick(m_panel->Command2, Qt::LeftButton);
    QCOMPARE(messages(*m_dialogs).last(), paneltexts::nothingForChoice());
    QVERIFY(m_school->cr().runs().isEmpty());

    // A grade typed into the grade box that the school does not have.
    zan::test::chooseSubject(m_panel, 5);
    QTest::mouseDClick(m_panel->Label1, Qt::LeftButton);
    QVERIFY(m_panel->Combo1->isEnabled());
    m_panel->Combo1->setText(QString());
    for (const QChar ch : QStringLiteral("السابع"))
        QTest::sendKeyEvent(QTest::Click, m_panel->Combo1->lineEdit(), Qt::Key_unknown, QString(ch), Qt::NoModifier);
    QCOMPARE(m_panel->Combo1->currentText(), QStringLiteral("السابع"));
    QCOMPARE(m_panel->Combo2->count(), 2);
    m_dialogs->answer(win::vbOK);
    QTest::mouseClick(m_panel->Command2, Qt::LeftButton);
    QCOMPARE(messages(*m_dialogs).last(), paneltexts::noGrade(QStringLiteral("السابع")));
    QVERIFY(m_school->cr().runs().isEmpty());

    // Group forms without a chosen template.
    QTest::mouseClick(m_panel->Command6, Qt::LeftButton);
    m_dialogs->answer(win::vbOK);
    QTest::mouseClick(m_panel->Command2, Qt::LeftButton);
    QCOMPARE(messages(*m_dialogs).last(), studentreports::evaltexts::noTemplateText());
    QVERIFY(m_school->cr().runs().isEmpty());
    QCOMPARE(m_dialogs->calls().size(), 4);

    // Adult education has no sheets for grades 4 to 6.
    cleanup();
    init();
    QVERIFY(openSchool(QStringLiteral("yes")));
    zan::test::chooseTab(m_panel, 4);
    zan::test::chooseSubject(m_panel, 9);
    m_dialogs->answer(win::vbOK);
    QTest::mouseClick(m_panel->Command2, Qt::LeftButton);
    QCOMPARE(messages(*m_dialogs), QStringList{paneltexts::nothingForGrade()});
    QVERIFY(m_school->cr().runs().isEmpty());
}

void TestPrn::groupForms()
{
    QVERIFY(openSchool());
    QTest::mouseClick(m_panel->Command6, Qt::LeftButton);
    const QList<QListWidgetItem*> items = m_panel->List1->findItems(QStringLiteral("كشف اسماء الطلاب"), Qt::MatchExactly);
    QCOMPARE(items.size(), 1);
    QTest::mouseClick(m_panel->List1->viewport(), Qt::LeftButton, {},
                      m_panel->List1->visualItemRect(items.first()).center());
    QVERIFY(items.first()->isSelected());
    report::ReportControl& cr = m_school->cr();
    const QString templ = win::joinWin(win::programFolder(), QStringLiteral("REPORT\\كشف اسماء الطلاب.rpt"));

    // The whole school at once: all.mdb staged, one run, copies not read.
    m_panel->Text3->setText(QStringLiteral("x"));
    m_panel->Option13->click();
    cr.clearLog();
    QTest::mouseClick(m_panel->Command2, Qt::LeftButton);
    QCOMPARE(cr.runs().size(), 1);
    QCOMPARE(cr.runs().first().reportFileName, templ);
    QVERIFY(cr.runs().first().text.contains(QStringLiteral("عدد الطلاب: 54")));

    // Every class of every grade, one run each, copies not read; the grade
    // box ends on the last grade.
    m_panel->Option1->click();
    QVERIFY(!m_panel->Combo1->isEnabled() && !m_panel->Combo2->isEnabled());
    cr.clearLog();
    QTest::mouseClick(m_panel->Command2, Qt::LeftButton);
    QCOMPARE(cr.runs().size(), 18);
    QVERIFY(cr.runs().at(0).text.contains(QStringLiteral("الاول / أ")));
    QVERIFY(cr.runs().at(17).text.contains(QStringLiteral("السادس / ج")));
    QCOMPARE(m_panel->Combo1->currentText(), QStringLiteral("السادس"));

    // One class, with its copies.
    m_panel->Option2->click();
    QVERIFY(m_panel->Combo1->isEnabled() && m_panel->Combo2->isEnabled());
    m_panel->Combo1->setText(QStringLiteral("الثاني"));
    chooseClass(m_panel, QStringLiteral("ب"));
    m_panel->Text3->setText(QStringLiteral("2"));
    cr.clearLog();
    QTest::mouseClick(m_panel->Command2, Qt::LeftButton);
    QCOMPARE(cr.runs().size(), 2);
    QVERIFY(cr.runs().at(1).text.contains(QStringLiteral("الثاني / ب")));
    QVERIFY(m_dialogs->calls().isEmpty());
}

void TestPrn::stagingClosesConnectionsToAsc()
{
    QVERIFY(openSchool());
    const QString asc = m_school->school(QStringLiteral("asc.mdb"));
    // The main window's binding on asc.mdb and another connection, open.
    m_school->main->master.refresh();
    QVERIFY(m_school->main->master.isOpen());
    std::shared_ptr<db::Database> other = db::Database::open(asc);
    QVERIFY(other->isOpen());

    chooseClass(m_panel, QStringLiteral("ب"));
    QVERIFY(m_panel->StageClassData(QStringLiteral("الاول-ب.mdb")));
    QVERIFY(!other->isOpen());
    QVERIFY(!m_school->main->master.isOpen());
    other.reset();

    // asc.mdb is now a whole copy of the class's list.
    QCOMPARE(m_school->studentsOf(QStringLiteral("asc.mdb")), m_school->studentsOf(QStringLiteral("الاول-ب.mdb")));
    QFile a(asc), b(m_school->school(QStringLiteral("الاول-ب.mdb")));
    QVERIFY(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
    QCOMPARE(a.readAll(), b.readAll());
}

void TestPrn::sheetRenderedToPdf()
{
    // A template of the school's own: number and name of every student.
    QVERIFY(openSchool());
    zan::test::writeBytes(m_school->folder.file(QStringLiteral("REPORT/ارقام الطلاب.rpt")),
                          R"(<html><body><h2>{{NAME.اسم الفصل}}</h2>
<table border="1" width="100%"><thead><tr><th width="30%">رقم الطالب</th><th>اسم الطالب</th></tr></thead>
{{#NAME}}<tr><td>{{رقم الطالب}}</td><td>{{اسم الطالب}}</td></tr>{{/NAME}}</table></body></html>)");
    QTest::mouseClick(m_panel->Command6, Qt::LeftButton);
    const QList<QListWidgetItem*> items = m_panel->List1->findItems(QStringLiteral("ارقام الطلاب"), Qt::MatchExactly);
    QCOMPARE(items.size(), 1);
    m_panel->List1->setCurrentItem(items.first());
    m_panel->Combo1->setText(QStringLiteral("الاول"));
    chooseClass(m_panel, QStringLiteral("ب"));
    QTest::mouseClick(m_panel->Command2, Qt::LeftButton);
    QCOMPARE(m_school->cr().runs().size(), 1);

    // The printer's PDF: class ب's students in the list's order, nobody else.
    const QStringList pages = zan::test::pdfPages(m_out.filePath(QStringLiteral("printer.pdf")));
    QCOMPARE(pages.size(), 1);
    auto numbers = [&](const QString& list) { return m_school->column(list, QStringLiteral("رقم الطالب")); };
    const QStringList mine = numbers(QStringLiteral("الاول-ب.mdb"));
    QCOMPARE(mine.size(), 3);
    qsizetype at = 0;
    for (const QString& n : mine) {
        const qsizetype found = pages.first().indexOf(n, at);
        QVERIFY2(found >= 0, qPrintable(n));
        at = found + n.size();
    }
    for (const QString& n : numbers(QStringLiteral("الاول-أ.mdb")) + numbers(QStringLiteral("الثاني-ب.mdb")))
        QVERIFY2(!pages.first().contains(n), qPrintable(n));
    QVERIFY(m_dialogs->calls().isEmpty());
}

ZAN_TEST_MAIN(TestPrn)
#include "tst_prn.moc"
