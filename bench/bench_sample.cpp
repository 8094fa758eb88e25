// How long the sample takes to write one school's ministry database: a school
// of 5,000 students must be ready in a few seconds, since tests and the demo
// make such fixtures on the fly.
//
//   bench_sample [students]      (default 5000; goal: under 5 seconds)
#include "sample.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
    const int students = argc > 1 ? std::atoi(argv[1]) : 5000;
    QTemporaryDir dir;
    if (!dir.isValid())
        return 1;
    zan::sample::SampleOptions o = zan::sample::SampleOptions::standard(1, students, 6, 1);
    QElapsedTimer t;
    t.start();
    const auto sys = zan::sample::writeMinistrySystem(dir.path(), o);
    const qint64 ms = t.elapsed();
    std::printf("sample school of %d students: %lld ms, %lld KB\n", students, qlonglong(ms),
                qlonglong(QFileInfo(sys.databases.first()).size() / 1024));
    const bool ok = students != 5000 || ms < 5000;
    std::printf("goal (5,000 students under 5 s): %s\n", ok ? "met" : "MISSED");
    return ok ? 0 : 1;
}
