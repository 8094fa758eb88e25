// The Word layer: the selection writes and formats as the exports rely on,
// tables keep Word's rows, cells and positions, the .docx read back holds
// what a right-to-left Word document needs, layout questions give sensible
// lines, and showing a document never overwrites an earlier file.
#include "platform/win/paths.h"
#include "platform/word/layout.h"
#include "platform/word/word.h"

#include "docx.h"
#include "file_faults.h"
#include "recorded_shell.h"
#include "test_files.h"
#include "wordshell.h"

#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QFontInfo>
#include <QRawFont>
#include <QTemporaryDir>
#include <QtTest>

#include <cerrno>
#include <numeric>

using namespace zan::word;
using zan::test::Docx;

namespace {

const QString Logo = QStringLiteral(ZAN_PROGRAM_DIR "/sh.gif");

// Writes one line and ends its paragraph, as the exports write header lines.
void line(Selection& sel, const QString& text)
{
    sel.insertAfter(text);
    sel.insertParagraphAfter();
    sel.endOf();
}

const Paragraph& bodyParagraph(const Document& d, int i)
{
    int n = 0;
    for (const Block& b : d.data().blocks)
        if (b.paragraph && n++ == i)
            return *b.paragraph;
    qFatal("no paragraph %d", i);
}

}  // namespace

class TestWord : public QObject {
    Q_OBJECT
    zan::test::WordShell shell;
    QStringList& opened = shell.opened;

private slots:
    void initTestCase() { QVERIFY(shell.isValid()); }
    void init() { shell.clear(); }

    // The header sequence of the exports: formats set on a collapsed
    // selection go to what is typed next; set on a selection, to its text.
    void selectionWritesAndFormats()
    {
        Application app;
        Document& doc = app.documents().add();
        Selection& sel = doc.activeWindow().selection();
        sel.font().setBoldBi(true);
        sel.insertAfter(QStringLiteral("المملكة العربية السعودية"));
        QCOMPARE(sel.text(), QStringLiteral("المملكة العربية السعودية"));  // the selection grew over it
        sel.insertParagraphAfter();
        sel.endOf();
        QCOMPARE(sel.start(), sel.end());
        sel.font().setSizeBi(16);
        sel.insertAfter(QStringLiteral("   عنوان"));
        sel.endOf();
        sel.font().setSizeBi(12);
        sel.insertParagraphAfter();
        sel.insertAfter(QStringLiteral("12/5/1430"));
        sel.font().setSizeBi(14);  // applies to the paragraph mark and the text just inserted
        sel.endOf();

        QCOMPARE(doc.range().text(), QStringLiteral("المملكة العربية السعودية\r   عنوان\r12/5/1430\r"));
        QCOMPARE(doc.range(8, 30).text(), QStringLiteral("العربية السعودية\r   عن"));
        const Paragraph& title = bodyParagraph(doc, 1);
        QCOMPARE(title.runs.size(), size_t(1));
        QVERIFY(title.runs[0].format.boldBi);
        QCOMPARE(title.runs[0].format.sizeBi, 16.0);
        QCOMPARE(title.mark.sizeBi, 14.0);
        QCOMPARE(bodyParagraph(doc, 2).runs[0].format.sizeBi, 14.0);

        doc.range(0, 7).setText(QStringLiteral("دولة"));  // a word of a line, in its format
        QCOMPARE(bodyParagraph(doc, 0).text, QStringLiteral("دولة العربية السعودية"));
        QCOMPARE(bodyParagraph(doc, 0).runs.size(), size_t(1));
        QVERIFY_THROWS_EXCEPTION(Error, doc.range(0, 30).setText(QStringLiteral("سطران")));

        const Docx x = Docx::fromBytes(doc.toDocx());
        QVERIFY2(x.error.isEmpty(), qPrintable(x.error));
        const auto ps = x.paragraphs();
        QCOMPARE(int(ps.size()), 3);
        for (const auto* p : ps)
            QVERIFY(p->bidi);
        QCOMPARE(ps[1]->text, QStringLiteral("   عنوان"));  // leading blanks kept
        const auto& titleRun = ps[1]->runs.front();
        QVERIFY(titleRun.bCs && titleRun.rtl);
        QCOMPARE(titleRun.szCs, 32);
        // a date has no Arabic letter: not a right-to-left run, but the same
        // weight and size as the text around it
        const auto& dateRun = ps[2]->runs.front();
        QVERIFY(!dateRun.rtl);
        QVERIFY(dateRun.b && dateRun.bCs);
        QCOMPARE(dateRun.sz, 28);
        QCOMPARE(dateRun.szCs, 28);
    }

