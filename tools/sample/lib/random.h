// A small deterministic random source for the sample (splitmix64).  The
// standard distributions differ between library versions, so the sample
// draws its numbers here and the same seed gives the same files everywhere.
#pragma once

#include <QtGlobal>

#include <cstdint>
#include <utility>

namespace zan::sample::detail {

class Rng {
public:
    // Independent streams of one seed: (seed, a, b) -> its own sequence.
    explicit Rng(quint64 seed, quint64 a = 0, quint64 b = 0)
        : m_state(mix(mix(seed ^ 0x5a4e42524f44ULL) + a * 0x9e3779b97f4a7c15ULL) + b * 0xbf58476d1ce4e5b9ULL)
    {
    }

    quint64 next()
    {
        m_state += 0x9e3779b97f4a7c15ULL;
        return mix(m_state);
    }
    // 0 .. n-1 (0 when n <= 0).
    int below(int n) { return n <= 0 ? 0 : int((next() >> 16) % quint64(n)); }
    // lo .. hi inclusive.
    int range(int lo, int hi) { return lo + below(hi - lo + 1); }
    // true in `percent` of 100 draws.
    bool chance(int percent) { return below(100) < percent; }
    template <typename T, std::size_t N>
    const T& pick(const T (&items)[N]) { return items[below(int(N))]; }
    template <typename T>
    const T& pick(const T* items, int n) { return items[below(n)]; }
    template <typename List>
    void shuffle(List& list)
    {
        for (int i = int(list.size()) - 1; i > 0; --i) {
            const int j = below(i + 1);
            std::swap(list[i], list[j]);
        }
    }

private:
    static quint64 mix(quint64 z)
    {
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
        return z ^ (z >> 31);
    }
    quint64 m_state;
};

}  // namespace zan::sample::detail
