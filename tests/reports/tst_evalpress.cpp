// A press of "طباعة" on the report panel, from the panel's state to the
// report control, through the real report panel of the main window on a
// sample school: the ordered settings the walker writes, the student list
// each run shows (staged by the panel's own StageClassData), the panel's
// own copies rule in PRN, the messages; the every-class run with a list
// missing; a run that fails inside a press; a staging that cannot be made;
// and a second press while one runs.
#include "reports/evaltable.h"

#include "core/schoolfiles.h"
#include "message_text.h"
#include "panelfixture.h"
#include "program_main.h"
#include "pdf_text.h"
#include "scripted_dialogs.h"

#include <QGuiApplication>
#include <QMouseEvent>

#include <memory>

using namespace zan;
using namespace zan::studentreports;
using zan::report::ReportControl;
using zan::test::PanelSchool;
using zan::test::ScriptedDialogs;

Q_DECLARE_METATYPE(zan::studentreports::PanelState)
Q_DECLARE_METATYPE(zan::studentreports::SchoolKind)

namespace {

const QString kAllClasses = QStringLiteral("جميع الفصول");
const QString kWholeGrade = QStringLiteral("الجميع فى ورقة واحد");
const QString kTemplate = QStringLiteral("قائمة الفصل");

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

QStringList titles(const ScriptedDialogs& dialogs)
{
    QStringList out;
    for (const auto& call : dialogs.calls())
        out << call.title;
    return out;
}

// What a run's sheet says it covers: "الاول / أ", "الثاني (جميع الفصول)", ...
QString covered(const ReportControl::RunRecord& run)
{
    for (const QString& line : run.text.split(u'\n'))
        for (const QString& label : {QStringLiteral("الفصل: "), QStringLiteral("الصف: "), QStringLiteral("المدرسة: ")})
            if (line.startsWith(label))
                return line.mid(label.size()).section(QStringLiteral("  "), 0, 0).trimmed();
    return QStringLiteral("?");
}

}  // namespace

class TestEvalPress : public QObject {
    Q_OBJECT
    std::unique_ptr<PanelSchool> m_school;
    Frame2* m_panel = nullptr;
    QTemporaryDir m_out;
    std::unique_ptr<zan::test::PdfPrinter> m_printer;

    // The expected settings from a short form:
    //   "D0"  screen: Destination=0, WindowLeft=0, WindowTop=-5;  "D1" printer
    //   "F one\one_olom1"  the report file of the program folder
    //   "R الاول-أ"  a run: data files 1 and 0, window state, action
    QStringList expand(const QStringList& shortForm) const
    {
        const QString school = schoolFolder();
        QStringList out;
        for (const QString& e : shortForm) {
            const QString arg = e.mid(2);
            if (e == u"D0")
                out << "Destination=0" << "WindowLeft=0" << "WindowTop=-5";
            else if (e == u"D1")
                out << "Destination=1";
            else if (e.startsWith(u"F "))
                out << "ReportFileName=" + win::joinWin(win::programFolder(), arg + QStringLiteral(".rpt"));
            else if (e.startsWith(u"R "))
                out << "DataFiles(1)=" + win::joinWin(school, QStringLiteral("asc.mdb"))
                    << "DataFiles(0)=" + win::joinWin(school, QStringLiteral("school.mdb")) << "WindowState=2"
                    << "Action=1";
            else
                out << QStringLiteral("?? ") + e;
        }
        return out;
    }

    // What each run should show it covers ("R" entries), in order.
    static QStringList coverage(const QStringList& shortForm)
    {
        QStringList out;
        for (const QString& e : shortForm) {
            if (!e.startsWith(u"R "))
                continue;
            const QString list = e.mid(2);
            if (list == u"all")
                out << QStringLiteral("جميع الصفوف");
            else if (list.contains(u'-'))
                out << list.section(u'-', 0, 0) + QStringLiteral(" / ") + list.section(u'-', 1);
            else
                out << list + QStringLiteral(" (جميع الفصول)");
        }
        return out;
    }

