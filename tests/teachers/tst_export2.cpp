// The teacher register export read back from its .docx: the register's
// fields offered, the headings ("م", "المؤهل"), the dates turned day first
// (a text that is not three parts left alone), 45 or 28 staff a sheet, the
// title line's blanks and the logo at the top; a .tty template loaded and
// saved back byte for byte; a failed build told, with no document left.
#include "teachers/export2.h"

#include "core/controls.h"
#include "platform/win/fixedrecord.h"

#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QtTest>

#include "docx.h"
#include "driving.h"
#include "scripted_dialogs.h"
#include "teachers_school.h"
#include "test_files.h"
#include "widget_rows.h"
#include "wordshell.h"

using namespace zan;
using teachers::export2;
using test::clickEntry;
using test::Docx;
using test::DocxTable;
using test::ScriptedDialogs;
using test::StaffRow;

namespace {

// Staff rows numbered 1 to n. Their names carry the number and their civil numbers count up from
// 1000000001, so each exported row can be matched to its position. Courses and performance stay
// empty.
QList<StaffRow> staff(int n)
{
    QList<StaffRow> out;
    for (int i = 1; i <= n; ++i)
        out << StaffRow{QStringLiteral("موظف رقم %1").arg(i), QString::number(1000000000 + i)};
    return out;
}

// The title field's default, checked on load and used to build the expected title line in each
// sheet header.
const QString kTitle = QStringLiteral("سجل بيانات المعلمين");

}  // namespace

class TestExport2 : public QObject {
    Q_OBJECT

    static export2* show() { return qobject_cast<export2*>(app().showWindow(export2::windowName())); }

    // Chooses four register fields, then the extra-field entry. That entry shows Frame5 with a
    // default name in Text3, and Command4 confirms it, giving five columns in this order.
    static void chooseColumns(export2* w)
    {
        for (const char* f : {"تسلسل", "اسم الموظف", "المؤاهل", "تاريخ الميلاد"})
            clickEntry(w->List2, QString::fromUtf8(f));
        clickEntry(w->List2, QStringLiteral("حقل اضافي"));
        QVERIFY(w->Frame5->isVisible());
        QCOMPARE(w->Text3->text(), QStringLiteral("ملاحظات"));
        QTest::mouseClick(w->Command4, Qt::LeftButton);
    }

private slots:
    // The list offers every field of the staff register in table order, plus the extra-field
    // entry. With nothing chosen, the export button stays disabled. Image3 switches to landscape
    // (28 rows a sheet) and Image2 switches back to portrait (45).
    void loadOffersTheRegistersFields()
    {
        test::RegisterSchool school(staff(3));
        export2* w = show();
        QVERIFY(w && w->isVisible());
        QCOMPARE(w->windowTitle(), QStringLiteral("تصدير بيانات المعلمين الى ورد"));
        QStringList fields;
        for (const db::FieldDef& f : school.db()->tableDef(QStringLiteral("سجل الموظفين")).fields)
            fields << f.name;
        QCOMPARE(test::items(w->List2), fields + QStringList{QStringLiteral("حقل اضافي")});
        QCOMPARE(w->Text2->text(), kTitle);
        QCOMPARE(w->Text4->text(), QStringLiteral("45"));
        QVERIFY(!w->Command1->isEnabled());
        QVERIFY(!w->landscape());
        w->Image3_Click();
        QCOMPARE(w->Text4->text(), QStringLiteral("28"));
        w->Image2_Click();
        QCOMPARE(w->Text4->text(), QStringLiteral("45"));
    }

