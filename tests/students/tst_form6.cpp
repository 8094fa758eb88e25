// The student groups window driven as the school's staff use it: a small
// school folder (groupsfixture.h), the kind buttons, the boxes and lists
// clicked, the check boxes ticked, message boxes answered by the scripted
// dialog service; the group databases read back.
#include "program_main.h"
#include "groupsfixture.h"
#include "scripted_dialogs.h"

#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>

using namespace zan;
using namespace zan::test;
using zan::students::Form6;
using zan::students::GroupKind;

namespace {

// Ticks (or unticks) the row of a check-box list that reads `text`, by
// clicking its check box.
void tick(ListBox* list, const QString& text)
{
    // Looks up the row whose whole text equals `text`; when none matches, the check fails with
    // that text as its message, and the failure returns only from this helper, so callers that go
    // on must test QTest::currentTestFailed.
    const auto found = list->findItems(text, Qt::MatchExactly);
    QVERIFY2(!found.isEmpty(), qPrintable(text));
    QListWidgetItem* item = found.first();
    // visualItemRect gives viewport coordinates for the row only as it is currently scrolled, so
    // the row is brought into view first and the click lands on it.
    list->scrollToItem(item);
    const QRect rect = list->visualItemRect(item);
    // The state before the click is kept so the last check can prove that the click toggled the
    // box.
    const bool was = item->checkState() == Qt::Checked;
    // The check box stands at the start of the row: its right end in a
    // right-to-left list.
    const int x = list->isRightToLeft() ? rect.right() - 10 : rect.left() + 10;
    // Clicks at the row's vertical middle, 10 pixels in from its leading edge. In a left-to-right
    // row whose rect starts at x 0, that is x 10.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, QPoint(x, rect.center().y()));
    // Because the expected state is the opposite of the old one, calling this on a ticked row
    // unticks it. tickAllByDoubleClick and the "mark" steps rely on this.
    QCOMPARE(item->checkState() == Qt::Checked, !was);
}

void doubleClickFirstRow(ListBox* list)
{
    // Double-clicks the middle of List1's first row; tickAllByDoubleClick checks what this does to
    // the tick marks of the whole list.
    const QPoint at = list->visualItemRect(list->item(0)).center();
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
}

// Takes the list by value and returns it sorted, so database rows can be compared with expected
// rows whose order does not matter.
QStringList sorted(QStringList l)
{
    l.sort();
    return l;
}

// Collects, in list order, the text of every row that the list's own Selected reports as ticked.
QStringList ticked(const ListBox* list)
{
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        if (list->Selected(i))
            out << list->List(i);
    return out;
}

// Gives the database file name that the kind's table entry holds. Tests pass it to
// GroupsSchool::rows and match it against the end of Data2's database path.
QString dbFile(GroupKind k)
{
    return students::groupKind(k).database;
}

}  // namespace

// Qt Test case for the student groups window. Each private slot is one test, the _data slots feed
// their table-driven twins, and every test opens a fresh fixture school through open().
class TestForm6 : public QObject {
    Q_OBJECT

    std::unique_ptr<GroupsSchool> m_school;

    // Builds a new fixture school and replaces any earlier one. The optional seed callback
    // receives the school before the window opens, so a test can add a student or remove a
    // database first. The result can be null, so every caller checks it.
    Form6* open(const std::function<void(GroupsSchool&)>& seed = {})
    {
        m_school = std::make_unique<GroupsSchool>();
        return m_school->open(seed);
    }

    // Runs one step of a case (see rules_data).
    void step(Form6* w, const QString& s)
    {
        // The verb is the first word, and the argument is everything after the first space. This
        // keeps argument text that contains blanks whole: "group X Y" gives the verb "group" and
        // the argument "X Y".
        const QString verb = s.section(QLatin1Char(' '), 0, 0);
        const QString arg = s.section(QLatin1Char(' '), 1);
        // Any kind argument other than guidance or societies selects exam committees. The other
        // verbs drive the grade, class and group boxes (Combo1 to Combo3), tick roster rows
        // (List1), mark member rows (List2), and press add (Command2) or remove (Command1).
        if (verb == u"kind")
            click(kindButton(w, arg == u"guidance" ? GroupKind::Guidance
                                 : arg == u"societies" ? GroupKind::Societies : GroupKind::ExamCommittees));
        else if (verb == u"grade")
            choose(w->Combo1, arg);
        else if (verb == u"class")
            choose(w->Combo2, arg);
        else if (verb == u"group")
            choose(w->Combo3, arg);
        else if (verb == u"tick")
            tick(w->List1, arg);
        else if (verb == u"add")
            click(w->Command2);
        else if (verb == u"mark")
            tick(w->List2, arg);
        else if (verb == u"remove")
            click(w->Command1);
        else
            QFAIL(qPrintable(QStringLiteral("unknown step ") + s));
    }

private slots:
    // Qt Test calls this after each test function, and after each row of a data-driven one, so the
    // next open() never sees the previous test's school.
    void cleanup()
    {
        m_school.reset();
    }

    // ------------------------------------------------------------ load

