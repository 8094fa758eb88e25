// The individual student sheets window Form3 on a sample school: what it
// lists, the first-ten filter, the ranks passes over every class list, the
// period written for the sheets, and the print of each ticked student,
// rendered to PDF and read back.
#include "program_main.h"
#include "panelfixture.h"
#include "pdf_text.h"
#include "scripted_dialogs.h"
#include "test_files.h"
#include "widget_rows.h"

#include "core/schoolfiles.h"
#include "reports/form3.h"


using namespace zan;
using zan::studentreports::Form3;
using zan::test::items;
using zan::test::PanelSchool;
using zan::test::pdfPages;
using zan::test::ScriptedDialogs;

namespace {

// Grade and class names as the windows list them and as classListFile takes them.
const QString G1 = QStringLiteral("الاول");
const QString G2 = QStringLiteral("الثاني");
const QString A = QStringLiteral("أ");
const QString B = QStringLiteral("ب");
// The sheets live in the program folder's afrade, and only names starting with @ are listed.
const QString kCard = QStringLiteral("@بطاقة الطالب.rpt");

// Sends every print to a PDF file of its own: printed-1.pdf, printed-2.pdf ...
class NumberedPdfPrinter {
public:
    // The factory is called once per print. The file name is derived from the count before it is
    // appended, so the first print gets printed-1.pdf. The lambda captures this, so the object
    // must outlive every print made while it is set.
    explicit NumberedPdfPrinter(const QString& folder)
    {
        report::setPrinterFactory([this, folder] {
            auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
            printer->setOutputFormat(QPrinter::PdfFormat);
            files << QStringLiteral("%1/printed-%2.pdf").arg(folder).arg(files.size() + 1);
            printer->setOutputFileName(files.last());
            return printer;
        });
    }
    // The empty factory is put back so no later print calls a lambda whose object is gone.
    ~NumberedPdfPrinter() { report::setPrinterFactory({}); }
    // The PDF paths in print order, one for each printer the factory made.
    QStringList files;
};

}  // namespace

// The school is built by each test through openSchool, since some tests need a different number of
// students per class.
class TestForm3 : public QObject {
    Q_OBJECT

private slots:
    // Only the dialogs are made here; openSchool makes the school.
    void init();
    void cleanup();
    void opensOnTheSchool();
    void firstTenFilter();
    void doubleClickTicksOrUnticksAll();
    void ranksPass_data();
    void ranksPass();
    void periodWithoutRanksIsTold();
    void missingClassListIsNamed();
    void classListThatCannotBeWrittenStaysWhole();
    void periodIsWrittenForTheSheets();
    void printsEachTickedStudent();
    void printWithNothingTicked();
    void noPrinterStopsThePress();
    void everySheetIsOneA4Page_data();
    void everySheetIsOneA4Page();
    void afradeWithoutStudentSheets();

private:
    bool openSchool(int studentsPerClass = 3);
    Form3* openForm3();
    void choose(Form3* w, const QString& grade, const QString& cls);
    void chooseSheet(Form3* w, const QString& sheet);
    void setRanks(const QString& list, const QList<QVariant>& ranks);
    QString school(const QString& file) const { return m_school->school(file); }

    std::unique_ptr<ScriptedDialogs> m_dialogs;
    std::unique_ptr<PanelSchool> m_school;
};

void TestForm3::init()
{
    m_dialogs = std::make_unique<ScriptedDialogs>();
}

// The school is dropped first, then every scripted answer is checked.
void TestForm3::cleanup()
{
    m_school.reset();
    QVERIFY(m_dialogs->verifyAllAnswered());
    m_dialogs.reset();
}

// The number of students is set before open(), which builds the school from these options.
// Image22_Click runs after open() succeeds.
bool TestForm3::openSchool(int studentsPerClass)
{
    m_school = std::make_unique<PanelSchool>();
    m_school->options.schools[0].studentsPerClass = studentsPerClass;
    if (!m_school->open())
        return false;
    m_school->main->Image22_Click();
    return true;
}

