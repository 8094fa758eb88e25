// The Word documents of the program as LibreOffice lays them out: each kind
// of sheet export built by its window on a sample school, converted to PDF by
// LibreOffice itself (one run for all), and every sheet found on a page of its
// own: as many pages as sheets, and the running number (or student number)
// of every row of a sheet on that sheet's page.  Two tables that run over
// pages check that the Word layer's page layout puts each row on the page
// LibreOffice puts it on.
//
// The school: six grades of two classes of 50 students, 100 staff; a first
// day of the term with 80 absentees added; the sample's non-Saudi students
// (about one in seven) for the permit sheet; its skills not mastered in the
// first period for the follow-up forms.
#include "core/app.h"
#include "core/controls.h"
#include "core/mune.h"
#include "core/output/wordsheet.h"
#include "platform/word/layout.h"
#include "platform/db/db.h"
#include "reports/export.h"
#include "reports/windows.h"
#include "skills/Form2.h"
#include "skills/windows.h"
#include "students/geab.h"
#include "students/kdmat.h"
#include "students/windows.h"
#include "teachers/export2.h"
#include "teachers/windows.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QtTest>

#include <functional>

#include "content.h"
#include "docx.h"
#include "driving.h"
#include "libreoffice.h"
#include "pdf_text.h"
#include "program_folder.h"
#include "program_main.h"
#include "sample.h"
#include "scripted_dialogs.h"
#include "wordshell.h"

using namespace zan;
using zan::test::choose;
using zan::test::clickEntry;
using zan::test::clickRow;
using zan::test::Docx;
using zan::test::DocxTable;
using zan::test::ProgramFolder;
using zan::test::SampleSchool;
using zan::test::ScriptedDialogs;

namespace {

// One document to check: its file, and whether a page of its own follows
// the last sheet (the student follow-up form's letter).
struct Document {
    QString name;
    QString file;
    int extraPages = 0;
    QString pdf = {};
};

// The numbers of the first column of each page's table: the numbers that
// stand farthest to the right on the page (column 1 of a right-to-left
// table), their middles within a few points of each other.
QList<QSet<QString>> firstColumnNumbers(const QString& pdf)
{
    static const QRegularExpression number(QStringLiteral("^\\d+$"));
    QList<QSet<QString>> pages;
    for (const QList<zan::test::PdfWord>& words : zan::test::pdfWords(pdf)) {
        double right = 0;
        for (const zan::test::PdfWord& w : words)
            if (number.match(w.text).hasMatch())
                right = std::max(right, (w.xMin + w.xMax) / 2);
        QSet<QString> column;
        for (const zan::test::PdfWord& w : words)
            if (number.match(w.text).hasMatch() && (w.xMin + w.xMax) / 2 > right - 12)
                column.insert(w.text);
        pages.append(column);
    }
    return pages;
}

// The numbers of a sheet's first column, row by row (a follow-up form writes
// a student's number on the student's first row only).
QStringList firstColumn(const DocxTable& t)
{
    static const QRegularExpression number(QStringLiteral("^\\d+$"));
    QStringList out;
    for (size_t r = 1; r < t.rows.size(); ++r) {
        const QString text = t.rowTexts(int(r)).value(0).trimmed();
        if (number.match(text).hasMatch())
            out << text;
    }
    return out;
}

}  // namespace

class TestLibreOffice : public QObject {
    Q_OBJECT

    std::unique_ptr<SampleSchool> school;
    std::unique_ptr<zan::test::WordShell> shell;
    std::unique_ptr<ScriptedDialogs> dialogs;
    zan::test::OfficeConversion office;
    QList<Document> docs;
    // The Word layer's page of each row of the long tables, by document.
    QHash<int, QList<QPair<QString, int>>> layerPages;

    QString lastOpened() const { return shell->opened.value(shell->opened.size() - 1); }