    void opensInExamCommittees()
    {
        // The scripted dialog service exists before the window opens, so any message box raised
        // while loading is recorded. The last check requires that there are none.
        ScriptedDialogs dialogs;
        Form6* w = open();
        QVERIFY(w);
        // The window starts on exam committees, and its three title labels all carry that kind's
        // title.
        QCOMPARE(w->kind(), GroupKind::ExamCommittees);
        QCOMPARE(w->Label4->text(), QStringLiteral("لجان الاختبارات"));
        QCOMPARE(w->Label6->text(), QStringLiteral("لجان الاختبارات"));
        QCOMPARE(w->Label7->text(), QStringLiteral("لجان الاختبارات"));
        // Both data sources point at the exam committees database; the path ends in a backslash
        // followed by the file name.
        QVERIFY(w->Data2.databaseName.endsWith(QStringLiteral("\\gma1.mdb")));
        QVERIFY(w->Data3.databaseName.endsWith(QStringLiteral("\\gma1.mdb")));
        // The members tab is the current page and the printing page is hidden. All three tab
        // captions are empty.
        QCOMPARE(w->SSTab1->Tab(), int(Form6::MembersTab));
        QVERIFY(w->Page[Form6::MembersTab]->isVisible());
        QVERIFY(!w->Page[Form6::PrintingTab]->isVisible());
        for (int i = 0; i < 3; ++i)
            QCOMPARE(w->SSTab1->TabCaption(i), QString());

        // The grade and class boxes of the members tab and the printing tab are filled from the
        // same lists. The roster holds only the first class's students who are not yet in a
        // committee.
        QCOMPARE(items(w->Combo1), QStringList({Grade1, Grade2}));
        QCOMPARE(items(w->Combo5), QStringList({Grade1, Grade2}));
        QCOMPARE(items(w->Combo2), QStringList({ClassA, ClassB}));
        QCOMPARE(items(w->Combo4), QStringList({ClassA, ClassB}));
        QCOMPARE(items(w->List1), QStringList({Ahmad, Badr, Khalid}));
        // The group box, the printing tab's group box and the groups tab list all show the same
        // committees. The first committee is chosen, and its one seeded member is listed.
        QCOMPARE(items(w->Combo3), QStringList({QStringLiteral("لجنة 1"), QStringLiteral("لجنة 2")}));
        QCOMPARE(items(w->Combo6), items(w->Combo3));
        QCOMPARE(items(w->List3), items(w->Combo3));
        QCOMPARE(w->Combo3->currentText(), QStringLiteral("لجنة 1"));
        QCOMPARE(items(w->List2), QStringList({Saad}));
        // The count label shows the member count; other tests build this text with
        // Form6::countText instead of a literal.
        QCOMPARE(w->Label5->text(), QStringLiteral("عدد الطلاب فى المجموعة   1"));
        // Text4 carries the school name from the fixture.
        QCOMPARE(w->Text4->text(), SchoolName);
        QVERIFY(dialogs.calls().isEmpty());
    }

    // One row per kind, giving its title, its two groups in list order, and the seeded members of
    // its first group.
    void kindButtons_data()
    {
        QTest::addColumn<GroupKind>("kind");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QStringList>("groups");
        QTest::addColumn<QStringList>("members");
        QTest::newRow("guidance") << GroupKind::Guidance << QStringLiteral("ارشـــــــاد")
                                  << QStringList{QStringLiteral("التأخر الدراسي"), QStringLiteral("الموهوبين")}
                                  << QStringList{Saad};
        QTest::newRow("societies") << GroupKind::Societies << QStringLiteral("جمعيــــــات")
                                   << QStringList{QStringLiteral("الكشافة"), QStringLiteral("المكتبة")}
                                   << QStringList{Majid};
        QTest::newRow("exam committees") << GroupKind::ExamCommittees << QStringLiteral("لجان الاختبارات")
                                         << QStringList{QStringLiteral("لجنة 1"), QStringLiteral("لجنة 2")}
                                         << QStringList{Saad};
    }

    // Each kind is reached by pressing its button and is checked for labels, colour, database and
    // lists.
    void kindButtons()
    {
        QFETCH(GroupKind, kind);
        QFETCH(QString, title);
        QFETCH(QStringList, groups);
        QFETCH(QStringList, members);
        ScriptedDialogs dialogs;
        Form6* w = open();
        QVERIFY(w);
        click(w->Command15);  // away first, so the exam committees are chosen anew
        click(kindButton(w, kind));
        QCOMPARE(w->kind(), kind);
        QCOMPARE(w->Label4->text(), title);
        QCOMPARE(w->Label6->text(), title);
        QCOMPARE(w->Label7->text(), title);
        // The title label's background colour comes from the kind's table entry, not a fixed
        // value.
        QCOMPARE(w->Label4->palette().color(QPalette::Window), students::groupKind(kind).colour);
        QVERIFY(kindButton(w, kind)->isChecked());
        // Data2 is reopened on the chosen kind's database file.
        QVERIFY(w->Data2.databaseName.endsWith(u'\\' + dbFile(kind)));
        QCOMPARE(items(w->List3), groups);
        QCOMPARE(items(w->Combo3), groups);
        QCOMPARE(items(w->Combo6), groups);
        QCOMPARE(items(w->List2), members);
        // The count label follows the number of members in the chosen kind's first group.
        QCOMPARE(w->Label5->text(), Form6::countText(int(members.size())));
        // The roster of the first class, by the kind's rule.
        QCOMPARE(items(w->List1), QStringList({Ahmad, Badr, Khalid}));
    }

    // ------------------------------------------------------------ the two rules

