// The rebuild of the working databases, run on a small ministry database
// with the odd cases it must handle, with a host that records what it did
// to the main window.
#include "rebuild_fixture.h"

#include <limits>

Q_DECLARE_METATYPE(zan::db::Value)

using namespace rebuildtest;
using zan::core::RebuildResult;
namespace rt = zan::core::rebuildtexts;

class TestRebuild : public QObject {
    Q_OBJECT

private slots:
    void filesOfAFirstBuild();
    void nameRowsOfClassGradeAndSchool();
    void valuesOfAnUntypedMinistryTable();
    void duplicateNamesAreReportedAndDropped();
    void equalNamesAreComparedPerList();
    void studentsLeftOutAreReported();
    void aGradeNumberedZeroHasNoList();
    void progressAndToolbar();
    void progressIsThrottled();
    void schoolInfoAndCounts();
    void moreGradeRowsThanTheTemplateHas();
    void secondBuildKeepsTheSchoolsOwnData();
    void failureLeavesTheOldSet_data();
    void failureLeavesTheOldSet();
    void forbiddenCharacterEndsTheProgram();
    void codes_data();
    void codes();
    void unusableKeyTouchesNoFolder_data();
    void unusableKeyTouchesNoFolder();
};

void TestRebuild::filesOfAFirstBuild()
{
    ProgramFolder p;
    writeFixtureMinistry(p);
    const QByteArray templatesBefore = digestOf(p.path);
    RecordingHost host;
    const RebuildResult r = p.rebuild(host);
    QVERIFY2(r.ok(), qPrintable(r.failure));

    QStringList expected = {"all.mdb", "asc.mdb", "gma.mdb", "gma1.mdb", "gma2.mdb", "gma3.mdb", "school.mdb",
                            "الاول.mdb", "الاول-أ.mdb", "الاول-ب.mdb", "الثاني.mdb", "الثاني-أ.mdb",
                            "الثالث.mdb", "الثالث-أ.mdb"};
    expected.sort();
    QCOMPARE(filesOf(p.school()), expected);
    // Nothing beside the school folder is left, and the templates are as shipped.
    QStringList folders = QDir(p.path).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    QCOMPARE(folders, QStringList{"a"});
    QCOMPARE(digestOf(p.path), templatesBefore);
    QCOMPARE(host.released, 1);
    QCOMPARE(host.replaced, 1);
    QVERIFY(host.iconHidden);
    QVERIFY(!host.ended);
    // asc.mdb is the empty list; its NAME and name1 have the rank at position 18.
    QCOMPARE(nameRows(p.file("asc.mdb")).size(), 0);
    auto asc = zan::db::Database::open(p.file("asc.mdb"));
    QCOMPARE(asc->tableDef("NAME").fields.size(), 19);
    QCOMPARE(asc->tableDef("name1").fields.size(), 19);
    QCOMPARE(asc->tableDef("NAME").fields[3].name, QString("اسم الطالب"));
}

void TestRebuild::nameRowsOfClassGradeAndSchool()
{
    ProgramFolder p;
    writeFixtureMinistry(p);
    RecordingHost host;
    QVERIFY(p.rebuild(host).ok());

    const QStringList full = {"الاول / أ", "1001", "محمد عبدالله سعد القحطاني", "عبدالله سعد ", "الاب ", "0114 ",
                              "0555 ", "0116 ", "خالد ", "0117 ", "1020 ", "1430/5/7", "الرياض ", "1425/1/2", "جدة ",
                              "سعودي ", "مستجد"};
    QCOMPARE(nameRows(p.file("الاول-أ.mdb")), QList<QStringList>{full});

    // A Null name part leaves the name Null; missing sources leave fields
    // empty, an incomplete date is a blank.
    const QStringList nullName = {"الاول / ب", "1004", "<null>", "<null>", "<null>", "<null>", "<null>", "<null>",
                                  "<null>", "<null>", "<null>", " ", "<null>", " ", "<null>", "<null>",
                                  "راسب سنتين او اكثر"};
    const auto classB = nameRows(p.file("الاول-ب.mdb"));
    QCOMPARE(column(classB, 1), (QStringList{"1003", "1004"}));
    QCOMPARE(classB[1], nullName);
    QCOMPARE(classB[0][16], QString("راسب سنة"));

    const auto third = nameRows(p.file("الثالث-أ.mdb"));
    QCOMPARE(third.size(), 1);
    QCOMPARE(third[0][11], QString(" "));       // date3 with a Null month
    QCOMPARE(third[0][15], QString("مصري "));   // nationality + blank
    QCOMPARE(third[0][16], QString("<null>"));  // halatalgaid 5

    // Grade and school lists: table order, first of equal names only.
    QCOMPARE(column(nameRows(p.file("الاول.mdb")), 1), (QStringList{"1001", "1004"}));
    QCOMPARE(column(nameRows(p.file("الثاني.mdb")), 1), (QStringList{"1006", "1012"}));
    QCOMPARE(nameRows(p.file("الثاني-أ.mdb")).size(), 0);
    const auto all = nameRows(p.file("all.mdb"));
    QCOMPARE(column(all, 1), (QStringList{"1001", "1004", "1005", "1006", "1012"}));
    QCOMPARE(all[0], full);
    // Class 21 and class 0 keep the grade's own names in the class field.
    QCOMPARE(all[3][0], QString("الثاني / خاص"));
    QCOMPARE(all[4][0], QString("الثاني / الثاني"));
}

