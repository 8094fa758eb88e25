// A press of "طباعة" on the report panel, from the panel's state to the
// report control: the ordered settings the walker writes, the staging of
// each class between them, the students each run shows and the messages.
//
// The panel here is a stand-in with the report panel's run (copies, every
// class of the grade, the whole grade or one class), staging real class
// lists over asc.mdb and running them through the real report control.
#include "reports/evaltable.h"

#include "core/schoolfiles.h"
#include "platform/db/db.h"
#include "platform/report/control.h"
#include "platform/report/preview.h"
#include "platform/win/paths.h"

#include "program_main.h"
#include "evalfixture.h"
#include "pdf_text.h"
#include "scripted_dialogs.h"

#include <QtTest>

#include <memory>

using namespace zan::studentreports;
using zan::PanelMode;
using zan::gradeMode;
using zan::report::ReportControl;
using zan::test::EvalFixture;
using zan::test::ScriptedDialogs;

Q_DECLARE_METATYPE(zan::studentreports::PanelState)
Q_DECLARE_METATYPE(zan::studentreports::SchoolKind)

namespace {

const QString kAllClasses = QStringLiteral("جميع الفصول");
const QString kWholeGrade = QStringLiteral("الجميع فى ورقة واحد");

// The report panel as far as a press needs it.
class StandInPanel final : public ReportPanelPort {
public:
    explicit StandInPanel(const EvalFixture& school) : m_school(school) {}

    ReportControl cr;
    QString combo1;               // Combo1's text: the grade
    QString combo2 = kAllClasses; // Combo2's text: a class or one of the two rows
    QString copies = QStringLiteral("1");
    // Every setting of the control with the stagings between them, in order.
    QStringList events() const
    {
        QStringList out;
        const QStringList log = cr.logLines();
        int staged = 0;
        for (int i = 0; i <= log.size(); ++i) {
            while (staged < m_staged.size() && m_staged[staged].first == i)
                out << QStringLiteral("Stage(%1)").arg(m_staged[staged++].second);
            if (i < log.size())
                out << log[i];
        }
        return out;
    }
    void clear()
    {
        cr.clearLog();
        m_staged.clear();
    }

    ReportControl& reportControl() override { return cr; }

    void PRN() override
    {
        const QString grade = zan::db::vb::Trim(combo1);
        const double n = zan::db::vb::Val(zan::db::vb::Trim(copies));
        for (int copy = 1; copy <= n; ++copy) {
            const QString which = zan::db::vb::Trim(combo2);
            if (which == kAllClasses) {
                for (const QString& cls : classRows())
                    if (StageClassData(zan::classListFile(grade, cls)))
                        runStaged(cr, schoolFolder());
            } else if (which == kWholeGrade) {
                if (StageClassData(zan::gradeListFile(grade)))
                    runStaged(cr, schoolFolder());
            } else if (StageClassData(zan::classListFile(grade, which))) {
                runStaged(cr, schoolFolder());
            }
        }
    }

    QStringList gradeRows() const override { return m_school.grades; }
    void showGrade(const QString& grade) override
    {
        combo1 = grade;
        combo2 = kAllClasses;
    }
    QStringList classRows() const override { return m_school.classes.value(zan::db::vb::Trim(combo1)); }

    bool StageClassData(const QString& listFile) override
    {
        m_staged << std::pair{int(cr.log().size()), listFile};
        try {
            zan::db::Database::copyFile(zan::win::nativePath(zan::win::joinWin(schoolFolder(), listFile)),
                                        zan::win::nativePath(zan::win::joinWin(schoolFolder(), QStringLiteral("asc.mdb"))));
            return true;
        } catch (const zan::db::Error& e) {
            zan::win::showFailure(e.arabicText());
            return false;
        }
    }
    QString schoolFolder() const override { return m_school.schoolText(); }

private:
    const EvalFixture& m_school;
    QList<std::pair<int, QString>> m_staged;
};

// A panel state: grade tab (7: group forms), subject option, and the boxes
// as "1s+ 2s- 3+": box number, "s" when shown, "+" ticked or "-" not.
PanelState panel(int grade, int option, const QString& boxes = {}, int termKind = 0)
{
    PanelState s;
    s.panelMode = grade == 7 ? PanelMode::GroupForms : gradeMode(grade);
    s.subject = option;
    s.termKind = termKind;
    for (const QString& p : boxes.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const int box = p.at(0).digitValue();
        s.check[box].ticked = p.contains(QLatin1Char('+'));
        s.check[box].shown = p.contains(QLatin1Char('s'));
    }
    return s;
}

PanelState group(GroupScope scope, const QString& chosen)
{
    PanelState s = panel(7, 3, {}, WholeYear);
    s.scope = scope;
    s.chosenTemplate = chosen;
    return s;
}

}  // namespace

