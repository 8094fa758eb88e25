// The contact and identity editor driven as the school's clerk uses it, on a
// small ministry database: lists filtered, students shown and saved (read
// back from st_student), Enter moving through the boxes, and the
// residence-permit sheet read back from its .docx in both orders, row for
// row the same as the sheet the window's own rows would give.
#include "driving.h"
#include "program_folder.h"
#include "sample.h"
#include "wordshell.h"
#include "core/app.h"
#include "core/form44.h"
#include "docx.h"
#include "platform/win/calendar.h"
#include "scripted_dialogs.h"
#include "students/kdmat.h"
#include "students/windows.h"
#include "widget_rows.h"

#include <QCheckBox>
#include <QPushButton>
#include <QScrollBar>

using namespace zan;
using namespace zan::test;
using zan::students::kdmat;
using zan::win::vbNo;
using zan::win::vbOK;
using zan::win::vbYes;

namespace {

const QString SchoolName = QStringLiteral("مدرسة النور الابتدائية");
const QString Grade1 = QStringLiteral("الاول");
const QString Grade2 = QStringLiteral("الثاني");
const QString Whole = QStringLiteral("كل المدرسة");
const QString Ahmad = QStringLiteral("احمد سالم علي الغامدي");
const QString Badr = QStringLiteral("بدر سالم علي الغامدي");
const QString Khalid = QStringLiteral("خالد سالم علي الغامدي");
const QString Saad = QStringLiteral("سعد سالم علي الغامدي");
const QString Majed = QStringLiteral("ماجد سالم علي الغامدي");
const QString Yaser = QStringLiteral("ياسر سالم علي الغامدي");
const QString Ziad = QStringLiteral("زياد سالم علي الغامدي");
const QString Ibrahim = QStringLiteral("ابراهيم سالم علي الغامدي");

// A program folder whose ministry database holds
//   grade 1 / أ: احمد (Saudi, identity), بدر (Egyptian, permit ran out in
//                1431), خالد (Yemeni, permit to 1450), two سعد (Egyptian)
//   grade 1 / ب: ماجد (Egyptian, no permit dates), ابراهيم (Egyptian, no
//                permit dates: first by name, not by class)
//   grade 2 / أ: ياسر (Yemeni, only the year 1431), زياد (no nationality)
// and a withdrawn احمد of the same name before them all.
struct Fixture {
    ProgramFolder folder;
    WordShell shell;
    QString ministry;

    Fixture()
    {
        ministry = folder.file(QStringLiteral("mbaref.mdb"));
        auto m = sample::FixtureDb::create(ministry);
        m->begin();
        m->addSchool(SchoolName);
        m->addGrade(1, Grade1, 2);
        m->addGrade(2, Grade2, 1);
        m->addGrade(3, QStringLiteral("الثالث"), 0);
        m->addClass(1, 1, QStringLiteral("أ"));
        m->addClass(1, 2, QStringLiteral("ب"));
        m->addClass(2, 1, QStringLiteral("أ"));
        auto named = [](const char* first) {
            return QStringList{QString::fromUtf8(first), QStringLiteral("سالم"), QStringLiteral("علي"),
                               QStringLiteral("الغامدي")};
        };
        m->addStudent("0999", named("احمد"), 1, 1, {{"alshobah", 2}, {"MobileNo", "0999"}, {"gnsiyah", 5}});
        m->addStudent("1002", named("بدر"), 1, 1,
                      {{"gnsiyah", 5}, {"date3_d", "1"}, {"date3_m", "2"}, {"date3_y", "1429"}, {"date4_d", "7"},
                       {"date4_m", "3"}, {"date4_y", "1431"}, {"hawihnow", 5}, {"MobileNo", "0502"}});
        m->addStudent("1001", named("احمد"), 1, 1,
                      {{"gnsiyah", 1}, {"hawihnow", 1}, {"hawihnum", "1000000001"}, {"masdar", "الرياض"},
                       {"date1_d", "10"}, {"date1_m", "5"}, {"date1_y", "1428"}, {"MobileNo", "0501"},
                       {"tel_n1", "0111"}, {"tel_n2", "0112"}, {"gribaltalib", "فهد سالم"}, {"tel_n3", "0551"}});
        m->addStudent("1003", named("خالد"), 1, 1,
                      {{"gnsiyah", 3}, {"date3_d", "05"}, {"date3_m", "06"}, {"date3_y", "1440"}, {"date4_d", "05"},
                       {"date4_m", "06"}, {"date4_y", "1450"}});
        m->addStudent("1008", named("سعد"), 1, 1,
                      {{"gnsiyah", 5}, {"date4_d", "1"}, {"date4_m", "1"}, {"date4_y", "1430"}, {"MobileNo", "0508"}});
        m->addStudent("1009", named("سعد"), 1, 1,
                      {{"gnsiyah", 5}, {"date4_d", "2"}, {"date4_m", "2"}, {"date4_y", "1449"}, {"MobileNo", "0509"}});
        m->addStudent("1004", named("ماجد"), 1, 2, {{"gnsiyah", 5}});
        m->addStudent("1011", named("ابراهيم"), 1, 2, {{"gnsiyah", 5}});
        m->addStudent("1007", named("ياسر"), 2, 1, {{"gnsiyah", 3}, {"date4_y", "1431"}});
        m->addStudent("1010", named("زياد"), 2, 1);
        m->commit();
        m->close();
        app().appSettings.ministryDbPath = ministry;
        CodeLookup& nationality = app().codes.nationalityNames;
        nationality.set(1, QStringLiteral("سعودي"));
        nationality.set(3, QStringLiteral("يمني"));
        nationality.set(5, QStringLiteral("مصري"));
        win::setTodayHook([] { return QDate(2016, 7, 28); });  // 23/10/1437
    }
    ~Fixture() { win::setTodayHook({}); }

