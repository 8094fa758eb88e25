// The continuous-evaluation decision tables: what they hold (a row for
// every subject a grade offers, termKinds that agree with the subject logic,
// the shipped sheet files) and what a press decides.
#include "reports/evaltable.h"
#include "reports/subjectlogic.h"

#include "platform/win/paths.h"

#include <QDir>
#include <QHash>
#include <QSet>
#include <QtTest>

// Registers PanelState as a metatype so that decide_data can declare it as a QTest data column and
// decide can QFETCH it back.
Q_DECLARE_METATYPE(zan::studentreports::PanelState)

using namespace zan::studentreports;
using zan::PanelMode;
using zan::gradeMode;

namespace {

// Used only to label failure messages; any kind other than Adult prints as "ordinary".
const char* kindName(SchoolKind k)
{
    return k == SchoolKind::Adult ? "adult" : "ordinary";
}

// The names of a folder's files, by their case-folded name.
QHash<QString, QString> filesByFoldedName(const QDir& dir)
{
    // Keys are case-folded so that names differing only in case compare equal. Each value keeps
    // the name as it is on disk, for the failure message. If two files fold to the same key, only
    // the one listed last survives.
    QHash<QString, QString> out;
    for (const QString& f : dir.entryList(QDir::Files))
        out.insert(f.toCaseFolded(), f);
    return out;
}

}  // namespace

// Two groups of slots: the first checks the decision table as static data against the subject
// logic and the shipped folders, the second runs decide() on built panel states.
class TestEvalTables : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();

    // ---- the tables as data
    void rowsMatchTheSubjectsEachGradeOffers();
    void rowsAgreeWithTheSubjectLogicsTermKind();
    void conditionsFitTheirSchoolAndRow();
    void sheetsPerFolder();
    void everyNamedSheetIsShipped();
    void foldersHoldOnlyTheNamedSheets();

    // ---- what a press decides
    void decide_data();
    void decide();
};

void TestEvalTables::initTestCase()
{
    // Must run before everyNamedSheetIsShipped, which resolves sheet paths through
    // programFolder().
    zan::win::setProgramFolder(QStringLiteral(ZAN_PROGRAM_DIR));
}

// For each school kind this gathers the (grade, option) pairs that have at least one cell. It then
// requires a row exactly where subjectEnabled allows the subject, and, for adult schools, only up
// to grade 3. For example, adult grade 5 option 3 expects no row, whatever subjectEnabled says.
void TestEvalTables::rowsMatchTheSubjectsEachGradeOffers()
{
    for (SchoolKind kind : {SchoolKind::Ordinary, SchoolKind::Adult}) {
        // A set, so the several cells of one row (different branches or conditions) count once.
        QSet<std::pair<int, int>> rows;
        for (const Cell& c : decisionTable())
            if (c.school == kind)
                rows.insert({c.grade, c.option});
        for (int grade = 1; grade <= 6; ++grade) {
            for (int option : kSubjectOptions) {
                // An adult-education school prints nothing in grades 4 to 6.
                const bool expected = subjectEnabled(kind, grade, option)
                                      && (kind == SchoolKind::Ordinary || grade <= 3);
                QVERIFY2(rows.contains({grade, option}) == expected,
                         qPrintable(QStringLiteral("%1 grade %2 Option%3: row %4, enabled %5")
                                        .arg(QLatin1String(kindName(kind))).arg(grade).arg(option)
                                        .arg(rows.contains({grade, option})).arg(expected)));
            }
        }
    }
    // No cell outside the grade tabs or on a non-subject option.
    for (const Cell& c : decisionTable()) {
        // The grid loop above only looks up grades 1 to 6 and subject options, so a stray cell
        // outside them would pass it; this loop catches that.
        QVERIFY(c.grade >= 1 && c.grade <= 6);
        QVERIFY(isSubjectOption(c.option));
    }
}

void TestEvalTables::rowsAgreeWithTheSubjectLogicsTermKind()
{
    // Each cell's termKind must equal what subjectTermKind derives from its school, its grade's
    // panel mode and its option; the message prints both values.
    for (const Cell& c : decisionTable())
        QVERIFY2(c.termKind == subjectTermKind(c.school, gradeMode(c.grade), c.option),
                 qPrintable(QStringLiteral("%1 grade %2 Option%3: table %4, subject logic %5")
                                .arg(QLatin1String(kindName(c.school))).arg(c.grade).arg(c.option)
                                .arg(c.termKind).arg(subjectTermKind(c.school, gradeMode(c.grade), c.option))));
}