    void rules_data()
    {
        // Each row is a script of steps run on a freshly opened window, followed by the expected
        // rows of the "gma" table as name|class|group, the final roster in List1 and the final
        // member list in List2.
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QStringList>("memberships");  // name|class|group, any order
        QTest::addColumn<QStringList>("roster");       // List1 at the end
        QTest::addColumn<QStringList>("members");      // List2 at the end

        // c1 and c2 are the exam committees and g1 and g2 the guidance groups. a and b are class
        // keys in the grade-hyphen-class form that membership rows store, for example Grade1 + "-"
        // + ClassA.
        const QString c1 = QStringLiteral("لجنة 1"), c2 = QStringLiteral("لجنة 2");
        const QString g1 = QStringLiteral("التأخر الدراسي"), g2 = QStringLiteral("الموهوبين");
        const QString a = Grade1 + QStringLiteral("-") + ClassA, b = Grade1 + QStringLiteral("-") + ClassB;
        // Builds an expected row in the same pipe-joined form that GroupsSchool::rows returns.
        const auto row = [](const QString& n, const QString& c, const QString& g) { return n + u'|' + c + u'|' + g; };

        // Adding two ticked students stores both under the first committee with class a. They
        // leave the roster, leaving Badr, and join the seeded Saad in the member list.
        QTest::newRow("exams: add")
            << QStringList{QStringLiteral("tick ") + Ahmad, QStringLiteral("tick ") + Khalid, QStringLiteral("add")} << dbFile(GroupKind::ExamCommittees)
            << QStringList{row(Saad, b, c1), row(Ahmad, a, c1), row(Khalid, a, c1)} << QStringList{Badr}
            << QStringList{Ahmad, Khalid, Saad};
        // Once added to the first committee, Ahmad is left off the roster when the class is chosen
        // again, even with the second committee showing. No second row is written: one exam
        // committee per student.
        QTest::newRow("exams: add again")
            << QStringList{QStringLiteral("tick ") + Ahmad, QStringLiteral("add"), QStringLiteral("class ") + ClassA, QStringLiteral("group ") + c2}
            << dbFile(GroupKind::ExamCommittees) << QStringList{row(Saad, b, c1), row(Ahmad, a, c1)}
            << QStringList{Badr, Khalid} << QStringList{};
        // Removing a marked member deletes his row and puts him back on the roster, so the table
        // and both lists end as they were opened.
        QTest::newRow("exams: remove")
            << QStringList{QStringLiteral("tick ") + Ahmad, QStringLiteral("add"), QStringLiteral("mark ") + Ahmad, QStringLiteral("remove")}
            << dbFile(GroupKind::ExamCommittees) << QStringList{row(Saad, b, c1)} << QStringList{Ahmad, Badr, Khalid}
            << QStringList{Saad};
        // Remove and then add again moves a student between committees; only the row under c2
        // remains.
        QTest::newRow("exams: move to another group")
            << QStringList{QStringLiteral("tick ") + Ahmad, QStringLiteral("add"), QStringLiteral("mark ") + Ahmad, QStringLiteral("remove"),
                           QStringLiteral("group ") + c2, QStringLiteral("tick ") + Ahmad, QStringLiteral("add")}
            << dbFile(GroupKind::ExamCommittees) << QStringList{row(Saad, b, c1), row(Ahmad, a, c2)}
            << QStringList{Badr, Khalid} << QStringList{Ahmad};
        // Fahd from the first grade's class B joins the first committee. The second grade's first
        // class, which also has a Fahd, then lists only Majid: the roster leaves out every student
        // whose name a committee holds.
        QTest::newRow("exams: namesakes in two classes")
            << QStringList{QStringLiteral("class ") + ClassB, QStringLiteral("tick ") + Fahd, QStringLiteral("add"), QStringLiteral("grade ") + Grade2}
            << dbFile(GroupKind::ExamCommittees) << QStringList{row(Saad, b, c1), row(Fahd, b, c1)}
            << QStringList{Majid} << QStringList{Saad, Fahd};
        // Guidance allows several groups: Ahmad is stored under both g1 and g2. He stays on the
        // roster after each add, so he can be ticked again.
        QTest::newRow("guidance: several groups")
            << QStringList{QStringLiteral("kind guidance"), QStringLiteral("tick ") + Ahmad, QStringLiteral("add"), QStringLiteral("group ") + g2,
                           QStringLiteral("grade ") + Grade1, QStringLiteral("tick ") + Ahmad, QStringLiteral("tick ") + Badr, QStringLiteral("add")}
            << dbFile(GroupKind::Guidance)
            << QStringList{row(Saad, b, g1), row(Ahmad, a, g1), row(Ahmad, a, g2), row(Badr, a, g2)}
            << QStringList{Ahmad, Badr, Khalid} << QStringList{Ahmad, Badr};
        // Adding the same student to the same guidance group twice still leaves a single row and a
        // single entry in the member list.
        QTest::newRow("guidance: add again")
            << QStringList{QStringLiteral("kind guidance"), QStringLiteral("tick ") + Ahmad, QStringLiteral("add"), QStringLiteral("tick ") + Ahmad,
                           QStringLiteral("add")}
            << dbFile(GroupKind::Guidance) << QStringList{row(Saad, b, g1), row(Ahmad, a, g1)}
            << QStringList{Ahmad, Badr, Khalid} << QStringList{Ahmad, Saad};
        // After the add, choosing the class lists only Badr and Khalid, while the grade choice in
        // the rows above leaves Ahmad on the roster. For guidance, the class box drops students
        // who are in any group.
        QTest::newRow("guidance: the class box lists students in no group")
            << QStringList{QStringLiteral("kind guidance"), QStringLiteral("tick ") + Ahmad, QStringLiteral("add"), QStringLiteral("class ") + ClassA}
            << dbFile(GroupKind::Guidance) << QStringList{row(Saad, b, g1), row(Ahmad, a, g1)}
            << QStringList{Badr, Khalid} << QStringList{Ahmad, Saad};
        // Removing Ahmad from g2 deletes only that row; his g1 row stays. The member list of g2
        // ends empty.
        QTest::newRow("guidance: remove from one group of two")
            << QStringList{QStringLiteral("kind guidance"), QStringLiteral("tick ") + Ahmad, QStringLiteral("add"), QStringLiteral("group ") + g2,
                           QStringLiteral("grade ") + Grade1, QStringLiteral("tick ") + Ahmad, QStringLiteral("add"), QStringLiteral("mark ") + Ahmad,
                           QStringLiteral("remove")}
            << dbFile(GroupKind::Guidance) << QStringList{row(Saad, b, g1), row(Ahmad, a, g1)}
            << QStringList{Ahmad, Badr, Khalid} << QStringList{};
        // Societies follow the one-group rule: after Fahd joins the first society, the second
        // grade's first class has no one left, since Majid is seeded there.
        QTest::newRow("societies: add")
            << QStringList{QStringLiteral("kind societies"), QStringLiteral("grade ") + Grade2, QStringLiteral("tick ") + Fahd, QStringLiteral("add")}
            << dbFile(GroupKind::Societies)
            << QStringList{row(Majid, Grade2 + QStringLiteral("-") + ClassA, QStringLiteral("الكشافة")),
                           row(Fahd, Grade2 + QStringLiteral("-") + ClassA, QStringLiteral("الكشافة"))}
            << QStringList{} << QStringList{Fahd, Majid};
    }