// The window opens from the panel's Command5, not from the main window.
Form3* TestForm3::openForm3()
{
    QTest::mouseClick(m_school->panel->Command5, Qt::LeftButton);
    auto* w = qobject_cast<Form3*>(app().loadedWindow(Form3::windowName()));
    if (w && !QTest::qWaitForWindowExposed(w))
        return nullptr;
    return w;
}

// The grade is set first, so its class list is in Combo2 when the class is looked up.
void TestForm3::choose(Form3* w, const QString& grade, const QString& cls)
{
    QVERIFY(w->Combo1->setListIndex(w->Combo1->findText(grade)));
    QVERIFY(w->Combo2->setListIndex(w->Combo2->findText(cls)));
}

// The sheet is clicked at the centre of its row, as a user would. The click must point the report
// at afrade\sheet in the program folder.
void TestForm3::chooseSheet(Form3* w, const QString& sheet)
{
    const QList<QListWidgetItem*> found = w->File1->findItems(sheet, Qt::MatchExactly);
    QCOMPARE(found.size(), 1);
    const QRect at = w->File1->visualItemRect(found.first());
    QTest::mouseClick(w->File1->viewport(), Qt::LeftButton, {}, at.center());
    QCOMPARE(w->cr->reportFileName(), win::joinWin(win::programFolder(), "afrade\\" + sheet));
}

// Writes field 18 of NAME, one value for each row in table order, and an invalid QVariant writes a
// null. Rows past the list keep their values, and a list longer than the table fails on eof.
// Recordset and database are dropped before the file is released.
void TestForm3::setRanks(const QString& list, const QList<QVariant>& ranks)
{
    auto db = db::Database::open(school(list));
    auto rs = db->openRecordset(QStringLiteral("NAME"));
    for (const QVariant& rank : ranks) {
        QVERIFY(!rs->eof());
        rs->edit();
        rs->setField(18, db::Value::fromVariant(rank));
        rs->update();
        rs->moveNext();
    }
    rs.reset();
    db.reset();
    db::Database::release(school(list));
}

// The students are compared after sorting with ListBox::lessThan, since List1 lists them in that
// order and not in table order.
void TestForm3::opensOnTheSchool()
{
    QVERIFY(openSchool());
    Form3* w = openForm3();
    QVERIFY(w);
    QCOMPARE(w->windowTitle(), QStringLiteral("تقارير مختارة"));
    QCOMPARE(w->Label1->text(), QStringLiteral("مجموعة مختارة من التقارير الافرادية للطلاب"));
    QCOMPARE(items(w->Combo1), (QStringList{"الاول", "الثاني", "الثالث", "الرابع", "الخامس", "السادس"}));
    QCOMPARE(items(w->Combo2), (QStringList{"أ", "ب", "ج"}));
    QStringList names = m_school->studentsOf(classListFile(G1, A));
    std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) { return ListBox::lessThan(a, b); });
    QCOMPARE(items(w->List1), names);
    // The student sheets of afrade only, the first one chosen.
    QCOMPARE(items(w->File1), (QStringList{"@إشعار ولي الأمر.rpt", "@بطاقة الطالب.rpt", "@شهادة تفوق.rpt"}));
    QCOMPARE(w->cr->reportFileName(), win::joinWin(win::programFolder(), "afrade\\@إشعار ولي الأمر.rpt"));
    QVERIFY(w->Op[0]->isChecked() && w->Option1->isChecked() && !w->Check1->isChecked());
    QCOMPARE(w->Op[3]->text(), QStringLiteral("نهاية الفصل الثاني"));

    // The back button unloads it; the panel's button loads it anew.
    QTest::mouseClick(w->Command7, Qt::LeftButton);
    QTRY_VERIFY(!app().loadedWindow(Form3::windowName()));
    QVERIFY(openForm3());
}

