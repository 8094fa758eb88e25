// The printing tab of the groups window: the print table PRINTREPORT filled
// for each of the three lists, the report runs through the window's report
// control (the shipped GMA report files rendered, on screen and to a PDF
// printer), and the Word list of a group read back from its .docx.
#include "program_main.h"
#include "groupsfixture.h"
#include "docx.h"
#include "pdf_text.h"
#include "scripted_dialogs.h"
#include "wordshell.h"

#include "platform/report/control.h"
#include "platform/report/preview.h"

#include <QPushButton>
#include <QRadioButton>

using namespace zan;
using namespace zan::test;
using zan::students::Form6;
using zan::students::GroupKind;

namespace {

// The grade-and-class labels as they stand in the second field of each expected PRINTREPORT row
// and in the member seeds; A2 appears only in the societies rows, for Majid.
const QString A1 = QStringLiteral("الاول-أ"), B1 = QStringLiteral("الاول-ب"), A2 = QStringLiteral("الثاني-أ");

}  // namespace

// Each test builds a fresh GroupsSchool, opens Form6 on it, drives the printing tab or the Word
// export, and checks the print table in gma.mdb, the report control's log and runs, or the saved
// document read back.
class TestGroupLists : public QObject {
    Q_OBJECT

    std::unique_ptr<GroupsSchool> m_school;

    // The school with a guidance student in two groups and a second group
    // row of "لجنة 1" (the print takes the last one's location and supervisor).
    Form6* open()
    {
        // Saad joins "الموهوبين" here, and the guidance class list expects him in "التأخر الدراسي"
        // as well, so he is the student listed once for each of two groups.
        return openWith([](GroupsSchool& s) {
            s.member(QStringLiteral("gma2.mdb"), Saad, B1, QStringLiteral("الموهوبين"));
            s.member(QStringLiteral("gma2.mdb"), Ahmad, A1, QStringLiteral("الموهوبين"));
            // The group name and place are seeded with stray blanks, yet the expected committee
            // rows carry "لجنة 1" and "القاعة الكبرى" without them, so the print must match and
            // write this row trimmed.
            s.group(QStringLiteral("gma1.mdb"), QStringLiteral("لجنة 1 "), QStringLiteral(" القاعة الكبرى "),
                    QStringLiteral("مشرف آخر"));
            // Khalid's membership is the only exam row for grade one, class أ, which the "exams,
            // class list" row expects alone.
            s.member(QStringLiteral("gma1.mdb"), Khalid, A1, QStringLiteral("لجنة 1"));
        });
    }

    // Every call drops the school of the call before and builds a new one, so a test that opens
    // twice still starts from its own seed; tests pass {} to open the school with no extra rows.
    Form6* openWith(const std::function<void(GroupsSchool&)>& seed)
    {
        m_school = std::make_unique<GroupsSchool>();
        return m_school->open(seed);
    }

    // "تصدير للوارد" for the group of the members tab's group box, and the
    // document read back.
    Docx exportWordList(Form6* w, const QString& group)
    {
        // The export lists the group of Combo3, the members tab's box, so the group is chosen
        // there before the printing tab is opened and Command7 pressed.
        choose(w->Combo3, group);
        w->SSTab1->setTab(Form6::PrintingTab);
        click(w->Command7);
        // Docx::fromFile reads the file the window last saved; a failed read shows in Docx::error,
        // which the callers check before looking at tables or headers.
        return Docx::fromFile(w->lastWordList());
    }

    // The printing tab set up and "طباعة" pressed.
    void print(Form6* w, GroupKind kind, QRadioButton* layout, const QString& group, const QString& grade,
               const QString& cls, bool printer = false)
    {
        // The group kind is picked first, and the printing tab's layout, group and class boxes are
        // set only after the tab is opened.
        click(kindButton(w, kind));
        w->SSTab1->setTab(Form6::PrintingTab);
        clickOption(layout);
        // An empty group or grade leaves that box untouched; the class box is set only together
        // with a grade, since a class list needs both.
        if (!group.isEmpty())
            choose(w->Combo6, group);
        if (!grade.isEmpty()) {
            choose(w->Combo5, grade);
            choose(w->Combo4, cls);
        }
        // Option1 or Option2 picks the destination; the first log line then reads "Destination=0"
        // or "Destination=1", as printTable and printedPages check.
        clickOption(printer ? w->Option2 : w->Option1);
        // Clearing the log just before Command12 keeps logLines to this print's settings alone,
        // even when print is called twice in one test, as in printTableIsRefilled.
        w->cr->clearLog();
        click(w->Command12);
    }

private slots:
    void cleanup()
    {
        // Previews opened by prints to the screen are closed before the school is released, so
        // none is left over for the next test.
        report::ReportPreview::closeAll();
        m_school.reset();
    }

