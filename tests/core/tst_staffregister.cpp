// The staff register written by the rebuild: its rows, the salary lookup
// against the scale, and the school's notes carried from one rebuild to the
// next.
#include "rebuild_fixture.h"

using namespace rebuildtest;
using zan::core::SalaryFields;
using zan::core::StaffRegister;

namespace {

// Prints a Null value as <null> and any other as its text, so a Null and a blank or empty text
// stay apart in comparisons, such as a note of " " against <null>.
QString shown(const Value& v) { return v.isNull() ? QStringLiteral("<null>") : v.toText(); }

// Maps a Null QVariant to a default Value instead of converting it, so salary rows can pass Null
// job, level and step codes.
Value fromVariant(const QVariant& v) { return v.isNull() ? Value() : Value::fromVariant(v); }

// Builds the ministry database with one grade, class and student, seven staff members plus
// teachers more, their education and job rows, then fills the staff lookups. In addStaff, the
// third argument is the malak the register filters on: 1040003 has 3 and 1040004 Null, and both
// are missing from the register. The fourth is the job code: 5, 7, 13 and 14 for the guard,
// deputy, counsellor and clerk of registerRows.
void writeStaffMinistry(ProgramFolder& p, int teachers = 0)
{
    auto m = createMinistry(p);
    m->addGrade(1, "الاول", 1);
    m->addClass(1, 1, "أ");
    m->addStudent("1001", {"محمد", "عبدالله", "سعد", "القحطاني"}, 1, 1);
    m->addStaff("1040001", {"احمد", "علي", "حسن", "الغامدي"}, 1, 1,
                {{"miladh_y", "1390"}, {"mbadatehok_y", "1410"}, {"mbadatehok_m", "7"}, {"mbadatehok_d", "1"},
                 {"mbadatewaz_y", "1411"}, {"mbadatewaz_m", "8"}, {"mbadatewaz_d", "2"}, {"mbadatemnt_y", "1412"},
                 {"mbadatemnt_m", "9"}, {"mbadatemnt_d", "3"}, {"mbadatescl_y", "1420"}, {"mbadatescl_m", "1"},
                 {"mbadatescl_d", "4"}, {"jawal", "0555"}, {"HOME_TEL", "0114"}, {"gnsiyah", 1}, {"makan", "الطائف"},
                 {"igtema", 1}, {"hay1", 1500}, {"streetm1", "الملك فهد"}, {"streetf1", "النخيل"}, {"homenum", "12"},
                 {"city1", 1}, {"po_rmz", "11564"}, {"po_box", "300"}});
    // The deputy lacks a month in one date and uses district 1601 and nationality code 2, which
    // get no lookup entry below; registerRows expects those register fields Null.
    m->addStaff("1040002", {"خالد", "سعد", "محمد", "العتيبي"}, 2, 7,
                {{"mbadatehok_y", "1420"}, {"mbadatehok_d", "5"}, {"hay1", 1601}, {"gnsiyah", 2}});
    m->addStaff("1040003", {"سالم", "سعد", "محمد", "العتيبي"}, 3, 1);
    m->addStaff("1040004", {"فهد", "سعد", "محمد", "العتيبي"}, QVariant(), 1);
    // The fourth name is Null, so the register's name comes out Null, while the progress text
    // still shows the first three names and a trailing blank.
    m->addStaff("1040005", {"ناصر", "سعد", "محمد", QString()}, 1, 5);
    m->addStaff("1040006", {"ماجد", "سعد", "محمد", "الحربي"}, 1, 13);
    m->addStaff("1040007", {"بندر", "سعد", "محمد", "الحربي"}, 1, 14);
    // Extra teachers get numbers from 2000000 on, with malak 1 and job 1, so they all enter the
    // register.
    for (int i = 0; i < teachers; ++i)
        m->addStaff(QString::number(2000000 + i), {"معلم", "رقم", QString::number(i), "الاخير"}, 1, 1);

    m->insert("em_taalemia", {{"numberh", "1040001"}, {"moahel", 3}, {"takasos", 10}, {"moahlmasdar", "جامعة الملك سعود"},
                              {"aamderasy", "1415"}, {"TAKHASOS1", 11}, {"tarbawy", 1}, {"dawla", 1}});
    // A second education row for 1040001 whose codes have no lookup entry. registerRows expects
    // the first row's qualification and specialisation, so the first row is the one used.
    m->insert("em_taalemia", {{"numberh", "1040001"}, {"moahel", 4}, {"takasos", 11}});
    m->insert("em_taalemia", {{"numberh", "1040002"}, {"moahel", 3}, {"takasos", 10}, {"tarbawy", 2}, {"dawla", 99}});
    m->insert("em_wazefiah", {{"numberh", "1040001"}, {"WAZEFANO", "55"}, {"taeenno", "123"}, {"taeendate_y", "1420"},
                              {"taeendate_m", "1"}, {"taeendate_d", "1"}, {"guidance_no", "9"},
                              {"guidance_date_y", "1421"}, {"guidance_date_m", "2"}, {"guidance_date_d", "3"},
                              {"mostwa", "3"}, {"daraja", "5"}});
    m->insert("em_wazefiah", {{"numberh", "1040002"}, {"mostwa", "3"}, {"daraja", "5"}});
    m->insert("em_wazefiah", {{"numberh", "1040005"}, {"mostwa", "4"}, {"daraja", "5"}});
    // 1040006 is on level 4, step 1. 1040007 gets no job row, so its job-derived register fields
    // are Null.
    m->insert("em_wazefiah", {{"numberh", "1040006"}, {"mostwa", "4"}, {"daraja", "1"}});
    m->commit();
    m->close();
    p.readNames();

    // Only these codes get lookup text. Every other code used above, such as qualification 4,
    // district 1601, nationality 2 and country 99, has none and shows as Null. The second
    // educational entry keeps its surrounding blanks, and registerRows expects them kept.
    auto& s = p.lookups.staff;
    s.job.set(1, "معلم");
    s.job.set(7, "وكيل");
    s.job.set(13, "مرشد طلابي");
    s.qualification.set(3, "بكالوريوس");
    s.specialisation.set(10, "لغة عربية");
    s.minorSpecialisation.set(11, "دراسات اسلامية");
    s.nationality.set(1, "سعودي");
    s.maritalStatus.set(1, "متزوج");
    s.district.set(1500, "النسيم");
    s.city.set(1, "الرياض");
    s.countryOfQualification.set(1, "السعودية");
    s.educational.set(1, "نعم");
    s.educational.set(2, " لا ");
}

// The register's rows: field name -> value, by civil record number.
QHash<QString, QHash<QString, QString>> registerOf(const QString& school)
{
    auto db = zan::db::Database::open(school, zan::db::Database::Mode::ReadOnly);
    auto rs = db->openRecordset("سجل الموظفين");
    QHash<QString, QHash<QString, QString>> out;
    while (!rs->eof()) {
        QHash<QString, QString> row;
        for (int i = 0; i < rs->fieldCount(); ++i)
            row.insert(rs->fieldName(i), shown(rs->field(i)));
        // Rows are keyed by civil record number. QHash::insert replaces, so of two rows with one
        // number only the later one read is kept.
        out.insert(row.value("رقم السجل المدني"), row);
        rs->moveNext();
    }
    // The handle is dropped before release is called for the file.
    db.reset();
    zan::db::Database::release(school);
    return out;
}

}  // namespace