// Catches a cell copied into the wrong row: the adult table reads neither
// Check3 nor termKind, and only rows with the memorization box split on it;
// the boxes a row's conditions name are boxes its termKind can show, apart
// from the known cells without a sheet and the plain-tick cells.
void TestEvalTables::conditionsFitTheirSchoolAndRow()
{
    for (const Cell& c : decisionTable()) {
        const QString where = QStringLiteral("%1 grade %2 Option%3")
                                  .arg(QLatin1String(kindName(c.school))).arg(c.grade).arg(c.option);
        // A file is set exactly on Print cells; NoSheet and TahfeezOnly cells carry none.
        QVERIFY2((c.act == Act::Print) == (c.file != nullptr), qPrintable(where));
        if (c.school == SchoolKind::Adult) {
            QVERIFY2(c.branch == Branch::Any, qPrintable(where));
            QVERIFY2(c.act == Act::Print, qPrintable(where));
            QVERIFY2(c.cond == Cond::Always || c.cond == Cond::Shown1 || c.cond == Cond::Shown2
                         || c.cond == Cond::Shown4 || c.cond == Cond::Shown5,
                     qPrintable(where));
        } else {
            // In an ordinary school, conditions on box 4 or box 5 appear only on NoSheet cells.
            QVERIFY2(c.cond != Cond::Shown4 || c.act == Act::NoSheet, qPrintable(where));
            QVERIFY2(c.cond != Cond::Shown5 || c.act == Act::NoSheet, qPrintable(where));
        }
        // A split on the memorization box (any branch other than Any) is allowed only in
        // PerTermWithBox3 rows.
        if (c.branch != Branch::Any)
            QVERIFY2(c.termKind == PerTermWithBox3, qPrintable(where));
        if (c.cond == Cond::Shown4 && c.act == Act::Print)
            QVERIFY2(c.termKind == TwoPeriodsAndTerm || c.termKind == FourPeriods, qPrintable(where));
        if (c.cond == Cond::Shown5 && c.act == Act::Print)
            QVERIFY2(c.termKind == FourPeriods, qPrintable(where));
        // NoSheet cells exist only in grades 5 and 6, which matches the grade 6 handwriting case
        // in decide_data.
        if (c.act == Act::NoSheet)
            QVERIFY2(c.grade == 5 || c.grade == 6, qPrintable(where));
        // TahfeezOnly occurs in one place only, matching the "grade 4 Tajweed without
        // memorization" case below.
        if (c.act == Act::TahfeezOnly)
            QVERIFY2(c.grade == 4 && c.option == 6 && c.branch == Branch::Without3, qPrintable(where));
    }
}

// Counts distinct sheet names per folder and, separately, every Print cell as one listing.
void TestEvalTables::sheetsPerFolder()
{
    QHash<QString, QSet<QString>> byFolder;
    int listings = 0;
    for (const Cell& c : decisionTable()) {
        if (c.act != Act::Print)
            continue;
        ++listings;
        const SheetName s = sheetOf(c);
        byFolder[s.folder].insert(s.name);
    }
    const QHash<QString, int> expected = {
        {"one", 29}, {"tow", 24},  {"three", 19}, {"for", 43},  {"fif", 42},
        {"six", 59}, {"bdnea", 5}, {"lone", 10},  {"ltow", 19}, {"lthree", 24},
    };
    // Equal sizes plus the contains check below mean that no folder appears beyond the expected
    // ten.
    QCOMPARE(byFolder.size(), expected.size());
    int total = 0;
    for (auto it = expected.begin(); it != expected.end(); ++it) {
        QVERIFY2(byFolder.contains(it.key()), qPrintable(it.key()));
        QCOMPARE(byFolder[it.key()].size(), it.value());
        total += byFolder[it.key()].size();
    }
    // The sum of the ten counts: 29+24+19+43+42+59+5+10+19+24 = 274.
    QCOMPARE(total, 274);
    // bdnea\tb123 serves three grades and fif_tgwed_t1 stands twice in one row.
    QCOMPARE(listings, 277);
}

void TestEvalTables::everyNamedSheetIsShipped()
{
    const QDir program(QStringLiteral(ZAN_PROGRAM_DIR));
    // Each Print cell's sheet is joined to the program folder with ".rpt" added, then converted to
    // a native path before it is checked.
    for (const Cell& c : decisionTable()) {
        if (c.act != Act::Print)
            continue;
        const SheetName s = sheetOf(c);
        const QString native =
            zan::win::nativePath(zan::win::joinWin(zan::win::programFolder(), s.relative() + QStringLiteral(".rpt")));
        QVERIFY2(QFileInfo(native).isFile(), qPrintable(s.relative()));
        // Shipped under the very name the table gives, case included.
        QCOMPARE(QFileInfo(native).fileName(), s.name + QStringLiteral(".rpt"));
    }
    // This list sheet is named by no cell, so it is checked on its own.
    QVERIFY(QFileInfo(program.filePath(QStringLiteral("REPORT/كشف اسماء الطلاب.rpt"))).isFile());
}