    // ------------------------------------------------------------ the print table

    void printTable_data()
    {
        QTest::addColumn<GroupKind>("kind");
        QTest::addColumn<int>("layout");  // 3 group list, 4 class list, 5 cards
        QTest::addColumn<QString>("group");
        QTest::addColumn<QString>("grade");
        QTest::addColumn<QString>("cls");
        QTest::addColumn<QString>("report");
        // Each expected row reads "name|class|group|place|supervisor", five fields joined by bars,
        // in the order the table holds them.
        QTest::addColumn<QStringList>("rows");

        const QString c1 = QStringLiteral("لجنة 1");
        const QString last = QStringLiteral("|القاعة الكبرى|مشرف آخر");
        // Both committee rows take the place and supervisor of the second "لجنة 1" row seeded in
        // open, not of the fixture's own group row.
        const QStringList committee{Saad + u'|' + B1 + u'|' + c1 + last, Khalid + u'|' + A1 + u'|' + c1 + last};
        QTest::newRow("exams, group list") << GroupKind::ExamCommittees << 3 << c1 << QString() << QString()
                                           << QStringLiteral("gma5.rpt") << committee;
        QTest::newRow("exams, cards") << GroupKind::ExamCommittees << 5 << c1 << QString() << QString()
                                      << QStringLiteral("gma.rpt") << committee;
        // The class list of grade one, class أ has only Khalid, and leaves the place and
        // supervisor fields empty.
        QTest::newRow("exams, class list")
            << GroupKind::ExamCommittees << 4 << QString() << Grade1 << ClassA << QStringLiteral("gma6.rpt")
            << QStringList{Khalid + u'|' + A1 + u'|' + c1 + QStringLiteral("||")};
        QTest::newRow("guidance, group list")
            << GroupKind::Guidance << 3 << QStringLiteral("الموهوبين") << QString() << QString()
            << QStringLiteral("gma3.rpt")
            << QStringList{Saad + u'|' + B1 + QStringLiteral("|الموهوبين||"),
                           Ahmad + u'|' + A1 + QStringLiteral("|الموهوبين||")};
        // A student in two guidance groups is listed once for each.
        QTest::newRow("guidance, class list")
            << GroupKind::Guidance << 4 << QString() << Grade1 << ClassB << QStringLiteral("gma4.rpt")
            << QStringList{Saad + u'|' + B1 + QStringLiteral("|التأخر الدراسي||"),
                           Saad + u'|' + B1 + QStringLiteral("|الموهوبين||")};
        // A group without members writes no row at all; printTable then expects the rendered
        // report to say "لا يوجد طلاب".
        QTest::newRow("societies, empty group") << GroupKind::Societies << 3 << QStringLiteral("المكتبة") << QString()
                                                << QString() << QStringLiteral("gma1.rpt") << QStringList{};
        QTest::newRow("societies, class list")
            << GroupKind::Societies << 4 << QString() << Grade2 << ClassA << QStringLiteral("gma2.rpt")
            << QStringList{Majid + u'|' + A2 + QStringLiteral("|الكشافة||")};
        // Unlike the class lists, the cards row carries the group's place and supervisor.
        QTest::newRow("societies, cards")
            << GroupKind::Societies << 5 << QStringLiteral("الكشافة") << QString() << QString()
            << QStringLiteral("gma.rpt") << QStringList{Majid + u'|' + A2 + QStringLiteral("|الكشافة|ساحة النشاط|فيصل خالد")};
    }