// A ministry table that does not keep its declared types (numbers in text
// fields, texts in number fields, a text longer than the list's field): the
// values are shown as the program shows them, the too long one is dropped
// from its field alone, and the grade and class are read as numbers.
void TestRebuild::valuesOfAnUntypedMinistryTable()
{
    ProgramFolder p;
    writeFixtureMinistry(p);
    {
        auto m = zan::sample::FixtureDb::open(p.ministry);
        m->execute("DROP TABLE st_student");
        m->execute("CREATE TABLE st_student (numberh, name1, name2, name3, name4, alsaf, alfasel, all1, alshobah, "
                   "walyalamrnam, silatalgrabh, tel_n1, MobileNo, tel_n2, gribaltalib, tel_n3, hawihnum1, date3_y, "
                   "date3_m, date3_d, masdar1, miladh_y, miladh_m, miladh_d, makan, gnsiyah, halatalgaid)");
        m->execute("INSERT INTO st_student VALUES (2001, 'احمد', 'سعد', 12, 'الزهراني', ' 1 ', '2', '1000', 1, ?, "
                   "'العم', 114, 0.5, NULL, 'خالد', 2.0, 'x', 1430, '5', 7, 'جدة', '1425', '1', '2', 'مكة', '2', '2.5')",
                   {QString(300, QChar(0x0645))});
    }
    RecordingHost host;
    const RebuildResult r = p.rebuild(host);
    QVERIFY2(r.ok(), qPrintable(r.failure));
    const QStringList row = {"الاول / ب", "2001", "احمد سعد 12 الزهراني", "<null>", "العم ", "114 ", "0.5 ", "<null>",
                             "خالد ", "2 ", "x ", "1430/5/7", "جدة ", "1425/1/2", "مكة ", "مصري ", "مرفع"};
    QCOMPARE(nameRows(p.file("الاول-ب.mdb")), QList<QStringList>{row});
    QCOMPARE(nameRows(p.file("all.mdb")), QList<QStringList>{row});
}

void TestRebuild::duplicateNamesAreReportedAndDropped()
{
    ProgramFolder p;
    writeFixtureMinistry(p);
    RecordingHost host;
    const RebuildResult r = p.rebuild(host);
    QVERIFY(r.ok());
    // 1002 repeats 1001 in its class, grade and school; 1003 (another class)
    // in its grade and school.
    const QString dup = rt::duplicateText(QStringLiteral("يقوم البرنامج بنقل بيانات الطالب/محمد عبدالله سعد القحطاني"));
    QCOMPARE(host.messageTexts().count(dup), 5);
    QCOMPARE(r.duplicates, 5);
    for (const auto& m : host.messages)
        if (m.text == dup)
            QCOMPARE(m.title, QString("انتبه"));
    QVERIFY(dup.startsWith(QStringLiteral("اسف  اسم الطالب   \n\r\n\rيقوم البرنامج")));
    QVERIFY(dup.endsWith(QStringLiteral("\n\rارجو تعديل ادخالات معارف والتاكد من البيانات مرة اخري ")));
}