// The sheet table of data/ and the decision tables name the same files:
// nothing shipped that no cell prints, in any evaluation folder.
void TestEvalTables::foldersHoldOnlyTheNamedSheets()
{
    QHash<QString, QSet<QString>> named;
    for (const Cell& c : decisionTable())
        if (c.act == Act::Print) {
            const SheetName s = sheetOf(c);
            // Names are stored with ".rpt" and case-folded, matching the keys filesByFoldedName
            // produces.
            named[s.folder].insert((s.name + QStringLiteral(".rpt")).toCaseFolded());
        }
    const QDir program(QStringLiteral(ZAN_PROGRAM_DIR));
    // Only folders that some Print cell names are listed here.
    for (auto it = named.begin(); it != named.end(); ++it) {
        const QHash<QString, QString> shipped = filesByFoldedName(QDir(program.filePath(it.key())));
        for (auto f = shipped.begin(); f != shipped.end(); ++f)
            QVERIFY2(it.value().contains(f.key()), qPrintable(it.key() + QLatin1Char('/') + f.value()));
        // Every shipped file is already known to be named, so equal counts also prove that every
        // named sheet is shipped.
        QCOMPARE(shipped.size(), it.value().size());
    }
}

// ---------------------------------------------------------------- decisions

namespace {

// "1+ 2- 3+ 4- 5-": ticks of Check1..Check5, "s" after a box marks it shown.
PanelState state(SchoolKind kind, int grade, int option, const QString& boxes)
{
    PanelState s;
    s.school = kind;
    // Grade 7 selects the group-forms mode; grades 1 to 6 map through gradeMode.
    s.panelMode = grade == 7 ? PanelMode::GroupForms : gradeMode(grade);
    s.subject = option;
    // termKind comes from the same subject logic the table rows are checked against, so a state
    // agrees with its row.
    s.termKind = subjectTermKind(kind, s.panelMode, option);
    const QStringList parts = boxes.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (const QString& p : parts) {
        // The first character is the box number. "2s-" gives box 2 shown and unticked. Boxes not
        // mentioned, or an empty string, keep PanelState's defaults.
        const int box = p.at(0).digitValue();
        s.check[box].ticked = p.contains(QLatin1Char('+'));
        s.check[box].shown = p.contains(QLatin1Char('s'));
    }
    return s;
}

}  // namespace