// Each test builds its own ProgramFolder, so the tests share no files.
class TestStaffRegister : public QObject {
    Q_OBJECT

private slots:
    void registerRows();
    void salaryLookup_data();
    void salaryLookup();
    void shippedScale();
    void notesCarriedOver();
    void largeRegisterKeepsEveryNote();
};

void TestStaffRegister::registerRows()
{
    ProgramFolder p;
    writeStaffMinistry(p);
    RecordingHost host;
    const auto r = p.rebuild(host);
    QVERIFY2(r.ok(), qPrintable(r.failure));
    // Seven staff rows are read and five kept; 1040003 and 1040004 are left out.
    QCOMPARE(r.staffRows, 5);

    const auto reg = registerOf(p.file("school.mdb"));
    QCOMPARE(reg.size(), 5);
    QVERIFY(!reg.contains("1040003"));  // malak 3
    QVERIFY(!reg.contains("1040004"));  // malak Null
    // Numbered without gaps, in the staff table's order.
    QCOMPARE(reg["1040001"]["تسلسل"], QString("1"));
    QCOMPARE(reg["1040002"]["تسلسل"], QString("2"));
    QCOMPARE(reg["1040005"]["تسلسل"], QString("3"));
    QCOMPARE(reg["1040007"]["تسلسل"], QString("5"));

    // Dates join the three parts as year/month/day. The salary fields come from the shipped scale
    // for job 1, level 3, step 5, where pension is 9% of basic and net is basic + transport −
    // pension: 8130 × 0.09 = 731.7 and 8130 + 700 − 731.7 = 8098.3. Notes start as a single blank.
    const QHash<QString, QString> expected = {
        {"اسم الموظف", "احمد علي حسن الغامدي"}, {"تاريخ الميلاد", "1390"}, {"الوظيفة", "معلم"},
        {"رقم الوظيفة", "55"}, {"تاريخ المباشرة في الحكومة", "1410/7/1"}, {"تاريخ المباشرة في الوزارة", "1411/8/2"},
        {"تاريخ المباشرة في ادارة التعليم", "1412/9/3"}, {"تاريخ المباشرة في المدرسة", "1420/1/4"},
        {"رقم قرار التعين", "123"}, {"تاريخ قرار التعين", "1420/1/1"}, {"المؤاهل", "بكالوريوس"},
        {"التخصص", "لغة عربية"}, {"مصدر المؤاهل", "جامعة الملك سعود"}, {"تاريخ التخرج", "1415"},
        {"رقم الجوال", "0555"}, {"رقم المنزل", "0114"}, {"الجنسية", "سعودي"}, {"مكان الميلاد", "الطائف"},
        {"الحالة الاجتماعية", "متزوج"}, {"التخصص الفرعي", "دراسات اسلامية"}, {"تربوي ام لا", "نعم"},
        {"دولة المؤاهل", "السعودية"}, {"هاتف العمل المباشر", "0114561234"}, {"فاكس العمل", "0114561235"},
        {"الحي", "النسيم"}, {"الشارع الرئيسي", "الملك فهد"}, {"الشارع الفرعي", "النخيل"}, {"رقم المبني", "12"},
        {"المدينة", "الرياض"}, {"الرمز البريدي", "11564"}, {"صندوق البريد", "300"}, {"رقم التكليف", "9"},
        {"تاريخ التكليف", "1421/2/3"}, {"المستوي", "3"}, {"الدرجة", "5"}, {"الراتب الاساسي", "8130"},
        {"العلاوة", "435"}, {"بدل النقل", "700"}, {"التقاعد", "731.7"}, {"الصافي", "8098.3"},
        {"الدورات", " "}, {"الاداء الوظيفي", " "},
    };
    for (auto it = expected.begin(); it != expected.end(); ++it)
        QCOMPARE(reg["1040001"][it.key()], it.value());

    const auto& deputy = reg["1040002"];
    QCOMPARE(deputy["تاريخ المباشرة في الحكومة"], QString("<null>"));  // Null month
    QCOMPARE(deputy["الحي"], QString("<null>"));                       // beyond the district codes
    QCOMPARE(deputy["الجنسية"], QString("<null>"));                    // code without entry
    QCOMPARE(deputy["تربوي ام لا"], QString(" لا "));
    QCOMPARE(deputy["دولة المؤاهل"], QString("<null>"));
    // Job 7 is looked up one level up: level 3 shows as 4, with that level's basic salary.
    QCOMPARE(deputy["المستوي"], QString("4"));
    QCOMPARE(deputy["الراتب الاساسي"], QString("9610"));
    QCOMPARE(deputy["هاتف العمل المباشر"], QString("0114561234"));

    const auto& guard = reg["1040005"];  // job 5: no scale category
    // The name is Null because one of its parts is Null.
    QCOMPARE(guard["اسم الموظف"], QString("<null>"));
    QCOMPARE(guard["المستوي"], QString("4"));
    QCOMPARE(guard["الراتب الاساسي"], QString("<null>"));

    const auto& counsellor = reg["1040006"];  // no education record
    for (const char* f : {"المؤاهل", "التخصص", "مصدر المؤاهل", "تاريخ التخرج", "التخصص الفرعي", "تربوي ام لا", "دولة المؤاهل"})
        QCOMPARE(counsellor[f], QString("<null>"));
    // Job 13 at level 4, step 1.
    QCOMPARE(counsellor["الراتب الاساسي"], QString("7570"));
    // The first step of a level: the level's increment, the second step's
    // salary less the first's.
    QCOMPARE(counsellor["العلاوة"], QString("510"));

    const auto& clerk = reg["1040007"];  // no job record
    for (const char* f : {"المستوي", "الدرجة", "الراتب الاساسي", "العلاوة", "بدل النقل", "التقاعد", "الصافي", "رقم الوظيفة"})
        QCOMPARE(clerk[f], QString("<null>"));

    // Progress: one step per staff row, counted or not; the text names the member.
    QCOMPARE(host.maxima.last(), 7);
    QVERIFY(host.progressTexts.contains("يقوم البرنامج بنقل بيانات المعلم/ناصر سعد محمد "));
    // The left-out 1040003 gets no progress text of its own.
    QVERIFY(!host.progressTexts.contains("يقوم البرنامج بنقل بيانات المعلم/سالم سعد محمد العتيبي"));
}

