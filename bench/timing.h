// What the benchmarks share: the best of a few timed runs.
#pragma once

#include <algorithm>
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

}  // namespace zan::bench