// Ranks 1, 10, 0, 11, null and 5 keep rows 0, 1 and 5 under the filter. The filter keeps ranks 1
// to 10: a zero, a null and 11 all drop out. Unticking it lists all six again.
void TestForm3::firstTenFilter()
{
    QVERIFY(openSchool(6));
    const QString list = classListFile(G1, B);
    setRanks(list, {1, 10, 0, 11, QVariant(), 5});
    const QStringList names = m_school->studentsOf(list);
    Form3* w = openForm3();
    QVERIFY(w);
    choose(w, G1, B);
    QCOMPARE(w->List1->count(), 6);

    QTest::mouseClick(w->Check1, Qt::LeftButton);
    QVERIFY(w->Check1->isChecked());
    QStringList top = {names[0], names[1], names[5]};
    std::sort(top.begin(), top.end(), [](const QString& a, const QString& b) { return ListBox::lessThan(a, b); });
    QCOMPARE(items(w->List1), top);

    QTest::mouseClick(w->Check1, Qt::LeftButton);
    QCOMPARE(w->List1->count(), 6);
}

// A double click on a ticked list either ticks or unticks every row, depending on the state of row
// 0 first.
void TestForm3::doubleClickTicksOrUnticksAll()
{
    QVERIFY(openSchool());
    Form3* w = openForm3();
    QVERIFY(w);
    ListBox* list = w->List1;
    QCOMPARE(list->count(), 3);
    // The lambda sends a plain click before the double click, so each row gets the events of a
    // real double click.
    auto doubleClick = [&](int row) {
        // A person's double click: a click, then the second press.
        const QPoint at = list->visualItemRect(list->item(row)).center();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
    };
    // With row 0 ticked, a double click on row 2 ticks all three and leaves row 0 current. With
    // row 0 unticked, a double click on row 1 leaves none ticked.
    list->setSelected(0, true);
    doubleClick(2);
    QCOMPARE(list->checkedCount(), 3);
    QCOMPARE(list->ListIndex(), 0);
    list->setSelected(0, false);
    doubleClick(1);
    QCOMPARE(list->checkedCount(), 0);
}

// period picks Op[period - 1]. inGrade presses Command1 for the grade rank (sortsaf1, trtib_saf)
// and Command2 for the class rank (sortfasl1, trtib_fasel). The expected lists follow from the
// rows ranksPass writes.
void TestForm3::ranksPass_data()
{
    QTest::addColumn<int>("period");   // 1 .. 4
    QTest::addColumn<bool>("inGrade");  // Command1, else Command2
    QTest::addColumn<QStringList>("first");   // ranks of الاول-أ, table order
    QTest::addColumn<QStringList>("second");  // ranks of الثاني-ب

    // Period 1 reads month 1. s[0]'s row is grade 4 and class 2, and t[0] has no month 1 row, so
    // all of الثاني-ب is 0.
    QTest::newRow("middle of term 1, in the grade") << 1 << true << QStringList{"4", "0", "0"}
                                                    << QStringList{"0", "0", "0"};
    QTest::newRow("middle of term 1, in the class") << 1 << false << QStringList{"2", "0", "0"}
                                                    << QStringList{"0", "0", "0"};
    // Month 2 has two rows for s[0], (9, 6) and then (1, 1). The later one gives 1; t[0] gets 3 in
    // the grade and 2 in the class.
    QTest::newRow("end of term 1: the last row of the month wins") << 2 << true << QStringList{"1", "0", "0"}
                                                                   << QStringList{"3", "0", "0"};
    QTest::newRow("end of term 1, in the class") << 2 << false << QStringList{"1", "0", "0"}
                                                 << QStringList{"2", "0", "0"};
    // Month 3 has only t[0]'s row, which gives class 5.
    QTest::newRow("middle of term 2") << 3 << false << QStringList{"0", "0", "0"} << QStringList{"5", "0", "0"};
    // Period 4 reads st_student. s[2]'s null ranks give an empty field, and the month 4 row of
    // s[1] is ignored.
    QTest::newRow("end of the year: st_student, in the grade") << 4 << true << QStringList{"5", "8", ""}
                                                               << QStringList{"12", "1", "2"};
    QTest::newRow("end of the year, in the class") << 4 << false << QStringList{"3", "4", ""}
                                                   << QStringList{"11", "1", "2"};
}

