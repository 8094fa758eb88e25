// The sheet pattern of the Word exports: how records fall into sheets, what
// each sheet's header and table hold, where breaks go, and what a failed
// export leaves behind.  Checked on the document model and on the .docx read
// back from the documents folder.
#include "platform/win/paths.h"
#include "core/output/wordsheet.h"

#include "platform/word/layout.h"

#include "content.h"
#include "program_main.h"
#include "docx.h"
#include "wordshell.h"

#include <QtTest>

using namespace zan::output;
using namespace zan::word;
using zan::test::Docx;
using zan::test::DocxParagraph;
using zan::test::DocxTable;

namespace {

QString Logo;
const QString School = QStringLiteral("مدرسة الملك عبدالعزيز الابتدائية");
const QString Title = QStringLiteral("سجل متابعة تلاميذ الصف");
const QString Suffix = QStringLiteral(" الرابع / أ");
const QStringList Headings{QStringLiteral("م"), QStringLiteral("اسم الطالب"), QStringLiteral("اختبار"),
                           QStringLiteral("تاريخ الميلاد")};

class RecordingProgress : public WordProgress {
public:
    QStringList calls;
    int maximum = -1, value = 0;
    bool shown = false;
    void start(int m) override
    {
        calls << QStringLiteral("start");
        maximum = m;
        value = 0;
        shown = true;
    }
    void step() override { ++value; }
    void finish() override
    {
        calls << QStringLiteral("finish");
        shown = false;
    }
};

WordSheet::Layout listLayout(Orientation o, int rowsPerSheet)
{
    WordSheet::Layout l;
    l.header.orientation = o;
    l.header.logoPath = Logo;
    if (o == Orientation::Landscape)
        l.header.logoTop = 0;
    l.header.schoolName = School;
    l.header.title = Title;
    l.header.suffix = Suffix;
    l.header.titleWidth = o == Orientation::Landscape ? 140 : 110;
    l.headings = Headings;
    l.rowsPerSheet = rowsPerSheet;
    return l;
}

QStringList record(int q, const QString& name = {})
{
    return {QString::number(q), name.isEmpty() ? QStringLiteral("طالب %1").arg(q) : name, QString(),
            QStringLiteral("12/5/1430")};
}

// A list of five columns as a school exports it: the running number, the
// student number, a name of four parts from the sample's names, the birth
// date and the nationality.
const QStringList ListHeadings{QStringLiteral("م"), QStringLiteral("رقم الطالب"), QStringLiteral("اسم الطالب"),
                               QStringLiteral("تاريخ الميلاد"), QStringLiteral("الجنسية")};

QStringList listRecord(int q, int nameParts = 4)
{
    using namespace zan::sample::detail;
    QStringList parts;
    for (int i = 0; i < nameParts - 1; ++i)
        parts << QString::fromUtf8(kFirstNames[(q * (7 + 6 * i) + i) % kFirstNameCount]);
    parts << QString::fromUtf8(kFamilyNames[(q * 3) % kFamilyNameCount]);
    return {QString::number(q), QString::number(1000000000LL + 7919LL * q), parts.join(QLatin1Char(' ')),
            QStringLiteral("%1/%2/1425").arg(1 + q % 28).arg(1 + q % 12), QStringLiteral("سعودي")};
}

WordSheet::Layout fiveColumns(Orientation o, int rowsPerSheet)
{
    WordSheet::Layout l = listLayout(o, rowsPerSheet);
    l.header.suffix = QStringLiteral(" الرابع / الجميع فى ورقة واحدة");
    l.headings = ListHeadings;
    return l;
}

}  // namespace

class TestWordSheet : public QObject {
    Q_OBJECT
    zan::test::WordShell shell;
    QStringList& opened = shell.opened;

private slots:
    void initTestCase()
    {
        QVERIFY(shell.isValid());
        // the shipped logo, found as the list exports spell it
        zan::win::setProgramFolder(QStringLiteral(ZAN_PROGRAM_DIR));
        Logo = LogoFile();
        QCOMPARE(Logo, QStringLiteral(ZAN_PROGRAM_DIR "/sh.gif"));
    }
    void init() { shell.clear(); }

