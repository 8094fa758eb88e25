// Report files filled from the tables of their data files: sections, fields
// with Arabic names and blanks, data files by index, built-ins, and the
// messages that name a missing table or field.
#include "platform/win/dialogs.h"
#include "platform/report/data.h"
#include "platform/report/error.h"
#include "platform/report/template.h"

#include <QRegularExpression>
#include <QtTest>

using namespace zan::report;

namespace {

// Builds a TableData and adds the rows through addRow in the order given, with no Null flags. The
// fills cases expect output in this same row order.
TableData table(const QString& name, const QStringList& fields, const QList<QStringList>& rows)
{
    TableData t;
    t.name = name;
    t.fields = fields;
    for (const QStringList& r : rows)
        t.addRow(r);
    return t;
}

// Data file 0 is a school database, data file 1 a class list.
DataSet schoolData()
{
    // Data file 0 holds the one-row table that serves as a context and for by-name lookups. It
    // also holds a "common" table whose single value tells which file a lookup reached.
    auto school = std::make_shared<MemoryDataSource>(QStringLiteral("school.mdb"));
    school->addTable(table(QStringLiteral("تنسيق"), {QStringLiteral("اسم المدرسة"), QStringLiteral("المدير")},
                           {{QStringLiteral("مدرسة الفيصلية"), QStringLiteral("سعد")}}));
    // "common" is in both data files with different values, so an unqualified lookup shows by its
    // output ("school" or "list") which file it searched first.
    school->addTable(table(QStringLiteral("common"), {QStringLiteral("v")}, {{QStringLiteral("school")}}));
    auto list = std::make_shared<MemoryDataSource>(QStringLiteral("asc.mdb"));
    // NAME starts with no rows so that each row can be added on its own; the first row needs a
    // Null flag list that the table() helper cannot pass.
    TableData name = table(QStringLiteral("NAME"),
                           {QStringLiteral("اسم الفصل"), QStringLiteral("رقم الطالب"), QStringLiteral("اسم الطالب"),
                            QStringLiteral("ملاحظة"), QStringLiteral("Code")},
                           {});
    // The flag list marks only the fourth field as Null. The third row leaves the same field as an
    // empty but non-Null string, so the two rows test Null and empty side by side.
    name.addRow({QStringLiteral("الأول / أ"), QStringLiteral("101"), QStringLiteral("أحمد محمد"), QString(), QStringLiteral("x")},
                {false, false, false, true, false});
    // This row's student name holds <, > and &, which the expected output shows escaped as &lt;,
    // &gt; and &amp;. It is also the only row with a non-empty fourth field.
    name.addRow({QStringLiteral("الأول / أ"), QStringLiteral("102"), QStringLiteral("سعيد <علي> & خالد"), QStringLiteral("منقول"), QStringLiteral("y")});
    name.addRow({QStringLiteral("الأول / أ"), QStringLiteral("103"), QStringLiteral("فهد"), QString(), QStringLiteral("z")});
    list->addTable(name);
    list->addTable(table(QStringLiteral("common"), {QStringLiteral("v")}, {{QStringLiteral("list")}}));
    // A table with fields but no rows, for @count giving 0, for inverted sections and for
    // first-row fields of an empty table.
    list->addTable(table(QStringLiteral("empty"), {QStringLiteral("v")}, {}));
    DataSet data;
    // Only indexes 0 and 1 are set, so a "3." prefix has no data file and raises NoDataFile.
    data.setFile(0, school);
    data.setFile(1, list);
    return data;
}

// Each call builds fresh data. Fixing today to 2024-09-15 makes @date and @hijri give the same
// text on every run. "test.rpt" is the name the error messages are expected to contain.
QString render(const QString& text)
{
    DataSet data = schoolData();
    RenderOptions options;
    options.today = QDate(2024, 9, 15);
    return ReportTemplate::fromText(text, QStringLiteral("test.rpt")).render(data, options);
}

}  // namespace