// Writes the ministry's ranks, fills three class lists with 9, runs one ranks pass and checks
// every list it touches.
void TestForm3::ranksPass()
{
    QFETCH(int, period);
    QFETCH(bool, inGrade);
    QFETCH(QStringList, first);
    QFETCH(QStringList, second);
    QVERIFY(openSchool());
    const QString one = classListFile(G1, A), two = classListFile(G2, B);
    const QStringList s = m_school->column(one, QStringLiteral("رقم الطالب"));
    const QStringList t = m_school->column(two, QStringLiteral("رقم الطالب"));

    // The ministry's ranks: months 1 .. 3 in st_count1 (a month 4 row that
    // no period reads), the year in st_student.
    auto ministry = m_school->main->ministryDb();
    // st_count1 is emptied first, so only the rows below count.
    ministry->execute(QStringLiteral("DELETE FROM st_count1"));
    const struct {
        QString number;
        int month, grade, cls;
    } counts[] = {{s[0], 1, 4, 2}, {s[0], 2, 9, 6}, {t[0], 2, 3, 2}, {s[0], 2, 1, 1},
                  {t[0], 3, 7, 5}, {s[1], 4, 2, 2}};
    for (const auto& c : counts)
        ministry->execute(QStringLiteral("INSERT INTO st_count1 (numberh, month, sortsaf1, sortfasl1) VALUES (?, ?, ?, ?)"),
                          {c.number, c.month, c.grade, c.cls});
    const struct {
        QString number;
        QVariant grade, cls;
    } years[] = {{s[0], 5, 3}, {s[1], 8, 4}, {s[2], QVariant(), QVariant()}, {t[0], 12, 11}, {t[1], 1, 1}, {t[2], 2, 2}};
    for (const auto& y : years)
        ministry->execute(QStringLiteral("UPDATE st_student SET trtib_saf = ?, trtib_fasel = ? WHERE numberh = ?"),
                          {db::Value::fromVariant(y.grade), db::Value::fromVariant(y.cls), y.number});
    // Ranks left by an earlier pass are all replaced.
    setRanks(one, {9, 9, 9});
    setRanks(two, {9, 9, 9});
    setRanks(classListFile(QStringLiteral("السادس"), QStringLiteral("ج")), {9, 9, 9});

    Form3* w = openForm3();
    QVERIFY(w);
    choose(w, G2, B);
    // The window is on الثاني-ب when the pass runs; the class must still be shown afterwards.
    QTest::mouseClick(w->Op[std::size_t(period - 1)], Qt::LeftButton);
    QTest::mouseClick(inGrade ? w->Command1 : w->Command2, Qt::LeftButton);

    QCOMPARE(m_school->column(one, QStringLiteral("الترتيب")), first);
    QCOMPARE(m_school->column(two, QStringLiteral("الترتيب")), second);
    QCOMPARE(m_school->column(classListFile(QStringLiteral("السادس"), QStringLiteral("ج")), QStringLiteral("الترتيب")),
             (period == 4 ? QStringList{"", "", ""} : QStringList{"0", "0", "0"}));
    // Back on the class shown before, with only its first ten listed.
    QCOMPARE(w->Combo1->currentText(), G2);
    QCOMPARE(w->Combo2->currentText(), B);
    QVERIFY(w->Check1->isChecked());
    const QStringList names = m_school->studentsOf(two);
    // Ranks 1 to 10 stay listed. In the period 4 grade row, ranks 12, 1 and 2 list names[1] and
    // names[2].
    QStringList top;
    for (int i = 0; i < 3; ++i)
        if (!second[i].isEmpty() && second[i].toInt() > 0 && second[i].toInt() < 11)
            top << names[i];
    std::sort(top.begin(), top.end(), [](const QString& a, const QString& b) { return ListBox::lessThan(a, b); });
    QCOMPARE(items(w->List1), top);
}