    void studentList()
    {
        auto* w = qobject_cast<studentreports::ExportWindow*>(app().showWindow(QStringLiteral("export")));
        QVERIFY(w);
        // Six columns, two of them names: too wide for a portrait page at
        // 12 points.  A class of 50 at 40 a sheet.
        for (const char* f : {"رقم الطالب", "اسم الطالب", "اسم ولي امر الطالب", "الجوال", "تاريخ الميلاد",
                              "الجنسية"})
            clickEntry(w->List2, QString::fromUtf8(f));
        w->HS->setValue(40);
        QTest::mouseClick(w->Command1, Qt::LeftButton);
        docs << Document{QStringLiteral("student list, 40 a sheet"), w->lastDocument()};
        // The same columns for the whole grade on landscape pages, 28 a sheet.
        choose(w->Combo2, studentreports::ExportWindow::wholeGradeEntry());
        QTest::mouseClick(w->Image3, Qt::LeftButton);
        QCOMPARE(w->Text4->text(), QStringLiteral("28"));
        QTest::mouseClick(w->Command1, Qt::LeftButton);
        docs << Document{QStringLiteral("student list, whole grade, landscape"), w->lastDocument()};
        // Five columns for the whole grade in portrait, 41 a sheet.
        QTest::mouseClick(w->Image2, Qt::LeftButton);
        QCOMPARE(w->Text4->text(), QStringLiteral("41"));
        w->List1->setCurrentRow(2);
        QTest::mouseClick(w->Command5, Qt::LeftButton);
        QCOMPARE(w->chosenFields().size(), 5);
        QTest::mouseClick(w->Command1, Qt::LeftButton);
        docs << Document{QStringLiteral("student list, whole grade"), w->lastDocument()};
        w->close();
    }

    void staffRegister()
    {
        auto* w = qobject_cast<teachers::export2*>(app().showWindow(teachers::export2::windowName()));
        QVERIFY(w);
        for (const char* f : {"تسلسل", "اسم الموظف", "الوظيفة", "المؤاهل", "تاريخ الميلاد"})
            clickEntry(w->List2, QString::fromUtf8(f));
        QTest::mouseClick(w->Command1, Qt::LeftButton);
        docs << Document{QStringLiteral("staff register"), w->lastDocument()};
        w->close();
    }

    void callSheets()
    {
        // 80 absentees on the first day of the term.
        {
            auto m = sample::FixtureDb::open(school->system.databases.value(0));
            auto d = db::Database::open(school->system.databases.value(0));
            QStringList numbers;
            auto rs = d->openRecordset(QStringLiteral(
                "SELECT numberh FROM st_student WHERE all1 = 1000 AND alshobah = 1 AND numberh NOT IN "
                "(SELECT numberh FROM st_gheyab WHERE term = 1 AND week_no = 1 AND DayName = 1) ORDER BY rowid"));
            for (rs->moveFirst(); !rs->eof() && numbers.size() < 80; rs->moveNext())
                numbers << rs->field(0).toText();
            rs.reset();
            d.reset();
            m->begin();
            for (const QString& n : numbers)
                m->addAbsence(n, 1, {"1", "1", "1446"}, "1", 1, 1, 1);
            m->commit();
        }
        auto* w = qobject_cast<students::geab*>(app().showWindow(QStringLiteral("geab")));
        QVERIFY(w);
        choose(w->Combo1, QStringLiteral("كل المدرسة"));
        choose(w->ComboR1, QStringLiteral("1"));
        choose(w->ComboR2, QStringLiteral("1"));
        choose(w->Combo3, w->Combo3->itemText(0));
        w->Check2->click();
        QVERIFY(w->List1->count() >= 80);
        for (int perSheet : {36, 42}) {
            w->HS->setValue(perSheet);
            w->Command5->click();
            docs << Document{QStringLiteral("call sheet, %1 a sheet").arg(perSheet), w->lastDocument()};
        }
        w->close();
    }

    void permitSheet()
    {
        auto* w = qobject_cast<students::kdmat*>(app().showWindow(QStringLiteral("kdmat")));
        QVERIFY(w);
        choose(w->Combo1, QStringLiteral("كل المدرسة"));
        w->Ck->click();
        QVERIFY(w->List1->count() > 40);
        dialogs->answer(win::vbYes);
        w->Command1->click();
        docs << Document{QStringLiteral("permit sheet"), w->lastDocument()};
        w->close();
    }