    void exportsTheRegister_data()
    {
        QTest::addColumn<bool>("landscape");
        QTest::addColumn<QList<int>>("sheets");
        // 100 staff split by rows per sheet: 45+45+10 in portrait, 28+28+28+16 in landscape. The
        // number of entries is the table count and one more than the page breaks.
        QTest::newRow("portrait") << false << QList<int>{45, 45, 10};
        QTest::newRow("landscape") << true << QList<int>{28, 28, 28, 16};
    }
    void exportsTheRegister()
    {
        QFETCH(bool, landscape);
        QFETCH(QList<int>, sheets);
        test::RegisterSchool school(staff(100));
        {
            auto db = school.db();
            // Rows 1 to 4 carry the date cases. A three-part date is turned day first and keeps
            // its padding (1430/05/12 becomes 12/05/1430). Four parts stay as written, and a
            // single blank exports as an empty cell.
            const QString set = QStringLiteral("UPDATE \"سجل الموظفين\" SET \"تاريخ الميلاد\" = ?1, \"المؤاهل\" = ?2 "
                                               "WHERE \"تسلسل\" = ?3");
            db->execute(set, {QStringLiteral("1430/5/12"), QStringLiteral("بكالوريوس"), 1});
            db->execute(set, {QStringLiteral("1430/05/12"), QStringLiteral("ماجستير"), 2});
            db->execute(set, {QStringLiteral("1430/5/12/1"), db::Value(), 3});
            db->execute(set, {QStringLiteral(" "), db::Value(), 4});
        }
        // Keeps the document in a folder of the test's own and records the request to open it,
        // without starting any program.
        test::WordShell shell;
        ScriptedDialogs dialogs;
        export2* w = show();
        chooseColumns(w);
        if (landscape)
            w->Image3_Click();
        QTest::mouseClick(w->Command1, Qt::LeftButton);
        // Nothing is queued, so a successful export must ask no question at all.
        QVERIFY(dialogs.verifyAllAnswered());
        QVERIFY(w->isVisible());
        QVERIFY(!app().loadedWindow(QStringLiteral("form44")) || !app().loadedWindow(QStringLiteral("form44"))->isVisible());
        // The finished document is opened exactly once, and it is the one the window reports as
        // its last.
        QCOMPARE(shell.opened, QStringList{w->lastDocument()});

        const Docx x = Docx::fromFile(w->lastDocument());
        QVERIFY2(x.error.isEmpty(), qPrintable(x.error));
        QCOMPARE(x.orient, landscape ? QStringLiteral("landscape") : QString());
        const auto tables = x.tables();
        QCOMPARE(int(tables.size()), int(sheets.size()));
        QCOMPARE(x.pageBreaks(), int(sheets.size()) - 1);
        const auto headers = x.sheetHeaders();
        const int width = landscape ? 130 : 100;
        // Blanks fill the line width minus the school name's and the title's lengths, then the
        // title follows. The name has 24 characters and the title 19, so portrait gets 100 − 43 =
        // 57 blanks and landscape 130 − 43 = 87.
        const QString titleLine =
            QString(width - int(test::RegisterSchool::kSchoolName.size() + kTitle.size()), QLatin1Char(' ')) + kTitle;
        // q counts rows across all sheets, so the serial numbers must carry on from sheet to sheet
        // and end at 100.
        int q = 0;
        for (int s = 0; s < sheets.size(); ++s) {
            const DocxTable& t = *tables[size_t(s)];
            // One heading row plus that sheet's staff.
            QCOMPARE(int(t.rows.size()), sheets[s] + 1);
            QCOMPARE(t.rowTexts(0),
                     QStringList({"م", "اسم الموظف", "المؤهل", "تاريخ الميلاد", "ملاحظات"}));
            for (int r = 1; r <= sheets[s]; ++r) {
                ++q;
                const QStringList cells = t.rowTexts(r);
                QCOMPARE(cells[0], QString::number(q));
                QCOMPARE(cells[1], QStringLiteral("موظف رقم %1").arg(q));
                // The extra field has no register column, so its cells stay empty.
                QCOMPARE(cells[4], QString());
                if (q == 1) {
                    QCOMPARE(cells[2], QStringLiteral("بكالوريوس"));
                    QCOMPARE(cells[3], QStringLiteral("12/5/1430"));
                } else if (q == 2) {
                    QCOMPARE(cells[3], QStringLiteral("12/05/1430"));
                } else if (q == 3) {
                    QCOMPARE(cells[3], QStringLiteral("1430/5/12/1"));  // not three parts: left alone
                } else if (q == 4) {
                    QCOMPARE(cells[3], QString());  // a single blank
                }
            }
            // Each sheet header holds one anchored picture, at the top and 250 points across in
            // portrait or 370 in landscape (12700 EMU a point). Its fourth and seventh items hold
            // the school name and the title line.
            const auto& h = headers[size_t(s)];
            QCOMPARE(int(h.front()->anchors.size()), 1);
            QCOMPARE(h.front()->anchors[0].x, qint64((landscape ? 370 : 250) * 12700));
            QCOMPARE(h.front()->anchors[0].y, qint64(0));
            QCOMPARE(h[3]->text, test::RegisterSchool::kSchoolName);
            QCOMPARE(h[6]->text, titleLine);
        }
        QCOMPARE(q, 100);
    }

