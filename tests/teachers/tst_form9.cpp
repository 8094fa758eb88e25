// The individual teacher sheets: the shipped sheets listed, ticks set by a
// double click, one report run per ticked teacher on a print table holding
// that teacher's register row alone (read back from the rendered PDFs), the
// designer started on the chosen sheet, and the back button unloading.
#include "teachers/form9.h"

#include "core/controls.h"
#include "platform/report/control.h"
#include "platform/report/document.h"
#include "platform/report/preview.h"


#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

#include "pdf_text.h"
#include "recorded_shell.h"
#include "scripted_dialogs.h"
#include "teachers_school.h"
#include "widget_rows.h"

using namespace zan;
using teachers::form9;
using test::StaffRow;

namespace {

const QList<StaffRow> kStaff{
    {QStringLiteral("سعد علي القحطاني"), QStringLiteral("1044556677"), QStringLiteral("دورة التعلم النشط 1429هـ"),
     QStringLiteral("ممتاز (97)")},
    {QStringLiteral("فهد صالح العتيبي"), QStringLiteral("1099887766"), QStringLiteral("دورة ادارة الصف 1430هـ"),
     QStringLiteral("جيد جدا (86)")},
    {QStringLiteral("ماجد عمر الحربي"), QStringLiteral("1011223344")},
};

}  // namespace

class TestForm9 : public QObject {
    Q_OBJECT

    static form9* show() { return qobject_cast<form9*>(app().showWindow(form9::windowName())); }

private slots:
    void cleanup() { report::ReportPreview::closeAll(); }

    void listsTheSheetsAndTheStaff()
    {
        test::RegisterSchool school(kStaff);
        form9* w = show();
        QVERIFY(w && w->isVisible());
        QCOMPARE(test::items(w->File1), QStringList({"$الدورات والاداء الوظيفي.rpt", "$بطاقة بيانات معلم.rpt"}));
        QVERIFY(w->cr->reportFileName().endsWith(QStringLiteral("afrade\\$الدورات والاداء الوظيفي.rpt")));
        QStringList names;
        for (const StaffRow& s : kStaff)
            names << s.name;
        std::sort(names.begin(), names.end(), ListBox::lessThan);
        QCOMPARE(test::items(w->List1), names);
        QVERIFY(w->Option1->isChecked());
        QCOMPARE(w->List1->checkedCount(), 0);

        // nothing ticked: nothing runs
        QTest::mouseClick(w->Command10, Qt::LeftButton);
        QVERIFY(w->cr->runs().isEmpty());

        // a double click ticks all when the first is ticked, else unticks all
        w->List1->setSelected(0, true);
        w->List1_DblClick();
        QCOMPARE(w->List1->checkedCount(), 3);
        QCOMPARE(w->List1->ListIndex(), 0);
        w->List1->setSelected(0, false);
        w->List1_DblClick();
        QCOMPARE(w->List1->checkedCount(), 0);

        // back: hidden and unloaded
        QTest::mouseClick(w->Command7, Qt::LeftButton);
        QTRY_VERIFY(!app().loadedWindow(form9::windowName()));
    }

    void printsOneSheetPerTickedTeacher()
    {
        test::RegisterSchool school(kStaff);
        form9* w = show();
        QVERIFY(w->File1->setListIndex(1));  // the record card
        const QStringList names = test::items(w->List1);
        const int saad = names.indexOf(kStaff[0].name), fahd = names.indexOf(kStaff[1].name);
        w->List1->setSelected(saad, true);
        w->List1->setSelected(fahd, true);
        QStringList pdfs;
        connect(w->cr, &report::ReportControl::finished, this, [&](bool ok) {
            QVERIFY(ok);
            // the print table holds the one teacher of this run
            QCOMPARE(school.db()->scalar(QStringLiteral("SELECT COUNT(*) FROM \"طباعة منفردة\"")).toInt(), 1);
            const QString pdf = school.folder.file(QStringLiteral("run%1.pdf").arg(pdfs.size()));
            w->cr->lastDocument()->writePdf(pdf);
            pdfs << pdf;
        });
        QTest::mouseClick(w->Command10, Qt::LeftButton);
        QCOMPARE(w->cr->runs().size(), 2);
        QCOMPARE(pdfs.size(), 2);
        // in the list's order
        const QList<StaffRow> printed = saad < fahd ? QList<StaffRow>{kStaff[0], kStaff[1]}
                                                    : QList<StaffRow>{kStaff[1], kStaff[0]};
        for (int i = 0; i < 2; ++i) {
            const QString text = test::pdfPages(pdfs[i]).join(QLatin1Char('\n'));
            QVERIFY2(text.contains(printed[i].civil), qPrintable(text));
            QVERIFY(!text.contains(printed[1 - i].civil));
            QVERIFY(w->cr->runs()[i].text.contains(printed[i].name));
            QVERIFY(w->cr->runs()[i].text.contains(printed[i].performance));
            QVERIFY(!w->cr->runs()[i].text.contains(printed[1 - i].name));
        }
        const QStringList log = w->cr->logLines();
        QVERIFY(log.contains(QStringLiteral("Destination=0")));
        QVERIFY(log.contains(QStringLiteral("WindowTop=-5")));
        QCOMPARE(log.filter(QStringLiteral("Action=1")).size(), 2);

        // the last teacher's row stays until the next print
        QCOMPARE(school.db()->scalar(QStringLiteral("SELECT \"رقم السجل المدني\" FROM \"طباعة منفردة\"")).toText(),
                 printed[1].civil);
    }

    // Every teacher ticked and no printer: the first run fails and says so,
    // once; the press runs nothing after it.
    void noPrinterStopsThePress()
    {
        test::RegisterSchool school(kStaff);
        test::ScriptedDialogs dialogs;
        form9* w = show();
        w->Option2->click();
        w->List1->setSelected(0, true);
        w->List1_DblClick();
        QCOMPARE(w->List1->checkedCount(), 3);
        {
            const test::NoPrinter noPrinter;
            dialogs.answer(win::vbOK);
            QTest::mouseClick(w->Command10, Qt::LeftButton);
        }
        QCOMPARE(w->cr->runs().size(), 1);
        QVERIFY(!w->cr->runs().first().ok());
        QCOMPARE(dialogs.calls().size(), 1);
        QVERIFY2(dialogs.calls().first().text.contains(QStringLiteral("لا توجد طابعة")),
                 qPrintable(dialogs.calls().first().text));
        QVERIFY(dialogs.verifyAllAnswered());
    }

    void theDesignerOpensTheChosenSheet()
    {
        test::RegisterSchool school(kStaff);
        test::RecordedShell shell;
        form9* w = show();
        QTest::mouseClick(w->Command8, Qt::LeftButton);
        QCOMPARE(shell.openedAsText().size(), 1);
        QVERIFY(shell.openedAsText()[0].endsWith(QStringLiteral("/afrade/$الدورات والاداء الوظيفي.rpt")));
    }
};

QTEST_MAIN(TestForm9)
#include "tst_form9.moc"