    void followUpForms()
    {
        QTest::mouseClick(school->main->Image88, Qt::LeftButton);
        auto* w = qobject_cast<skills::Form2*>(app().loadedWindow(QStringLiteral("Form2")));
        QVERIFY(w);
        // The student of the first class with the most skills not mastered.
        int best = -1, most = -1;
        auto d = db::Database::open(school->system.databases.value(0));
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w));
        for (int i = 0; i < w->List1->count(); ++i) {
            clickRow(w->List1, i);
            const int n = int(d->scalar(QStringLiteral("SELECT count(*) FROM st_mrk_mharat WHERE numberh = ? AND "
                                                      "fderasi = 1 AND ffatrah = 1 AND good1 = 2"),
                                        {w->t1})
                                  .toInt());
            if (n > most) {
                most = n;
                best = i;
            }
        }
        d.reset();
        clickRow(w->List1, best);
        QTest::mouseClick(w->Command7, Qt::LeftButton);
        docs << Document{QStringLiteral("student follow-up form"), lastOpened(), 1};

        choose(w->Combo2, skills::Form2::WholeGrade);
        QTest::mouseClick(w->Command11, Qt::LeftButton);
        docs << Document{QStringLiteral("full follow-up form, whole grade"), lastOpened()};

        QTest::mouseClick(w->Command6, Qt::LeftButton);
        QVERIFY(w->Frame2->isVisible());
        QTest::mouseClick(w->Command10, Qt::LeftButton);
        QTest::mouseClick(w->Command9, Qt::LeftButton);
        docs << Document{QStringLiteral("short follow-up form, whole grade"), lastOpened()};
        w->close();
    }

    // A table of 70 students whose names run from two to nine parts, so that
    // rows of one, two and three lines run over pages, under the header the
    // sheets write, at the size and on the page given.  The Word layer's
    // page of each row is kept, by the row's running number.
    void longTable(const QString& name, word::Orientation orientation, double size)
    {
        using namespace zan::sample::detail;
        word::Application app;
        word::Document& doc = app.documents().add();
        output::SheetHeader header;
        header.orientation = orientation;
        header.logoPath = output::LogoFile();
        header.schoolName = QStringLiteral("مدرسة الملك عبدالعزيز الابتدائية");
        header.title = QStringLiteral("سجل متابعة تلاميذ الصف");
        output::WordHeader(doc, header);
        word::Table t = output::WordTable(doc, {QStringLiteral("م"), QStringLiteral("رقم الطالب"),
                                                QStringLiteral("اسم الطالب"), QStringLiteral("تاريخ الميلاد"),
                                                QStringLiteral("الجنسية")});
        for (int q = 1; q <= 70; ++q) {
            QStringList parts;
            for (int i = 0; i < 1 + q % 8; ++i)
                parts << QString::fromUtf8(kFirstNames[(q * (7 + 6 * i) + i) % kFirstNameCount]);
            parts << QString::fromUtf8(kFamilyNames[(q * 3) % kFamilyNameCount]);
            const int r = t.rows().add().index();
            const QStringList cells{QString::number(q), QString::number(1000000000LL + 7919LL * q),
                                    parts.join(QLatin1Char(' ')),
                                    QStringLiteral("%1 / %2 / 1425").arg(1 + q % 28).arg(1 + q % 12),
                                    QStringLiteral("سعودي")};
            for (int c = 0; c < cells.size(); ++c)
                t.cell(r, c + 1).range().setText(cells[c]);
        }
        output::FinishWordTable(t);
        t.range().font().setSizeBi(size);
        QList<QPair<QString, int>> rows;
        const word::layout::PageLayout pages(doc.data());
        const word::TableData& data = t.data();
        for (int r = 1; r < data.rowCount(); ++r) {
            const word::Paragraph* number = data.cell(r, 0).paragraph.get();
            const word::Paragraph* tallest = data.cell(r, 2).paragraph.get();
            const int top = pages.lineOf(number, 0).page;
            QCOMPARE(pages.lineOf(tallest, int(tallest->text.size())).page, top);  // a row stays whole
            rows.append({number->text, top});
        }
        doc.setName(name);
        app.setVisible(true);
        layerPages.insert(docs.size(), rows);
        docs << Document{name, lastOpened()};
    }