class TestTemplate : public QObject {
    Q_OBJECT

private slots:
    // Each row pairs a report text with the exact output of render() on schoolData().
    void fills_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("rows in table order, Arabic field names with blanks")
            << "{{#NAME}}{{رقم الطالب}}:{{اسم الطالب}};{{/NAME}}"
            << "101:أحمد محمد;102:سعيد &lt;علي&gt; &amp; خالد;103:فهد;";
        // Blanks after #, / and the braces are trimmed before the table or field is looked up.
        QTest::newRow("blanks inside the braces") << "{{# NAME }}{{ رقم الطالب }},{{/ NAME }}" << "101,102,103,";
        // @row restarts at 1 in each section, so the same section twice gives "123" both times.
        QTest::newRow("row number per section") << "{{#NAME}}{{@row}}{{/NAME}}|{{#NAME}}{{@row}}{{/NAME}}" << "123|123";
        // The lower-case "name" finds NAME, and both "code" and "CODE" find the field Code, so
        // each row's value appears twice: x x, y y, z z.
        QTest::newRow("names without regard to case") << "{{#name}}{{code}}{{CODE}}{{/name}}" << "xxyyzz";
        // $n counts fields from zero: $1 is the second field, the student number, giving 101, 102,
        // 103.
        QTest::newRow("field by position") << "{{#NAME}}{{$1}}{{/NAME}}" << "101102103";
        // Without a prefix the data files are searched in index order, and file 0 already has
        // "common".
        QTest::newRow("first data file that has the table") << "{{#common}}{{v}}{{/common}}" << "school";
        // A numeric prefix restricts the lookup to that data file, so 1.common gives "list" and
        // 0.common gives "school".
        QTest::newRow("table of a given data file") << "{{#1.common}}{{v}}{{/1.common}}|{{#0.common}}{{v}}{{/0.common}}"
                                                    << "list|school";
        // A one-row table as a section renders its body once, with that row's fields.
        QTest::newRow("one-row table as a context") << "{{#تنسيق}}{{اسم المدرسة}}/{{المدير}}{{/تنسيق}}"
                                                    << "مدرسة الفيصلية/سعد";
        // table.field reads the table's first row without a section; with a file prefix,
        // 1.NAME.field reads the first row of NAME in file 1.
        QTest::newRow("first row's field by table name") << "{{تنسيق.اسم المدرسة}} {{1.NAME.اسم الفصل}}"
                                                         << "مدرسة الفيصلية الأول / أ";
        // @count is the number of rows: 3 for NAME and 0 for the empty table.
        QTest::newRow("row count") << "{{NAME.@count}} {{empty.@count}}" << "3 0";
        // @everyN is true on rows whose number is a multiple of N. Row 1 gives "<101", row 2 gives
        // "102>", and row 3 gives "<103". On row 3, @last with @every2 false adds "_>", and
        // @every3 true adds "|".
        QTest::newRow("rows side by side: every n-th row, the last row")
            << "{{#NAME}}{{^@every2}}<{{/@every2}}{{$1}}{{#@every2}}>{{/@every2}}"
               "{{#@last}}{{^@every2}}_>{{/@every2}}{{/@last}}{{#@every3}}|{{/@every3}}{{/NAME}}"
            << "<101102><103_>|";
        // Inside the inner section, a name the inner rows lack is taken from the outer row, while
        // @row counts the inner section's rows.
        QTest::newRow("outer row's fields inside an inner section")
            << "{{#تنسيق}}{{#NAME}}{{المدير}}-{{@row}} {{/NAME}}{{/تنسيق}}" << "سعد-1 سعد-2 سعد-3 ";
        // Row 1 (Null) and row 3 (empty) both take the inverted branch "-". Only row 2 renders its
        // bracketed value.
        QTest::newRow("Null and empty fields are false")
            << "{{#NAME}}{{#ملاحظة}}[{{ملاحظة}}]{{/ملاحظة}}{{^ملاحظة}}-{{/ملاحظة}}{{/NAME}}" << "-[منقول]-";
        // A Null value renders as nothing, the same as an empty string.
        QTest::newRow("a Null field shows nothing") << "{{#NAME}}<{{ملاحظة}}>{{/NAME}}" << "<><منقول><>";
        // The Code sections render nothing because their bodies are empty. Triple braces print
        // 1.NAME.Code without escaping, and its first row gives "x".
        QTest::newRow("unescaped field") << "{{#NAME}}{{#Code}}{{/Code}}{{/NAME}}{{{1.NAME.Code}}}" << "x";
        QTest::newRow("empty table: its inverted section") << "{{#empty}}row{{/empty}}{{^empty}}لا يوجد{{/empty}}"
                                                           << "لا يوجد";
        QTest::newRow("empty table: first-row field is empty") << "[{{empty.v}}]" << "[]";
        // @date is day/month/year without leading zeros. @hijri gives the Hijri date of the same
        // day, 12/3/1446.
        QTest::newRow("dates of the run") << "{{@date}} {{@hijri}}" << "15/9/2024 12/3/1446";
    }
    void fills()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(render(text), expected);
    }

    // name must equal ReportError::name(). alsoNamed is a second string the Arabic message must
    // contain: the report file name, the table of a missing field, or the unclosed section.
    void namesWhatIsMissing_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("alsoNamed");  // in the message too
        QTest::newRow("section over an unknown table")
            << "{{#درجات}}x{{/درجات}}" << int(ErrorKind::NoSuchTable) << "درجات" << "test.rpt";
        // An inverted section over an unknown table is still an error, not a falsy value.
        QTest::newRow("inverted section over an unknown table")
            << "{{^درجات}}x{{/درجات}}" << int(ErrorKind::NoSuchTable) << "درجات" << "test.rpt";
        // The table exists in file 0, but the "1." prefix allows no fallback to other files.
        QTest::newRow("table not in the data file named")
            << "{{#1.تنسيق}}x{{/1.تنسيق}}" << int(ErrorKind::NoSuchTable) << "تنسيق" << "test.rpt";
        // For a missing field inside a section, the message names the section's table rather than
        // the report file.
        QTest::newRow("field the rows do not have")
            << "{{#NAME}}{{اسم الاب}}{{/NAME}}" << int(ErrorKind::NoSuchField) << "اسم الاب" << "NAME";
        QTest::newRow("field of a table by name")
            << "{{تنسيق.الوكيل}}" << int(ErrorKind::NoSuchField) << "الوكيل" << "تنسيق";
        QTest::newRow("name outside any section") << "{{الوكيل}}" << int(ErrorKind::NoSuchField) << "الوكيل" << "test.rpt";
        // Outside any section @row has no row to count, so it is reported as a missing field named
        // "@row".
        QTest::newRow("row number outside a section") << "{{@row}}" << int(ErrorKind::NoSuchField) << "@row" << "test.rpt";
        // The reported name is the file index as text.
        QTest::newRow("data file not given") << "{{#3.NAME}}x{{/3.NAME}}" << int(ErrorKind::NoDataFile) << "3" << "test.rpt";
        QTest::newRow("section left open") << "{{#NAME}}x" << int(ErrorKind::TemplateSyntax) << "test.rpt" << "NAME";
        QTest::newRow("sections crossed")
            << "{{#NAME}}{{#تنسيق}}{{/NAME}}{{/تنسيق}}" << int(ErrorKind::TemplateSyntax) << "test.rpt" << "";
    }
    // render() must throw ReportError. Reaching QFAIL means the text rendered without one.
    void namesWhatIsMissing()
    {
        QFETCH(QString, text);
        QFETCH(int, kind);
        QFETCH(QString, name);
        QFETCH(QString, alsoNamed);
        try {
            render(text);
            QFAIL("rendered without an error");
        } catch (const ReportError& e) {
            QCOMPARE(int(e.kind()), kind);
            QCOMPARE(e.name(), name);
            // qPrintable shows the whole message when the check fails.
            QVERIFY2(e.arabicText().contains(name), qPrintable(e.arabicText()));
            QVERIFY2(e.arabicText().contains(alsoNamed), qPrintable(e.arabicText()));
        }
    }

    // A report file that does not hold together is named with the reason in
    // Arabic and the line at fault; none of the template engine's English.
    void syntaxErrorsInArabic_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("reason");
        // The expected reason quotes the section name through quotedPath, the same way the engine
        // quotes it in its messages.
        const QString name = zan::win::quotedPath(QStringLiteral("NAME"));
        QTest::newRow("section left open") << "<p>رأس</p>\n<table>\n{{#NAME}}x"
                                           << QStringLiteral("القسم %1 يفتح ولا يغلق، في السطر 3").arg(name);
        QTest::newRow("section closed that was not opened")
            << "{{/NAME}}" << QStringLiteral("اغلاق القسم %1 دون ان يفتح، في السطر 1").arg(name);
        // A tag with no closing braces is reported on the line where it opens.
        QTest::newRow("tag left open") << "سطر\n{{اسم الطالب" << "وسم مفتوح لا يغلق بـ }}، في السطر 2";
    }
    void syntaxErrorsInArabic()
    {
        QFETCH(QString, text);
        QFETCH(QString, reason);
        try {
            render(text);
            QFAIL("rendered without an error");
        } catch (const ReportError& e) {
            QCOMPARE(e.kind(), ErrorKind::TemplateSyntax);
            QVERIFY2(e.arabicText().contains(reason), qPrintable(e.arabicText()));
            // Word boundaries find the engine's English words anywhere in the message; being
            // static, the expression is compiled only once.
            static const QRegularExpression english(QStringLiteral("\\b(Unclosed|Unopened|at|tag|section)\\b"));
            QVERIFY2(!english.match(e.arabicText()).hasMatch(), qPrintable(e.arabicText()));
        }
    }

    // What a student table's rows cover, from their classes: one class, the
    // classes of one grade, or the school; each row's class, short within
    // one grade.
    void classCoverage_data()
    {
        // Each entry becomes one row of NAME, with a fixed student name.
        QTest::addColumn<QStringList>("classes");  // each row's "اسم الفصل"
        QTest::addColumn<QString>("expected");
        // All rows in one class: the one-class label with the full class name, no "many", and
        // @class shortened to the part after " / ".
        QTest::newRow("one class") << QStringList{"الأول / أ", "الأول / أ"} << "الفصل: الأول / أ||أ,أ,";
        // One grade with several classes: the grade label with "many" set, and @class still
        // shortened because every row is in the same grade.
        QTest::newRow("one grade") << QStringList{"الأول / أ", "الأول / ب", "الأول / ب"}
                                   << "الصف: الأول (جميع الفصول)|many|أ,ب,ب,";
        // More than one grade: the school label, and each @class keeps its full name.
        QTest::newRow("the school") << QStringList{"الأول / أ", "الثاني / أ"}
                                    << "المدرسة: جميع الصفوف|many|الأول / أ,الثاني / أ,";
        // With no rows the label is the one-class form with an empty class list, and the NAME
        // section renders nothing.
        QTest::newRow("no students") << QStringList{} << "الفصل: ||";
    }
    void classCoverage()
    {
        QFETCH(QStringList, classes);
        QFETCH(QString, expected);
        // Only data file 1 is set, so NAME is found there; render runs with default options.
        auto list = std::make_shared<MemoryDataSource>(QStringLiteral("asc.mdb"));
        QList<QStringList> rows;
        for (const QString& c : classes)
            rows << QStringList{c, QStringLiteral("طالب")};
        list->addTable(table(QStringLiteral("NAME"), {QStringLiteral("اسم الفصل"), QStringLiteral("اسم الطالب")}, rows));
        DataSet data;
        data.setFile(1, list);
        const QString out = ReportTemplate::fromText(QStringLiteral(
                                                         "{{NAME.@classesLabel}}: {{NAME.@classes}}|"
                                                         "{{#NAME.@manyClasses}}many{{/NAME.@manyClasses}}|"
                                                         "{{#NAME}}{{@class}},{{/NAME}}"))
                                .render(data);
        QCOMPARE(out, expected);
    }

    // A table is read from its file once per run, however often it is named.
    void readsEachTableOnce()
    {
        // Counts every readTable call while delegating the actual read to MemoryDataSource.
        class Counting : public MemoryDataSource {
        public:
            int reads = 0;
            std::optional<TableData> readTable(const QString& name) override
            {
                ++reads;
                return MemoryDataSource::readTable(name);
            }
        };
        auto source = std::make_shared<Counting>();
        source->addTable(table(QStringLiteral("NAME"), {QStringLiteral("f")}, {{QStringLiteral("1")}, {QStringLiteral("2")}}));
        DataSet data;
        data.setFile(1, source);
        // NAME is named three times: as a section, as a lower-case section, and for @count.
        const QString out = ReportTemplate::fromText(QStringLiteral("{{#NAME}}{{f}}{{/NAME}}{{#name}}{{f}}{{/name}}{{NAME.@count}}"))
                                .render(data);
        // "12" from each section, then "2" from @count.
        QCOMPARE(out, QStringLiteral("12122"));
        // A single read shows that one cached table serves every mention in the run, whatever the
        // letter case.
        QCOMPARE(source->reads, 1);
    }

    void pageSetup_data()
    {
        QTest::addColumn<QString>("head");
        QTest::addColumn<int>("size");
        QTest::addColumn<int>("orientation");
        QTest::addColumn<QMarginsF>("margins");
        QTest::addColumn<bool>("rtl");
        // With no meta tags: A4, portrait, 12 mm on every side, and right to left.
        QTest::newRow("defaults") << "<html>" << int(QPageSize::A4) << int(QPageLayout::Portrait)
                                  << QMarginsF(12, 12, 12, 12) << true;
        // Attribute order and quote style do not matter. A single margin value applies to all four
        // sides.
        QTest::newRow("A3 landscape, one margin")
            << "<meta name=\"page-size\" content=\"a3\"><meta content='landscape' name='page-orientation'>"
               "<meta name=\"page-margins\" content=\"8\">"
            << int(QPageSize::A3) << int(QPageLayout::Landscape) << QMarginsF(8, 8, 8, 8) << true;
        // Two values are vertical then horizontal. QMarginsF takes left, top, right, bottom, hence
        // (10, 15, 10, 15).
        QTest::newRow("vertical and horizontal margins") << "<meta name=\"page-margins\" content=\"15 10\">"
                                                         << int(QPageSize::A4) << int(QPageLayout::Portrait)
                                                         << QMarginsF(10, 15, 10, 15) << true;
        // Four values run top, right, bottom, left, with an optional "mm" suffix. Top 5, right 6,
        // bottom 7 and left 8 become QMarginsF(8, 5, 6, 7).
        QTest::newRow("top right bottom left, in mm") << "<meta name=\"page-margins\" content=\"5mm 6mm 7mm 8mm\">"
                                                      << int(QPageSize::A4) << int(QPageLayout::Portrait)
                                                      << QMarginsF(8, 5, 6, 7) << true;
        // An unknown page size falls back to A4, and dir="ltr" on the html tag turns right to left
        // off.
        QTest::newRow("unknown size and a left-to-right page")
            << "<html dir=\"ltr\"><meta name=\"page-size\" content=\"B99\">" << int(QPageSize::A4)
            << int(QPageLayout::Portrait) << QMarginsF(12, 12, 12, 12) << false;
    }
    void pageSetup()
    {
        QFETCH(QString, head);
        QFETCH(int, size);
        QFETCH(int, orientation);
        QFETCH(QMarginsF, margins);
        QFETCH(bool, rtl);
        // page() is read from the parsed text without rendering, so no DataSet is needed.
        const PageSetup page = ReportTemplate::fromText(head).page();
        QCOMPARE(int(page.size), size);
        QCOMPARE(int(page.orientation), orientation);
        QCOMPARE(page.marginsMm, margins);
        QCOMPARE(page.rightToLeft, rtl);
    }

    void missingReportFile()
    {
        try {
            // load must throw ReportFileNotFound, and its message must carry the path as given.
            ReportTemplate::load(QStringLiteral("/nonexistent/كشف.rpt"));
            QFAIL("loaded a file that does not exist");
        } catch (const ReportError& e) {
            QCOMPARE(e.kind(), ErrorKind::ReportFileNotFound);
            QVERIFY(e.arabicText().contains(QStringLiteral("/nonexistent/كشف.rpt")));
        }
    }
};

// No widgets are built here, so a core application without a GUI is enough.
QTEST_GUILESS_MAIN(TestTemplate)
#include "tst_template.moc"
