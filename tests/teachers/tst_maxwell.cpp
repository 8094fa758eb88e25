// The courses and performance window on a staff register: the names listed,
// the notes of the first trimmed match shown, and "موافق" writing the
// trimmed boxes into every row whose stored name is the chosen one, so that
// a name stored with outer blanks is shown but never written (and the
// window says so).
#include "teachers/maxwell.h"

#include "core/controls.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>

#include "scripted_dialogs.h"
#include "teachers_school.h"
#include "widget_rows.h"

using namespace zan;
using teachers::maxwell;
using test::ScriptedDialogs;
using test::StaffRow;

class TestMaxwell : public QObject {
    Q_OBJECT

    static maxwell* show() { return qobject_cast<maxwell*>(app().showWindow(maxwell::windowName())); }

    static QStringList notes(test::RegisterSchool& school)
    {
        return test::tableRows(*school.db(), QStringLiteral("SELECT \"اسم الموظف\", \"الاداء الوظيفي\", \"الدورات\" "
                                                            "FROM \"سجل الموظفين\""));
    }

private slots:
    void showsTheFirstTrimmedMatch()
    {
        test::RegisterSchool school({{QStringLiteral("خالد سعد"), QStringLiteral("1"), QStringLiteral("الحاسب"),
                                      QStringLiteral("ممتاز")},
                                     {QStringLiteral("احمد علي "), QStringLiteral("2"), QStringLiteral("ادارة الصف"),
                                      QStringLiteral("جيد جدا")},
                                     {QStringLiteral("احمد علي"), QStringLiteral("3"), QStringLiteral("اخرى"),
                                      QStringLiteral("جيد")}});
        maxwell* w = show();
        QVERIFY(w && w->isVisible());
        QCOMPARE(test::items(w->List1).size(), 3);
        QCOMPARE(w->List1->ListIndex(), 0);
        w->List1->setListIndex(test::items(w->List1).indexOf(QStringLiteral("احمد علي")));
        QCOMPARE(w->Text1->text(), QStringLiteral("جيد جدا"));  // the first row, stored with a blank
        QCOMPARE(w->Text2->toPlainText(), QStringLiteral("ادارة الصف"));
        QTest::mouseClick(w->Command4, Qt::LeftButton);
        QVERIFY(!w->isVisible());
    }

    void saveWritesEveryRowOfTheStoredName_data()
    {
        QTest::addColumn<QStringList>("names");      // the register's names, in table order
        QTest::addColumn<QString>("chosen");         // the list entry chosen
        QTest::addColumn<QStringList>("written");    // "1" for each row that gets the notes
        QTest::addColumn<bool>("told");              // the window says nothing was saved
        QTest::newRow("one name") << QStringList{"خالد سعد", "احمد علي"} << "احمد علي" << QStringList{"0", "1"} << false;
        QTest::newRow("namesakes both") << QStringList{"احمد علي", "خالد سعد", "احمد علي"} << "احمد علي"
                                        << QStringList{"1", "0", "1"} << false;
        QTest::newRow("a trailing blank matches nothing")
            << QStringList{"احمد علي ", "خالد سعد"} << "احمد علي " << QStringList{"0", "0"} << true;
        QTest::newRow("leading blanks match nothing")
            << QStringList{"  احمد علي", "خالد سعد"} << "  احمد علي" << QStringList{"0", "0"} << true;
        QTest::newRow("the untrimmed one is left out")
            << QStringList{"احمد علي ", "احمد علي"} << "احمد علي" << QStringList{"0", "1"} << false;
    }
    void saveWritesEveryRowOfTheStoredName()
    {
        QFETCH(QStringList, names);
        QFETCH(QString, chosen);
        QFETCH(QStringList, written);
        QFETCH(bool, told);
        QList<StaffRow> staff;
        for (int i = 0; i < names.size(); ++i)
            staff << StaffRow{names[i], QString::number(i + 1), QStringLiteral("قديم"), QStringLiteral("قديم")};
        test::RegisterSchool school(staff);
        ScriptedDialogs dialogs;
        maxwell* w = show();
        QVERIFY(w->List1->setListIndex(test::items(w->List1).indexOf(chosen)));
        w->Text1->setText(QStringLiteral("  ممتاز (97) "));
        w->Text2->setPlainText(QStringLiteral(" دورة التعلم النشط\nدورة الحاسب  "));
        if (told)
            dialogs.answer(win::vbOK);
        QTest::mouseClick(w->Command2, Qt::LeftButton);
        QVERIFY(dialogs.verifyAllAnswered());
        const QStringList rows = notes(school);
        for (int i = 0; i < names.size(); ++i) {
            const QString expected = written[i] == QStringLiteral("1")
                                         ? names[i] + QStringLiteral("|ممتاز (97)|دورة التعلم النشط\r\nدورة الحاسب")
                                         : names[i] + QStringLiteral("|قديم|قديم");
            QCOMPARE(rows[i], expected);
        }
    }
};

QTEST_MAIN(TestMaxwell)
#include "tst_maxwell.moc"