    // Records fall into sheets of N; the running number goes on across
    // sheets; a count that is a multiple of N leaves no empty last sheet.
    void sheetsAndRows_data()
    {
        QTest::addColumn<int>("orientation");
        QTest::addColumn<int>("rowsPerSheet");
        QTest::addColumn<int>("records");
        QTest::addColumn<QList<int>>("rows");
        QTest::newRow("N records: one sheet, no break") << 0 << 5 << 5 << QList<int>{5};
        QTest::newRow("N + 1: a second sheet of one") << 0 << 5 << 6 << QList<int>{5, 1};
        QTest::newRow("a multiple of N: no empty sheet") << 0 << 2 << 4 << QList<int>{2, 2};
        QTest::newRow("three sheets") << 0 << 2 << 5 << QList<int>{2, 2, 1};
        QTest::newRow("one a sheet") << 0 << 1 << 3 << QList<int>{1, 1, 1};
        QTest::newRow("landscape 28 + 1") << 1 << 28 << 29 << QList<int>{28, 1};
    }
    void sheetsAndRows()
    {
        QFETCH(int, orientation);
        QFETCH(int, rowsPerSheet);
        QFETCH(int, records);
        QFETCH(QList<int>, rows);

        RecordingProgress progress;
        WordSheet sheet(listLayout(Orientation(orientation), rowsPerSheet), progress);
        sheet.begin(records);
        QVERIFY(!sheet.application().visible());
        for (int q = 1; q <= records; ++q)
            sheet.addRecord(record(q));
        QCOMPARE(sheet.sheet(), int(rows.size()));
        QCOMPARE(sheet.record(), records);
        const QString file = sheet.end();

        // progress: shown with the count, one step a record, hidden at the end
        QCOMPARE(progress.calls, (QStringList{QStringLiteral("start"), QStringLiteral("finish")}));
        QCOMPARE(progress.maximum, records);
        QCOMPARE(progress.value, records);
        QVERIFY(!progress.shown);
        QVERIFY(sheet.application().visible());
        QCOMPARE(opened, QStringList{file});
        QCOMPARE(QFileInfo(file).absolutePath(), QFileInfo(shell.folder()).absoluteFilePath());

        // the model
        Document& doc = sheet.document();
        QCOMPARE(doc.tables().count(), int(rows.size()));
        QCOMPARE(int(doc.range().text().count(QLatin1Char('\f'))), int(rows.size()) - 1);
        int q = 0;
        for (int s = 0; s < rows.size(); ++s) {
            Table t = doc.tables().item(s + 1);
            QCOMPARE(t.rows().count(), rows[s] + 1);
            for (int c = 1; c <= Headings.size(); ++c)
                QCOMPARE(t.cell(1, c).text(), Headings[c - 1]);
            QCOMPARE(t.rows().item(1).shading().backgroundPatternColor(), HeadingShade);
            QCOMPARE(t.rows().count() > 1 ? t.rows().item(2).shading().backgroundPatternColor() : 0xFF000000u,
                     0xFF000000u);
            for (int r = 2; r <= t.rows().count(); ++r)
                QCOMPARE(t.cell(r, 1).text(), QString::number(++q));
        }

        // the file
        const Docx x = Docx::fromFile(file);
        QVERIFY2(x.error.isEmpty(), qPrintable(x.error));
        const auto tables = x.tables();
        QCOMPARE(int(tables.size()), int(rows.size()));
        QCOMPARE(x.pageBreaks(), int(rows.size()) - 1);
        const auto headers = x.sheetHeaders();
        QCOMPARE(int(headers.size()), int(rows.size()));
        for (int s = 0; s < rows.size(); ++s) {
            const DocxTable& t = *tables[size_t(s)];
            QVERIFY(t.bidiVisual);
            QVERIFY(t.gridBorders);
            QCOMPARE(t.jc, QStringLiteral("center"));
            QCOMPARE(t.layout, QStringLiteral("fixed"));  // widths fitted by the writer, kept by the reader
            QVERIFY(t.grid[1] > t.grid[2]);                 // names wider than the empty extra column
            QCOMPARE(int(t.rows.size()), rows[s] + 1);
            QCOMPARE(t.rowTexts(0), Headings);
            // the heading row repeats on a page the sheet runs onto; no row
            // breaks across a page
            for (size_t r = 0; r < t.rows.size(); ++r) {
                QCOMPARE(bool(t.header[r]), r == 0);
                QVERIFY(t.cantSplit[r]);
            }
            for (const auto& cell : t.rows[0])
                QCOMPARE(cell.fill, QStringLiteral("C0C0C0"));
            for (size_t r = 1; r < t.rows.size(); ++r) {
                QVERIFY(t.rows[r][0].fill.isEmpty());
                QVERIFY(t.rows[r][2].text.isEmpty());  // an extra column stays empty
                QVERIFY(t.rows[r][1].paragraphs[0].runs[0].bCs);
            }
            // every sheet has its own page, logo, ministry lines and title
            const auto& h = headers[size_t(s)];
            QCOMPARE(h.front()->breaksPage(), s > 0);
            QCOMPARE(int(h.front()->anchors.size()), 1);
            QStringList texts;
            for (const auto* p : h)
                texts << p->text;
            QVERIFY(texts.contains(QStringLiteral("المملكة العربية السعودية")));
            QVERIFY(texts.contains(School));
            QVERIFY(texts.join(QLatin1Char('|')).contains(Title + Suffix));
        }
        QCOMPARE(tables.back()->rows.back()[0].text, QString::number(records));
    }