    // Positions count one per paragraph mark, cell end and row end; Word's
    // text gives cell and row ends as "\r\a".  A table added inside a
    // paragraph splits it; one added at a paragraph's start goes before it.
    void tablePositionsAndPlacement()
    {
        Application app;
        Document& doc = app.documents().add();
        Selection& sel = doc.activeWindow().selection();
        line(sel, QStringLiteral("قبل"));
        sel.insertAfter(QStringLiteral("بعد"));
        sel.endOf();
        QCOMPARE(doc.storyLength(), 8);  // "قبل\r" + "بعد\r"

        Table t = doc.tables().add(doc.range(6), 2, 2);  // inside "بعد"
        t.cell(1, 1).range().setText(QStringLiteral("أ"));
        t.cell(2, 2).range().setText(QStringLiteral("ب"));
        QCOMPARE(doc.range().text(), QStringLiteral("قبل\rبع\rأ\r\a\r\a\r\a\r\aب\r\a\r\aد\r"));
        QCOMPARE(doc.storyLength(), 4 + 3 + (2 + 1 + 1) + (1 + 2 + 1) + 2);
        QCOMPARE(t.cell(2, 2).range().start(), 4 + 3 + 4 + 1);
        QCOMPARE(t.cell(2, 2).text(), QStringLiteral("ب"));
        // the selection stood after the split point: it moved with the rest
        QCOMPARE(doc.range(sel.start(), sel.end()).text(), QString());
        QCOMPARE(sel.start(), doc.storyLength() - 1);

        doc.tables().add(doc.range(0), 1, 1);  // at the first paragraph's start
        QCOMPARE(doc.tables().count(), 2);
        QVERIFY(doc.data().blocks.front().table != nullptr);
        QVERIFY(doc.data().blocks.back().paragraph != nullptr);  // a paragraph always ends the document

        QVERIFY_THROWS_EXCEPTION(Error, t.cell(3, 1));
        QVERIFY_THROWS_EXCEPTION(Error, t.columns().item(0));
        try {
            doc.tables().add(t.cell(1, 1).range(), 1, 1);
            QFAIL("a table inside a cell was taken");
        } catch (const Error& e) {
            QCOMPARE(e.kind(), ErrorKind::NotSupported);
        }
    }

    // Rows.Add copies the last row's formatting; rows, columns and cells
    // carry borders, shading and alignment into the file.
    void tableFormattingReachesTheFile()
    {
        Application app;
        Document& doc = app.documents().add();
        Table t = doc.tables().add(doc.range(0), 1, 3);
        t.autoFormat(TableFormat::Grid1, true);
        t.range().font().setBoldBi(true);
        t.cell(1, 1).range().setText(QStringLiteral("م"));
        t.cell(1, 2).range().setText(QStringLiteral("اسم الطالب"));
        t.rows().item(1).borders().setEnable(false);
        const TableRow r2 = t.rows().add();
        QCOMPARE(r2.index(), 2);
        QVERIFY(!t.cell(2, 3).borders().enable());  // copied from the row above
        t.cell(2, 2).range().setText(QStringLiteral("محمد\r\nعلي"));  // a record's line end
        t.rows().item(2).borders().setEnable(true);
        t.rows().item(1).shading().setBackgroundPatternColor(0xD9D9D9);
        t.rows().setAlignment(RowAlignment::Center);
        t.columns().item(2).select();
        doc.activeWindow().selection().paragraphFormat().setAlignment(ParagraphAlignment::Center);
        doc.activeWindow().selection().endOf();
        QVERIFY(t.cell(2, 2).range().font().boldBi());

        const Docx x = Docx::fromBytes(doc.toDocx());
        QVERIFY2(x.error.isEmpty(), qPrintable(x.error));
        const auto tables = x.tables();
        QCOMPARE(int(tables.size()), 1);
        const auto& tb = *tables[0];
        QVERIFY(tb.bidiVisual);
        QVERIFY(tb.gridBorders);
        QCOMPARE(tb.jc, QStringLiteral("center"));
        QCOMPARE(tb.rows.size(), size_t(2));
        QCOMPARE(tb.rowTexts(0), (QStringList{QStringLiteral("م"), QStringLiteral("اسم الطالب"), QString()}));
        QCOMPARE(tb.rows[1][1].text, QStringLiteral("محمد\vعلي"));
        QCOMPARE(tb.rows[0][0].fill, QStringLiteral("D9D9D9"));
        QVERIFY(tb.rows[1][0].fill.isEmpty());
        QCOMPARE(tb.rows[0][2].borders, std::optional<bool>(false));
        QCOMPARE(tb.rows[1][2].borders, std::optional<bool>(true));
        QCOMPARE(tb.rows[1][1].paragraphs[0].jc, QStringLiteral("center"));
        QVERIFY(tb.rows[1][0].paragraphs[0].jc.isEmpty());  // the start of a right-to-left line
        QVERIFY(tb.rows[0][1].paragraphs[0].runs[0].bCs);
    }