    // The panel as a press finds it: grade, class row and copies.
    void setPanel(const QString& grade, const QString& classRow, const QString& copies)
    {
        m_panel->Combo1->setCurrentText(grade);
        const int row = m_panel->Combo2->findText(classRow);
        if (row >= 0)
            m_panel->Combo2->setCurrentIndex(row);
        else
            m_panel->Combo2->setCurrentText(classRow);
        m_panel->Text3->setText(copies);
    }

private slots:
    void initTestCase()
    {
        m_school = std::make_unique<PanelSchool>();
        QVERIFY(m_school->open());
        m_panel = m_school->panel;
        m_school->main->Image22_Click();
        m_printer = std::make_unique<zan::test::PdfPrinter>(m_out.filePath(QStringLiteral("printed.pdf")));
        const QString program = m_school->folder.path();
        // A sheet stored under another case than the tables write it.
        QVERIFY(QFile::rename(program + QStringLiteral("/tow/tow_quran_t2.rpt"), program + QStringLiteral("/tow/TOW_QURAN_T2.rpt")));
        // A sheet lost from the installation.
        QVERIFY(QFile::remove(program + QStringLiteral("/for/for_fega2.rpt")));
        // A template of the user's own.
        QVERIFY(QFile::copy(program + QStringLiteral("/REPORT/كشف اسماء الطلاب.rpt"),
                            program + QStringLiteral("/REPORT/") + kTemplate + QStringLiteral(".rpt")));
    }

    // Each test starts in the continuous-evaluation layout, on the screen.
    void init()
    {
        QTest::mouseClick(m_panel->Command7, Qt::LeftButton);
        m_panel->ps->click();
    }

    void cleanup()
    {
        report::ReportPreview::closeAll();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void cleanupTestCase()
    {
        m_printer.reset();
        m_school.reset();
    }

    void press_data();
    void press();

    void everyClassLeavesTheLastGrade();
    void everyClassWithAListMissing();
    void failingRunStopsThePress_data();
    void failingRunStopsThePress();
    void stagingThatCannotBeMade();
    void secondPressWhileOneRuns();
};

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
    const QString g1 = QStringLiteral("الاول"), g2 = QStringLiteral("الثاني");
    const QStringList none;