// Equal names are compared within each list, as the list's unique index
// compares them: Latin letters without regard to case, other letters as
// they are, a Null name never.  Each repeat is told during the walk of its
// pass, where the bar stands at the student: the class pass first, then
// the grade pass, then the whole-school pass, each in table order.
void TestRebuild::equalNamesAreComparedPerList()
{
    ProgramFolder p;
    auto m = createMinistry(p);
    m->addGrade(1, "الاول", 2);
    m->addGrade(2, "الثاني", 1);
    m->addClass(1, 1, "أ");
    m->addClass(1, 2, "ب");
    m->addClass(2, 1, "أ");
    m->addStudent("2001", {"Sami", "Ali", "Saad", "Zed"}, 1, 1);
    m->addStudent("2002", {"SAMI", "ALI", "SAAD", "ZED"}, 1, 1);  // its class, grade and school
    m->addStudent("2003", {"sami", "ali", "saad", "zed"}, 1, 2);  // its grade and school
    m->addStudent("2004", {"sami", "ali", "saad", "ZED"}, 2, 1);  // the school only
    m->addStudent("2005", {"Émile", "Ali", "Saad", "Zed"}, 1, 2);
    m->addStudent("2006", {"émile", "Ali", "Saad", "Zed"}, 1, 2);  // not a Latin capital: another name
    m->addStudent("2007", {"خالد", "علي", "حسن", QString()}, 1, 1);
    m->addStudent("2008", {"خالد", "علي", "حسن", QString()}, 1, 1);  // Null names are never equal
    m->commit();
    m->close();
    p.readNames();
    RecordingHost host;
    const RebuildResult r = p.rebuild(host);
    QVERIFY2(r.ok(), qPrintable(r.failure));

    QCOMPARE(column(nameRows(p.file("الاول-أ.mdb")), 1), (QStringList{"2001", "2007", "2008"}));
    QCOMPARE(column(nameRows(p.file("الاول-ب.mdb")), 1), (QStringList{"2003", "2005", "2006"}));
    QCOMPARE(column(nameRows(p.file("الثاني-أ.mdb")), 1), (QStringList{"2004"}));
    QCOMPARE(column(nameRows(p.file("الاول.mdb")), 1), (QStringList{"2001", "2005", "2006", "2007", "2008"}));
    QCOMPARE(column(nameRows(p.file("الثاني.mdb")), 1), (QStringList{"2004"}));
    QCOMPARE(column(nameRows(p.file("all.mdb")), 1), (QStringList{"2001", "2005", "2006", "2007", "2008"}));

    const auto told = [](const QString& name) {
        return rt::duplicateText(QStringLiteral("يقوم البرنامج بنقل بيانات الطالب/") + name);
    };
    const QString s2002 = told("SAMI ALI SAAD ZED"), s2003 = told("sami ali saad zed"), s2004 = told("sami ali saad ZED");
    QCOMPARE(host.messageTexts(), (QStringList{s2002, s2002, s2003, s2002, s2003, s2004}));
    QCOMPARE(r.duplicates, 6);
    // Eight students a walk: 2002 is the second, 2003 the third, 2004 the fourth.
    QList<int> values;
    for (const auto& message : host.messages)
        values << message.value;
    QCOMPARE(values, (QList<int>{1, 9, 10, 17, 18, 19}));
}

void TestRebuild::studentsLeftOutAreReported()
{
    ProgramFolder p;
    writeFixtureMinistry(p);
    RecordingHost host;
    const RebuildResult r = p.rebuild(host);
    QVERIFY(r.ok());
    QCOMPARE(r.inNoList.size(), 1);
    QCOMPARE(r.inNoList[0].number, QString("1007"));
    QCOMPARE(r.inNoClassList.size(), 2);
    QCOMPARE(r.inNoClassList[0].number, QString("1006"));
    QCOMPARE(r.inNoClassList[1].number, QString("1012"));
    // No other class file took them: every class list holds only its own class.
    for (const QString& f : filesOf(p.school())) {
        if (!f.contains('-'))
            continue;
        const QString cls = f.section('-', 1).chopped(4);
        for (const QStringList& row : nameRows(p.file(f)))
            QVERIFY2(row[0].endsWith(" / " + cls), qPrintable(f + ": " + row[0]));
    }
    // One message at the end names them.
    const QString last = host.messages.last().text;
    QVERIFY(last.contains("نايف سعد علي الشهري (1007)"));
    QVERIFY(last.contains("فيصل سعد علي الشهري (1006)"));
    QVERIFY(last.contains("ماجد سعد علي الشهري (1012)"));
}