    QString field(const QString& numberh, const QString& name) const
    {
        const db::Value v = db::Database::open(ministry)->scalar(
            QStringLiteral("SELECT %1 FROM st_student WHERE numberh = ?").arg(db::Database::quoteId(name)),
            {db::Value(numberh)});
        return v.isNull() ? QStringLiteral("<null>") : v.toText();
    }
};

QString spaced(const TextBox* d, const TextBox* m, const TextBox* y)
{
    return d->text() + QStringLiteral(" / ") + m->text() + QStringLiteral(" / ") + y->text();
}

}  // namespace

class TestKdmat : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<Fixture> m_fx;

    kdmat* open()
    {
        auto* w = qobject_cast<kdmat*>(app().showWindow(QStringLiteral("kdmat")));
        if (w) {
            w->activateWindow();
            if (!QTest::qWaitForWindowActive(w))
                qWarning("the contact window did not become active");
        }
        return w;
    }

    // The sheet's rows as the window's own rows give them: each row of the
    // list chosen in turn and its cells read off the window (the way the
    // sheet was once built, one student at a time).
    static QList<QStringList> walk(kdmat* w, bool classOrder)
    {
        ListBox* list = classOrder ? w->List2 : w->List1;
        QList<QStringList> rows;
        for (int i = 0; i < list->count(); ++i) {
            list->setListIndex(i);
            const QString grade = classOrder ? QString::number(w->shownScope().grade) : w->L2->text();
            rows << QStringList{QString::number(i + 1),
                                list->List(i),
                                grade + QStringLiteral(" / ") + w->L3->text(),
                                w->text17->text(),
                                spaced(w->Text5, w->Text6, w->Text7),
                                spaced(w->Text8, w->Text9, w->Text10)};
        }
        return rows;
    }

    static QList<QStringList> documentRows(const Docx& x)
    {
        QList<QStringList> rows;
        for (const DocxTable* t : x.tables())
            for (size_t r = 1; r < t->rows.size(); ++r)
                rows << t->rowTexts(int(r));
        return rows;
    }