// The period is the first one, which the window shows on opening, so the message must name it.
// Every rank becomes 0, so the ticked filter lists no one.
void TestForm3::periodWithoutRanksIsTold()
{
    QVERIFY(openSchool());  // the sample school of the tests has no st_count1 rows
    Form3* w = openForm3();
    QVERIFY(w);
    m_dialogs->answer(zan::win::vbOK);
    QTest::mouseClick(w->Command1, Qt::LeftButton);
    QVERIFY(m_dialogs->calls().last().text.contains(QStringLiteral("منتصف الفصل الاول")));
    QVERIFY(w->Check1->isChecked());
    QCOMPARE(w->List1->count(), 0);
    QCOMPARE(m_school->column(classListFile(G1, A), QStringLiteral("الترتيب")), (QStringList{"0", "0", "0"}));
}

void TestForm3::missingClassListIsNamed()
{
    QVERIFY(openSchool());
    const QString gone = classListFile(G2, B);
    // The file is released before it is removed, so no open handle keeps it.
    db::Database::release(school(gone));
    QVERIFY(QFile::remove(school(gone)));
    auto ministry = m_school->main->ministryDb();
    const QString number = m_school->column(classListFile(G2, A), QStringLiteral("رقم الطالب")).first();
    ministry->execute(QStringLiteral("INSERT INTO st_count1 (numberh, month, sortsaf1, sortfasl1) VALUES (?, 1, 3, 1)"),
                      {number});
    Form3* w = openForm3();
    QVERIFY(w);

    // Choosing the class names its list.
    m_dialogs->answer(zan::win::vbOK);
    choose(w, G2, B);
    QVERIFY(m_dialogs->calls().last().text.contains(gone));
    QCOMPARE(w->List1->count(), 0);

    // A ranks pass names it once and writes the other classes.
    m_dialogs->answer(zan::win::vbOK);
    QTest::mouseClick(w->Command1, Qt::LeftButton);
    QCOMPARE(m_dialogs->calls().size(), 2);
    QVERIFY(m_dialogs->calls().last().text.contains(gone));
    QCOMPARE(m_school->column(classListFile(G2, A), QStringLiteral("الترتيب")).first(), QStringLiteral("3"));
    QCOMPARE(m_school->column(classListFile(QStringLiteral("السادس"), QStringLiteral("ج")), QStringLiteral("الترتيب")),
             (QStringList{"0", "0", "0"}));
}