private slots:
    void initTestCase()
    {
        sample::SampleOptions options = ProgramFolder::oneSchool(50);
        options.schools[0].staff = 100;
        options.schools[0].absenceWeeks = 1;
        options.schools[0].markPeriods = {{1, 1}};
        school = std::make_unique<SampleSchool>(options);
        studentreports::registerWindows(app());
        teachers::registerWindows(app());
        students::registerWindows(app());
        skills::registerWindows(app());
        shell = std::make_unique<zan::test::WordShell>();
        dialogs = std::make_unique<ScriptedDialogs>();
        QVERIFY(school->open());

        // Each builder checks what it does; the first that fails ends here.
        for (const auto& build : std::initializer_list<std::function<void()>>{
                 [this] { studentList(); }, [this] { staffRegister(); }, [this] { callSheets(); },
                 [this] { permitSheet(); }, [this] { followUpForms(); },
                 [this] { longTable(QStringLiteral("long table, portrait"), word::Orientation::Portrait, 12); },
                 [this] { longTable(QStringLiteral("long table, landscape"), word::Orientation::Landscape, 9); }}) {
            build();
            if (QTest::currentTestFailed())
                return;
        }
        QVERIFY(dialogs->verifyAllAnswered());

        QStringList files, names;
        for (const Document& d : docs) {
            QVERIFY2(!d.file.isEmpty(), qPrintable(d.name));
            files << d.file;
            names << QString(d.name).replace(QRegularExpression(QStringLiteral("[^a-z0-9]+")), QStringLiteral("-"));
        }
        const QStringList pdfs = office.toPdf(files, names);
        QVERIFY2(pdfs.size() == files.size(), qPrintable(office.error()));
        for (int i = 0; i < docs.size(); ++i)
            docs[i].pdf = pdfs[i];
    }

    void cleanupTestCase()
    {
        dialogs.reset();
        shell.reset();
        school.reset();
    }

    // The Word layer's page layout and LibreOffice's agree on where a page
    // ends: each row of a table running over pages stands on the page the
    // layer says, rows of one line and of several, at 12 points on a
    // portrait page and at 9 on a landscape one.
    void layoutAgreesOnPageEnds_data()
    {
        QTest::addColumn<int>("index");
        for (auto it = layerPages.cbegin(); it != layerPages.cend(); ++it)
            QTest::newRow(qPrintable(docs[it.key()].name)) << it.key();
    }
    void layoutAgreesOnPageEnds()
    {
        QFETCH(int, index);
        const QList<QSet<QString>> pages = firstColumnNumbers(docs[index].pdf);
        QVERIFY(pages.size() > 1);  // the table runs over pages
        for (const auto& [key, page] : layerPages.value(index)) {
            int office = 0;
            for (int i = 0; i < pages.size(); ++i)
                if (pages[i].contains(key))
                    office = i + 1;
            QVERIFY2(office == page, qPrintable(QStringLiteral("row %1: the Word layer's page %2, LibreOffice's %3")
                                                    .arg(key)
                                                    .arg(page)
                                                    .arg(office)));
        }
    }

    // Each sheet on a page of its own, whole.
    void sheetsAreOnePageEach_data()
    {
        QTest::addColumn<int>("index");
        for (int i = 0; i < docs.size(); ++i)
            if (!layerPages.contains(i))
                QTest::newRow(qPrintable(docs[i].name)) << i;
    }
    void sheetsAreOnePageEach()
    {
        QFETCH(int, index);
        const Document& d = docs[index];
        const Docx x = Docx::fromFile(d.file);
        QVERIFY2(x.error.isEmpty(), qPrintable(x.error));
        const auto tables = x.tables();
        QCOMPARE(zan::test::pdfPageCount(d.pdf), int(tables.size()) + d.extraPages);
        const QList<QSet<QString>> pages = firstColumnNumbers(d.pdf);
        QCOMPARE(int(pages.size()), int(tables.size()) + d.extraPages);
        for (size_t i = 0; i < tables.size(); ++i) {
            const QStringList keys = firstColumn(*tables[i]);
            QVERIFY2(!keys.isEmpty(), qPrintable(QStringLiteral("sheet %1 has no numbers").arg(i + 1)));
            for (const QString& key : keys)
                QVERIFY2(pages[qsizetype(i)].contains(key),
                         qPrintable(QStringLiteral("sheet %1: the row of %2 is not on page %1").arg(i + 1).arg(key)));
        }
    }
};

ZAN_TEST_MAIN(TestLibreOffice)
#include "tst_libreoffice.moc"
