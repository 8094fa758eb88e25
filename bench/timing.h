// What the benchmarks share: the best of a few timed runs, the processor
// time of the running thread, and their options.
#pragma once

#include <QString>
#include <QStringList>

#include <algorithm>
#include <ctime>
#include <functional>

namespace zan::bench {

// The least of `runs` calls of `run`, each returning its own time.
inline double best(int runs, const std::function<double()>& run)
{
    double b = 1e30;
    for (int i = 0; i < runs; ++i)
        b = std::min(b, run());
    return b;
}

// The processor time of this thread, in seconds: the figures hold on a
// computer busy with other work.
inline double cpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

// The value of the option `name` ("--keep <folder>"), taken out of `args`
// with its name so that the numbers after it keep their places; empty when
// it is not given.
inline QString takeOption(QStringList& args, const QString& name)
{
    const qsizetype k = args.indexOf(name);
    if (k < 0 || k + 1 >= args.size())
        return {};
    const QString value = args.at(k + 1);
    args.remove(k, 2);
    return value;
}

}  // namespace zan::bench