    void rules()
    {
        QFETCH(QStringList, steps);
        QFETCH(QString, file);
        QFETCH(QStringList, memberships);
        QFETCH(QStringList, roster);
        QFETCH(QStringList, members);
        ScriptedDialogs dialogs;
        Form6* w = open();
        QVERIFY(w);
        // Steps run in order. The run stops at the first failed one, because a failed check inside
        // a helper returns only from that helper.
        for (const QString& s : steps) {
            step(w, s);
            if (QTest::currentTestFailed())
                return;
        }
        // Sorting both sides makes the comparison independent of the order in which the database
        // returns rows.
        QCOMPARE(sorted(m_school->rows(file, QStringLiteral("gma"))), sorted(memberships));
        QCOMPARE(items(w->List1), roster);
        QCOMPARE(items(w->List2), members);
        QCOMPARE(w->Label5->text(), Form6::countText(int(members.size())));
        // A successful add clears every tick on the roster.
        QVERIFY(ticked(w->List1).isEmpty());
        QVERIFY(dialogs.calls().isEmpty());
    }

    // Ticking rows 1, 2 and 5 of a guidance roster adds exactly those three.
    void guidanceAddsTheTickedRowsOnce()
    {
        // The class file is grown to five students, so that ticking rows 0, 1 and 4 shows that
        // only ticked rows are added.
        ScriptedDialogs dialogs;
        Form6* w = open();
        QVERIFY(w);
        // Command15 leaves exam committees; the checks below read the guidance database.
        click(w->Command15);
        // A class of five.
        m_school->release();
        {
            // Two extra students are written directly into the first class's file after the
            // fixture's release call.
            auto d = db::Database::open(m_school->school(Grade1 + QStringLiteral("-") + ClassA + QStringLiteral(".mdb")));
            for (const char* n : {"هاني فارس", "وليد سعيد"})
                d->execute(QStringLiteral("INSERT INTO \"NAME\" (\"اسم الطالب\") VALUES (?)"), {QString::fromUtf8(n)});
        }
        // Choosing the group and then the grade reloads the roster from the grown class file, so
        // all five rows show.
        choose(w->Combo3, QStringLiteral("الموهوبين"));
        choose(w->Combo1, Grade1);
        QCOMPARE(w->List1->count(), 5);
        const QStringList rows = items(w->List1);
        for (int i : {0, 1, 4})
            tick(w->List1, rows[i]);
        click(w->Command2);
        // Exactly the three ticked students become members, in roster order.
        QCOMPARE(items(w->List2), QStringList({rows[0], rows[1], rows[4]}));
        // One seeded guidance row plus the three added ones gives 4.
        QCOMPARE(m_school->rows(dbFile(GroupKind::Guidance), QStringLiteral("gma")).size(), 4);
        // Under guidance, the added students stay on the roster.
        QCOMPARE(items(w->List1), rows);
        QVERIFY(ticked(w->List1).isEmpty());
    }

    // A group must be chosen: students are never stored under a group that
    // does not exist.
    void addNeedsAGroupOfTheKind_data()
    {
        // Two rows: an empty group box, and a name that no committee has.
        QTest::addColumn<QString>("typed");
        QTest::newRow("empty box") << QString();
        QTest::newRow("no such group") << QStringLiteral("لجنة 9");
    }