    void printTable()
    {
        QFETCH(GroupKind, kind);
        QFETCH(int, layout);
        QFETCH(QString, group);
        QFETCH(QString, grade);
        QFETCH(QString, cls);
        QFETCH(QString, report);
        QFETCH(QStringList, rows);
        ScriptedDialogs dialogs;
        Form6* w = open();
        QVERIFY(w);
        // The layout number picks the option: 3 is Option3, 4 is Option4, and every other value
        // falls to Option5.
        QRadioButton* option = layout == 3 ? w->Option3 : layout == 4 ? w->Option4 : w->Option5;
        print(w, kind, option, group, grade, cls);

        QCOMPARE(m_school->rows(QStringLiteral("gma.mdb"), QStringLiteral("PRINTREPORT")), rows);
        const QString school = m_school->school();
        const QString folder = win::programFolder();
        // The report control must receive exactly these settings in this order, with the report
        // file under the program folder's GMA folder and both data files under its "b" folder.
        QCOMPARE(w->cr->logLines(),
                 (QStringList{QStringLiteral("Destination=0"), QStringLiteral("WindowLeft=0"),
                              QStringLiteral("WindowTop=-5"),
                              QStringLiteral("ReportFileName=") + win::joinWin(folder, QStringLiteral("GMA\\") + report),
                              QStringLiteral("DataFiles(0)=") + win::joinWin(win::joinWin(folder, QStringLiteral("b")),
                                                                             QStringLiteral("GMA.mdb")),
                              QStringLiteral("DataFiles(1)=") + win::joinWin(win::joinWin(folder, QStringLiteral("b")),
                                                                             QStringLiteral("school.mdb")),
                              QStringLiteral("WindowState=2"), QStringLiteral("Action=1")}));
        QCOMPARE(w->cr->runs().size(), 1);
        const auto& run = w->cr->runs().first();
        // On failure the run's error text is given as the message, so a broken report file shows
        // why it did not render.
        QVERIFY2(run.ok(), run.error ? qPrintable(run.error->arabicText()) : "");
        // The first data file of the run must be the school's own gma.mdb; comparing canonical
        // paths lets two spellings of one file match.
        QCOMPARE(QFileInfo(run.dataFiles.value(0)).canonicalFilePath(),
                 QFileInfo(school + QStringLiteral("/gma.mdb")).canonicalFilePath());
        QVERIFY(run.text.contains(SchoolName));
        // Only each row's first field, the student's name, is looked for in the rendered text, as
        // the layouts need not show every field.
        for (const QString& r : rows)
            QVERIFY2(run.text.contains(r.section(u'|', 0, 0)), qPrintable(r));
        if (rows.isEmpty())
            QVERIFY(run.text.contains(QStringLiteral("لا يوجد طلاب")));
        // A print to the screen leaves a preview behind, which cleanup closes.
        QVERIFY(w->cr->lastPreview());
        QVERIFY(dialogs.calls().isEmpty());
    }

    // The print table is emptied before each print.
    void printTableIsRefilled()
    {
        ScriptedDialogs dialogs;
        Form6* w = open();
        QVERIFY(w);
        // The class list of grade one, class ب writes Saad's two guidance rows first.
        print(w, GroupKind::Guidance, w->Option4, QString(), Grade1, ClassB);
        QCOMPARE(m_school->rows(QStringLiteral("gma.mdb"), QStringLiteral("PRINTREPORT")).size(), 2);
        // The group list that follows must leave only its single row, which proves the two earlier
        // rows were deleted rather than added to.
        print(w, GroupKind::Guidance, w->Option3, QStringLiteral("التأخر الدراسي"), QString(), QString());
        QCOMPARE(m_school->rows(QStringLiteral("gma.mdb"), QStringLiteral("PRINTREPORT")),
                 QStringList{Saad + u'|' + B1 + QStringLiteral("|التأخر الدراسي|غرفة الارشاد|سالم المرشد")});
    }

    // Each layout rendered on paper (a PDF printer): the school's heading,
    // the group's place and supervisor, the students.
    void printedPages_data()
    {
        QTest::addColumn<int>("layout");
        QTest::addColumn<QStringList>("words");
        QTest::newRow("group list") << 3 << QStringList{QStringLiteral("المجموعة"), QStringLiteral("غرفة"),
                                                        QStringLiteral("سالم"), QStringLiteral("سعد ناصر")};
        QTest::newRow("class list") << 4 << QStringList{QStringLiteral("سعد ناصر"), QStringLiteral("الموهوبين")};
        QTest::newRow("cards") << 5 << QStringList{QStringLiteral("بطاقة"), QStringLiteral("سعد ناصر"),
                                                   QStringLiteral("غرفة"), QStringLiteral("سالم المرشد")};
    }