// A grade numbered 0 that the ministry names: grade lists are made for the
// grades 1 to 50 only, so its students are in no list, and told.
void TestRebuild::aGradeNumberedZeroHasNoList()
{
    ProgramFolder p;
    auto m = createMinistry(p);
    m->addGrade(0, "التمهيدي", 1);
    m->addGrade(1, "الاول", 1);
    m->addClass(0, 1, "أ");
    m->addClass(1, 1, "أ");
    m->addStudent("3001", {"سالم", "فهد", "ناصر", "الدوسري"}, 0, 1);
    m->addStudent("3002", {"فيصل", "سعد", "علي", "الشهري"}, 1, 1);
    m->commit();
    m->close();
    p.readNames();
    QCOMPARE(p.names.grade(0), QString("التمهيدي"));
    RecordingHost host;
    const RebuildResult r = p.rebuild(host);
    QVERIFY2(r.ok(), qPrintable(r.failure));
    QCOMPARE(r.inNoList.size(), 1);
    QCOMPARE(r.inNoList[0].number, QString("3001"));
    QCOMPARE(r.inNoList[0].grade, 0);
    QCOMPARE(column(nameRows(p.file("all.mdb")), 1), (QStringList{"3002"}));
    QVERIFY(!filesOf(p.school()).contains("التمهيدي.mdb"));
    QVERIFY(host.messages.last().text.contains("سالم فهد ناصر الدوسري (3001)"));
}

void TestRebuild::progressAndToolbar()
{
    ProgramFolder p;
    writeFixtureMinistry(p);
    RecordingHost host;
    QVERIFY(p.rebuild(host).ok());
    // Students: three walks over 10 rows, the 8 enrolled move the bar; then
    // the staff pass over an empty staff table.
    QCOMPARE(host.maxima, (QList<int>{30, 0}));
    QVERIFY(host.progressTexts.contains("يقوم البرنامج بنقل بيانات الطالب/سالم فهد ناصر الدوسري"));
    QVERIFY(!host.progressTexts.contains("يقوم البرنامج بنقل بيانات الطالب/عمر سعد علي الشهري"));
    QCOMPARE(host.progressTexts.last(), QString());
    QVERIFY(host.eventsProcessed > 0);
    QCOMPARE(host.eventsWithToolbarEnabled, 0);
    QVERIFY(host.toolbarEnabled);
    QVERIFY(!host.busy);
    QVERIFY(!host.barVisible);

    // The students who are not enrolled do not move the bar: the three walks
    // end at 24 of 30 when the staff walk begins.
    QCOMPARE(host.valuesBeforeMaximum.last(), 24);
}

// The window hears of the progress a few times a second, not for every row:
// a walk of thousands of rows hands over a handful of steps.
void TestRebuild::progressIsThrottled()
{
    ProgramFolder p;
    writeFixtureMinistry(p);
    RecordingHost host;
    zan::core::RebuildInput in = p.input();
    in.progressIntervalMs = 60 * 60 * 1000;
    zan::core::Rebuild rebuild(in, host);
    QVERIFY(rebuild.getinf().ok());
    // The first student of each walk is shown at once, and each walk's end.
    QCOMPARE(host.progressTexts.first(), QString("يقوم البرنامج بنقل بيانات الطالب/محمد عبدالله سعد القحطاني"));
    QVERIFY2(host.valueCalls <= 12, qPrintable(QString::number(host.valueCalls)));
    QVERIFY2(host.eventsProcessed <= 6, qPrintable(QString::number(host.eventsProcessed)));
    QCOMPARE(host.valuesBeforeMaximum.last(), 24);
}