    // The header block of a sheet, line by line, with the page it sits on.
    // The title line takes W less the lengths of the school name, title and
    // suffix in blanks before it, as long as the line stays on one line of
    // the page; blanks that would push it past the margin are left out and
    // the title centred instead.
    void headerBlock_data()
    {
        QTest::addColumn<int>("orientation");
        QTest::addColumn<QString>("school");
        QTest::addColumn<int>("blanks");
        QTest::addColumn<bool>("centred");
        const int used = int(School.size() + Title.size() + Suffix.size());
        QTest::newRow("landscape: blanks as counted") << 1 << School << 140 - used << false;
        const QString longSchool = School + QStringLiteral(" للبنين بحي الملك فهد بمدينة الرياض");
        QTest::newRow("portrait, a long school name: blanks as counted")
            << 0 << longSchool << 110 - int(longSchool.size() + Title.size() + Suffix.size()) << false;
        const QString shortSchool = QStringLiteral("مدرسة النور");
        QTest::newRow("portrait, blanks past the margin: centred") << 0 << shortSchool << 0 << true;
        const QString exact = QString(110 - int(Title.size() + Suffix.size()), QChar(0x0645));
        QTest::newRow("exactly W: no blanks") << 0 << exact << 0 << false;
        QTest::newRow("longer than W: no blanks") << 0 << exact + QStringLiteral(" مدرسة") << 0 << false;
    }
    void headerBlock()
    {
        QFETCH(int, orientation);
        QFETCH(QString, school);
        QFETCH(int, blanks);
        QFETCH(bool, centred);
        const bool landscape = orientation == 1;
        WordSheet::Layout l = listLayout(Orientation(orientation), 3);
        l.header.schoolName = school;
        NoProgress progress;
        WordSheet sheet(l, progress);
        sheet.begin(1);
        sheet.addRecord(record(1));
        const Docx x = Docx::fromFile(sheet.end());
        QVERIFY2(x.error.isEmpty(), qPrintable(x.error));

        QCOMPARE(x.pageWidth, landscape ? 16838 : 11906);
        QCOMPARE(x.pageHeight, landscape ? 11906 : 16838);
        for (int m : {x.marginTop, x.marginLeft, x.marginRight, x.marginBottom})
            QCOMPARE(m, 400);

        const auto h = x.sheetHeaders().front();
        QCOMPARE(int(h.size()), 8);
        const auto& logo = h[0]->anchors.at(0);
        QCOMPARE(h[0]->text, QString());
        QCOMPARE(logo.x, qint64((landscape ? 370 : 250) * 12700));
        QCOMPARE(logo.y, qint64(0));
        QCOMPARE(logo.cx, qint64(70 * 12700));
        QCOMPARE(logo.cy, qint64(70 * 12700));
        const QStringList expected{QString(),
                                   QStringLiteral("المملكة العربية السعودية"),
                                   QStringLiteral(" وزارة التربية والتعليم "),
                                   school,
                                   QString(),
                                   QString(),
                                   QString(blanks, QLatin1Char(' ')) + Title + Suffix,
                                   QStringLiteral(" ")};
        for (int i = 0; i < 8; ++i) {
            QCOMPARE(h[size_t(i)]->text, expected[i]);
            QVERIFY(h[size_t(i)]->bidi);
            // only a centred title is centred: the lines around it start at the right
            QCOMPARE(h[size_t(i)]->jc, i == 6 && centred ? QStringLiteral("center") : QString());
        }
        for (int i = 1; i <= 3; ++i) {
            QVERIFY(h[size_t(i)]->runs.front().bCs);
            QCOMPARE(h[size_t(i)]->runs.front().szCs, 24);
        }
        QCOMPARE(h[6]->runs.front().szCs, 32);
        QVERIFY(h[6]->runs.front().bCs);
        QCOMPARE(h[7]->runs.front().szCs, 24);
        // the title line, blanks and all, on one line of the page
        Document& doc = sheet.document();
        const int title = doc.range().text().indexOf(Title);
        const int after = doc.range().text().indexOf(QLatin1Char('\r'), title) + 1;
        QCOMPARE(doc.range(after).information(InformationType::FirstCharacterLineNumber),
                 doc.range(title).information(InformationType::FirstCharacterLineNumber) + 1);
    }