    void addNeedsAGroupOfTheKind()
    {
        QFETCH(QString, typed);
        ScriptedDialogs dialogs;
        // One OK answer is queued for the single message box the refused add raises.
        dialogs.answer(win::vbOK);
        Form6* w = open();
        QVERIFY(w);
        const QStringList before = m_school->rows(dbFile(GroupKind::ExamCommittees), QStringLiteral("gma"));
        // The edit text is cleared and typed one key at a time, so the box holds free text rather
        // than an item chosen from its list.
        w->Combo3->lineEdit()->clear();
        for (QChar c : typed)
            QTest::sendKeyEvent(QTest::Click, w->Combo3->lineEdit(), Qt::Key_unknown, QString(c), Qt::NoModifier);
        QCOMPARE(w->Combo3->currentText(), typed);
        tick(w->List1, Ahmad);
        click(w->Command2);
        // The add is refused with one message that asks for a group to be chosen from the list.
        QCOMPARE(dialogs.calls().size(), 1);
        QCOMPARE(dialogs.calls().at(0).text, QStringLiteral("اختر من قائمة المجموعات المجموعة التي يضاف اليها الطلاب"));
        // Nothing is written, the roster keeps Ahmad, and his tick stays so the add can be retried
        // once a group is chosen.
        QCOMPARE(m_school->rows(dbFile(GroupKind::ExamCommittees), QStringLiteral("gma")), before);
        QCOMPARE(items(w->List1), QStringList({Ahmad, Badr, Khalid}));
        QCOMPARE(ticked(w->List1), QStringList{Ahmad});
    }

    // An add is one transaction: when one student cannot be stored, none is.
    void addWritesAllOrNothing()
    {
        // The name is 211 characters long, which is longer than the 200 the comment gives for the
        // group table.
        const QString tooLong = QStringLiteral("ي") + QString(210, QChar(0x0645));  // the group table takes 200
        ScriptedDialogs dialogs;
        dialogs.answer(win::vbOK);
        // The seed puts the over-long name into the first class before the window opens, so it
        // appears on the roster next to Ahmad.
        Form6* w = open([&](GroupsSchool& s) {
            auto d = db::Database::open(s.school(Grade1 + QStringLiteral("-") + ClassA + QStringLiteral(".mdb")));
            d->execute(QStringLiteral("INSERT INTO \"NAME\" (\"اسم الطالب\") VALUES (?)"), {tooLong});
        });
        QVERIFY(w);
        const QStringList before = m_school->rows(dbFile(GroupKind::ExamCommittees), QStringLiteral("gma"));
        tick(w->List1, Ahmad);
        tick(w->List1, tooLong);
        click(w->Command2);
        // A single message reports the failed add.
        QCOMPARE(dialogs.calls().size(), 1);
        QVERIFY(dialogs.calls().at(0).text.startsWith(QStringLiteral("تعذرت اضافة الطلاب الى المجموعة")));
        // The table is unchanged: Ahmad's row, which could be stored on its own, is not kept
        // either.
        QCOMPARE(m_school->rows(dbFile(GroupKind::ExamCommittees), QStringLiteral("gma")), before);
        QCOMPARE(items(w->List2), QStringList{Saad});
        // Both students stay on the roster, so the first class still shows all 4 names.
        QCOMPARE(w->List1->count(), 4);
    }

    // The one-group rule holds in the database too: a name some group of
    // the kind holds is never written into another group.
    void oneGroupRuleInTheDatabase()
    {
        // The GroupDatabase is driven directly, without the window, over the exam committees file
        // of a freshly made school.
        GroupsSchool school;
        QVERIFY(school.make());
        students::GroupDatabase groups(db::Database::open(school.school(QStringLiteral("gma1.mdb"))));
        // The surrounding blanks are trimmed before matching, so " Saad " is found in the first
        // committee and reported in inOtherGroup. The last argument true asks for the one-group
        // rule.
        const auto r = groups.addMembers({u' ' + Saad + u' ', Ahmad}, Grade1 + QStringLiteral("-") + ClassA,
                                         QStringLiteral("لجنة 2"), true);
        QCOMPARE(r.added, QStringList{Ahmad});
        QCOMPARE(r.inOtherGroup, QStringList{Saad});
        // A group name with a leading blank and an empty class still match the second committee,
        // where Ahmad already is.
        const auto again = groups.addMembers({Ahmad}, QString(), QStringLiteral(" لجنة 2"), true);
        QCOMPARE(again.inThisGroup, QStringList{Ahmad});
        QCOMPARE(groups.members(QStringLiteral("لجنة 1")), QStringList{Saad});
        QCOMPARE(groups.members(QStringLiteral("لجنة 2")), QStringList{Ahmad});
        // The several-groups rule adds a second group, never the same one twice.
        const auto guidance = groups.addMembers({Saad, Ahmad}, QString(), QStringLiteral("لجنة 2"), false);
        // With false, Saad gains a second group. Ahmad, already in this group, is reported rather
        // than stored twice.
        QCOMPARE(guidance.added, QStringList{Saad});
        QCOMPARE(guidance.inThisGroup, QStringList{Ahmad});
    }

    // ------------------------------------------------------------ emptying