void TestRebuild::schoolInfoAndCounts()
{
    ProgramFolder p;
    writeFixtureMinistry(p);
    RecordingHost host;
    QVERIFY(p.rebuild(host).ok());
    QCOMPARE(tableRows(p.file("school.mdb"), "تنسيق", 0, 4),
             (QList<QStringList>{{"مدرسة النور الابتدائية", "1431/1432", "سعد محمد", "سعد المرشد", "<null>"}}));

    auto school = zan::db::Database::open(p.file("school.mdb"));
    auto rs = school->openRecordset("FOSEL");
    QVERIFY(!rs->eof());
    // k is the row's place in the grade table: 1 (grade 1), 2 (grade 3),
    // 3 (grade 2), 4 (grade 5, no classes).
    const QList<QPair<QString, int>> expected = {{"fn", 4}, {"sn", 5}, {"1fn", 2}, {"1sn", 2}, {"2fn", 1},
                                                 {"2sn", 1}, {"3fn", 1}, {"3sn", 2}, {"4fn", 0}, {"4sn", 0}};
    for (const auto& [field, value] : expected)
        QCOMPARE(rs->field(field).toInt(), qint64(value));
    QVERIFY(rs->field("5fn").isNull());
    rs->moveNext();
    QVERIFY(rs->eof());
}

void TestRebuild::moreGradeRowsThanTheTemplateHas()
{
    ProgramFolder p;
    {
        auto m = zan::sample::FixtureDb::create(p.ministry);
        m->begin();
        for (int g = 1; g <= 65; ++g) {
            m->addGrade(g, QStringLiteral("صف %1").arg(g), g <= 50 ? 1 : 0);
            m->addClass(g, 1, "أ");
            if (g <= 50)
                m->addStudent(QString::number(5000 + g), {"طالب", "من", "الصف", QString::number(g)}, g, 1);
        }
        m->commit();
    }
    p.readNames();
    RecordingHost host;
    const RebuildResult r = p.rebuild(host);
    QVERIFY2(r.ok(), qPrintable(r.failure));
    auto school = zan::db::Database::open(p.file("school.mdb"));
    auto rs = school->openRecordset("FOSEL");
    QCOMPARE(rs->field("fn").toInt(), qint64(50));
    QCOMPARE(rs->field("sn").toInt(), qint64(50));
    QCOMPARE(rs->field("50sn").toInt(), qint64(1));
    QCOMPARE(rs->field("65fn").toInt(), qint64(0));
    QCOMPARE(rs->field("65sn").toInt(), qint64(0));
}

// A school built before keeps its groups, report names, timetables and
// salary scale; its student lists are made anew.
void TestRebuild::secondBuildKeepsTheSchoolsOwnData()
{
    ProgramFolder p;
    writeFixtureMinistry(p);
    RecordingHost first;
    QVERIFY(p.rebuild(first).ok());
    {
        auto g1 = zan::db::Database::open(p.file("gma1.mdb"));
        g1->execute("INSERT INTO \"bean\" VALUES (?, ?, ?)", {"اللجنة الاولى", "القاعة 1", "احمد"});
        auto school = zan::db::Database::open(p.file("school.mdb"));
        school->execute("INSERT INTO \"تقارير مختلفة\" VALUES (?, ?)", {"كشف", "كشف.rpt"});
        school->execute("INSERT INTO \"jdwel\" (\"tn\", \"day\", \"TRTEP\") VALUES (?, ?, ?)", {"احمد", "السبت", 1});
        school->execute("UPDATE \"مرتبات\" SET \"rateb\" = 1 WHERE rowid = 1");
        auto list = zan::db::Database::open(p.file("الاول-أ.mdb"));
        list->execute("UPDATE \"NAME\" SET \"الترتيب\" = 3");
    }
    QFile extra(p.file("notes.txt"));
    QVERIFY(extra.open(QIODevice::WriteOnly));
    extra.write("kept");
    extra.close();
    // What a copy stopped half-way left under its temporary name stays behind.
    QFile half(p.file(".asc.mdb.x1y2.tmp"));
    QVERIFY(half.open(QIODevice::WriteOnly));
    half.close();
    zan::db::Database::release(p.file("gma1.mdb"));
    zan::db::Database::release(p.file("school.mdb"));
    zan::db::Database::release(p.file("الاول-أ.mdb"));
    const QByteArray templates = digestOf(p.path);

    RecordingHost second;
    QVERIFY(p.rebuild(second).ok());
    QCOMPARE(tableRows(p.file("gma1.mdb"), "bean", 0, 2), (QList<QStringList>{{"اللجنة الاولى", "القاعة 1", "احمد"}}));
    QCOMPARE(tableRows(p.file("school.mdb"), "تقارير مختلفة", 0, 1), (QList<QStringList>{{"كشف", "كشف.rpt"}}));
    QCOMPARE(tableRows(p.file("school.mdb"), "jdwel", 0, 1), (QList<QStringList>{{"احمد", "السبت"}}));
    QCOMPARE(tableRows(p.file("school.mdb"), "مرتبات", 4, 4).first(), QStringList{"1"});
    QCOMPARE(tableRows(p.file("الاول-أ.mdb"), "NAME", 18, 18), (QList<QStringList>{{"0"}}));
    QCOMPARE(tableRows(p.file("school.mdb"), "تنسيق", 0, 0).size(), 1);
    QVERIFY(QFile::exists(p.file("notes.txt")));
    QVERIFY(!QFile::exists(p.file(".asc.mdb.x1y2.tmp")));
    // The templates were only read.
    QCOMPARE(digestOf(p.path), templates);
    // A school built the first time afterwards starts from the templates.
    auto scale = zan::db::Database::open(p.path + "/school.mdd", zan::db::Database::Mode::ReadOnly);
    QCOMPARE(scale->scalar("SELECT \"rateb\" FROM \"مرتبات\" WHERE rowid = 1").toInt(), qint64(4445));
}