    // A class list as the exports fit it: every column as wide as its
    // content, so the names column is the widest and an empty column narrow;
    // the table no wider than its content and never wider than the page; the
    // widths written as a fixed layout, grid, table and cells agreeing, so
    // that a reader keeps them; and the layout answers lines for the same
    // widths: a long name stays on one line.
    void fittedClassList()
    {
        Application app;
        Document& doc = app.documents().add();
        doc.pageSetup().setLeftMargin(20);
        doc.pageSetup().setRightMargin(20);
        Selection& sel = doc.activeWindow().selection();
        line(sel, QStringLiteral("سجل متابعة"));
        Table t = doc.tables().add(doc.range(doc.storyLength() - 1), 1, 5);
        t.range().font().setBoldBi(true);
        const QStringList headings{QStringLiteral("م"), QStringLiteral("رقم الطالب"), QStringLiteral("اسم الطالب"),
                                   QStringLiteral("اختبار"), QString()};
        for (int c = 0; c < headings.size(); ++c)
            t.cell(1, c + 1).range().setText(headings[c]);
        const QStringList names{QStringLiteral("عبدالرحمن عبدالعزيز عبدالمجيد القحطاني"),
                                QStringLiteral("محمد سعد علي الدوسري"), QStringLiteral("فيصل يوسف سلطان الشهري")};
        for (int q = 1; q <= names.size(); ++q) {
            const TableRow r = t.rows().add();
            t.cell(r.index(), 1).range().setText(QString::number(q));
            t.cell(r.index(), 2).range().setText(QString::number(1098000000 + q));
            t.cell(r.index(), 3).range().setText(names[q - 1]);
        }
        t.rows().setAlignment(RowAlignment::Center);
        for (int c = 1; c <= 5; ++c)
            t.columns().item(c).autoFit();

        const Docx x = Docx::fromBytes(doc.toDocx());
        QVERIFY2(x.error.isEmpty(), qPrintable(x.error));
        const auto& tb = *x.tables()[0];
        const std::vector<int>& g = tb.grid;
        QCOMPARE(g.size(), size_t(5));
        QCOMPARE(tb.layout, QStringLiteral("fixed"));
        QCOMPARE(tb.widthType, QStringLiteral("dxa"));
        QCOMPARE(tb.width, std::accumulate(g.begin(), g.end(), 0));
        for (const auto& row : tb.rows)
            for (size_t c = 0; c < row.size(); ++c)
                QCOMPARE(row[c].width, g[c]);
        const int text = x.pageWidth - x.marginLeft - x.marginRight;
        QVERIFY2(tb.width < text, qPrintable(QStringLiteral("%1 of %2").arg(tb.width).arg(text)));
        QVERIFY(g[2] > g[1] && g[1] > g[0]);  // names, numbers, the running number
        QVERIFY(g[2] > 2 * g[3]);               // names, a column of its heading only
        QVERIFY(g[3] > g[4]);                   // ... and one with nothing at all
        QVERIFY(g[4] > 0);

        // the layout: the heading row on line 2, then one line a record
        for (int r = 1; r <= t.rows().count(); ++r)
            QCOMPARE(t.rows().item(r).range().information(InformationType::FirstCharacterLineNumber), r + 1);
    }

    // Fixed widths are kept as set; fitted columns too wide for the page
    // are narrowed to fit between the margins: the column of long text
    // gives way and wraps, the columns of short values keep their width.
    void columnWidthsNarrowed()
    {
        Application app;
        Document& doc = app.documents().add();
        doc.pageSetup().setLeftMargin(20);
        doc.pageSetup().setRightMargin(20);
        Table t = doc.tables().add(doc.range(0), 2, 4);
        t.cell(1, 1).range().setText(QStringLiteral("م"));
        t.cell(1, 2).range().setText(QStringLiteral("الميلاد"));
        t.cell(2, 2).range().setText(QStringLiteral("12/05/1430"));
        t.cell(2, 3).range().setText(QStringLiteral("عبدالرحمن سليمان محمد الدوسري"));
        for (int c = 1; c <= 3; ++c)
            t.columns().item(c).autoFit();
        t.columns().item(4).setWidth(60);
        const int text = qRound((doc.pageSetup().pageWidth() - 40) * 20);
        const auto fits = Docx::fromBytes(doc.toDocx()).tables()[0]->grid;
        QCOMPARE(fits[3], 1200);
        QVERIFY(std::accumulate(fits.begin(), fits.end(), 0) < text);
        const int before = doc.range(doc.storyLength() - 1).information(InformationType::FirstCharacterLineNumber);

        t.cell(2, 3).range().setText(QStringLiteral("ملاحظة طويلة ").repeated(60).trimmed());
        auto grid = Docx::fromBytes(doc.toDocx()).tables()[0]->grid;
        int sum = std::accumulate(grid.begin(), grid.end(), 0);
        QVERIFY2(sum <= text && sum >= text - 4, qPrintable(QStringLiteral("%1 of %2").arg(sum).arg(text)));
        QCOMPARE(grid[3], 1200);
        QCOMPARE(grid[0], fits[0]);
        QCOMPARE(grid[1], fits[1]);
        // the layout wraps the long text inside the width written
        const int after = doc.range(doc.storyLength() - 1).information(InformationType::FirstCharacterLineNumber);
        QVERIFY2(after > before + 3, qPrintable(QStringLiteral("%1, %2").arg(before).arg(after)));

        // one word wider than the page: the fitted columns squeezed, none
        // to nothing, the fixed one as set
        t.cell(2, 3).range().setText(QString(400, QChar(0x0628)));
        grid = Docx::fromBytes(doc.toDocx()).tables()[0]->grid;
        sum = std::accumulate(grid.begin(), grid.end(), 0);
        QVERIFY2(sum <= text, qPrintable(QStringLiteral("%1 of %2").arg(sum).arg(text)));
        QCOMPARE(grid[3], 1200);
        QVERIFY(grid[0] > 0 && grid[1] > 0);
    }