// The list is rebuilt with 17 text fields after the key, so الترتيب is field 18 as in setRanks,
// but it holds one character. Rank 5 fits, then 12 cannot.
void TestForm3::classListThatCannotBeWrittenStaysWhole()
{
    QVERIFY(openSchool());
    // A class list whose rank field holds one character: the second
    // student's rank of two digits cannot be written after the first one's
    // was.
    const QString odd = classListFile(QStringLiteral("الثالث"), A);
    const QStringList numbers = m_school->column(odd, QStringLiteral("رقم الطالب"));
    QStringList fields = {"\"م\" COUNTER PRIMARY KEY"};
    for (int i = 1; i < 18; ++i)
        fields << QStringLiteral("\"f%1\" TEXT(50)").arg(i);
    fields << QStringLiteral("\"الترتيب\" TEXT(1)");
    QString schema = QStringLiteral("CREATE TABLE \"NAME\" (%1);\n").arg(fields.join(QStringLiteral(", ")));
    for (const QString& n : numbers)
        schema += QStringLiteral("INSERT INTO \"NAME\" (\"f2\", \"f3\", \"الترتيب\") VALUES ('%1', 'x%1', '9');\n").arg(n);
    db::Database::release(school(odd));
    db::Database::buildFromSchema(schema, school(odd));

    // A ranks pass for the middle of term 1 gives 5 to the first student and 12 to the second.
    // Another class's student gets 3.
    auto ministry = m_school->main->ministryDb();
    ministry->execute(QStringLiteral("INSERT INTO st_count1 (numberh, month, sortsaf1, sortfasl1) VALUES (?, 1, 5, 5)"),
                      {numbers[0]});
    ministry->execute(QStringLiteral("INSERT INTO st_count1 (numberh, month, sortsaf1, sortfasl1) VALUES (?, 1, 12, 12)"),
                      {numbers[1]});
    const QString other = m_school->column(classListFile(G1, A), QStringLiteral("رقم الطالب")).first();
    ministry->execute(QStringLiteral("INSERT INTO st_count1 (numberh, month, sortsaf1, sortfasl1) VALUES (?, 1, 3, 1)"),
                      {other});
    const QStringList othersBefore = m_school->column(classListFile(G1, A), QStringLiteral("الترتيب"));
    Form3* w = openForm3();
    QVERIFY(w);
    m_dialogs->answer(zan::win::vbOK);
    QTest::mouseClick(w->Command1, Qt::LeftButton);
    QVERIFY(m_dialogs->calls().last().text.contains(odd));
    // The odd list keeps its 9s, الاول-أ keeps its old ranks, and no hidden file is left in the
    // school folder.
    QCOMPARE(m_school->column(odd, QStringLiteral("الترتيب")), (QStringList{"9", "9", "9"}));
    // The pass is all or nothing: the lists that could be written were not.
    QCOMPARE(m_school->column(classListFile(G1, A), QStringLiteral("الترتيب")), othersBefore);
    QVERIFY(zan::test::hiddenFilesIn(school(QString())).isEmpty());
}

// Clicking a period writes its name into the الاختبار field of تنسيق at once.
void TestForm3::periodIsWrittenForTheSheets()
{
    QVERIFY(openSchool());
    Form3* w = openForm3();
    QVERIFY(w);
    auto period = [&] {
        return m_school->main->schoolDb()->scalar(QStringLiteral("SELECT \"الاختبار\" FROM \"تنسيق\"")).toText();
    };
    QTest::mouseClick(w->Op[1], Qt::LeftButton);
    QCOMPARE(period(), QStringLiteral("نهاية الفصل الاول"));
    QTest::mouseClick(w->Op[2], Qt::LeftButton);
    QCOMPARE(period(), QStringLiteral("منتصف الفصل الثاني"));

    // Another window (or an earlier run) left another period: a print
    // names the one the window shows.
    m_school->main->schoolDb()->execute(QStringLiteral("UPDATE \"تنسيق\" SET \"الاختبار\" = 'نهاية الفصل الثاني'"));
    QTemporaryDir dir;
    NumberedPdfPrinter printer(dir.path());
    w->Option2->click();
    w->List1->setSelected(0, true);
    QTest::mouseClick(w->Command10, Qt::LeftButton);
    QCOMPARE(period(), QStringLiteral("منتصف الفصل الثاني"));
    QCOMPARE(w->cr->runs().size(), 1);
    QVERIFY(w->cr->runs().first().text.contains(QStringLiteral("منتصف الفصل الثاني")));
}