void TestStaffRegister::salaryLookup_data()
{
    QTest::addColumn<QVariant>("job");
    QTest::addColumn<bool>("hasJob");
    QTest::addColumn<QVariant>("mostwa");
    QTest::addColumn<QVariant>("daraja");
    QTest::addColumn<QStringList>("expected");  // level, grade, basic, allowance, transport, pension, net

    const QString n = "<null>";
    // Expected values are the scale row's own numbers. Allowance is basic less the basic of the
    // row before it on the same level: 5200 − 5000 = 200.
    QTest::newRow("category 1") << QVariant(1) << true << QVariant("3") << QVariant("5")
                                << QStringList{"3", "5", "5200", "200", "700", "468", "5432"};
    // The first step of a level, first row of the scale or not, gets the
    // level's increment: the second step's salary less its own.
    QTest::newRow("first row of the scale") << QVariant(1) << true << QVariant("3") << QVariant("4")
                                            << QStringList{"3", "4", "5000", "200", "700", "450", "5250"};
    QTest::newRow("job 6 is category 1") << QVariant(6) << true << QVariant("3") << QVariant("4")
                                         << QStringList{"3", "4", "5000", "200", "700", "450", "5250"};
    QTest::newRow("first step of a level after another level")
        << QVariant(13) << true << QVariant("5") << QVariant("1") << QStringList{"5", "1", "7600", "300", "900", "684", "7816"};
    // Job 7 is looked up at level 4, step 5, where two rows match; the later one, 6150, wins. Its
    // allowance, 6150 − 6100 = 50, comes from the row before it.
    QTest::newRow("deputy one level up, later match wins")
        << QVariant(7) << true << QVariant("3") << QVariant("5") << QStringList{"4", "5", "6150", "50", "700", "553.5", "6296.5"};
    QTest::newRow("job 10 as job 7") << QVariant(10) << true << QVariant("3") << QVariant("5")
                                     << QStringList{"4", "5", "6150", "50", "700", "553.5", "6296.5"};
    // A level of one step has no increment.
    QTest::newRow("level of one step") << QVariant(13) << true << QVariant("4") << QVariant("1")
                                       << QStringList{"4", "1", "7000", n, "900", "630", "7270"};
    // No scale rows exist for this job's category, so only level and step show.
    QTest::newRow("category 4 without steps") << QVariant(14) << true << QVariant("4") << QVariant("1")
                                              << QStringList{"4", "1", n, n, n, n, n};
    QTest::newRow("job without a category") << QVariant(5) << true << QVariant("3") << QVariant("5")
                                            << QStringList{"3", "5", n, n, n, n, n};
    QTest::newRow("job code Null") << QVariant() << true << QVariant("3") << QVariant("5")
                                   << QStringList{"3", "5", n, n, n, n, n};
    // Without a job record every field is Null, level and step included.
    QTest::newRow("no job record") << QVariant(1) << false << QVariant() << QVariant()
                                   << QStringList{n, n, n, n, n, n, n};
    // Level and step are matched after trimming but shown as given. As text "05" is not "5", so
    // the next row finds nothing.
    QTest::newRow("steps compared trimmed") << QVariant(1) << true << QVariant(" 3 ") << QVariant(" 5 ")
                                            << QStringList{" 3 ", " 5 ", "5200", "200", "700", "468", "5432"};
    QTest::newRow("steps compared as text") << QVariant(1) << true << QVariant("3") << QVariant("05")
                                            << QStringList{"3", "05", n, n, n, n, n};
    // A Null level makes every salary field Null, even for job 7, whose level is otherwise raised.
    // A Null step keeps the level but finds no salary.
    QTest::newRow("level Null") << QVariant(1) << true << QVariant() << QVariant("5")
                                << QStringList{n, "5", n, n, n, n, n};
    QTest::newRow("deputy with level Null") << QVariant(7) << true << QVariant() << QVariant("5")
                                            << QStringList{n, "5", n, n, n, n, n};
    QTest::newRow("step Null") << QVariant(1) << true << QVariant("3") << QVariant()
                               << QStringList{"3", n, n, n, n, n, n};
}