    // The faces a document names are installed (scripts/setup) and hold
    // what a list holds, Arabic letters, Latin letters, digits and a date's
    // slash, so a reader draws the text in the face the layout measured;
    // the layout measures with exactly those faces; and the file names a
    // face Word takes where they are missing.
    void documentFacesAreInstalled()
    {
        Application app;
        Document& doc = app.documents().add();
        doc.activeWindow().selection().insertAfter(QStringLiteral("12/5/1430 محمد"));
        const DocumentFonts& fonts = doc.data().fonts;
        const QStringList installed = QFontDatabase::families();
        for (const QString& face : {fonts.complexScript, fonts.latin}) {
            QVERIFY2(installed.contains(face), qPrintable(face + QStringLiteral(" is not installed")));
            for (bool bold : {false, true}) {
                QFont f(face);
                f.setBold(bold);
                const QRawFont raw = QRawFont::fromFont(f);
                for (QChar c : QStringLiteral("بمحA71/"))
                    QVERIFY2(raw.supportsCharacter(c), qPrintable(face + QStringLiteral(" lacks ") + c));
            }
        }
        CharFormat bold;
        bold.boldBi = true;
        QCOMPARE(QFontInfo(layout::fontFor(bold, fonts, true)).family(), fonts.complexScript);
        QCOMPARE(QFontInfo(layout::fontFor(bold, fonts, false)).family(), fonts.latin);
        QVERIFY(QFontInfo(layout::fontFor(bold, fonts, true)).bold());

        const Docx x = Docx::fromBytes(doc.toDocx());
        QCOMPARE(x.defaultComplexFont, fonts.complexScript);
        QCOMPARE(x.defaultLatinFont, fonts.latin);
        const QByteArray table = x.parts.value(QStringLiteral("word/fontTable.xml"));
        QVERIFY(table.contains(QStringLiteral("w:name=\"%1\"").arg(fonts.complexScript).toUtf8()));
        QVERIFY(table.contains(QStringLiteral("<w:altName w:val=\"%1\"/>").arg(fonts.substitute).toUtf8()));
        QVERIFY(x.parts.value(QStringLiteral("[Content_Types].xml")).contains("/word/fontTable.xml"));
        QVERIFY(x.parts.value(QStringLiteral("word/_rels/document.xml.rels")).contains("fontTable.xml"));
    }

    // Rows never break across a page and heading rows repeat, in the file
    // as in the layout: a row added under a heading is no heading itself.
    void rowsKeptWholeHeadingsRepeated()
    {
        Application app;
        Document& doc = app.documents().add();
        Table t = doc.tables().add(doc.range(0), 1, 2);
        t.cell(1, 1).range().setText(QStringLiteral("م"));
        t.rows().item(1).setHeadingFormat(true);
        for (int r = 0; r < 3; ++r)
            t.rows().add();
        t.rows().item(4).setAllowBreakAcrossPages(true);
        QVERIFY(t.rows().item(1).headingFormat());
        QVERIFY(!t.rows().item(2).headingFormat());
        QVERIFY(!t.rows().item(2).allowBreakAcrossPages());
        const Docx x = Docx::fromBytes(doc.toDocx());
        const auto& tb = *x.tables().front();
        QCOMPARE(tb.header, (std::vector<bool>{true, false, false, false}));
        QCOMPARE(tb.cantSplit, (std::vector<bool>{true, true, true, false}));
    }

    // A full sheet of a class list lies on one page in the layout, as on
    // the printed page: 41 records in portrait, 28 in landscape, under a
    // header as the exports write it (margins 20, a title at 16).
    void fullSheetOnOnePage_data()
    {
        QTest::addColumn<int>("orientation");
        QTest::addColumn<int>("records");
        QTest::newRow("portrait") << int(Orientation::Portrait) << 41;
        QTest::newRow("landscape") << int(Orientation::Landscape) << 28;
    }
    void fullSheetOnOnePage()
    {
        QFETCH(int, orientation);
        QFETCH(int, records);
        Application app;
        Document& doc = app.documents().add();
        Selection& sel = doc.activeWindow().selection();
        PageSetup page = sel.pageSetup();
        page.setTopMargin(20);
        page.setLeftMargin(20);
        page.setRightMargin(20);
        page.setBottomMargin(20);
        page.setOrientation(Orientation(orientation));
        sel.font().setBoldBi(true);
        for (const QString& s : {QString(), QStringLiteral("المملكة العربية السعودية"),
                                 QStringLiteral("وزارة التربية والتعليم"), QStringLiteral("مدرسة"), QString(),
                                 QString()})
            line(sel, s);
        sel.font().setSizeBi(16);
        line(sel, QStringLiteral("سجل متابعة تلاميذ الصف الرابع / أ"));
        sel.font().setSizeBi(12);
        sel.insertAfter(QStringLiteral(" "));
        sel.endOf();
        Table t = doc.tables().add(doc.range(doc.storyLength() - 1), 1, 5);
        t.range().font().setBoldBi(true);
        t.cell(1, 3).range().setText(QStringLiteral("اسم الطالب"));
        for (int q = 1; q <= records; ++q) {
            const TableRow r = t.rows().add();
            t.cell(r.index(), 1).range().setText(QString::number(q));
            t.cell(r.index(), 2).range().setText(QString::number(1098000000 + 7919 * q));
            t.cell(r.index(), 3).range().setText(QStringLiteral("عبدالرحمن عبدالعزيز عبدالمجيد القحطاني"));
        }
        for (int c = 1; c <= 5; ++c)
            t.columns().item(c).autoFit();
        const int heading = t.rows().item(1).range().information(InformationType::FirstCharacterLineNumber);
        QCOMPARE(heading, 9);
        QCOMPARE(t.rows().item(records + 1).range().information(InformationType::FirstCharacterLineNumber),
                 heading + records);
    }