    void emptyingAsksFirst_data()
    {
        // all selects Command6 (every group) instead of Command5 (the chosen group). answer is
        // given to the confirmation box, and left lists the rows expected afterwards.
        QTest::addColumn<bool>("all");
        QTest::addColumn<int>("answer");
        QTest::addColumn<QStringList>("left");
        const QString a = Grade1 + QStringLiteral("-") + ClassA, b = Grade1 + QStringLiteral("-") + ClassB;
        // The rows present after the test's two adds, in the order rows() returns them. When only
        // the first committee is emptied, only Badr's row in the second committee remains.
        const QStringList everyone{Saad + u'|' + b + QStringLiteral("|لجنة 1"),
                                   Badr + u'|' + a + QStringLiteral("|لجنة 2"),
                                   Ahmad + u'|' + a + QStringLiteral("|لجنة 1")};
        QTest::newRow("group, no") << false << int(win::vbNo) << everyone;
        QTest::newRow("group, yes") << false << int(win::vbYes) << everyone.mid(1, 1);
        QTest::newRow("all, no") << true << int(win::vbNo) << everyone;
        QTest::newRow("all, yes") << true << int(win::vbYes) << QStringList{};
    }

    void emptyingAsksFirst()
    {
        QFETCH(bool, all);
        QFETCH(int, answer);
        QFETCH(QStringList, left);
        ScriptedDialogs dialogs;
        Form6* w = open();
        QVERIFY(w);
        // Badr goes into the second committee and Ahmad into the first, so the group being emptied
        // and the other group both have members.
        choose(w->Combo3, QStringLiteral("لجنة 2"));
        tick(w->List1, Badr);
        click(w->Command2);
        choose(w->Combo3, QStringLiteral("لجنة 1"));
        tick(w->List1, Ahmad);
        click(w->Command2);
        QCOMPARE(items(w->List2), QStringList({Ahmad, Saad}));

        dialogs.answer(win::MsgBoxResult(answer));
        // Exactly one yes/no box is raised. The emptying title names the kind when every group is
        // emptied and the group when only one is.
        click(all ? w->Command6 : w->Command5);
        QCOMPARE(dialogs.calls().size(), 1);
        const auto& call = dialogs.calls().at(0);
        if (all) {
            QCOMPARE(call.title, QStringLiteral("افراغ لجان الاختبارات"));
            QVERIFY(call.text.contains(QStringLiteral("كل مجموعات لجان الاختبارات")));
        } else {
            QCOMPARE(call.title, QStringLiteral("افراغ لجنة 1"));
        }
        QCOMPARE(call.buttons(), int(win::vbYesNo));
        QCOMPARE(m_school->rows(dbFile(GroupKind::ExamCommittees), QStringLiteral("gma")), left);
        // After yes, the member list and count are cleared, and the emptied students come back to
        // the roster. Badr only comes back when every group is emptied, since otherwise he stays
        // in the second committee.
        if (answer == win::vbYes) {
            QCOMPARE(items(w->List2), QStringList{});
            QCOMPARE(w->Label5->text(), Form6::countText(0));
            QCOMPARE(items(w->List1), all ? QStringList({Ahmad, Badr, Khalid}) : QStringList({Ahmad, Khalid}));
        } else {
            // After no, nothing changes, and only Khalid, who is in no committee, remains on the
            // roster.
            QCOMPARE(items(w->List2), QStringList({Ahmad, Saad}));
            QCOMPARE(items(w->List1), QStringList{Khalid});
        }
    }

    void tickAllByDoubleClick()
    {
        ScriptedDialogs dialogs;
        Form6* w = open();
        QVERIFY(w);
        // The first double-click starts with one row ticked and ends with every row ticked. After
        // one row is unticked, the second double-click ends with none ticked.
        tick(w->List1, Ahmad);
        doubleClickFirstRow(w->List1);
        QCOMPARE(ticked(w->List1), items(w->List1));
        tick(w->List1, Ahmad);
        doubleClickFirstRow(w->List1);
        QCOMPARE(ticked(w->List1), QStringList{});
        // An empty member list stays as it is.
        choose(w->Combo3, QStringLiteral("لجنة 2"));
        QCOMPARE(w->List2->count(), 0);
        // A double-click on the viewport of an empty member list leaves it empty.
        QTest::mouseDClick(w->List2->viewport(), Qt::LeftButton);
        QCOMPARE(w->List2->count(), 0);
    }

    // ------------------------------------------------------------ groups tab