class TestEvalPress : public QObject {
    Q_OBJECT
    EvalFixture m_school;
    std::unique_ptr<zan::test::PdfPrinter> m_printer;

    // The expected events from a short form:
    //   "D0"  screen: Destination=0, WindowLeft=0, WindowTop=-5;  "D1" printer
    //   "F one\one_olom1"  the report file of the program folder
    //   "R الأول-أ"  the class list staged, data files 1 and 0, window state, run
    QStringList expand(const QStringList& shortForm) const
    {
        const QString school = m_school.schoolText();
        QStringList out;
        for (const QString& e : shortForm) {
            const QString arg = e.mid(2);
            if (e == u"D0")
                out << "Destination=0" << "WindowLeft=0" << "WindowTop=-5";
            else if (e == u"D1")
                out << "Destination=1";
            else if (e.startsWith(u"F "))
                out << "ReportFileName=" + zan::win::joinWin(zan::win::programFolder(), arg + QStringLiteral(".rpt"));
            else if (e.startsWith(u"R "))
                out << QStringLiteral("Stage(%1.mdb)").arg(arg)
                    << "DataFiles(1)=" + zan::win::joinWin(school, QStringLiteral("asc.mdb"))
                    << "DataFiles(0)=" + zan::win::joinWin(school, QStringLiteral("school.mdb")) << "WindowState=2"
                    << "Action=1";
            else
                out << QStringLiteral("?? ") + e;
        }
        return out;
    }

    // The lists staged for the runs, in order ("R" entries).
    static QStringList stagedLists(const QStringList& shortForm)
    {
        QStringList out;
        for (const QString& e : shortForm)
            if (e.startsWith(u"R "))
                out << e.mid(2) + QStringLiteral(".mdb");
        return out;
    }

private slots:
    void initTestCase();
    void cleanup();
    void cleanupTestCase();

    void press_data();
    void press();

    void groupFormsEveryClassLeavesTheLastGrade();
    void missingClassListStopsTheGroupRun();
};

void TestEvalPress::initTestCase()
{
    m_school.build();
    QVERIFY(!QTest::currentTestFailed());
    // The printer: a PDF file in place of paper.
    m_printer = std::make_unique<zan::test::PdfPrinter>(m_school.dir.filePath(QStringLiteral("printed.pdf")));
    // A sheet stored under another case than the tables write it.
    const QString tow = m_school.program() + QStringLiteral("/tow/");
    QVERIFY(QFile::rename(tow + QStringLiteral("tow_quran_t2.rpt"), tow + QStringLiteral("TOW_QURAN_T2.rpt")));
    // A sheet lost from the installation.
    QVERIFY(QFile::remove(m_school.program() + QStringLiteral("/for/for_fega2.rpt")));
    // A template of the user's own.
    QVERIFY(QFile::copy(m_school.program() + QStringLiteral("/REPORT/كشف اسماء الطلاب.rpt"),
                        m_school.program() + QStringLiteral("/REPORT/قائمة الفصل.rpt")));
}