    // The package: parts and types, A4 with the margins set, one media file
    // for a picture used on several sheets, the picture floating at its
    // place from the page's edges, page breaks.
    void packageAndPage_data()
    {
        QTest::addColumn<int>("orientation");
        QTest::newRow("portrait") << int(Orientation::Portrait);
        QTest::newRow("landscape") << int(Orientation::Landscape);
    }
    void packageAndPage()
    {
        QFETCH(int, orientation);
        const bool landscape = orientation == int(Orientation::Landscape);
        Application app;
        Document& doc = app.documents().add();
        Selection& sel = doc.activeWindow().selection();
        sel.pageSetup().setTopMargin(20);
        sel.pageSetup().setLeftMargin(20);
        sel.pageSetup().setRightMargin(20);
        sel.pageSetup().setBottomMargin(20);
        sel.pageSetup().setOrientation(Orientation(orientation));
        sel.pageSetup().setOrientation(Orientation(orientation));  // twice: no second swap
        sel.insertParagraphAfter();
        doc.shapes().addPicture(Logo, landscape ? 370 : 250, std::nullopt, 70, 70);
        sel.endOf();
        line(sel, QStringLiteral("الورقة الأولى"));
        sel.endKey(Unit::Story);
        sel.insertBreak(BreakType::Page);
        sel.insertParagraphAfter();
        doc.shapes().addPicture(Logo, landscape ? 370 : 250, 0, 70, 70);
        sel.endOf();
        sel.insertAfter(QStringLiteral("الورقة الثانية"));
        sel.insertBreak(BreakType::Page);  // inside a line of text
        sel.insertAfter(QStringLiteral("بقية"));
        QCOMPARE(doc.shapes().count(), 2);

        const Docx x = Docx::fromBytes(doc.toDocx());
        QVERIFY2(x.error.isEmpty(), qPrintable(x.error));
        for (const char* part : {"[Content_Types].xml", "_rels/.rels", "word/document.xml", "word/styles.xml",
                                 "word/settings.xml", "word/_rels/document.xml.rels", "word/media/image1.gif"})
            QVERIFY2(x.parts.contains(QLatin1String(part)), part);
        QVERIFY(!x.parts.contains(QStringLiteral("word/media/image2.gif")));
        QVERIFY(x.parts.value(QStringLiteral("[Content_Types].xml")).contains("image/gif"));
        QFile logo(Logo);
        QVERIFY(logo.open(QIODevice::ReadOnly));
        QCOMPARE(x.parts.value(QStringLiteral("word/media/image1.gif")), logo.readAll());

        QCOMPARE(x.pageWidth, landscape ? 16838 : 11906);
        QCOMPARE(x.pageHeight, landscape ? 11906 : 16838);
        QCOMPARE(x.orient, landscape ? QStringLiteral("landscape") : QString());
        QCOMPARE(x.marginTop, 400);
        QCOMPARE(x.marginLeft, 400);
        QCOMPARE(x.marginRight, 400);
        QCOMPARE(x.marginBottom, 400);
        QVERIFY(x.sectionBidi);

        const auto ps = x.paragraphs();
        std::vector<const zan::test::DocxParagraph*> withLogo;
        for (const auto* p : ps)
            if (!p->anchors.empty())
                withLogo.push_back(p);
        QCOMPARE(int(withLogo.size()), 2);
        for (const auto* p : withLogo) {
            const auto& a = p->anchors.front();
            QCOMPARE(a.relativeFromH, QStringLiteral("page"));
            QCOMPARE(a.relativeFromV, QStringLiteral("page"));
            QCOMPARE(a.x, qint64((landscape ? 370 : 250) * 12700));
            QCOMPARE(a.y, qint64(0));
            QCOMPARE(a.cx, qint64(70 * 12700));
            QCOMPARE(a.cy, qint64(70 * 12700));
            QVERIFY(a.wrapNone);
            QCOMPARE(x.relationshipTarget(a.embed), QStringLiteral("media/image1.gif"));
        }
        // the second sheet's logo stands in the paragraph that starts its page
        QVERIFY(withLogo[1]->pageBreakBefore);
        QCOMPARE(x.pageBreaks(), 2);
        QVERIFY(ps.back()->text.contains(QStringLiteral("الورقة الثانية\fبقية")));
    }