void TestEvalTables::decide_data()
{
    // Expected sheets are relative paths in order, with duplicates kept. noSheet is the count of
    // matching NoSheet cells.
    QTest::addColumn<PanelState>("state");
    QTest::addColumn<QStringList>("sheets");
    QTest::addColumn<int>("noSheet");
    QTest::addColumn<bool>("tahfeezOnly");

    const auto O = SchoolKind::Ordinary;
    const auto A = SchoolKind::Adult;
    // Boxes: "1s+" shown and ticked, "1+" hidden but ticked, "1-" unticked.
    QTest::newRow("grade 2 Quran, memorization, both terms")
        << state(O, 2, 3, "1s+ 2s+ 3s+") << QStringList{"tow\\tow_Quran_t1", "tow\\tow_quran_t2"} << 0 << false;
    QTest::newRow("grade 2 Quran, both terms")
        << state(O, 2, 3, "1s+ 2s+ 3s-")
        << QStringList{"tow\\tow_Quran_1", "tow\\tow_Quran_2", "tow\\tow_Quran_3", "tow\\tow_Quran_4"} << 0 << false;
    QTest::newRow("grade 2 Tawheed reads the hidden Check1")
        << state(O, 2, 5, "1+ 2+") << QStringList{"tow\\tow_twhed"} << 0 << false;
    QTest::newRow("grade 2 Tawheed after Check1 was unticked")
        << state(O, 2, 5, "1- 2+") << QStringList{} << 0 << false;
    QTest::newRow("grade 4 Quran, memorization, first term")
        << state(O, 4, 3, "1s+ 2s- 3s+") << QStringList{"for\\for_quran_t1S", "for\\for_quran_t1t"} << 0 << false;
    QTest::newRow("grade 4 Tajweed without memorization")
        << state(O, 4, 6, "1s+ 2s+ 3s-") << QStringList{} << 0 << true;
    QTest::newRow("grade 4 Tajweed with memorization")
        << state(O, 4, 6, "1s- 2s+ 3s+") << QStringList{"for\\for_tgwed_t3", "for\\for_tgwed_t4"} << 0 << false;
    // Only box 3 is shown, so just the memorization sheet prints, although boxes 1 and 2 are
    // ticked.
    QTest::newRow("grade 5 Quran, memorization hides the terms")
        << state(O, 5, 3, "1+ 2+ 3s+") << QStringList{"fif\\fif_qur_t"} << 0 << false;
    // fif_tgwed_t1 appears twice because two cells of this row print it; this is the duplicate
    // counted in sheetsPerFolder.
    QTest::newRow("grade 5 Tajweed, memorization, first term")
        << state(O, 5, 6, "1s+ 2s- 3s+")
        << QStringList{"fif\\fif_tgwed_t1", "fif\\fif_tgwed_t1", "fif\\fif_tgwed_t2"} << 0 << false;
    QTest::newRow("grade 6 handwriting whatever the boxes")
        << state(O, 6, 10, "1- 2- 3+") << QStringList{"six\\six_kat_1234"} << 0 << false;
    // With boxes 1 and 2 shown, two NoSheet cells match, yet the whole-year sheet still prints.
    QTest::newRow("grade 6 handwriting, boxes shown by the pointer")
        << state(O, 6, 10, "1s+ 2s+") << QStringList{"six\\six_kat_1234"} << 2 << false;
    QTest::newRow("grade 6 dictation")
        << state(O, 6, 11, "") << QStringList{"six\\six_emlaa1234"} << 0 << false;
    QTest::newRow("grade 1 science with the boxes hidden")
        << state(O, 1, 8, "1+ 2+") << QStringList{} << 0 << false;
    QTest::newRow("grade 1 science, first term")
        << state(O, 1, 8, "1s+ 2s-") << QStringList{"one\\one_olom1", "one\\one_olom2"} << 0 << false;
    // tb123 is the sheet shared by three grades.
    QTest::newRow("grade 1 physical education with the appendix")
        << state(O, 1, 15, "1s+ 2s+ 3s+")
        << QStringList{"bdnea\\tb1part1", "bdnea\\tb1part2", "bdnea\\tb123"} << 0 << false;
    QTest::newRow("grade 3 art, whole year") << state(O, 3, 14, "1- 2-") << QStringList{"three\\f3"} << 0 << false;
    QTest::newRow("grade 6 Quran, second term")
        << state(O, 6, 3, "1s- 2s+ 3s-") << QStringList{"six\\six_qur34"} << 0 << false;
    // Option 20 has no cell in grade 1, so nothing prints and no flag is set.
    QTest::newRow("no row for a subject the grade does not offer")
        << state(O, 1, 20, "1s+ 2s+") << QStringList{} << 0 << false;
    QTest::newRow("adult grade 1 Quran whatever the boxes")
        << state(A, 1, 3, "1- 2-") << QStringList{"lone\\l1qur"} << 0 << false;
    QTest::newRow("adult grade 3 Fiqh, all three boxes")
        << state(A, 3, 4, "1s+ 2s+ 4s+") << QStringList{"lthree\\l3f1", "lthree\\l3f11", "lthree\\l3f2"} << 0 << false;
    QTest::newRow("adult grade 3 grammar, periods 2 and 4")
        << state(A, 3, 16, "1s- 2s+ 4s- 5s+") << QStringList{"lthree\\l3qawaeed11", "lthree\\l3qawaeed22"} << 0
        << false;
    QTest::newRow("adult grade 2 science with the boxes hidden")
        << state(A, 2, 8, "1+ 2+") << QStringList{} << 0 << false;
    // Adult schools have no rows past grade 3, so grade 5 decides nothing.
    QTest::newRow("adult grade 5 prints nothing") << state(A, 5, 3, "1s+ 2s+") << QStringList{} << 0 << false;
}

void TestEvalTables::decide()
{
    QFETCH(PanelState, state);
    QFETCH(QStringList, sheets);
    QFETCH(int, noSheet);
    QFETCH(bool, tahfeezOnly);

    const Decision d = zan::studentreports::decide(state);
    QStringList got;
    for (const SheetName& s : d.sheets)
        got << s.relative();
    // Compared as an ordered list, so both the order and any repeats of the sheets must match.
    QCOMPARE(got, sheets);
    QCOMPARE(d.noSheetCells, noSheet);
    QCOMPARE(d.tahfeezOnly, tahfeezOnly);
}

// The tables and decisions need no widgets, so the test runs without a GUI application.
QTEST_GUILESS_MAIN(TestEvalTables)
#include "tst_evaltables.moc"