// Ranks 3, 1 and 2 are given and names[1] is left unticked, so the two printed students have ranks
// 3 and 2.
void TestForm3::printsEachTickedStudent()
{
    QVERIFY(openSchool());
    const QString list = classListFile(G1, B);
    setRanks(list, {3, 1, 2});
    const QStringList names = m_school->studentsOf(list);
    const QStringList numbers = m_school->column(list, QStringLiteral("رقم الطالب"));
    Form3* w = openForm3();
    QVERIFY(w);
    choose(w, G1, B);
    chooseSheet(w, kCard);
    QCOMPARE(w->cr->reportFileName(), win::joinWin(win::programFolder(), "afrade\\" + kCard));

    // Two of the three ticked; each printed on a sheet of its own, in the
    // list's order.
    QTemporaryDir dir;
    NumberedPdfPrinter printer(dir.path());
    w->Option2->click();
    // ticked holds the table index of each ticked student in list order, so it matches the order
    // of the runs.
    QList<int> ticked;
    for (int i = 0; i < 3; ++i) {
        if (w->List1->List(i) == names[1])
            continue;
        w->List1->setSelected(i, true);
        ticked << int(names.indexOf(w->List1->List(i)));
    }
    // The log is cleared so it starts with the first run's settings.
    w->cr->clearLog();
    QTest::mouseClick(w->Command10, Qt::LeftButton);

    const auto& runs = w->cr->runs();
    QCOMPARE(runs.size(), 2);
    QCOMPARE(printer.files.size(), 2);
    // Each run gets school.mdb and asc.mdb as data files 0 and 1, and renders one student on one
    // PDF page. The unticked names[1] appears nowhere.
    const QString S = schoolFolder();
    for (int r = 0; r < 2; ++r) {
        QVERIFY(runs[r].ok());
        QCOMPARE(runs[r].destination, 1);
        QCOMPARE(runs[r].dataFiles.value(0), school(QStringLiteral("school.mdb")));
        QCOMPARE(runs[r].dataFiles.value(1), school(QStringLiteral("asc.mdb")));
        const int mine = ticked[r], other = ticked[1 - r];
        QVERIFY(runs[r].text.contains(names[mine]));
        QVERIFY(!runs[r].text.contains(names[other]));
        const QStringList pages = pdfPages(printer.files[r]);
        QCOMPARE(pages.size(), 1);
        QVERIFY2(pages[0].contains(numbers[mine]), qPrintable(pages[0]));
        QVERIFY(!pages[0].contains(numbers[other]));
        QVERIFY(!pages[0].contains(numbers[1]));
    }
    QCOMPARE(w->cr->logLines().mid(0, 5),
             (QStringList{"Destination=1", "DataFiles(0)=" + win::joinWin(S, "school.mdb"),
                          "DataFiles(1)=" + win::joinWin(S, "asc.mdb"), "WindowState=2", "Action=1"}));
    // name1 keeps the last student printed, alone.
    auto asc = db::Database::open(school(QStringLiteral("asc.mdb")), db::Database::Mode::ReadOnly);
    QCOMPARE(asc->scalar(QStringLiteral("SELECT count(*) FROM name1")).toInt(), 1);
    QCOMPARE(asc->scalar(QStringLiteral("SELECT \"اسم الطالب\" FROM name1")).toText(), names[ticked[1]]);
    QCOMPARE(asc->scalar(QStringLiteral("SELECT \"الترتيب\" FROM name1")).toInt(), qint64(ticked[1] == 0 ? 3 : 2));
}

// Three ticked students and no printer: the first run fails and says so,
// once; the press runs nothing after it.
void TestForm3::noPrinterStopsThePress()
{
    QVERIFY(openSchool());
    Form3* w = openForm3();
    QVERIFY(w);
    choose(w, G1, B);
    chooseSheet(w, kCard);
    w->Option2->click();
    for (int i = 0; i < 3; ++i)
        w->List1->setSelected(i, true);
    {
        // NoPrinter only holds inside this block, which ends after the click.
        const zan::test::NoPrinter noPrinter;
        m_dialogs->answer(zan::win::vbOK);
        w->cr->clearLog();
        QTest::mouseClick(w->Command10, Qt::LeftButton);
    }
    // Only the first run is made, and one message is shown.
    QCOMPARE(w->cr->runs().size(), 1);
    QVERIFY(!w->cr->runs().first().ok());
    QCOMPARE(m_dialogs->calls().size(), 1);
    QVERIFY2(m_dialogs->calls().first().text.contains(QStringLiteral("لا توجد طابعة")),
             qPrintable(m_dialogs->calls().first().text));
}

