// The build step that writes the evaluation sheets: a sheet table that does
// not hold together fails the build and writes nothing, since the program
// would otherwise ship a sheet that never prints or two names that are one
// file on a system that ignores case.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

namespace {

const QString kTool = QStringLiteral(ZAN_BINARY_DIR "/tools/mksheets/zan_mksheets");
const QByteArray kColumns = "# key\theadings\nscience\tالمفاهيم|الأنشطة|ملاحظات\nlist\t\n";

void write(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// Runs the tool; its exit code, or -1 when it did not run.
int run(const QTemporaryDir& dir, const QByteArray& sheets)
{
    write(dir.filePath(QStringLiteral("sheets.tsv")), sheets);
    write(dir.filePath(QStringLiteral("columns.tsv")), kColumns);
    QProcess p;
    p.start(kTool, {dir.filePath(QStringLiteral("sheets.tsv")), dir.filePath(QStringLiteral("columns.tsv")),
                    dir.filePath(QStringLiteral("program"))});
    if (!p.waitForFinished(30000) || p.exitStatus() != QProcess::NormalExit)
        return -1;
    return p.exitCode();
}

}  // namespace

class TestMkSheets : public QObject {
    Q_OBJECT

private slots:
    void refused_data()
    {
        QTest::addColumn<QByteArray>("sheets");
        const QByteArray good = "one\tone_olom1\tكشف\tالعلوم\tالفصل الأول\t\tscience\n";
        QTest::newRow("short line") << good + "one\tone_olom2\tكشف\tالعلوم\tالفصل الأول\tscience\n";
        QTest::newRow("unknown column set") << good + "one\tone_olom2\tكشف\tالعلوم\tالفصل الأول\t\tmaths\n";
        QTest::newRow("one name in two cases") << good + "ONE\tOne_Olom1\tكشف\tالعلوم\tالفصل الأول\t\tscience\n";
        QTest::newRow("a name outside its folder") << good + "one\t..\\x\tكشف\tالعلوم\tالفصل الأول\t\tscience\n";
        QTest::newRow("no title") << good + "one\tone_olom2\t\tالعلوم\tالفصل الأول\t\tscience\n";
    }

    void refused()
    {
        QFETCH(QByteArray, sheets);
        QTemporaryDir dir;
        QCOMPARE(run(dir, sheets), 1);
        QVERIFY(!QDir(dir.filePath(QStringLiteral("program"))).exists());
    }

    // A sheet heads with its subject, term and period, and with the class or
    // the grade or school its rows cover, is titled with all of them,
    // repeats its head on every page, walks the class in table order and
    // escapes its texts.
    void written()
    {
        QTemporaryDir dir;
        QCOMPARE(run(dir, "# comment\n"
                          "one\tone_olom1\tكشف <التقويم>\tالعلوم\tالفصل الدراسي الأول\tالفترة الأولى\tscience\n"
                          "REPORT\tكشف اسماء الطلاب\tكشف أسماء الطلاب\t\t\t\tlist\n"),
                 0);
        QFile f(dir.filePath(QStringLiteral("program/one/one_olom1.rpt")));
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QString html = QString::fromUtf8(f.readAll());
        QVERIFY(html.contains(QStringLiteral("كشف &lt;التقويم&gt;")));
        QVERIFY(html.contains(QStringLiteral("المادة: العلوم")));
        QVERIFY(html.contains(QStringLiteral("الفصل الدراسي الأول")));
        QVERIFY(html.contains(QStringLiteral("الفترة الأولى")));
        const qsizetype head = html.indexOf(QStringLiteral("<thead>"));
        const qsizetype body = html.indexOf(QStringLiteral("</thead>"));
        QVERIFY(head >= 0 && body > head);
        const QString thead = html.mid(head, body - head);
        for (const char* heading : {"رقم الطالب", "اسم الطالب", "المفاهيم", "الأنشطة", "ملاحظات"})
            QVERIFY2(thead.contains(QString::fromUtf8(heading)), heading);
        QVERIFY(thead.contains(QStringLiteral("{{NAME.@classesLabel}}: {{NAME.@classes}}")));
        QVERIFY(thead.contains(QStringLiteral("{{#NAME.@manyClasses}}<th>الفصل</th>{{/NAME.@manyClasses}}")));
        QVERIFY(html.contains(QStringLiteral("<title>كشف &lt;التقويم&gt; - العلوم - الفصل الدراسي الأول - الفترة الأولى - "
                                             "{{NAME.@classes}}</title>")));
        QVERIFY(html.contains(QStringLiteral("{{#NAME}}")));
        QVERIFY(html.contains(QStringLiteral("{{@class}}")));
        // Three fixed columns and three to fill in (one more with the class
        // column), on the band and on the empty class.
        QCOMPARE(html.count(QStringLiteral("colspan=\"{{#NAME.@manyClasses}}7{{/NAME.@manyClasses}}"
                                           "{{^NAME.@manyClasses}}6{{/NAME.@manyClasses}}\"")),
                 2);
        QVERIFY(QFile::exists(dir.filePath(QStringLiteral("program/REPORT/كشف اسماء الطلاب.rpt"))));
    }
};

QTEST_GUILESS_MAIN(TestMkSheets)
#include "tst_mksheets.moc"