private slots:
    void initTestCase()
    {
        zan::students::registerWindows(app());
    }

    void init()
    {
        m_fx = std::make_unique<Fixture>();
    }

    void cleanup()
    {
        m_fx.reset();
    }

    // ------------------------------------------------------------ load and lists

    void load()
    {
        ScriptedDialogs dialogs;
        kdmat* w = open();
        QVERIFY(w);
        QCOMPARE(w->windowTitle(), kdmat::Caption + QStringLiteral("  -  ") + SchoolName);
        QCOMPARE(items(w->Combo1), QStringList({Grade1, Grade2, Whole}));
        QCOMPARE(items(w->Combo2), QStringList({"أ", "ب", "جميع الفصول"}));
        QCOMPARE(items(w->List1), QStringList({Ahmad, Badr, Khalid, Saad, Saad}));
        QCOMPARE(items(w->List2), QStringList({Ahmad, Badr, Khalid, Saad, Saad}));
        QVERIFY(!w->List2->isVisible());
        QCOMPARE(w->Label8->text(), QStringLiteral("عدد الطلاب=5"));
        QCOMPARE(items(w->Combo3), QStringList({"بطاقة الاحوال", "حفيظة النفوس", "شهادة الميلاد", "جواز السفر",
                                                "الاقامة"}));
        // Today's Hijri date, day and month of two digits.
        QCOMPARE(w->Text11->text(), QStringLiteral("23"));
        QCOMPARE(w->Text12->text(), QStringLiteral("10"));
        QCOMPARE(w->Text13->text(), QStringLiteral("1437"));
        QCOMPARE(zan::win::calendarKind(), zan::win::CalendarKind::Hijri);
        for (QWidget* off : std::initializer_list<QWidget*>{w->Command1, w->Command2, w->ck2, w->Text11, w->HS,
                                                             w->Text18})
            QVERIFY2(!off->isEnabled(), qPrintable(off->objectName()));
        QCOMPARE(w->HS->value(), 36);
        QCOMPARE(w->HS->maximum(), 38);
    }

    void filters()
    {
        ScriptedDialogs dialogs;
        kdmat* w = open();
        // The expiry tick alone changes nothing.
        w->ck2->setChecked(true);
        w->ST();
        QCOMPARE(w->List1->count(), 5);
        w->ck2->setChecked(false);

        w->Ck->click();
        QCOMPARE(items(w->List1), QStringList({Badr, Khalid, Saad, Saad}));
        QCOMPARE(w->Label8->text(), QStringLiteral("عدد الطلاب=4"));
        QVERIFY(w->ck2->isEnabled());
        QVERIFY(w->Command1->isEnabled());
        w->ck2->click();  // expired before 23/10/1437
        QCOMPARE(items(w->List1), QStringList({Badr, Saad}));
        // A new comparison date lists again at each change.
        w->Text13->setText(QStringLiteral("1449"));
        QCOMPARE(items(w->List1), QStringList({Badr, Saad, Saad}));
        w->Text13->setText(QStringLiteral("1451"));
        QCOMPARE(items(w->List1), QStringList({Badr, Khalid, Saad, Saad}));

        choose(w->Combo1, Whole);
        QVERIFY(!w->Combo2->isEnabled());
        // ماجد has no expiry date, ياسر only its year: both count as run out.
        QCOMPARE(items(w->List1), QStringList({Ibrahim, Badr, Khalid, Saad, Saad, Majed, Yaser}));
        choose(w->Combo1, Grade2);
        QCOMPARE(items(w->List1), QStringList({Yaser}));  // زياد has no nationality
        // The year alone beats any date but one of the first years written short.
        w->Text13->setText(QStringLiteral("1"));
        QCOMPARE(items(w->List1), QStringList());
        QCOMPARE(w->Label8->text(), QStringLiteral("عدد الطلاب=0"));
        QVERIFY(!w->Command1->isEnabled());
        QVERIFY(!w->ck2->isEnabled());
        QVERIFY(w->ck2->isChecked());  // keeps its tick while off
    }

    // ------------------------------------------------------------ a student

    void showsAStudent()
    {
        ScriptedDialogs dialogs;
        kdmat* w = open();
        clickRow(w->List1, rowOf(w->List1, Ahmad));
        QCOMPARE(w->L1->text(), Ahmad);
        QCOMPARE(w->L2->text(), Grade1);
        QCOMPARE(w->L3->text(), QStringLiteral("أ"));
        QCOMPARE(w->text17->text(), QStringLiteral("سعودي"));
        QCOMPARE(w->Combo3->currentText(), QStringLiteral("بطاقة الاحوال"));
        QCOMPARE(w->Text21->text(), QStringLiteral("1000000001"));
        QCOMPARE(w->Text20->text(), QStringLiteral("الرياض"));
        QCOMPARE(spaced(w->Text24, w->Text23, w->Text19), QStringLiteral("10 / 5 / 1428"));
        // The student's own data, not the withdrawn namesake's.
        QCOMPARE(w->Text15->text(), QStringLiteral("0501"));
        QCOMPARE(w->Text1->text(), QStringLiteral("0111"));
        QCOMPARE(w->Text2->text(), QStringLiteral("0112"));
        QCOMPARE(w->Text3->text(), QStringLiteral("فهد سالم"));
        QCOMPARE(w->Text4->text(), QStringLiteral("0551"));
        QCOMPARE(spaced(w->Text8, w->Text9, w->Text10), QStringLiteral(" /  / "));
        QVERIFY(w->Command2->isEnabled());

        // Two students of one name each show their own.
        const int saad = rowOf(w->List1, Saad);
        clickRow(w->List1, saad);
        const QString first = w->Text15->text();
        clickRow(w->List1, saad + 1);
        QVERIFY(w->Text15->text() != first);
        QCOMPARE(QSet<QString>({first, w->Text15->text()}), QSet<QString>({"0508", "0509"}));

        // The class-ordered list leaves the identity boxes alone.
        clickRow(w->List1, rowOf(w->List1, Badr));
        QCOMPARE(w->Combo3->currentText(), QStringLiteral("الاقامة"));
        w->List2->setListIndex(rowOf(w->List2, Ahmad));
        QCOMPARE(w->Text15->text(), QStringLiteral("0501"));
        QCOMPARE(w->Combo3->currentText(), QStringLiteral("الاقامة"));

        // Whole school: the grade and class of the student shown.
        choose(w->Combo1, Whole);
        QVERIFY(!w->Command2->isEnabled());  // a new list: nothing to save yet
        clickRow(w->List1, rowOf(w->List1, Yaser));
        QCOMPARE(w->L2->text(), Grade2);
        QCOMPARE(w->text17->text(), QStringLiteral("يمني"));
        QCOMPARE(w->Combo3->currentIndex(), -1);  // no identity kind stored
    }

    // Every box written into its own field: each box gets a value of its
    // own, so that two fields swapped by the save show.  An emptied box
    // then leaves its field as it was.
    void save()
    {
        ScriptedDialogs dialogs;
        kdmat* w = open();
        clickRow(w->List1, rowOf(w->List1, Badr));
        const QList<QPair<TextBox*, const char*>> boxes{
            {w->Text15, "MobileNo"}, {w->Text1, "tel_n1"},   {w->Text2, "tel_n2"},     {w->Text3, "gribaltalib"},
            {w->Text4, "tel_n3"},    {w->Text5, "date3_d"},  {w->Text6, "date3_m"},    {w->Text7, "date3_y"},
            {w->Text8, "date4_d"},   {w->Text9, "date4_m"},  {w->Text10, "date4_y"},   {w->Text21, "hawihnum"},
            {w->Text20, "masdar"},   {w->Text24, "date1_d"}, {w->Text23, "date1_m"},   {w->Text19, "date1_y"}};
        const QStringList typed{"0555", "0114",  "0115", QStringLiteral("ناصر سالم"), "0556", "11",
                                "04",   "1435",  "09",   "08",                         "1452", "2000000002",
                                QStringLiteral("جدة"), "12", "06", "1428"};
        QCOMPARE(boxes.size(), 16);
        for (int i = 0; i < boxes.size(); ++i)
            boxes[i].first->setText(typed[i]);
        choose(w->Combo3, QStringLiteral("جواز السفر"));
        w->Command2->click();
        QVERIFY(dialogs.calls().isEmpty());  // saving says nothing
        for (int i = 0; i < boxes.size(); ++i)
            QCOMPARE(m_fx->field("1002", QString::fromLatin1(boxes[i].second)), typed[i]);
        QCOMPARE(m_fx->field("1002", "hawihnow"), QStringLiteral("4"));
        // Nobody else changed.
        QCOMPARE(m_fx->field("1001", "MobileNo"), QStringLiteral("0501"));
        QCOMPARE(m_fx->field("1001", "tel_n1"), QStringLiteral("0111"));
        QCOMPARE(m_fx->field("0999", "MobileNo"), QStringLiteral("0999"));
        // The list is not rebuilt by a save.
        QCOMPARE(w->List1->currentRow(), rowOf(w->List1, Badr));
        QVERIFY(w->Command2->isEnabled());

        // Every box emptied: every field keeps what it holds.
        for (const auto& [box, field] : boxes)
            box->setText(QString());
        w->Command2->click();
        for (int i = 0; i < boxes.size(); ++i)
            QCOMPARE(m_fx->field("1002", QString::fromLatin1(boxes[i].second)), typed[i]);
        QCOMPARE(m_fx->field("1002", "hawihnow"), QStringLiteral("4"));
    }

    void refusedSaveSaysSoAndKeepsTheRow()
    {
        ScriptedDialogs dialogs;
        kdmat* w = open();
        clickRow(w->List1, rowOf(w->List1, Badr));
        w->Text15->setText(QStringLiteral("0555"));
        w->Text8->setText(QStringLiteral("123"));  // more than the two characters of the field
        dialogs.answer(vbOK);
        w->Command2->click();
        QCOMPARE(dialogs.calls().size(), 1);
        QVERIFY(dialogs.calls()[0].text.startsWith(QStringLiteral("لم تحفظ بيانات الطالب")));
        QCOMPARE(m_fx->field("1002", "MobileNo"), QStringLiteral("0502"));
        QCOMPARE(m_fx->field("1002", "date4_d"), QStringLiteral("7"));
    }

    void studentGoneOrOddKind()
    {
        db::Database::open(m_fx->ministry)->execute("UPDATE st_student SET hawihnow = 7 WHERE numberh = '1003'");
        ScriptedDialogs dialogs;
        kdmat* w = open();
        clickRow(w->List1, rowOf(w->List1, Badr));
        clickRow(w->List1, rowOf(w->List1, Khalid));
        QCOMPARE(w->Combo3->currentIndex(), -1);  // a kind outside the five shows none
        // A student taken off the ministry table after the list was made.
        db::Database::open(m_fx->ministry)->execute("DELETE FROM st_student WHERE numberh = '1002'");
        dialogs.answer(vbOK);
        clickRow(w->List1, rowOf(w->List1, Badr));
        QCOMPARE(dialogs.calls().size(), 1);
        QVERIFY(!w->Command2->isEnabled());
        QCOMPARE(w->shownRow(), qint64(0));
    }

    void saveAfterTheSheetKeepsToTheShownStudent()
    {
        ScriptedDialogs dialogs;
        kdmat* w = open();
        choose(w->Combo1, Whole);
        w->Ck->click();
        clickRow(w->List1, rowOf(w->List1, Badr));
        dialogs.answer(vbYes);  // class order
        w->Command1->click();
        // The boxes still hold Badr, and saving writes Badr's row only.
        QCOMPARE(w->L1->text(), Badr);
        w->Text21->setText(QStringLiteral("2000000009"));
        w->Command2->click();
        QCOMPARE(m_fx->field("1002", "hawihnum"), QStringLiteral("2000000009"));
        QCOMPARE(m_fx->field("1002", "hawihnow"), QStringLiteral("5"));
        for (const char* other : {"1001", "1003", "1004", "1007", "1008", "1009", "1011"})
            QVERIFY2(m_fx->field(other, "hawihnum") != QStringLiteral("2000000009"), other);
        QCOMPARE(m_fx->field("1001", "hawihnow"), QStringLiteral("1"));
    }

    void enterMovesThroughTheBoxes()
    {
        ScriptedDialogs dialogs;
        kdmat* w = open();
        clickRow(w->List1, rowOf(w->List1, Ahmad));
        const QList<TextBox*> chain{w->Text15, w->Text1, w->Text2, w->Text3, w->Text4, w->Text5,
                                    w->Text6,  w->Text7, w->Text8, w->Text9, w->Text10};
        chain[0]->setFocus();
        QTRY_VERIFY(chain[0]->hasFocus());
        for (int i = 1; i < chain.size(); ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            QVERIFY2(chain[i]->hasFocus(), qPrintable(chain[i]->objectName()));
            QCOMPARE(chain[i]->selectedText(), chain[i]->text());
        }
        // The chain ends at the expiry year; other keys type as usual.
        QTest::keyClick(w->Text10, Qt::Key_Return);
        QVERIFY(w->Text10->hasFocus());
        QTest::keyClicks(w->Text10, "14");
        QCOMPARE(w->Text10->text(), QStringLiteral("14"));
        // The identity boxes are outside it.
        w->Text21->setFocus();
        QTRY_VERIFY(w->Text21->hasFocus());
        QTest::keyClick(w->Text21, Qt::Key_Return);
        QVERIFY(w->Text21->hasFocus());
        // A double click on a student enters the chain at the expiry day.
        // (press and release, then the second press the system reports as a
        // double click)
        const QPoint at = w->List1->visualItemRect(w->List1->item(1)).center();
        QTest::mouseClick(w->List1->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(w->List1->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseRelease(w->List1->viewport(), Qt::LeftButton, {}, at);
        QVERIFY(w->Text8->hasFocus());
        QCOMPARE(w->Text8->selectedText(), w->Text8->text());
    }

    void search()
    {
        ScriptedDialogs dialogs;
        kdmat* w = open();
        w->Text16->setText(QStringLiteral("خ"));
        QCOMPARE(w->List1->currentRow(), rowOf(w->List1, Khalid));
        QCOMPARE(w->L1->text(), Khalid);
        QVERIFY(w->Command2->isEnabled());
        w->Text16->setText(QString());
        QCOMPARE(w->List1->currentRow(), 0);
    }

    // ------------------------------------------------------------ permit sheet

    void sheetInBothOrders_data()
    {
        QTest::addColumn<QString>("grade");
        QTest::addColumn<int>("answer");  // 0: no question
        QTest::addColumn<bool>("classOrder");
        QTest::addColumn<QStringList>("classes");
        QTest::newRow("whole school, class order")
            << Whole << int(vbYes) << true << QStringList{"1 / أ", "1 / أ", "1 / أ", "1 / أ", "1 / ب", "1 / ب", "2 / أ"};
        QTest::newRow("whole school, alphabetical")
            << Whole << int(vbNo) << false
            << QStringList{"الاول / ب", "الاول / أ", "الاول / أ", "الاول / أ", "الاول / أ", "الاول / ب", "الثاني / أ"};
        QTest::newRow("one class: no question") << Grade1 << 0 << false
                                                << QStringList{"الاول / أ", "الاول / أ", "الاول / أ", "الاول / أ"};
    }
    void sheetInBothOrders()
    {
        QFETCH(QString, grade);
        QFETCH(int, answer);
        QFETCH(bool, classOrder);
        QFETCH(QStringList, classes);
        ScriptedDialogs dialogs;
        kdmat* w = open();
        choose(w->Combo1, grade);
        w->Ck->click();
        if (answer)
            dialogs.answer(zan::win::MsgBoxResult(answer));
        w->Command1->click();
        QVERIFY(dialogs.verifyAllAnswered());
        if (answer) {
            QCOMPARE(dialogs.calls()[0].text, kdmat::OrderQuestion);
            QCOMPARE(dialogs.calls()[0].title, kdmat::OrderTitle);
            QCOMPARE(dialogs.calls()[0].icon(), int(zan::win::vbQuestion));
        }
        QVERIFY(w->isVisible());
        QVERIFY(!app().progressWindow()->isVisible());
        const Docx x = Docx::fromFile(w->lastDocument());
        QVERIFY2(x.error.isEmpty(), qPrintable(x.error));
        QCOMPARE(int(x.tables().size()), 1);
        QCOMPARE(x.tables()[0]->rowTexts(0), QStringList({"تسلسل", "اسم الطالب", "الفصل", "الجنسية",
                                                          "تاريخ إصدار الإقامة", "تاريخ إنتهاء الإقامة"}));
        const QList<QStringList> rows = documentRows(x);
        QStringList shownClasses;
        for (const QStringList& r : rows)
            shownClasses << r.value(2);
        QCOMPARE(shownClasses, classes);
        // The same document as the window's rows give, one student at a time.
        QCOMPARE(rows, walk(w, classOrder));
        const auto headers = x.sheetHeaders();
        QStringList header;
        for (const DocxParagraph* p : headers[0])
            header << p->text;
        QVERIFY(header.contains(SchoolName));
        // the title after its own blanks while the line stays on one line of
        // the page, else centred without them (the sheet model's rule)
        const QString title = QStringLiteral("إستمارة متابعة إنتهاء إقامات غير السعوديين ");
        QVERIFY(std::any_of(headers[0].begin(), headers[0].end(), [&](const DocxParagraph* p) {
            return p->text == QString(36, ' ') + title || (p->text == title.trimmed() && p->jc == "center");
        }));
    }

    void sheetShowsWhatWasSaved()
    {
        ScriptedDialogs dialogs;
        kdmat* w = open();
        w->Ck->click();
        clickRow(w->List1, rowOf(w->List1, Badr));
        w->Text10->setText(QStringLiteral("1460"));
        w->Command2->click();
        w->Command1->click();
        const QList<QStringList> rows = documentRows(Docx::fromFile(w->lastDocument()));
        QCOMPARE(rows[0], QStringList({"1", Badr, "الاول / أ", "مصري", "1 / 2 / 1429", "7 / 3 / 1460"}));
        QCOMPARE(rows[1], QStringList({"2", Khalid, "الاول / أ", "يمني", "05 / 06 / 1440", "05 / 06 / 1450"}));
        // The window still shows the student it showed.
        QCOMPARE(w->L1->text(), Badr);
        QCOMPARE(w->shownRow(), qint64(db::Database::open(m_fx->ministry)
                                           ->scalar("SELECT rowid FROM st_student WHERE numberh = '1002'")
                                           .toInt()));
    }

    void sheetPages_data()
    {
        QTest::addColumn<int>("students");
        QTest::addColumn<int>("perSheet");
        QTest::addColumn<QList<int>>("tableRows");
        QTest::newRow("10 on one sheet") << 10 << 36 << QList<int>{11};
        QTest::newRow("40 with 36 a sheet") << 40 << 36 << QList<int>{37, 5};
        QTest::newRow("37 with 36 a sheet") << 37 << 36 << QList<int>{37, 2};
        QTest::newRow("20 with 15 a sheet") << 20 << 15 << QList<int>{16, 6};
        QTest::newRow("77 with 38 a sheet") << 77 << 38 << QList<int>{39, 39, 2};
    }
    void sheetPages()
    {
        QFETCH(int, students);
        QFETCH(int, perSheet);
        QFETCH(QList<int>, tableRows);
        {
            auto m = sample::FixtureDb::open(m_fx->ministry);
            m->begin();
            m->execute("DELETE FROM st_student WHERE alsaf = 2");
            for (int i = 0; i < students; ++i)
                m->addStudent(QString::number(5000 + i), {"طالب", "رقم", QString::number(100 + i), "x"}, 2, 1,
                              {{"gnsiyah", 5}, {"date4_y", "1431"}});
            m->commit();
        }
        ScriptedDialogs dialogs;
        kdmat* w = open();
        choose(w->Combo1, Grade2);
        w->Ck->click();
        QCOMPARE(w->List1->count(), students);
        w->HS->setValue(perSheet);
        QCOMPARE(w->Text18->text(), QString::number(perSheet));
        w->Command1->click();  // one class: no question
        const Docx x = Docx::fromFile(w->lastDocument());
        QList<int> rows;
        for (const DocxTable* t : x.tables())
            rows << int(t->rows.size());
        QCOMPARE(rows, tableRows);
        QCOMPARE(x.pageBreaks(), int(tableRows.size()) - 1);
        QCOMPARE(documentRows(x).last().value(0), QString::number(students));
    }
};

QTEST_MAIN(TestKdmat)
#include "tst_kdmat.moc"