// With nothing ticked, a message is shown and no report runs.
void TestForm3::printWithNothingTicked()
{
    QVERIFY(openSchool());
    Form3* w = openForm3();
    QVERIFY(w);
    m_dialogs->answer(zan::win::vbOK);
    QTest::mouseClick(w->Command10, Qt::LeftButton);
    QVERIFY(m_dialogs->calls().last().text.contains(QStringLiteral("لم تختر اي طالب")));
    QVERIFY(w->cr->runs().isEmpty());
}

// size is the page size the PDF reports, and words is text the sheet must show. The certificate is
// A4 turned sideways.
void TestForm3::everySheetIsOneA4Page_data()
{
    QTest::addColumn<QString>("sheet");
    QTest::addColumn<QString>("size");
    QTest::addColumn<QString>("words");
    QTest::newRow("record card") << kCard << "595 x 842 pts (A4)" << "بطاقة بيانات طالب";
    QTest::newRow("certificate") << "@شهادة تفوق.rpt" << "842 x 595 pts (A4)" << "شهادة تفوق";
    QTest::newRow("notice to the parents") << "@إشعار ولي الأمر.rpt" << "595 x 842 pts (A4)"
                                           << "إفادة ولي الأمر";
}

// Prints the first listed student of الاول-أ on the chosen sheet. It checks the sheet's words, the
// student's and the school's names, one page and the PDF's page size.
void TestForm3::everySheetIsOneA4Page()
{
    QFETCH(QString, sheet);
    QFETCH(QString, size);
    QFETCH(QString, words);
    QVERIFY(openSchool());
    const QString list = classListFile(G1, A);
    setRanks(list, {2, 7, 1});
    Form3* w = openForm3();
    QVERIFY(w);
    chooseSheet(w, sheet);
    QTemporaryDir dir;
    NumberedPdfPrinter printer(dir.path());
    w->Option2->click();
    w->List1->setSelected(0, true);
    QTest::mouseClick(w->Command10, Qt::LeftButton);
    QCOMPARE(w->cr->runs().size(), 1);
    const auto& run = w->cr->runs().first();
    QVERIFY(run.ok());
    QCOMPARE(run.pages, 1);
    QVERIFY(run.text.contains(words));
    QVERIFY(run.text.contains(w->List1->List(0)));
    QVERIFY(run.text.contains(m_school->main->schoolName()));
    QCOMPARE(zan::test::pdfInfo(printer.files.first(), QStringLiteral("Page size")), size);
}

// Every @ sheet is removed and a sheet not starting with @ is added. Opening then shows a message
// with the pattern and lists nothing; a print shows it again and runs no report.
void TestForm3::afradeWithoutStudentSheets()
{
    QVERIFY(openSchool());
    QDir afrade(m_school->folder.file(QStringLiteral("afrade")));
    for (const QString& f : afrade.entryList({QStringLiteral("@*.rpt")}, QDir::Files))
        QVERIFY(afrade.remove(f));
    zan::test::writeBytes(afrade.filePath(QStringLiteral("$teacher.rpt")), "x");
    m_dialogs->answer(zan::win::vbOK);
    Form3* w = openForm3();
    QVERIFY(w);
    QVERIFY(m_dialogs->calls().last().text.contains(QStringLiteral("@*.rpt")));
    QCOMPARE(w->File1->count(), 0);
    w->List1->setSelected(0, true);
    m_dialogs->answer(zan::win::vbOK);
    QTest::mouseClick(w->Command10, Qt::LeftButton);
    QVERIFY(m_dialogs->calls().last().text.contains(QStringLiteral("@*.rpt")));
    QVERIFY(w->cr->runs().isEmpty());
}

ZAN_TEST_MAIN(TestForm3)
#include "tst_form3.moc"