    // Word's line of a character on its page, from a layout of the same page:
    // one line per paragraph, one per table row, counting again from 1 after
    // a page break; a row of wrapped cells takes several lines.  Going to a
    // line past the end stops on the last line.
    void layoutLines()
    {
        Application app;
        Document& doc = app.documents().add();
        Selection& sel = doc.activeWindow().selection();
        for (int i = 1; i <= 5; ++i)
            line(sel, QStringLiteral("سطر %1").arg(i));
        QCOMPARE(sel.information(InformationType::FirstCharacterLineNumber), 6);
        Table t = doc.tables().add(doc.range(doc.storyLength() - 1), 1, 2);
        for (int r = 2; r <= 4; ++r)
            t.rows().add();
        t.columns().item(1).setWidth(40);
        t.cell(2, 1).range().setText(QStringLiteral("كلمة كلمة كلمة كلمة كلمة كلمة كلمة كلمة كلمة"));

        QCOMPARE(doc.range(0).information(InformationType::FirstCharacterLineNumber), 1);
        QCOMPARE(t.rows().item(1).range().information(InformationType::FirstCharacterLineNumber), 6);
        QCOMPARE(t.rows().item(2).range().information(InformationType::FirstCharacterLineNumber), 7);
        const int afterWrapped = t.rows().item(3).range().information(InformationType::FirstCharacterLineNumber);
        QVERIFY2(afterWrapped >= 9, qPrintable(QString::number(afterWrapped)));

        sel.goTo(GoToItem::Line, GoToDirection::Absolute, 3);
        QCOMPARE(sel.start(), doc.range().text().indexOf(QStringLiteral("سطر 3")));
        sel.goTo(GoToItem::Line, GoToDirection::Absolute, 500);
        QCOMPARE(sel.start(), doc.storyLength() - 1);

        sel.insertBreak(BreakType::Page);
        sel.insertAfter(QStringLiteral("صفحة جديدة"));
        QCOMPARE(sel.information(InformationType::FirstCharacterLineNumber), 1);
    }

    // A full page of lines goes on to line 1 of the next page.
    void layoutPagesOverflow()
    {
        Application app;
        Document& doc = app.documents().add();
        doc.pageSetup().setTopMargin(20);
        doc.pageSetup().setBottomMargin(20);
        Selection& sel = doc.activeWindow().selection();
        for (int i = 0; i < 120; ++i)
            line(sel, QStringLiteral("سطر"));
        const int last = sel.information(InformationType::FirstCharacterLineNumber);
        QVERIFY2(last >= 1 && last < 60, qPrintable(QString::number(last)));
    }

    // A page holds what the desktop's word processor puts on it: lines as
    // high as LibreOffice sets them in the document's face (a 12-point line
    // 14 points, a 16-point one 18.65), and table rows one border higher
    // (14.5).  Under a 16-point title, 55 lines of 12 points fill a page
    // with 20-point margins and the 56th starts the next; 55 rows of one
    // line fill one and the 56th goes on.
    void pageHoldsWhatTheDesktopHolds()
    {
        auto page = [](Document& doc) {
            PageSetup p = doc.pageSetup();
            p.setTopMargin(20);
            p.setBottomMargin(20);
            p.setLeftMargin(20);
            p.setRightMargin(20);
        };
        {
            Application app;
            Document& doc = app.documents().add();
            page(doc);
            Selection& sel = doc.activeWindow().selection();
            sel.font().setBoldBi(true);
            sel.font().setSizeBi(16);
            line(sel, QStringLiteral("عنوان"));
            sel.font().setSizeBi(12);
            for (int i = 1; i <= 60; ++i)
                line(sel, QStringLiteral("سطر %1").arg(i));
            const layout::PageLayout pages(doc.data());
            QCOMPARE(pages.lineOf(&bodyParagraph(doc, 55), 0).page, 1);
            const layout::LineInfo next = pages.lineOf(&bodyParagraph(doc, 56), 0);
            QCOMPARE(next.page, 2);
            QCOMPARE(next.lineOnPage, 1);
        }
        {
            Application app;
            Document& doc = app.documents().add();
            page(doc);
            Table t = doc.tables().add(doc.range(0), 60, 2);
            t.autoFormat(TableFormat::Grid1, true);
            t.range().font().setBoldBi(true);
            for (int r = 1; r <= 60; ++r)
                t.cell(r, 1).range().setText(QString::number(r));
            const layout::PageLayout pages(doc.data());
            QCOMPARE(pages.lineOf(t.data().cell(54, 0).paragraph.get(), 0).page, 1);  // row 55
            QCOMPARE(pages.lineOf(t.data().cell(55, 0).paragraph.get(), 0).page, 2);  // row 56
        }
    }