    // A .tty file is the title, then each field name, each in Windows-1256 followed by CRLF. The
    // list repeats a field, so loading must keep duplicates and order.
    void ttyTemplateRoundTrip()
    {
        test::RegisterSchool school(staff(2));
        ScriptedDialogs dialogs;
        export2* w = show();
        const QString title = QStringLiteral("كشف المعلمين والمؤهلات");
        const QStringList fields{QStringLiteral("تسلسل"), QStringLiteral("اسم الموظف"), QStringLiteral("المؤاهل"),
                                 QStringLiteral("ملاحظات"), QStringLiteral("اسم الموظف")};
        QByteArray bytes = win::toWindows1256(title) + "\r\n";
        for (const QString& f : fields)
            bytes += win::toWindows1256(f) + "\r\n";
        const QString original = school.folder.file(QStringLiteral("معلمون.tty"));
        test::writeBytes(original, bytes);

        dialogs.file(original);
        QTest::mouseClick(w->Command7, Qt::LeftButton);
        QCOMPARE(dialogs.calls()[0].title, QStringLiteral("تحميل قالب"));
        QCOMPARE(dialogs.calls()[0].filter, QStringLiteral("TTY|*.tty"));
        QCOMPARE(w->Text2->text(), title);
        QCOMPARE(w->chosenFields(), fields);
        QVERIFY(w->Command1->isEnabled());

        // With no extension given, the window adds .tty, and the saved bytes must equal the loaded
        // file's bytes.
        dialogs.file(school.folder.file(QStringLiteral("نسخة")));  // no extension: .tty is added
        QTest::mouseClick(w->Command6, Qt::LeftButton);
        QCOMPARE(dialogs.calls()[1].title, QStringLiteral("حفظ قالب"));
        QCOMPARE(dialogs.calls()[1].filter, QStringLiteral("TTY|*.tty"));
        QCOMPARE(test::readBytes(school.folder.file(QStringLiteral("نسخة.tty"))), bytes);

        // overwriting asks first, under "تحذير"
        dialogs.file(original).answer(win::vbYes);
        QTest::mouseClick(w->Command6, Qt::LeftButton);
        QCOMPARE(dialogs.calls()[3].text, QStringLiteral("الملف موجود مسبقاً هل تريد الكتابه فوق الملف الموجود"));
        QCOMPARE(dialogs.calls()[3].title, QStringLiteral("تحذير"));
        QCOMPARE(test::readBytes(original), bytes);
        QVERIFY(dialogs.verifyAllAnswered());
    }

    void aFailedExportIsToldAndLeavesNothing()
    {
        // Removing sh.gif from the program folder makes the build fail. The message must name the
        // picture, case ignored, and no export or document may remain.
        test::RegisterSchool school(staff(5));
        QVERIFY(QFile::remove(school.folder.file(QStringLiteral("sh.gif"))));
        test::WordShell shell;
        ScriptedDialogs dialogs;
        export2* w = show();
        clickEntry(w->List2, QStringLiteral("اسم الموظف"));
        dialogs.answer(win::vbOK);
        QTest::mouseClick(w->Command1, Qt::LeftButton);
        QVERIFY(dialogs.verifyAllAnswered());
        QVERIFY2(dialogs.calls()[0].text.contains(QStringLiteral("Sh.gif"), Qt::CaseInsensitive),
                 qPrintable(dialogs.calls()[0].text));
        QVERIFY(!w->lastExport());
        QVERIFY(shell.files().isEmpty());
        QVERIFY(!app().loadedWindow(QStringLiteral("form44")) || !app().loadedWindow(QStringLiteral("form44"))->isVisible());
    }

    void rowsPerSheetMustBeAWholeNumber()
    {
        test::RegisterSchool school(staff(5));
        test::WordShell shell;
        ScriptedDialogs dialogs;
        export2* w = show();
        clickEntry(w->List2, QStringLiteral("اسم الموظف"));
        // Zero rows a sheet is refused with a message before any document is written.
        w->Text4->setText(QStringLiteral("0"));
        dialogs.answer(win::vbOK);
        QTest::mouseClick(w->Command1, Qt::LeftButton);
        QVERIFY(dialogs.calls()[0].text.startsWith(QStringLiteral("عدد المعلمين فى الورقة الواحدة")));
        QVERIFY(shell.files().isEmpty());
    }
};

QTEST_MAIN(TestExport2)
#include "tst_export2.moc"