void TestStaffRegister::salaryLookup()
{
    QFETCH(QVariant, job);
    QFETCH(bool, hasJob);
    QFETCH(QVariant, mostwa);
    QFETCH(QVariant, daraja);
    QFETCH(QStringList, expected);

    ProgramFolder p;
    const QString path = p.dir.path() + "/school.mdb";
    // The school database starts as a copy of the school.mdd template. Its scale table is emptied
    // and filled with the seven rows below, so the lookup sees only them.
    zan::db::Database::copyFile(p.path + "/school.mdd", path);
    auto school = zan::db::Database::open(path);
    school->execute("DELETE FROM \"مرتبات\"");
    // Each row holds category, level and step as text, then basic, transport, pension and net, in
    // the INSERT's column order. Allowance is not stored; the lookup derives it.
    const QList<QList<Value>> steps = {
        {"1", "3", "4", 5000, 700, 450, 5250},       {"1", "3", "5", 5200, 700, 468, 5432},
        {"2", "4", "5", 6100, 700, 549, 6251},       {"2", "4", "5", 6150, 700, 553.5, 6296.5},
        {"3", "4", "1", 7000, 900, 630, 7270},       {"3", "5", "1", 7600, 900, 684, 7816},
        {"3", "5", "2", 7900, 900, 711, 8089},
    };
    for (const auto& s : steps)
        school->execute("INSERT INTO \"مرتبات\" (\"sefah\", \"martaba\", \"daragah\", \"rateb\", \"nagel\", \"tgaod\", \"safi\") "
                        "VALUES (?, ?, ?, ?, ?, ?, ?)",
                        s);
    RecordingHost host;
    // The same database serves as both database arguments here.
    StaffRegister reg(*school, *school, p.lookups, host);
    // ratepchek2 is called first; salaryScale then holds the seven inserted rows that ratepchek's
    // results are drawn from.
    reg.ratepchek2();
    QCOMPARE(reg.salaryScale().size(), 7);
    const SalaryFields f = reg.ratepchek(fromVariant(job), hasJob, fromVariant(mostwa), fromVariant(daraja));
    const QStringList got = {shown(f.level), shown(f.grade), shown(f.basic), shown(f.allowance),
                             shown(f.transport), shown(f.pension), shown(f.net)};
    QCOMPARE(got, expected);
}