    QTest::newRow("science, first term, every class")
        << O << panel(1, 8, "1s+ 2s-", PerTerm) << g1 << kAllClasses << "1"
        << QStringList{"D0", "F one\\one_olom1", "R الاول-أ", "R الاول-ب", "R الاول-ج", "F one\\one_olom2", "R الاول-أ",
                       "R الاول-ب", "R الاول-ج"}
        << none;
    QTest::newRow("science after the pointer hid the boxes")
        << O << panel(1, 8, "1+ 2+", PerTerm) << g1 << kAllClasses << "1" << QStringList{"D0"} << none;
    QTest::newRow("science on the printer")
        << O << [] { PanelState s = panel(1, 8, "1s- 2s+", PerTerm); s.toPrinter = true; return s; }() << g1
        << QStringLiteral("ب") << "1" << QStringList{"D1", "F one\\one_olom3", "R الاول-ب", "F one\\one_olom4", "R الاول-ب"}
        << none;
    QTest::newRow("two copies of every class, file after file")
        << O << panel(2, 8, "1s+ 2s-", PerTerm) << g2 << kAllClasses << "2"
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
        << QStringList{"D0", "F fif\\fif_tgwed_t1", "R الاول-أ", "F fif\\fif_tgwed_t1", "R الاول-أ",
                       "F fif\\fif_tgwed_t2", "R الاول-أ"}
        << none;
    QTest::newRow("handwriting of grade 6 with the boxes the pointer showed")
        << O << panel(6, 10, "1s+ 2s+", WholeYear) << g1 << QStringLiteral("أ") << "1"
        << QStringList{"D0", "F six\\six_kat_1234", "R الاول-أ"} << none;
    QTest::newRow("a sheet missing from the installation")
        << O << panel(4, 4, "1s+ 2s+", PerTerm) << g1 << QStringLiteral("ب") << "1"
        << QStringList{"D0", "F for\\for_fega1", "R الاول-ب", "F for\\for_fega34", "R الاول-ب"} << QStringList{"تنبيه"};
    QTest::newRow("the whole grade on one sheet, two copies")
        << O << panel(3, 14, "", WholeYear) << g2 << kWholeGrade << "2"
        << QStringList{"D0", "F three\\f3", "R الثاني", "R الثاني"} << none;
    // The panel's own copies rule: a whole number from 1 to 99, else one
    // message and no run.
    QTest::newRow("copies that are no number")
        << O << panel(3, 14, "", WholeYear) << g2 << QStringLiteral("أ") << "ب3" << QStringList{"D0", "F three\\f3"}
        << QStringList{"تنبيه"};
    QTest::newRow("copies with a word after the number")
        << O << panel(3, 14, "", WholeYear) << g2 << QStringLiteral("أ") << "2 نسخ" << QStringList{"D0", "F three\\f3"}
        << QStringList{"تنبيه"};
    QTest::newRow("a grade and copies with blanks around them")
        << O << panel(1, 5, "", WholeYear) << QStringLiteral("  الاول ") << QStringLiteral("أ") << " 1 "
        << QStringList{"D0", "F one\\one_twhed", "R الاول-أ"} << none;
    QTest::newRow("adult grade 1 Quran whatever the boxes")
        << A << panel(1, 3, "1- 2-", WholeYear) << g1 << QStringLiteral("أ") << "1"
        << QStringList{"D0", "F lone\\l1qur", "R الاول-أ"} << none;
    QTest::newRow("adult grade 3 Fiqh, periods 1 and 2 and the second term")
        << A << panel(3, 4, "1s+ 2s+ 4s+", TwoPeriodsAndTerm) << g1 << QStringLiteral("ب") << "1"
        << QStringList{"D0", "F lthree\\l3f1", "R الاول-ب", "F lthree\\l3f11", "R الاول-ب", "F lthree\\l3f2", "R الاول-ب"}
        << none;
    QTest::newRow("adult grade 3 grammar, periods 2 and 4")
        << A << panel(3, 16, "1s- 2s+ 4s- 5s+", FourPeriods) << g1 << QStringLiteral("أ") << "1"
        << QStringList{"D0", "F lthree\\l3qawaeed11", "R الاول-أ", "F lthree\\l3qawaeed22", "R الاول-أ"} << none;
    QTest::newRow("adult grade 5 prints nothing")
        << A << panel(5, 3, "1s+ 2s+", WholeYear) << g1 << QStringLiteral("أ") << "1" << QStringList{"D0"} << none;
    QTest::newRow("group forms, the whole school at once, copies ignored")
        << O << group(GroupScope::WholeSchool, kTemplate) << g1 << QStringLiteral("أ") << "3"
        << QStringList{"D0", "F REPORT\\" + kTemplate, "R all"} << none;
    QTest::newRow("group forms, one class with copies")
        << O << group(GroupScope::GradeOrClass, kTemplate) << g2 << QStringLiteral("ج") << "2"
        << QStringList{"D0", "F REPORT\\" + kTemplate, "R الثاني-ج", "R الثاني-ج"} << none;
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
        dialogs.answer(win::vbOK);
    ReportControl& cr = m_school->cr();
    cr.setReportFileName(win::joinWin(win::programFolder(), QStringLiteral("six\\six_olom_1.rpt")));
    setPanel(grade, classRow, copies);

    if (kind == SchoolKind::Adult)
        print_report_lel(state, *m_panel);
    else
        print_rport(state, *m_panel);

    QCOMPARE(cr.logLines(), expand(expected));
    QCOMPARE(titles(dialogs), messages);
    // Every run succeeded and showed the list staged for it.
    const QStringList lists = coverage(expected);
    QCOMPARE(cr.runs().size(), lists.size());
    for (int i = 0; i < lists.size(); ++i) {
        const auto& run = cr.runs().at(i);
        QVERIFY2(run.ok(), qPrintable(run.error ? run.error->arabicText() : QString()));
        QCOMPARE(covered(run), lists.at(i));
    }
}

