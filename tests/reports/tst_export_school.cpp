// The student list export in the whole program: a sample school started,
// its working databases rebuilt from the main window, the export window
// shown by its name, and the first class exported.  The document must hold
// the class's students as the rebuild wrote them.
#include "core/app.h"
#include "core/controls.h"
#include "platform/db/db.h"
#include "reports/export.h"
#include "reports/windows.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QtTest>

#include "program_main.h"
#include "docx.h"
#include "program_folder.h"
#include "sample.h"
#include "scripted_dialogs.h"
#include "wordshell.h"

using namespace zan;
using zan::test::Docx;
using zan::test::ProgramFolder;
using zan::test::SampleSchool;
using zan::test::ScriptedDialogs;

class TestExportSchool : public QObject {
    Q_OBJECT

private slots:
    void exportsARebuiltClass()
    {
        SampleSchool school(ProgramFolder::oneSchool(30));
        zan::studentreports::registerWindows(app());
        zan::test::WordShell shell;
        ScriptedDialogs dialogs;
        QVERIFY(school.open());  // the main window open, the school rebuilt

        auto* w = qobject_cast<zan::studentreports::ExportWindow*>(app().showWindow(QStringLiteral("export")));
        QVERIFY(w && w->isVisible());
        const QString grade = app().gradeClassNames.grade(1);
        const QString cls = app().gradeClassNames.get(1, 1);
        QCOMPARE(w->Combo1->currentText(), grade);
        QCOMPARE(w->Combo2->currentText(), cls);
        QVERIFY(!w->Text1->text().isEmpty());  // the school's name, from school.mdb

        const QStringList fields{QStringLiteral("اسم الطالب"), QStringLiteral("رقم الطالب"),
                                 QStringLiteral("تاريخ الميلاد"), QStringLiteral("الجنسية"), QStringLiteral("حالة القيد")};
        for (const QString& f : fields) {
            QListWidgetItem* item = w->List2->findItems(f, Qt::MatchExactly).value(0);
            QVERIFY2(item, qPrintable(f));
            QTest::mouseClick(w->List2->viewport(), Qt::LeftButton, {}, w->List2->visualItemRect(item).center());
        }
        QTest::mouseClick(w->Command1, Qt::LeftButton);
        QVERIFY(dialogs.verifyAllAnswered());

        // The class's list as the rebuild wrote it, in table order.
        auto d = db::Database::open(school.school(grade + QLatin1Char('-') + cls + QStringLiteral(".mdb")),
                                    db::Database::Mode::ReadOnly);
        auto rs = d->openRecordset(QStringLiteral("NAME"));
        QList<QStringList> stored;
        for (rs->moveFirst(); !rs->eof(); rs->moveNext()) {
            QStringList row;
            for (const QString& f : fields)
                row << rs->field(f).toText();
            stored << row;
        }
        QCOMPARE(stored.size(), 30);

        const Docx x = Docx::fromFile(w->lastDocument());
        QVERIFY2(x.error.isEmpty(), qPrintable(x.error));
        QCOMPARE(int(x.tables().size()), 1);
        const auto& t = *x.tables().front();
        QCOMPARE(t.rowTexts(0), fields);
        QCOMPARE(int(t.rows.size()), 31);
        const QRegularExpression dayMonthYear(QStringLiteral("^\\d{1,2}/\\d{1,2}/\\d{4}$"));
        for (int r = 1; r <= 30; ++r) {
            const QStringList cells = t.rowTexts(r);
            const QStringList& row = stored[r - 1];
            QCOMPARE(cells[0], row[0]);
            QCOMPARE(cells[1], row[1]);
            QVERIFY2(dayMonthYear.match(cells[2]).hasMatch(), qPrintable(cells[2]));
            QVERIFY(row[2].endsWith(cells[2].section(QLatin1Char('/'), 0, 0)));  // the day, now first
            QCOMPARE(cells[3], row[3]);
            QCOMPARE(cells[4], row[4]);
        }
        const auto headers = x.sheetHeaders();
        QVERIFY(headers.front()[6]->text.endsWith(QStringLiteral(" ") + grade + QStringLiteral(" / ") + cls));
    }
};

ZAN_TEST_MAIN(TestExportSchool)
#include "tst_export_school.moc"