// The scale shipped in school.mdd: the teachers' scale of the salary calculator.
void TestStaffRegister::shippedScale()
{
    ProgramFolder p;
    auto school = zan::db::Database::open(p.path + "/school.mdd", zan::db::Database::Mode::ReadOnly);
    RecordingHost host;
    StaffRegister reg(*school, *school, p.lookups, host);
    reg.ratepchek2();
    // The template's scale holds at most 500 rows.
    QVERIFY(reg.salaryScale().size() <= 500);
    auto pay = [&](int job, const char* level, const char* grade) {
        const SalaryFields f = reg.ratepchek(Value(job), true, Value(level), Value(grade));
        return QStringList{shown(f.basic), shown(f.allowance), shown(f.transport), shown(f.pension), shown(f.net)};
    };
    // Job 1, level 1, step 1: pension 400.05 is 9% of 4445, and 4445 + 700 − 400.05 = 4744.95.
    QCOMPARE(pay(1, "1", "1"), (QStringList{"4445", "300", "700", "400.05", "4744.95"}));
    QCOMPARE(pay(1, "1", "6"), (QStringList{"6340", "695", "700", "570.6", "6469.4"}));
    QCOMPARE(pay(1, "6", "20"), (QStringList{"21230", "595", "900", "1910.7", "20219.3"}));
    QCOMPARE(pay(7, "3", "19"), pay(1, "4", "19"));  // a deputy one level up
    // Transport changes inside level 4: 900 at step 19, 700 at step 18.
    QCOMPARE(pay(1, "4", "19")[2], QString("900"));
    QCOMPARE(pay(1, "4", "18")[2], QString("700"));
}