void TestEvalPress::cleanup()
{
    zan::report::ReportPreview::closeAll();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void TestEvalPress::cleanupTestCase()
{
    m_printer.reset();
}

void TestEvalPress::press_data()
{
    QTest::addColumn<SchoolKind>("kind");
    QTest::addColumn<PanelState>("state");
    QTest::addColumn<QString>("grade");     // Combo1
    QTest::addColumn<QString>("classRow");  // Combo2
    QTest::addColumn<QString>("copies");    // Text3
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<QStringList>("messages");  // titles of the boxes shown

    const auto O = SchoolKind::Ordinary;
    const auto A = SchoolKind::Adult;
    const QString g1 = QStringLiteral("الأول"), g2 = QStringLiteral("الثاني");
    const QStringList none;

    QTest::newRow("science, first term, every class")
        << O << panel(1, 8, "1s+ 2s-", PerTerm) << g1 << kAllClasses << "1"
        << QStringList{"D0", "F one\\one_olom1", "R الأول-أ", "R الأول-ب", "F one\\one_olom2", "R الأول-أ", "R الأول-ب"}
        << none;
    QTest::newRow("science after the pointer hid the boxes")
        << O << panel(1, 8, "1+ 2+", PerTerm) << g1 << kAllClasses << "1" << QStringList{"D0"} << none;
    QTest::newRow("science on the printer")
        << O << [] { PanelState s = panel(1, 8, "1s- 2s+", PerTerm); s.toPrinter = true; return s; }() << g1
        << QStringLiteral(" ب ") << "1" << QStringList{"D1", "F one\\one_olom3", "R الأول-ب", "F one\\one_olom4", "R الأول-ب"}
        << none;
    QTest::newRow("two copies of every class, file after file")
        << O << panel(2, 8, "1s+ 2s-", PerTerm) << g2 << kAllClasses << "2 نسخ"
        << QStringList{"D0", "F tow\\tow_olom1", "R الثاني-أ", "R الثاني-ب", "R الثاني-ج", "R الثاني-أ", "R الثاني-ب",
                       "R الثاني-ج", "F tow\\tow_olom2", "R الثاني-أ", "R الثاني-ب", "R الثاني-ج", "R الثاني-أ",
                       "R الثاني-ب", "R الثاني-ج"}
        << none;
    QTest::newRow("Quran memorization, both terms, one sheet stored in upper case")
        << O << panel(2, 3, "1s+ 2s+ 3s+", PerTermWithBox3) << g2 << QStringLiteral("أ") << "1"
        << QStringList{"D0", "F tow\\tow_Quran_t1", "R الثاني-أ", "F tow\\tow_quran_t2", "R الثاني-أ"} << none;
    QTest::newRow("Tawheed of grade 2 after Check1 was unticked")
        << O << panel(2, 5, "1- 2+", WholeYear) << g2 << QStringLiteral("أ") << "1" << QStringList{"D0"} << none;
    QTest::newRow("Tajweed of grade 4 outside memorization schools")
        << O << panel(4, 6, "1s+ 2s+ 3s-", PerTermWithBox3) << g1 << QStringLiteral("أ") << "1" << QStringList{"D0"}
        << QStringList{"تنبية"};
    QTest::newRow("Tajweed of grade 5, memorization, first term")
        << O << panel(5, 6, "1s+ 2s- 3s+", PerTermWithBox3) << g1 << QStringLiteral("أ") << "1"
        << QStringList{"D0", "F fif\\fif_tgwed_t1", "R الأول-أ", "F fif\\fif_tgwed_t1", "R الأول-أ",
                       "F fif\\fif_tgwed_t2", "R الأول-أ"}
        << none;
    QTest::newRow("handwriting of grade 6 with the boxes the pointer showed")
        << O << panel(6, 10, "1s+ 2s+", WholeYear) << g1 << QStringLiteral("أ") << "1"
        << QStringList{"D0", "F six\\six_kat_1234", "R الأول-أ"} << none;
    QTest::newRow("a sheet missing from the installation")
        << O << panel(4, 4, "1s+ 2s+", PerTerm) << g1 << QStringLiteral("ب") << "1"
        << QStringList{"D0", "F for\\for_fega1", "R الأول-ب", "F for\\for_fega34", "R الأول-ب"} << QStringList{"تنبيه"};
    QTest::newRow("the whole grade on one sheet, two copies")
        << O << panel(3, 14, "", WholeYear) << g2 << kWholeGrade << "2"
        << QStringList{"D0", "F three\\f3", "R الثاني", "R الثاني"} << none;
    QTest::newRow("copies that are no number")
        << O << panel(3, 14, "", WholeYear) << g2 << QStringLiteral("أ") << "ب3" << QStringList{"D0", "F three\\f3"}
        << none;
    QTest::newRow("grade and class with blanks around them")
        << O << panel(1, 5, "", WholeYear) << QStringLiteral("  الأول ") << QStringLiteral(" أ  ") << "1"
        << QStringList{"D0", "F one\\one_twhed", "R الأول-أ"} << none;
    QTest::newRow("adult grade 1 Quran whatever the boxes")
        << A << panel(1, 3, "1- 2-", WholeYear) << g1 << QStringLiteral("أ") << "1"
        << QStringList{"D0", "F lone\\l1qur", "R الأول-أ"} << none;
    QTest::newRow("adult grade 3 Fiqh, periods 1 and 2 and the second term")
        << A << panel(3, 4, "1s+ 2s+ 4s+", TwoPeriodsAndTerm) << g1 << QStringLiteral("ب") << "1"
        << QStringList{"D0", "F lthree\\l3f1", "R الأول-ب", "F lthree\\l3f11", "R الأول-ب", "F lthree\\l3f2", "R الأول-ب"}
        << none;
    QTest::newRow("adult grade 3 grammar, periods 2 and 4")
        << A << panel(3, 16, "1s- 2s+ 4s- 5s+", FourPeriods) << g1 << QStringLiteral("أ") << "1"
        << QStringList{"D0", "F lthree\\l3qawaeed11", "R الأول-أ", "F lthree\\l3qawaeed22", "R الأول-أ"} << none;
    QTest::newRow("adult grade 5 prints nothing")
        << A << panel(5, 3, "1s+ 2s+", WholeYear) << g1 << QStringLiteral("أ") << "1" << QStringList{"D0"} << none;
    QTest::newRow("group forms, the whole school at once, copies ignored")
        << O << group(GroupScope::WholeSchool, QStringLiteral("قائمة الفصل")) << g1 << QStringLiteral("أ") << "3"
        << QStringList{"D0", "F REPORT\\قائمة الفصل", "R all"} << none;
    QTest::newRow("group forms, every class of every grade")
        << A << group(GroupScope::EveryClass, QStringLiteral("قائمة الفصل")) << g2 << QStringLiteral("ب") << "2"
        << QStringList{"D0", "F REPORT\\قائمة الفصل", "R الأول-أ", "R الأول-ب", "R الثاني-أ", "R الثاني-ب", "R الثاني-ج"}
        << none;
    QTest::newRow("group forms, one class with copies")
        << O << group(GroupScope::GradeOrClass, QStringLiteral("قائمة الفصل")) << g2 << QStringLiteral("ج") << "2"
        << QStringList{"D0", "F REPORT\\قائمة الفصل", "R الثاني-ج", "R الثاني-ج"} << none;
    QTest::newRow("group forms without a template chosen")
        << O << group(GroupScope::WholeSchool, QString()) << g1 << QStringLiteral("أ") << "1" << QStringList{"D0"}
        << QStringList{"تنبيه"};
}

// Each press starts from a control that still holds an evaluation sheet of
// an earlier press, as the main window's control does.
void TestEvalPress::press()
{
    QFETCH(SchoolKind, kind);
    QFETCH(PanelState, state);
    QFETCH(QString, grade);
    QFETCH(QString, classRow);
    QFETCH(QString, copies);
    QFETCH(QStringList, expected);
    QFETCH(QStringList, messages);

    ScriptedDialogs dialogs;
    for (qsizetype i = 0; i < messages.size(); ++i)
        dialogs.answer(zan::win::vbOK);
    StandInPanel p(m_school);
    p.cr.setReportFileName(zan::win::joinWin(zan::win::programFolder(), QStringLiteral("six\\six_olom_1.rpt")));
    p.clear();
    p.combo1 = grade;
    p.combo2 = classRow;
    p.copies = copies;

    if (kind == SchoolKind::Adult)
        print_report_lel(state, p);
    else
        print_rport(state, p);

    QCOMPARE(p.events(), expand(expected));
    QStringList titles;
    for (const auto& call : dialogs.calls())
        titles << call.title;
    QCOMPARE(titles, messages);

    // Every run succeeded and showed the students of the list staged for it.
    const QStringList staged = stagedLists(expected);
    QCOMPARE(p.cr.runs().size(), staged.size());
    for (int i = 0; i < staged.size(); ++i) {
        const auto& run = p.cr.runs().at(i);
        QVERIFY2(run.ok(), qPrintable(run.error ? run.error->arabicText() : QString()));
        const auto students = m_school.lists.value(staged[i]);
        QVERIFY(!students.isEmpty());
        for (const auto& s : students)
            QVERIFY2(run.text.contains(s.name), qPrintable(staged[i] + u' ' + s.name));
    }
}

// After the run over every class, the grade combo shows the last grade.
void TestEvalPress::groupFormsEveryClassLeavesTheLastGrade()
{
    ScriptedDialogs dialogs;
    StandInPanel p(m_school);
    p.combo1 = QStringLiteral("الأول");
    print_rport(group(GroupScope::EveryClass, QStringLiteral("قائمة الفصل")), p);
    QCOMPARE(p.combo1, m_school.grades.last());
    QCOMPARE(p.cr.runs().size(), 5);
}

// A class whose list is missing (added since the last rebuild): the user is
// told once and nothing more runs.
void TestEvalPress::missingClassListStopsTheGroupRun()
{
    const QString list = m_school.school() + QStringLiteral("/الثاني-ب.mdb");
    const QString aside = list + QStringLiteral(".aside");
    QVERIFY(QFile::rename(list, aside));
    ScriptedDialogs dialogs;
    dialogs.answer(zan::win::vbOK);
    StandInPanel p(m_school);
    print_rport(group(GroupScope::EveryClass, QStringLiteral("قائمة الفصل")), p);
    QVERIFY(QFile::rename(aside, list));
    QCOMPARE(p.cr.runs().size(), 3);
    QCOMPARE(dialogs.calls().size(), 1);
}

ZAN_TEST_MAIN(TestEvalPress)
#include "tst_evalpress.moc"