    // Values that read as one are never parted: a date written with blanks
    // round its slashes ("11 / 9 / 1426") and a class ("3 / ب") stay on one
    // line of their cell.  When the columns are too wide for the page the
    // widest give way first: the long texts wrap, and a short column of two
    // words beside them keeps them on one line.
    void valuesKeptWholeWidestGiveWay()
    {
        Application app;
        Document& doc = app.documents().add();
        doc.pageSetup().setLeftMargin(20);
        doc.pageSetup().setRightMargin(20);
        Table t = doc.tables().add(doc.range(0), 2, 5);
        t.range().font().setBoldBi(true);
        const QStringList cells{QStringLiteral("11 / 9 / 1426"), QStringLiteral("3 / ب"),
                                QStringLiteral("سعودي الجنسية"),
                                QStringLiteral("عبدالرحمن عبدالعزيز عبدالمجيد القحطاني ").repeated(3).trimmed(),
                                QStringLiteral("فيصل يوسف سلطان الشهري ").repeated(4).trimmed()};
        for (int c = 0; c < cells.size(); ++c) {
            t.cell(2, c + 1).range().setText(cells[c]);
            t.columns().item(c + 1).autoFit();
        }
        const std::vector<double> widths = layout::columnWidths(t.data(), doc.data());
        QVERIFY(std::accumulate(widths.begin(), widths.end(), 0.0) <= layout::textWidth(doc.data().page));
        const layout::PageLayout pages(doc.data());
        for (int c = 0; c < 5; ++c) {
            const Paragraph* p = t.data().cell(1, c).paragraph.get();
            const int first = pages.lineOf(p, 0).absoluteLine, last = pages.lineOf(p, int(p->text.size())).absoluteLine;
            if (c < 3)
                QVERIFY2(first == last, qPrintable(cells[c] + QStringLiteral(" wraps")));
            else
                QVERIFY2(last > first, qPrintable(QStringLiteral("column %1 should wrap").arg(c + 1)));
        }
        QVERIFY(!layout::fitsOnOneLine(t.data(), doc.data()));

        // On a page so narrow that every column gives way, a date and a class
        // keep their width whole, the long texts wrap.
        doc.pageSetup().setLeftMargin(120);
        doc.pageSetup().setRightMargin(120);
        t.cell(2, 3).range().setText(QStringLiteral("سعودي"));
        const layout::PageLayout narrow(doc.data());
        for (int c = 0; c < 5; ++c) {
            const Paragraph* p = t.data().cell(1, c).paragraph.get();
            const int first = narrow.lineOf(p, 0).absoluteLine, last = narrow.lineOf(p, int(p->text.size())).absoluteLine;
            if (c < 3)
                QVERIFY2(first == last, qPrintable(t.cell(2, c + 1).text() + QStringLiteral(" wraps on a narrow page")));
            else
                QVERIFY(last > first);
        }
        t.cell(2, 4).range().setText(QStringLiteral("عبدالرحمن"));
        t.cell(2, 5).range().setText(QStringLiteral("فيصل"));
        QVERIFY(layout::fitsOnOneLine(t.data(), doc.data()));
    }

