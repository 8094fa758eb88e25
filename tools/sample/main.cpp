// zansample: writes a sample ministry system into a program folder.
//
//   zansample --out <program folder> [--schools N] [--students N]
//             [--classes N] [--seed N]
//
// --schools 0 makes the single school of a computer without a list of
// schools (maaref.mdb); 1..26 make schools A, B, C, ...  --students is the
// number of enrolled students of each school, --classes the classes of each
// of its six grades.
#include "sample.h"
#include "staffnotes.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("zansample"));

    QCommandLineParser p;
    p.setApplicationDescription(QStringLiteral("Writes a sample ministry system (MAAR95.ini, rep3.mdb and the "
                                               "schools' ministry databases) into a program folder."));
    p.addHelpOption();
    const QCommandLineOption out(QStringLiteral("out"), QStringLiteral("The program folder."), QStringLiteral("folder"));
    const QCommandLineOption schools(QStringLiteral("schools"), QStringLiteral("Schools: 0 for a single school "
                                                                               "without a list, else 1..26."),
                                     QStringLiteral("n"), QStringLiteral("1"));
    const QCommandLineOption students(QStringLiteral("students"), QStringLiteral("Enrolled students per school."),
                                      QStringLiteral("n"), QStringLiteral("300"));
    const QCommandLineOption classes(QStringLiteral("classes"), QStringLiteral("Classes of each grade."),
                                     QStringLiteral("n"), QStringLiteral("2"));
    const QCommandLineOption seed(QStringLiteral("seed"), QStringLiteral("Random seed."), QStringLiteral("n"),
                                  QStringLiteral("1"));
    p.addOptions({out, schools, students, classes, seed});
    p.process(app);

    auto number = [&](const QCommandLineOption& o, int lo, int hi) {
        bool ok = false;
        const qlonglong v = p.value(o).toLongLong(&ok);
        if (!ok || v < lo || v > hi) {
            std::fprintf(stderr, "zansample: --%s must be a number from %d to %d\n",
                         qPrintable(o.names().first()), lo, hi);
            std::exit(2);
        }
        return int(v);
    };
    if (!p.isSet(out)) {
        std::fprintf(stderr, "zansample: --out <program folder> is required\n");
        return 2;
    }
    bool seedOk = false;
    const quint64 seedValue = p.value(seed).toULongLong(&seedOk);
    if (!seedOk) {
        std::fprintf(stderr, "zansample: --seed must be a whole number\n");
        return 2;
    }

    const auto options = zan::sample::SampleOptions::standard(number(schools, 0, 26), number(students, 0, 100000),
                                                              number(classes, 1, 20), seedValue);
    QElapsedTimer timer;
    timer.start();
    try {
        const QString folder = QDir(p.value(out)).absolutePath();
        const auto sys = zan::sample::writeMinistrySystem(folder, options);
        // A program folder that holds the school template gets each school's
        // folder as an earlier year left it: its staff notes.
        QStringList keys;
        for (const auto& school : options.schools)
            keys << school.key;
        zan::sample::writeEarlierSchools(folder, keys, sys.databases, seedValue);
        std::printf("zansample: %s, %s and %lld school database(s) in %s (%lld ms)\n", qPrintable(sys.iniPath),
                    qPrintable(QDir(sys.folder).relativeFilePath(sys.rep3Path)), qlonglong(sys.databases.size()),
                    qPrintable(sys.folder), qlonglong(timer.elapsed()));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "zansample: %s\n", e.what());
        return 1;
    }
    return 0;
}