    void groupsTabLoadsAndSaves()
    {
        ScriptedDialogs dialogs;
        Form6* w = open();
        QVERIFY(w);
        // Switching tabs shows the groups page and hides the members page.
        w->SSTab1->setTab(Form6::GroupsTab);
        QVERIFY(w->Page[Form6::GroupsTab]->isVisible());
        QVERIFY(!w->Page[Form6::MembersTab]->isVisible());
        // Choosing the first group loads its name, location and supervisor; the loaded location
        // and supervisor keep their trailing blank.
        w->List3->setListIndex(0);
        QCOMPARE(w->Text1->text(), QStringLiteral("لجنة 1"));
        QCOMPARE(w->Text2->text(), QStringLiteral("فصل الاول / أ "));
        QCOMPARE(w->Text3->text(), QStringLiteral("ناصر محمد "));

        // The same name, with blanks around it: only location and supervisor change.
        w->Text1->setText(QStringLiteral(" لجنة 1 "));
        w->Text2->setText(QStringLiteral("المختبر "));
        // A name padded with blanks matches the existing group after trimming, so saving updates
        // that group instead of adding one.
        click(w->Command8);
        // Loaded and saved again: the texts do not grow.
        w->List3->setListIndex(0);
        // Saving the reloaded texts again must not add blanks. The "bean" rows are stored trimmed
        // as name|location|supervisor.
        click(w->Command8);
        QCOMPARE(m_school->rows(dbFile(GroupKind::ExamCommittees), QStringLiteral("bean")),
                 QStringList({QStringLiteral("لجنة 1|المختبر|ناصر محمد"), QStringLiteral("لجنة 2|فصل الاول / ب|علي حسن")}));

        // A new name adds a group; the boxes list it, the first group shown.
        w->Text1->setText(QStringLiteral("لجنة 3"));
        w->Text2->setText(QStringLiteral("قاعة النشاط"));
        w->Text3->setText(QString());
        // An unknown name adds a group. Every group box is refilled and returns to the first
        // group, and an empty supervisor leaves the row ending in "|".
        click(w->Command8);
        QCOMPARE(items(w->List3), QStringList({QStringLiteral("لجنة 1"), QStringLiteral("لجنة 2"), QStringLiteral("لجنة 3")}));
        QCOMPARE(items(w->Combo3), items(w->List3));
        QCOMPARE(items(w->Combo6), items(w->List3));
        QCOMPARE(w->Combo3->currentText(), QStringLiteral("لجنة 1"));
        QCOMPARE(items(w->List2), QStringList{Saad});
        QCOMPARE(m_school->rows(dbFile(GroupKind::ExamCommittees), QStringLiteral("bean")).last(),
                 QStringLiteral("لجنة 3|قاعة النشاط|"));

        // No name: refused, every group as it was.
        const QStringList before = m_school->rows(dbFile(GroupKind::ExamCommittees), QStringLiteral("bean"));
        dialogs.answer(win::vbOK);
        // Command3 empties the name box, and saving without a name is refused with one message,
        // leaving every group row as it was.
        click(w->Command3);
        QCOMPARE(w->Text1->text(), QString());
        w->Text2->setText(QStringLiteral("مكان"));
        click(w->Command8);
        QCOMPARE(dialogs.calls().size(), 1);
        QCOMPARE(dialogs.calls().at(0).text, QStringLiteral("اكتب اسم المجموعة قبل الحفظ"));
        QCOMPARE(m_school->rows(dbFile(GroupKind::ExamCommittees), QStringLiteral("bean")), before);
    }

    void deleteGroup_data()
    {
        QTest::addColumn<int>("answer");
        QTest::newRow("no") << int(win::vbNo);
        QTest::newRow("yes") << int(win::vbYes);
    }

    // Deleting a group while the members tab shows another one.
    void deleteGroup()
    {
        QFETCH(int, answer);
        ScriptedDialogs dialogs;
        Form6* w = open();
        QVERIFY(w);
        // Ahmad joins the second committee, so the members tab shows that group while the first
        // committee is deleted.
        choose(w->Combo3, QStringLiteral("لجنة 2"));
        tick(w->List1, Ahmad);
        click(w->Command2);
        const QStringList beanBefore = m_school->rows(dbFile(GroupKind::ExamCommittees), QStringLiteral("bean"));
        const QStringList gmaBefore = m_school->rows(dbFile(GroupKind::ExamCommittees), QStringLiteral("gma"));

        w->SSTab1->setTab(Form6::GroupsTab);
        w->List3->setListIndex(0);  // لجنة 1
        dialogs.answer(win::MsgBoxResult(answer));
        click(w->Command4);
        QCOMPARE(dialogs.calls().size(), 1);
        QCOMPARE(dialogs.calls().at(0).title, QStringLiteral("حذف لجنة 1"));
        QCOMPARE(dialogs.calls().at(0).text, QStringLiteral("سوف يتم حذف المجموعة وأعادة طلاب المجموعة الي فصولهم"));
        QCOMPARE(dialogs.calls().at(0).buttons(), int(win::vbYesNo));
        // The confirmation is a yes/no box with icon value 0.
        QCOMPARE(dialogs.calls().at(0).icon(), 0);
        // After no, both tables keep their rows and the loaded group stays in the edit boxes.
        if (answer == win::vbNo) {
            QCOMPARE(m_school->rows(dbFile(GroupKind::ExamCommittees), QStringLiteral("bean")), beanBefore);
            QCOMPARE(m_school->rows(dbFile(GroupKind::ExamCommittees), QStringLiteral("gma")), gmaBefore);
            QCOMPARE(w->Text1->text(), QStringLiteral("لجنة 1"));
            return;
        }
        // After yes, the group row and its memberships go: Saad's row under the first committee is
        // deleted, and Ahmad's row under the second remains.
        QCOMPARE(m_school->rows(dbFile(GroupKind::ExamCommittees), QStringLiteral("bean")),
                 QStringList{QStringLiteral("لجنة 2|فصل الاول / ب|علي حسن")});
        QCOMPARE(m_school->rows(dbFile(GroupKind::ExamCommittees), QStringLiteral("gma")),
                 QStringList{Ahmad + u'|' + Grade1 + QStringLiteral("-") + ClassA + QStringLiteral("|لجنة 2")});
        QCOMPARE(items(w->List3), QStringList{QStringLiteral("لجنة 2")});
        QCOMPARE(items(w->Combo3), QStringList{QStringLiteral("لجنة 2")});
        // The group box keeps showing the surviving committee and its member, while the three edit
        // boxes are emptied.
        QCOMPARE(w->Combo3->currentText(), QStringLiteral("لجنة 2"));
        QCOMPARE(items(w->List2), QStringList{Ahmad});
        QCOMPARE(w->Text1->text(), QString());
        QCOMPARE(w->Text2->text(), QString());
        QCOMPARE(w->Text3->text(), QString());
        // The deleted group's student is back on the roster of his class.
        choose(w->Combo1, Grade1);
        choose(w->Combo2, ClassB);
        QCOMPARE(items(w->List1), QStringList({Saad, Fahd}));
    }