    // Showing writes a new file each time something changed, opens it, and
    // never replaces an earlier file of the same name.
    void showingWritesNewFiles()
    {
        Application first;
        QVERIFY(!first.visible());
        Document& d1 = first.documents().add();
        d1.setName(QStringLiteral("كشف الصف 1/أ"));
        first.setVisible(true);  // nothing written yet: an empty new document is not shown
        QVERIFY(opened.isEmpty());
        d1.activeWindow().selection().insertAfter(QStringLiteral("الأول"));
        first.setVisible(true);
        QCOMPARE(opened.size(), 1);
        const QString file1 = shell.filePath(QStringLiteral("كشف الصف 1-أ.docx"));
        QCOMPARE(opened[0], file1);
        const QByteArray bytes1 = [&] {
            QFile f(file1);
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        }();
        QVERIFY(!bytes1.isEmpty());
        first.setVisible(true);  // unchanged: not written again
        QCOMPARE(opened.size(), 1);

        Application second;
        Document& d2 = second.documents().add();
        d2.setName(QStringLiteral("كشف الصف 1/أ"));
        d2.activeWindow().selection().insertAfter(QStringLiteral("الثاني"));
        second.setVisible(true);
        QCOMPARE(opened.size(), 2);
        QCOMPARE(opened[1], shell.filePath(QStringLiteral("كشف الصف 1-أ (2).docx")));
        QFile f(file1);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), bytes1);
        QCOMPARE(Docx::fromFile(opened[1]).paragraphs().front()->text, QStringLiteral("الثاني"));
        QCOMPARE(second.shownFiles(), QStringList{opened[1]});
        // no temporary file is left in the folder
        QCOMPARE(shell.files().size(), 2);
    }

    // In the program the file goes to the desktop through the window
    // system's shell service, named so that any character of a title stays
    // part of the file name.
    void openedThroughTheShell()
    {
        zan::test::RecordedShell recorded;
        Application app;
        Document& doc = app.documents().add();
        doc.setName(QStringLiteral("كشف #1 ? 50%"));
        doc.activeWindow().selection().insertAfter(QStringLiteral("نص"));
        app.setVisible(true);
        QCOMPARE(recorded.opened().size(), 1);
        QCOMPARE(recorded.opened().at(0).toLocalFile(), app.shownFiles().at(0));
        QVERIFY(QFile::exists(app.shownFiles().at(0)));
    }

    // A document whose writing a kill cut short left its hidden temporary
    // file in the documents folder: the next document of that name takes it
    // away, and leaves the hidden files of others.
    void leftoverOfAKilledDocumentGoes()
    {
        const QString leftover = QStringLiteral(".مستند.docx.3v8k2m1q9xa0c.tmp");
        const QString others = QStringLiteral(".كشف.docx.3v8k2m1q9xa0c.tmp");
        for (const QString& name : {leftover, others})
            zan::test::writeBytes(shell.filePath(name), QByteArray(4096, 'x'));
        Application app;
        Document& doc = app.documents().add();
        doc.setName(QStringLiteral("مستند"));
        doc.activeWindow().selection().insertAfter(QStringLiteral("نص"));
        app.setVisible(true);
        QStringList expected{others, QStringLiteral("مستند.docx")};
        QStringList files = shell.files();
        files.sort();
        expected.sort();
        QCOMPARE(files, expected);
    }

    // A picture that cannot be read says the system's cause and names the
    // file: a read the system refuses, a disk that fails, a folder where the
    // picture should be.  Nothing is added to the document.
    void pictureReadFailuresSayWhy_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("errnum");
        QTest::addColumn<bool>("throughTheSeam");
        QTest::newRow("read refused") << "logo.gif" << EACCES << true;
        QTest::newRow("disk error") << "logo.gif" << EIO << true;
        QTest::newRow("a folder of that name") << "folder.gif" << EISDIR << false;
        QTest::newRow("no such file") << "missing.gif" << ENOENT << false;
    }
    void pictureReadFailuresSayWhy()
    {
        QFETCH(QString, name);
        QFETCH(int, errnum);
        QFETCH(bool, throughTheSeam);
        QTemporaryDir dir;
        QVERIFY(QFile::copy(Logo, dir.filePath(QStringLiteral("logo.gif"))));
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("folder.gif")));
        const QString picture = dir.filePath(name);
        zan::test::FileFaults faults;
        if (throughTheSeam)
            faults.failOn(zan::win::FileOp::Read, picture, errnum);
        Application app;
        Document& doc = app.documents().add();
        try {
            doc.shapes().addPicture(picture, 250, 0, 70, 70);
            QFAIL("a picture that cannot be read was taken");
        } catch (const Error& e) {
            QCOMPARE(e.kind(), ErrorKind::PictureNotFound);
            QCOMPARE(e.file(), picture);
            QVERIFY2(zan::test::tellsFileFailure(e.arabicText(), picture, errnum), qPrintable(e.arabicText()));
        }
        QCOMPARE(doc.shapes().count(), 0);
    }

    // Failures say what failed and leave no half-written file.
    void failures()
    {
        {
            Application app;
            Document& doc = app.documents().add();
            try {
                doc.shapes().addPicture(shell.filePath(QStringLiteral("missing.gif")), 250, 0, 70, 70);
                QFAIL("a missing picture was taken");
            } catch (const Error& e) {
                QCOMPARE(e.kind(), ErrorKind::PictureNotFound);
                QVERIFY(e.arabicText().contains(QStringLiteral("missing.gif")));
                QVERIFY2(e.arabicText().contains(zan::win::ioReason(ENOENT)), qPrintable(e.arabicText()));
            }
        }
        {
            // the documents folder cannot be made: a file stands in its place
            QFile blocker(shell.filePath(QStringLiteral("not-a-folder")));
            QVERIFY(blocker.open(QIODevice::WriteOnly));
            blocker.close();
            zan::win::setDocumentsFolder(shell.filePath(QStringLiteral("not-a-folder/inner")));
            Application app;
            app.documents().add().activeWindow().selection().insertAfter(QStringLiteral("نص"));
            try {
                app.setVisible(true);
                QFAIL("a document was shown in a folder that cannot be made");
            } catch (const Error& e) {
                QCOMPARE(e.kind(), ErrorKind::WriteFailed);
                // the reason in Arabic, the folder named
                QVERIFY2(e.arabicText().contains(QStringLiteral("تعذر انشاء مجلد المستندات")),
                         qPrintable(e.arabicText()));
                QVERIFY(e.arabicText().contains(QStringLiteral("not-a-folder")));
                // and why: a file stands where a folder must go
                QVERIFY2(e.arabicText().contains(QStringLiteral("ليس مجلدا")), qPrintable(e.arabicText()));
            }
            zan::win::setDocumentsFolder(shell.folder());
            QVERIFY(opened.isEmpty());
            QCOMPARE(shell.files(), QStringList{QStringLiteral("not-a-folder")});
        }
        {
            // the disk fills while the document is written: nothing is left,
            // nothing is opened, and the message says the disk is full
            Application app;
            Document& doc = app.documents().add();
            doc.setName(QStringLiteral("مستند"));
            doc.activeWindow().selection().insertAfter(QStringLiteral("نص"));
            const QStringList before = shell.files();
            zan::test::FileFaults faults;
            faults.failWhen([](zan::win::FileOp op, const QString&) { return op == zan::win::FileOp::Write; }, ENOSPC);
            try {
                app.setVisible(true);
                QFAIL("a document the disk refused was taken as shown");
            } catch (const Error& e) {
                QCOMPARE(e.kind(), ErrorKind::WriteFailed);
                QVERIFY2(e.arabicText().contains(QStringLiteral("القرص ممتلئ")), qPrintable(e.arabicText()));
                QVERIFY(e.arabicText().contains(shell.filePath(QStringLiteral("مستند.docx"))));
            }
            QVERIFY(opened.isEmpty());
            QCOMPARE(shell.files(), before);
        }
        {
            // the desktop refuses to open it: the file stays, the message names it
            shell.refuseOpening(true);
            Application app;
            Document& doc = app.documents().add();
            doc.setName(QStringLiteral("مستند"));
            doc.activeWindow().selection().insertAfter(QStringLiteral("نص"));
            try {
                app.setVisible(true);
                QFAIL("a refused open was taken as shown");
            } catch (const Error& e) {
                QCOMPARE(e.kind(), ErrorKind::OpenFailed);
                QVERIFY(e.arabicText().contains(shell.filePath(QStringLiteral("مستند.docx"))));
                QVERIFY(e.arabicText().contains(QStringLiteral("رفض فتح الملف")));  // the desktop's reason
            }
            QVERIFY(QFile::exists(shell.filePath(QStringLiteral("مستند.docx"))));
        }
    }
};

QTEST_MAIN(TestWord)
#include "tst_word.moc"