// After the run over every class, the grade combo shows the last grade.
void TestEvalPress::everyClassLeavesTheLastGrade()
{
    ScriptedDialogs dialogs;
    setPanel(QStringLiteral("الاول"), kAllClasses, QStringLiteral("1"));
    print_rport(group(GroupScope::EveryClass, kTemplate), *m_panel);
    QCOMPARE(m_panel->Combo1->currentText(), QStringLiteral("السادس"));
    const ReportControl& cr = m_school->cr();
    QCOMPARE(cr.runs().size(), 18);
    QCOMPARE(covered(cr.runs().first()), QStringLiteral("الاول / أ"));
    QCOMPARE(covered(cr.runs().last()), QStringLiteral("السادس / ج"));
}

// A class whose list is missing (added since the last rebuild), pressing
// "طباعة" on every class of every grade: the other classes print, and the
// user is told once, at the end, which list is missing.
void TestEvalPress::everyClassWithAListMissing()
{
    const QString list = m_school->school(QStringLiteral("الثاني-ب.mdb"));
    const QString aside = list + QStringLiteral(".aside");
    QVERIFY(QFile::rename(list, aside));
    ScriptedDialogs dialogs;
    dialogs.answer(win::vbOK);
    m_panel->pp->click();
    QTest::mouseClick(m_panel->Command6, Qt::LeftButton);  // group forms
    m_panel->List1->setCurrentItem(m_panel->List1->findItems(kTemplate, Qt::MatchExactly).value(0));
    m_panel->Option1->click();
    QTest::mouseClick(m_panel->Command2, Qt::LeftButton);
    QVERIFY(QFile::rename(aside, list));
    const ReportControl& cr = m_school->cr();
    QCOMPARE(cr.runs().size(), 17);
    QStringList shown;
    for (const auto& run : cr.runs())
        shown << covered(run);
    QVERIFY(!shown.contains(QStringLiteral("الثاني / ب")));
    QCOMPARE(shown.mid(3, 3), (QStringList{"الثاني / أ", "الثاني / ج", "الثالث / أ"}));
    QCOMPARE(dialogs.calls().size(), 1);
    QCOMPARE(dialogs.calls().first().text, paneltexts::missingLists({QStringLiteral("الثاني-ب.mdb")}));
}

// A run that fails inside a press (no printer, a damaged template) stops
// the press: one message, nothing after it.
void TestEvalPress::failingRunStopsThePress_data()
{
    QTest::addColumn<bool>("noPrinter");
    QTest::addColumn<QString>("said");
    QTest::newRow("no printer") << true << QStringLiteral("لا توجد طابعة");
    QTest::newRow("a template whose sections do not pair up") << false << QStringLiteral("يفتح ولا يغلق");
}

void TestEvalPress::failingRunStopsThePress()
{
    QFETCH(bool, noPrinter);
    QFETCH(QString, said);
    ScriptedDialogs dialogs;
    dialogs.answer(win::vbOK);
    const QString damaged = m_school->folder.file(QStringLiteral("REPORT/تالف.rpt"));
    {
        QFile f(damaged);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("<html><body>{{#NAME}}<p>{{اسم الطالب}}</p></body></html>");
    }
    {
        const zan::test::NoPrinter none(noPrinter);
        m_panel->pp->click();
        QTest::mouseClick(m_panel->Command6, Qt::LeftButton);  // group forms
        const QList<QListWidgetItem*> items =
            m_panel->List1->findItems(noPrinter ? kTemplate : QStringLiteral("تالف"), Qt::MatchExactly);
        QCOMPARE(items.size(), 1);
        m_panel->List1->setCurrentItem(items.first());
        m_panel->Option1->click();  // every class of every grade: 18 runs

        QTest::mouseClick(m_panel->Command2, Qt::LeftButton);
    }
    m_printer.reset();
    m_printer = std::make_unique<zan::test::PdfPrinter>(m_out.filePath(QStringLiteral("printed.pdf")));
    QVERIFY(QFile::remove(damaged));
    QCOMPARE(m_school->cr().runs().size(), 1);
    QVERIFY(!m_school->cr().runs().first().ok());
    QCOMPARE(dialogs.calls().size(), 1);
    QVERIFY2(dialogs.calls().first().text.contains(said), qPrintable(dialogs.calls().first().text));
}