void TestRebuild::failureLeavesTheOldSet_data()
{
    QTest::addColumn<QString>("what");
    QTest::addColumn<QString>("expected");  // a piece of the failure text
    QTest::newRow("missing template") << "template" << "master.mdd";
    QTest::newRow("staff table missing half-way") << "staff" << "em_empolyee";
    QTest::newRow("school database that does not open") << "corrupt" << "school.mdb";
    QTest::newRow("missing ministry database") << "ministry" << "mbaref.mdb";
    QTest::newRow("grade named like the school database") << "reserved" << "SCHOOL.mdb";
    QTest::newRow("school folder that cannot be moved aside") << "swap" << "مجلد المدرسة";
}

void TestRebuild::failureLeavesTheOldSet()
{
    QFETCH(QString, what);
    QFETCH(QString, expected);
    ProgramFolder p;
    writeFixtureMinistry(p);
    RecordingHost first;
    QVERIFY(p.rebuild(first).ok());
    zan::db::Database::release(p.file("school.mdb"));

    if (what == "template") {
        QVERIFY(QFile::remove(p.path + "/master.mdd"));
    } else if (what == "staff") {
        auto m = zan::sample::FixtureDb::open(p.ministry);
        m->execute("DROP TABLE em_empolyee");
    } else if (what == "corrupt") {
        QFile f(p.file("school.mdb"));
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(QByteArray(4096, 'x'));
    } else if (what == "ministry") {
        QVERIFY(QFile::remove(p.ministry));
    } else if (what == "reserved") {
        p.names.set(2, 0, "SCHOOL");
    }
    const QByteArray before = digestOf(p.school());
    const QStringList filesBefore = filesOf(p.school());

    RecordingHost host;
    if (what == "swap") {
        // Something stands where the old set would be put aside.
        host.onRelease = [&] {
            QDir().mkpath(p.school() + ".old/x");
            QFile(p.school() + ".old/x/y").open(QIODevice::WriteOnly);
        };
    }
    const RebuildResult r = p.rebuild(host);
    QDir(p.school() + ".old").removeRecursively();
    QCOMPARE(int(r.outcome), int(RebuildResult::Outcome::Failed));
    QVERIFY2(r.failure.contains(expected), qPrintable(r.failure));
    QCOMPARE(filesOf(p.school()), filesBefore);
    QCOMPARE(digestOf(p.school()), before);
    QCOMPARE(QDir(p.path).entryList(QDir::Dirs | QDir::NoDotAndDotDot), QStringList{"a"});
    // The user is told, and the window is given back.
    QVERIFY(!host.messages.isEmpty());
    QVERIFY(host.messages.last().text.contains(expected));
    QVERIFY(host.messages.last().text.startsWith("تعذر بناء الملفات"));
    // The window's bindings are given the school folder back when they were taken.
    QCOMPARE(host.replaced, host.released);
    QVERIFY(host.toolbarEnabled);
    QVERIFY(!host.barVisible);
    QVERIFY(!host.ended);
}