    // A title longer than its line breaks between words, each line centred:
    // the whole title stays, and it takes two lines.
    void longTitleBreaksCentred()
    {
        WordSheet::Layout l = listLayout(Orientation::Portrait, 3);
        l.header.title = QStringLiteral("سجل متابعة تلاميذ الصف في مادة القراءة والكتابة للفصل الدراسي الاول");
        l.header.suffix = QStringLiteral(" الرابع / الجميع فى ورقة واحدة");
        NoProgress progress;
        WordSheet sheet(l, progress);
        sheet.begin(1);
        sheet.addRecord(record(1));
        Document& doc = sheet.document();
        const int title = doc.range().text().indexOf(l.header.title);
        QVERIFY(title > 0);
        const int after = doc.range().text().indexOf(QLatin1Char('\r'), title) + 1;
        QCOMPARE(doc.range(after).information(InformationType::FirstCharacterLineNumber),
                 doc.range(title).information(InformationType::FirstCharacterLineNumber) + 2);
        const Docx x = Docx::fromFile(sheet.end());
        const auto h = x.sheetHeaders().front();
        QCOMPARE(h[6]->text, l.header.title + l.header.suffix);
        QCOMPARE(h[6]->jc, QStringLiteral("center"));
    }

    void titleBlanks_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<QStringList>("parts");
        QTest::addColumn<int>("blanks");
        QTest::newRow("shorter") << 10 << QStringList{QStringLiteral("ab"), QStringLiteral("cde")} << 5;
        QTest::newRow("exact") << 5 << QStringList{QStringLiteral("ab"), QStringLiteral("cde")} << 0;
        QTest::newRow("longer") << 4 << QStringList{QStringLiteral("ab"), QStringLiteral("cde")} << 0;
    }
    void titleBlanks()
    {
        QFETCH(int, width);
        QFETCH(QStringList, parts);
        QFETCH(int, blanks);
        QCOMPARE(TitleBlanks(width, parts), blanks);
    }

    void rowsPerSheet_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("rows");  // 0: refused
        QTest::newRow("41") << QStringLiteral("41") << 41;
        QTest::newRow("blanks around") << QStringLiteral(" 5 ") << 5;
        QTest::newRow("zero") << QStringLiteral("0") << 0;
        QTest::newRow("negative") << QStringLiteral("-3") << 0;
        QTest::newRow("not a number") << QStringLiteral("abc") << 0;
        QTest::newRow("empty") << QString() << 0;
        QTest::newRow("fraction") << QStringLiteral("2.5") << 0;
    }
    void rowsPerSheet()
    {
        QFETCH(QString, typed);
        QFETCH(int, rows);
        QCOMPARE(RowsPerSheet(typed).value_or(0), rows);
    }

    // Sheets that run longer than a page: the line Word was sent to
    // (P x 53) lies inside the earlier sheets, yet each new sheet starts
    // after everything written so far, its header before its own table.
    void longSheetsStillBreakAtTheEnd()
    {
        const QString longName = QStringLiteral("عبدالرحمن سليمان محمد الدوسري ").repeated(8).trimmed();
        NoProgress progress;
        WordSheet sheet(listLayout(Orientation::Portrait, 41), progress);
        sheet.begin(45);
        for (int q = 1; q <= 45; ++q)
            sheet.addRecord(record(q, longName));
        Document& doc = sheet.document();
        const int secondTable = doc.tables().item(2).range().start();
        Selection& sel = doc.activeWindow().selection();
        sel.goTo(GoToItem::Line, GoToDirection::Absolute, 2 * 53);
        QVERIFY2(sel.start() < secondTable, "the sheet should run past line 106 for this case to matter");
        const Docx x = Docx::fromFile(sheet.end());

        QCOMPARE(int(x.tables().size()), 2);
        QCOMPARE(int(x.tables()[0]->rows.size()), 42);
        QCOMPARE(int(x.tables()[1]->rows.size()), 5);
        QCOMPARE(x.tables()[1]->rows[1][0].text, QStringLiteral("42"));
        // body: sheet 1's header, table 1, then the break and sheet 2's header, table 2
        size_t t1 = 0;
        while (!x.body[t1].table)
            ++t1;
        QVERIFY(x.body[t1 + 1].paragraph && x.body[t1 + 1].paragraph->breaksPage());
        QCOMPARE(int(x.body[t1 + 1].paragraph->anchors.size()), 1);
        const auto headers = x.sheetHeaders();
        QCOMPARE(int(headers[1].size()), 8);
        QCOMPARE(x.pageBreaks(), 1);
    }

    // A grade of 2,000 students in five columns, at the rows per sheet the
    // window offers: each sheet stands on a page of its own, its last
    // student on the page of its first.
    void gradeSheetsKeepTheirPage_data()
    {
        QTest::addColumn<int>("orientation");
        QTest::addColumn<int>("rowsPerSheet");
        QTest::newRow("portrait, 41 a sheet") << 0 << 41;
        QTest::newRow("landscape, 28 a sheet") << 1 << 28;
    }
    void gradeSheetsKeepTheirPage()
    {
        QFETCH(int, orientation);
        QFETCH(int, rowsPerSheet);
        constexpr int students = 2000;
        NoProgress progress;
        WordSheet sheet(fiveColumns(Orientation(orientation), rowsPerSheet), progress);
        sheet.begin(students);
        for (int q = 1; q <= students; ++q)
            sheet.addRecord(listRecord(q));
        Table last = sheet.table();
        FinishWordTable(last);

        Document& doc = sheet.document();
        const int sheets = (students + rowsPerSheet - 1) / rowsPerSheet;
        QCOMPARE(doc.tables().count(), sheets);
        const layout::PageLayout pages(doc.data());
        for (int i = 1; i <= sheets; ++i) {
            const TableData& t = doc.tables().item(i).data();
            const Paragraph* firstName = t.cell(1, 2).paragraph.get();
            const Paragraph* lastName = t.cell(t.rowCount() - 1, 2).paragraph.get();
            const layout::LineInfo first = pages.lineOf(firstName, 0);
            const layout::LineInfo end = pages.lineOf(lastName, int(lastName->text.size()));
            QCOMPARE(first.page, i);
            QVERIFY2(end.page == i, qPrintable(QStringLiteral("sheet %1 runs onto page %2").arg(i).arg(end.page)));
            QCOMPARE(end.lineOnPage, first.lineOnPage + t.rowCount() - 2);  // one line a student
        }
    }

    // A sheet of the size chosen stands on one page: where its rows would not
    // each stand on one line between the margins, or the sheet would run
    // past its page, the table's text is made smaller, a point at a time,
    // and only as far as needed, never below 9 points; only then may a row
    // wrap.  Checked on every sheet of the document: its text size, each
    // row on one line, its rows on its own page, and that a point more
    // would not have done.
    void sheetTextMadeSmallerToFit_data()
    {
        QTest::addColumn<int>("orientation");
        QTest::addColumn<int>("rowsPerSheet");
        QTest::addColumn<int>("students");
        QTest::addColumn<int>("extraNames");  // name columns beside the student's
        QTest::addColumn<int>("nameParts");
        QTest::addColumn<double>("largest");  // the largest size a full sheet may keep
        QTest::addColumn<double>("smallest");
        QTest::newRow("five columns fit at 12") << 0 << 41 << 90 << 0 << 4 << 12.0 << 12.0;
        QTest::newRow("two names too wide for 12") << 0 << 40 << 90 << 1 << 3 << 11.0 << 9.0;
        QTest::newRow("landscape, three names") << 1 << 28 << 60 << 2 << 4 << 11.0 << 9.0;
        QTest::newRow("60 a sheet: too tall for 12") << 0 << 60 << 130 << 0 << 3 << 11.0 << 9.0;
        QTest::newRow("too wide even at 9: rows wrap") << 0 << 30 << 30 << 2 << 9 << 9.0 << 9.0;
    }
    void sheetTextMadeSmallerToFit()
    {
        QFETCH(int, orientation);
        QFETCH(int, rowsPerSheet);
        QFETCH(int, students);
        QFETCH(int, extraNames);
        QFETCH(int, nameParts);
        QFETCH(double, largest);
        QFETCH(double, smallest);

        WordSheet::Layout l = fiveColumns(Orientation(orientation), rowsPerSheet);
        for (int i = 0; i < extraNames; ++i)
            l.headings.insert(3, QStringLiteral("اسم ولي الامر"));
        NoProgress progress;
        WordSheet sheet(l, progress);
        sheet.begin(students);
        for (int q = 1; q <= students; ++q) {
            QStringList cells = listRecord(q, nameParts);
            for (int i = 0; i < extraNames; ++i)
                cells.insert(3, listRecord(q + 17 * (i + 1), nameParts)[2]);
            sheet.addRecord(cells);
        }
        sheet.end();

        Document& doc = sheet.document();
        auto sizeOf = [](const TableData& t) { return t.cell(1, 0).paragraph->runs.front().format.sizeBi; };
        auto onItsPage = [&](int i) {
            const layout::PageLayout pages(doc.data());
            const TableData& t = doc.tables().item(i).data();
            for (const Cell& c : t.rows.back()->cells)
                if (pages.lineOf(c.paragraph.get(), int(c.paragraph->text.size())).page != i)
                    return false;
            return pages.lineOf(t.cell(0, 0).paragraph.get(), 0).page == i;
        };
        for (int i = 1; i <= doc.tables().count(); ++i) {
            Table table = doc.tables().item(i);
            const TableData& t = table.data();
            const double size = sizeOf(t);
            const bool full = t.rowCount() - 1 == rowsPerSheet;
            QVERIFY2((size <= largest || !full) && size >= smallest,
                     qPrintable(QStringLiteral("sheet %1 at %2 points").arg(i).arg(size)));
            for (const auto& row : t.rows)
                for (const Cell& c : row->cells)
                    for (const TextRun& r : c.paragraph->runs)
                        QCOMPARE(r.format.sizeBi, size);
            const bool oneLine = layout::fitsOnOneLine(t, doc.data());
            if (size > SmallestTableSize) {
                QVERIFY2(oneLine, qPrintable(QStringLiteral("sheet %1 wraps at %2 points").arg(i).arg(size)));
                QVERIFY2(onItsPage(i), qPrintable(QStringLiteral("sheet %1 runs past its page").arg(i)));
            }
            if (smallest == SmallestTableSize && largest == SmallestTableSize)
                QVERIFY(!oneLine);  // the case of rows that must wrap
            else if (size == SmallestTableSize)
                QVERIFY(onItsPage(i));
            // A point more would not have done.
            if (size < BodySize) {
                table.range().font().setSizeBi(size + 1);
                QVERIFY2(!layout::fitsOnOneLine(t, doc.data()) || !onItsPage(i),
                         qPrintable(QStringLiteral("sheet %1 would fit at %2 points").arg(i).arg(size + 1)));
                table.range().font().setSizeBi(size);
            }
        }
    }

    // Names too long for one line make a full sheet taller than its page:
    // the page it runs onto starts with the heading row again, and no
    // student's row is cut between the two pages.
    void overflowPageStartsWithHeadings()
    {
        NoProgress progress;
        WordSheet sheet(fiveColumns(Orientation::Portrait, 41), progress);
        sheet.begin(41);
        for (int q = 1; q <= 41; ++q)
            sheet.addRecord(listRecord(q, 9));
        Table t = sheet.table();
        FinishWordTable(t);
        const layout::PageLayout pages(sheet.document().data());
        const TableData& data = t.data();
        int firstOnPage2 = 0;
        for (int r = 1; r < data.rowCount(); ++r) {
            const Paragraph* name = data.cell(r, 2).paragraph.get();
            const layout::LineInfo top = pages.lineOf(name, 0);
            const layout::LineInfo bottom = pages.lineOf(name, int(name->text.size()));
            QCOMPARE(bottom.page, top.page);  // the row stands whole on one page
            QVERIFY(bottom.lineOnPage > top.lineOnPage);  // a name of two lines
            if (top.page == 2 && firstOnPage2 == 0) {
                firstOnPage2 = r;
                QCOMPARE(top.lineOnPage, 2);  // under the repeated heading row
            }
        }
        QVERIFY2(firstOnPage2 > 1, "the sheet should run onto a second page for this case to matter");

        const Docx x = Docx::fromFile(sheet.end());
        const DocxTable& table = *x.tables().front();
        QVERIFY(table.header[0]);
        QVERIFY(!table.header[1]);
        QVERIFY(std::all_of(table.cantSplit.begin(), table.cantSplit.end(), [](bool b) { return b; }));
    }

    // A failed export says what failed, writes no file and hides the
    // progress window.
    void failedExportLeavesNothing()
    {
        {
            RecordingProgress progress;
            WordSheet::Layout l = listLayout(Orientation::Portrait, 5);
            l.header.logoPath = shell.filePath(QStringLiteral("sh-missing.gif"));
            auto run = [&] {
                WordSheet sheet(l, progress);
                sheet.begin(3);
                sheet.addRecord(record(1));
                sheet.end();
            };
            try {
                run();
                QFAIL("an export without its logo was taken");
            } catch (const Error& e) {
                QCOMPARE(e.kind(), ErrorKind::PictureNotFound);
                QVERIFY(e.arabicText().contains(QStringLiteral("sh-missing.gif")));
            }
            QCOMPARE(progress.calls, (QStringList{QStringLiteral("start"), QStringLiteral("finish")}));
            QVERIFY(!progress.shown);
        }
        {
            // the documents folder cannot be written
            QFile blocker(shell.filePath(QStringLiteral("blocker")));
            QVERIFY(blocker.open(QIODevice::WriteOnly));
            blocker.close();
            zan::win::setDocumentsFolder(shell.filePath(QStringLiteral("blocker/Documents")));
            RecordingProgress progress;
            {
                WordSheet sheet(listLayout(Orientation::Portrait, 5), progress);
                sheet.begin(2);
                sheet.addRecord(record(1));
                sheet.addRecord(record(2));
                QVERIFY_THROWS_EXCEPTION(Error, sheet.end());
            }
            zan::win::setDocumentsFolder(shell.folder());
            QVERIFY(!progress.shown);
        }
        QVERIFY(opened.isEmpty());
        QCOMPARE(shell.files(), QStringList{QStringLiteral("blocker")});
    }
};

ZAN_TEST_MAIN(TestWordSheet)
#include "tst_wordsheet.moc"