    void printedPages()
    {
        QFETCH(int, layout);
        QFETCH(QStringList, words);
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("printed.pdf"));
        // The PDF printer is set up before the window opens, and the print below goes to the
        // printer, so the pages land in this file.
        PdfPrinter printer(pdf);
        ScriptedDialogs dialogs;
        Form6* w = open();
        QVERIFY(w);
        QRadioButton* option = layout == 3 ? w->Option3 : layout == 4 ? w->Option4 : w->Option5;
        // Group, grade and class are all set whatever the layout, so one call serves each of the
        // three data rows.
        print(w, GroupKind::Guidance, option, QStringLiteral("التأخر الدراسي"), Grade1, ClassB, true);
        QCOMPARE(w->cr->logLines().first(), QStringLiteral("Destination=1"));
        QVERIFY(w->cr->runs().first().ok());
        const QStringList pages = pdfPages(pdf);
        // Every layout of this one-member group must fit on a single page.
        QCOMPARE(pages.size(), 1);
        QVERIFY(pages[0].contains(QStringLiteral("مدرسة النموذج")));
        for (const QString& word : words)
            QVERIFY2(pages[0].contains(word), qPrintable(word));
    }

    // Two cards side by side, several to a page, one for each member.
    void cardsFillPages()
    {
        ScriptedDialogs dialogs;
        Form6* w = openWith([](GroupsSchool& s) {
            // Twenty-three members of one society, each name numbered, so every card is counted.
            for (int i = 1; i <= 23; ++i)
                s.member(QStringLiteral("gma3.mdb"), QStringLiteral("طالب رقم %1").arg(i), A1, QStringLiteral("المكتبة"));
        });
        QVERIFY(w);
        print(w, GroupKind::Societies, w->Option5, QStringLiteral("المكتبة"), QString(), QString());
        const auto& run = w->cr->runs().first();
        QVERIFY(run.ok());
        QCOMPARE(run.text.count(QStringLiteral("بطاقة طالب")), 23);
        // Eight cards to a page give 23 cards three pages: eight, eight and seven.
        QCOMPARE(run.pages, 3);  // eight to a page, none cut in two
    }

    // ------------------------------------------------------------ the Word list

    void wordList_data()
    {
        QTest::addColumn<int>("n");
        QTest::addColumn<int>("tableRows");
        // The table holds a header and at least two student rows: 0, 1 or 2 members give 3 rows,
        // 30 members give 31, one for each.
        QTest::newRow("no member") << 0 << 3;
        QTest::newRow("one member") << 1 << 3;
        QTest::newRow("two members") << 2 << 3;
        QTest::newRow("thirty members") << 30 << 31;
    }

    void wordList()
    {
        QFETCH(int, n);
        QFETCH(int, tableRows);
        const QString group = QStringLiteral("لجنة ثانية");  // ten characters: 65 blanks before it
        QCOMPARE(group.size(), 10);
        QStringList names;
        // Each name ends in its own letter, counted up from U+0627 by i, and the members are
        // seeded from the highest i down.
        for (int i = n; i >= 1; --i)  // stored out of order; the list is alphabetical
            names << QStringLiteral("طالب %1").arg(QChar(0x0627 + i));
        WordShell shell;
        ScriptedDialogs dialogs;
        Form6* w = openWith([&](GroupsSchool& s) {
            s.group(QStringLiteral("gma1.mdb"), group, QStringLiteral("المعمل"), QStringLiteral("مشرف"));
            for (const QString& name : names)
                s.member(QStringLiteral("gma1.mdb"), name, A1, group);
        });
        QVERIFY(w);
        // The expected order uses the list box's own comparison, so the check follows whatever
        // order List2 shows.
        std::stable_sort(names.begin(), names.end(), ListBox::lessThan);
        const Docx x = exportWordList(w, group);
        QCOMPARE(items(w->List2), names);
        QVERIFY(dialogs.calls().isEmpty());
        // WordShell records each file the desktop is asked to open; only the saved list may be
        // among them.
        QCOMPARE(shell.opened, QStringList{w->lastWordList()});
        QVERIFY2(x.error.isEmpty(), qPrintable(x.error));
        const auto tables = x.tables();
        QCOMPARE(int(tables.size()), 1);
        const DocxTable& t = *tables[0];
        QVERIFY(t.gridBorders);
        QCOMPARE(int(t.rows.size()), tableRows);
        QCOMPARE(t.rowTexts(0), (QStringList{QStringLiteral(" تسلسل"), QStringLiteral(" اسم الطالب")}));
        // Only the header cells are shaded, with fill C0C0C0; the loop below checks that no first
        // cell of a student row is.
        for (const auto& cell : t.rows[0])
            QCOMPARE(cell.fill, QStringLiteral("C0C0C0"));
        for (int r = 1; r < tableRows; ++r) {
            const QStringList expected =
                r <= n ? QStringList{QString::number(r), names[r - 1]} : QStringList{QString(), QString()};
            QCOMPARE(t.rowTexts(r), expected);
            QVERIFY(t.rows[size_t(r)][0].fill.isEmpty());
        }
        const auto headers = x.sheetHeaders();
        QCOMPARE(int(headers.size()), 1);
        QStringList lines;
        for (const auto* p : headers[0])
            lines << p->text;
        QCOMPARE(lines.mid(0, 3), (QStringList{QStringLiteral("المملكة العربية السعودية"),
                                               QStringLiteral(" وزارة التربية والتعليم "), SchoolName}));
        // The group name stands on its own header line after 65 blanks; the bar-joined lines are
        // printed when it is missing.
        QVERIFY2(lines.contains(QString(65, QLatin1Char(' ')) + group), qPrintable(lines.join(u'|')));
        for (const auto* p : headers[0])
            for (const auto& run : p->runs)
                QVERIFY(run.bCs);
    }

    // A group name longer than the title line gets no blanks before it.
    void wordListLongGroupName()
    {
        const QString group = QString(80, QChar(0x0645));
        WordShell shell;
        ScriptedDialogs dialogs;
        Form6* w = openWith(
            [&](GroupsSchool& s) { s.group(QStringLiteral("gma1.mdb"), group, QString(), QString()); });
        QVERIFY(w);
        const Docx x = exportWordList(w, group);
        QVERIFY2(x.error.isEmpty(), qPrintable(x.error));
        const auto headers = x.sheetHeaders();
        QStringList lines;
        for (const auto* p : headers[0])
            lines << p->text;
        // An exact match of the whole line means the 80-letter name has no blanks before it.
        QVERIFY(lines.contains(group));
    }

    // The title and the rows name one group, also when the group was chosen
    // on the printing tab after the members tab listed another.
    void wordListFollowsTheGroupBox()
    {
        WordShell shell;
        ScriptedDialogs dialogs;
        Form6* w = openWith({});
        QVERIFY(w);
        // Command13 lists the members of the group in Combo3, here "الكشافة", into List2.
        click(w->Command13);
        QCOMPARE(items(w->List2), QStringList{Majid});  // الكشافة
        w->SSTab1->setTab(Form6::PrintingTab);
        choose(w->Combo6, QStringLiteral("المكتبة"));
        // Choosing the group on the printing tab sets the members tab's box too, so the export
        // follows Combo6's choice.
        QCOMPARE(w->Combo3->currentText(), QStringLiteral("المكتبة"));
        click(w->Command7);
        const Docx x = Docx::fromFile(w->lastWordList());
        QVERIFY2(x.error.isEmpty(), qPrintable(x.error));
        const auto headers = x.sheetHeaders();
        QStringList lines;
        for (const auto* p : headers[0])
            lines << p->text.trimmed();
        QVERIFY(lines.contains(QStringLiteral("المكتبة")));
        // The exported list is of "المكتبة", which has no member in this school, so its first
        // student row is blank.
        QCOMPARE(x.tables()[0]->rowTexts(1), (QStringList{QString(), QString()}));
    }

    void wordFailureIsTold()
    {
        WordShell shell;
        // The shell refuses to open the document, and the single message box that follows is
        // answered with OK.
        shell.refuseOpening(true);
        ScriptedDialogs dialogs;
        dialogs.answer(win::vbOK);
        Form6* w = openWith({});
        QVERIFY(w);
        click(w->Command7);
        QCOMPARE(dialogs.calls().size(), 1);
        // the desktop refused to open it: saved all the same, and said so with its place
        const QString text = dialogs.calls().at(0).text;
        // The message must be the one for a file saved but not opened, never the one for a file
        // that could not be made.
        QVERIFY2(text.contains(QStringLiteral("تعذر فتحه")) && !text.contains(QStringLiteral("تعذر انشاء")),
                 qPrintable(text));
        QVERIFY(!w->lastWordList().isEmpty());
        QVERIFY(text.contains(win::quotedPath(w->lastWordList())));
        QVERIFY(QFile::exists(w->lastWordList()));
    }
};

ZAN_TEST_MAIN(TestGroupLists)
#include "tst_grouplists.moc"