// The courses and performance typed for a member survive rebuilds as they
// are: by civil record number, the later of two rows, no blank added.
void TestStaffRegister::notesCarriedOver()
{
    ProgramFolder p;
    writeStaffMinistry(p);
    RecordingHost first;
    QVERIFY(p.rebuild(first).ok());
    {
        auto school = zan::db::Database::open(p.file("school.mdb"));
        // Typed notes for 1040001, then a second row with the same number whose notes must win.
        // Then a row for a number with no staff member, and a Null and an empty note for 1040002.
        school->execute("UPDATE \"سجل الموظفين\" SET \"الدورات\" = ?, \"الاداء الوظيفي\" = ? WHERE \"رقم السجل المدني\" = ?",
                        {"دورة الحاسب", "ممتاز", "1040001"});
        school->execute("INSERT INTO \"سجل الموظفين\" (\"رقم السجل المدني\", \"الدورات\", \"الاداء الوظيفي\") VALUES (?, ?, ?)",
                        {"1040001", "دورة 2", "جيد جدا"});
        school->execute("INSERT INTO \"سجل الموظفين\" (\"رقم السجل المدني\", \"الدورات\", \"الاداء الوظيفي\") VALUES (?, ?, ?)",
                        {"9999999", "x", "y"});
        school->execute("UPDATE \"سجل الموظفين\" SET \"الدورات\" = NULL, \"الاداء الوظيفي\" = ? WHERE \"رقم السجل المدني\" = ?",
                        {"", "1040002"});
    }
    // The handle was dropped at the end of the block, before release.
    zan::db::Database::release(p.file("school.mdb"));

    // Two rebuilds in a row: the second must carry the notes that the first wrote back, not only
    // the typed ones.
    for (int round = 0; round < 2; ++round) {
        RecordingHost host;
        QVERIFY(p.rebuild(host).ok());
        const auto reg = registerOf(p.file("school.mdb"));
        QCOMPARE(reg.size(), 5);
        QCOMPARE(reg["1040001"]["الدورات"], QString("دورة 2"));
        QCOMPARE(reg["1040001"]["الاداء الوظيفي"], QString("جيد جدا"));
        // Null and empty notes both come back as the single blank a new row gets.
        QCOMPARE(reg["1040002"]["الدورات"], QString(" "));
        QCOMPARE(reg["1040002"]["الاداء الوظيفي"], QString(" "));
        QCOMPARE(reg["1040006"]["الدورات"], QString(" "));
        QVERIFY(!reg.contains("9999999"));
    }
}

void TestStaffRegister::largeRegisterKeepsEveryNote()
{
    ProgramFolder p;
    // 150 extra teachers make 155 register rows.
    writeStaffMinistry(p, 150);
    RecordingHost first;
    QVERIFY(p.rebuild(first).ok());
    {
        auto school = zan::db::Database::open(p.file("school.mdb"));
        // Sets each row's courses note to a text ending in its own civil record number, so every
        // row's note is distinct.
        school->execute("UPDATE \"سجل الموظفين\" SET \"الدورات\" = 'دورة ' || \"رقم السجل المدني\"");
    }
    zan::db::Database::release(p.file("school.mdb"));
    RecordingHost host;
    const auto r = p.rebuild(host);
    QVERIFY(r.ok());
    QCOMPARE(r.staffRows, 155);
    const auto reg = registerOf(p.file("school.mdb"));
    for (auto it = reg.begin(); it != reg.end(); ++it)
        QCOMPARE(it.value().value("الدورات"), "دورة " + it.key());
    // The last teacher, index 149, follows the five original rows: 5 + 150 = 155.
    QCOMPARE(reg["2000149"]["تسلسل"], QString("155"));
}

QTEST_GUILESS_MAIN(TestStaffRegister)
#include "tst_staffregister.moc"