// asc.mdb cannot be replaced (a folder has taken its name): the press
// says so, in Arabic, once, and runs nothing.
void TestEvalPress::stagingThatCannotBeMade()
{
    const QString asc = m_school->school(QStringLiteral("asc.mdb"));
    const QString aside = asc + QStringLiteral(".aside");
    QVERIFY(QFile::rename(asc, aside));
    QVERIFY(QDir().mkpath(asc + QStringLiteral("/taken")));
    ScriptedDialogs dialogs;
    dialogs.answer(win::vbOK);
    zan::test::chooseTab(m_panel, 1);
    zan::test::chooseSubject(m_panel, 8);  // science: two sheets per term
    setPanel(QStringLiteral("الاول"), kAllClasses, QStringLiteral("2"));
    QTest::mouseClick(m_panel->Command2, Qt::LeftButton);
    QVERIFY(QDir(asc).removeRecursively());
    QVERIFY(QFile::rename(aside, asc));
    QVERIFY(m_school->cr().runs().isEmpty());
    QCOMPARE(dialogs.calls().size(), 1);
    QVERIFY2(dialogs.calls().first().text.startsWith(paneltexts::copyFailed(QString()).trimmed()),
             qPrintable(dialogs.calls().first().text));
    // The reason is Arabic; only the file's path is not.
    const QString reason = zan::test::outsideQuotes(dialogs.calls().first().text.section(u'\n', 1));
    QVERIFY2(!reason.trimmed().isEmpty() && zan::test::latinOnlyInQuotes(reason), qPrintable(reason));
}

// The pointer is busy while a press runs, and a second press made while it
// runs (the second click of a double click) is let go of.
void TestEvalPress::secondPressWhileOneRuns()
{
    ScriptedDialogs dialogs;
    m_panel->pp->click();
    zan::test::chooseTab(m_panel, 1);
    zan::test::chooseSubject(m_panel, 5);  // "توحيد": one sheet
    setPanel(QStringLiteral("الاول"), kAllClasses, QStringLiteral("1"));
    ReportControl& cr = m_school->cr();
    QList<int> cursors;
    const QMetaObject::Connection watch = connect(&cr, &ReportControl::finished, this, [&] {
        cursors << (QGuiApplication::overrideCursor() ? int(QGuiApplication::overrideCursor()->shape()) : -1);
        if (cursors.size() == 1) {
            const QPoint at = m_panel->Command2->rect().center();
            const QPointF global = m_panel->Command2->mapToGlobal(QPointF(at));
            QCoreApplication::postEvent(m_panel->Command2, new QMouseEvent(QEvent::MouseButtonPress, QPointF(at), global,
                                                                           Qt::LeftButton, Qt::LeftButton, Qt::NoModifier));
            QCoreApplication::postEvent(m_panel->Command2, new QMouseEvent(QEvent::MouseButtonRelease, QPointF(at), global,
                                                                           Qt::LeftButton, Qt::NoButton, Qt::NoModifier));
        }
    });
    QTest::mouseClick(m_panel->Command2, Qt::LeftButton);
    disconnect(watch);
    QCoreApplication::processEvents();
    QCOMPARE(cr.runs().size(), 3);  // one press: three classes
    QCOMPARE(cursors, QList<int>(3, int(Qt::WaitCursor)));
    QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
    QVERIFY(!cr.pressRunning());
    QVERIFY(dialogs.calls().isEmpty());
}

ZAN_TEST_MAIN(TestEvalPress)
#include "tst_evalpress.moc"