void TestRebuild::forbiddenCharacterEndsTheProgram()
{
    ProgramFolder p;
    writeFixtureMinistry(p);
    RecordingHost first;
    QVERIFY(p.rebuild(first).ok());
    const QByteArray before = digestOf(p.school());

    p.names.set(3, 1, "1/ب");
    RecordingHost host;
    const RebuildResult r = p.rebuild(host);
    QCOMPARE(int(r.outcome), int(RebuildResult::Outcome::ProgramEnded));
    QVERIFY(host.ended);
    QCOMPARE(host.messages.size(), 1);
    QCOMPARE(host.messages[0].title, QString("انتبه"));
    const QString symbols = QString(20, ' ') + "| < > " + QChar(0x064C) + " ? * : / \\" + QString(7, ' ');
    QCOMPARE(host.messages[0].text, "اسف لا يمكن انشاء ملف يحتوي  عي احد الرموز \n\r" + symbols
                                        + "\n\r ارجو تغير اسماء الفصول من برنامج معارف ");
    QCOMPARE(digestOf(p.school()), before);
    QCOMPARE(QDir(p.path).entryList(QDir::Dirs | QDir::NoDotAndDotDot), QStringList{"a"});

    p.names.set(3, 1, "أ");
    p.names.set(2, 0, "ال*ثاني");
    RecordingHost grade;
    QCOMPARE(int(p.rebuild(grade).outcome), int(RebuildResult::Outcome::ProgramEnded));
    QVERIFY(grade.messages[0].text.endsWith("\n\r ارجو تغير اسم المرحلة من برنامج معارف "));
}

void TestRebuild::codes_data()
{
    QTest::addColumn<Value>("value");
    QTest::addColumn<bool>("isCode");
    QTest::addColumn<qint64>("code");
    QTest::newRow("Null") << Value() << false << qint64(0);
    QTest::newRow("blanks around") << Value(" 12 ") << true << qint64(12);
    QTest::newRow("half to even, text") << Value("2.5") << true << qint64(2);
    QTest::newRow("half to even, number") << Value(3.5) << true << qint64(4);
    QTest::newRow("no number") << Value("abc") << true << qint64(0);
    QTest::newRow("beyond every code") << Value("1e300") << true << std::numeric_limits<qint64>::max();
    QTest::newRow("below every code") << Value(-1e300) << true << std::numeric_limits<qint64>::min();
}

void TestRebuild::codes()
{
    QFETCH(Value, value);
    QFETCH(bool, isCode);
    QFETCH(qint64, code);
    qint64 got = 0;
    QCOMPARE(zan::core::rebuildvalues::codeOf(value, &got), isCode);
    QCOMPARE(got, code);
}

void TestRebuild::unusableKeyTouchesNoFolder_data()
{
    QTest::addColumn<QString>("key");
    QTest::newRow("blank") << " ";
    QTest::newRow("this folder") << ".";
    QTest::newRow("separator") << "/";
}

void TestRebuild::unusableKeyTouchesNoFolder()
{
    QFETCH(QString, key);
    ProgramFolder p;
    writeFixtureMinistry(p);
    // Folders a key that names no school folder could be taken to mean.
    QVERIFY(QDir().mkpath(p.path + ".new/kept"));
    QVERIFY(QDir().mkpath(p.path + "/.new/kept"));
    const QByteArray before = digestOf(p.path);

    zan::core::RebuildInput in = p.input();
    in.schoolLetter = key;
    RecordingHost host;
    zan::core::Rebuild rebuild(in, host);
    const RebuildResult r = rebuild.getinf();
    QCOMPARE(int(r.outcome), int(RebuildResult::Outcome::Failed));
    QVERIFY2(r.failure.contains("مفتاح المدرسة"), qPrintable(r.failure));
    QVERIFY(QFileInfo::exists(p.path + ".new/kept"));
    QVERIFY(QFileInfo::exists(p.path + "/.new/kept"));
    QCOMPARE(digestOf(p.path), before);
}

QTEST_GUILESS_MAIN(TestRebuild)
#include "tst_rebuild.moc"