    void deleteWithNoGroupChosen()
    {
        ScriptedDialogs dialogs;
        dialogs.answer(win::vbOK);
        Form6* w = open();
        QVERIFY(w);
        // Switching to the groups tab leaves no group chosen, so the delete is refused with a
        // warning and no row changes.
        w->SSTab1->setTab(Form6::GroupsTab);
        const QStringList before = m_school->rows(dbFile(GroupKind::ExamCommittees), QStringLiteral("bean"));
        click(w->Command4);
        QCOMPARE(dialogs.calls().size(), 1);
        QCOMPARE(dialogs.calls().at(0).text, QStringLiteral("اسف لم تختار اي مجموعة للحذف"));
        QCOMPARE(dialogs.calls().at(0).title, QStringLiteral("رسالة تحذير"));
        QCOMPARE(m_school->rows(dbFile(GroupKind::ExamCommittees), QStringLiteral("bean")), before);
    }

    // ------------------------------------------------------------ the boxes of the printing tab

    // A grade chosen on the printing tab: back on the members tab the roster
    // is the one the boxes show, and an add records that class.
    void printingTabBoxesKeepTheMembersTabInStep()
    {
        ScriptedDialogs dialogs;
        Form6* w = open();
        QVERIFY(w);
        w->SSTab1->setTab(Form6::PrintingTab);
        // Choosing a grade on the printing tab also sets the members tab's grade box, and refills
        // the printing class box with that grade's classes.
        choose(w->Combo5, Grade2);
        QCOMPARE(w->Combo1->currentText(), Grade2);
        QCOMPARE(items(w->Combo4), QStringList({ClassA, ClassB}));
        choose(w->Combo6, QStringLiteral("لجنة 2"));
        // The printing tab's group choice also sets the members tab's group box.
        QCOMPARE(w->Combo3->currentText(), QStringLiteral("لجنة 2"));
        // Still the first grade's roster and the first group's members until
        // the members tab shows again.
        QCOMPARE(items(w->List2), QStringList{Saad});
        // Returning to the members tab reloads its class box, the second grade's first-class
        // roster, and the chosen group's empty member list.
        w->SSTab1->setTab(Form6::MembersTab);
        QCOMPARE(items(w->Combo2), QStringList({ClassA, ClassB}));
        QCOMPARE(items(w->List1), QStringList({Fahd, Majid}));
        QCOMPARE(items(w->List2), QStringList{});
        tick(w->List1, Majid);
        // The add records Majid with the second grade's class key, taken from the boxes the
        // printing tab set.
        click(w->Command2);
        QVERIFY(m_school->rows(dbFile(GroupKind::ExamCommittees), QStringLiteral("gma"))
                    .contains(Majid + u'|' + Grade2 + QStringLiteral("-") + ClassA + QStringLiteral("|لجنة 2")));
    }

    void missingClassListIsTold()
    {
        ScriptedDialogs dialogs;
        dialogs.answer(win::vbOK);
        Form6* w = open();
        QVERIFY(w);
        // The fixture has no student file for the second grade's class B, so choosing it raises
        // one message and leaves the roster empty.
        choose(w->Combo1, Grade2);
        choose(w->Combo2, ClassB);
        QCOMPARE(dialogs.calls().size(), 1);
        QVERIFY(dialogs.calls().at(0).text.contains(QStringLiteral("لا يوجد ملف طلاب للفصل")));
        QCOMPARE(w->List1->count(), 0);
    }

    void missingGroupDatabaseIsTold()
    {
        ScriptedDialogs dialogs;
        dialogs.answer(win::vbOK);
        // The seed deletes the exam committees database before the window opens, so loading raises
        // one message and leaves the roster and group box empty.
        Form6* w = open([](GroupsSchool& s) { QVERIFY(QFile::remove(s.school(QStringLiteral("gma1.mdb")))); });
        QVERIFY(w);
        QCOMPARE(dialogs.calls().size(), 1);
        QVERIFY(dialogs.calls().at(0).text.contains(QStringLiteral("تعذر فتح قاعدة بيانات لجان الاختبارات")));
        QCOMPARE(w->List1->count(), 0);
        QCOMPARE(w->Combo3->count(), 0);
        // The other kinds still work.
        click(w->Command13);
        QCOMPARE(items(w->List3), QStringList({QStringLiteral("الكشافة"), QStringLiteral("المكتبة")}));
        QCOMPARE(dialogs.calls().size(), 1);
    }

    void closeButtonUnloads()
    {
        ScriptedDialogs dialogs;
        Form6* w = open();
        QVERIFY(w);
        // The QPointer becomes null once the window object is destroyed; QTRY_VERIFY keeps
        // processing events until that happens or its timeout passes.
        QPointer<Form6> watch(w);
        click(w->Command9);
        QTRY_VERIFY(watch.isNull());
        // After closing, the application no longer reports the window as loaded under its name.
        QVERIFY(!app().loadedWindow(Form6::windowName()));
    }
};

ZAN_TEST_MAIN(TestForm6)
#include "tst_form6.moc"
