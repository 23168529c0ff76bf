// The back-to-front sort run with the standard library's debug mode, which checks that every
// comparator handed to a sort is a strict weak order. This program shares no object with code
// built without the debug mode (it reads only a header and its own vectors), so it stays clear
// of the two modes' different container layouts; it is no GoogleTest program for the same
// reason. It exits non-zero when an order rule is broken.
#include "views/model2d/BackToFrontSort.h"

#include <cmath>
#include <cstdio>
#include <random>
#include <vector>

namespace
{
struct TItem
{
    double maxZ;
    bool flat;
    int creation;
};

int Fail(const char* what, std::size_t a, std::size_t b)
{
    std::fprintf(stderr, "%s (positions %zu and %zu)\n", what, a, b);
    return 1;
}
} // namespace

int main()
{
    constexpr double tol = 1e-3;
    std::mt19937 random(141);
    std::uniform_real_distribution<double> step(0, 0.25 * tol);
    for (int round = 0; round < 5; ++round)
    {
        std::vector<TItem> items;
        double z = 0;
        for (int i = 0; i < 5000; ++i)
        {
            z += i % 700 == 0 ? 20 * tol : step(random);
            items.push_back(TItem{z, random() % 4 == 0, i});
        }
        std::shuffle(items.begin(), items.end(), random);
        std::vector<TDepthKey> keys;
        for (const TItem& item : items)
            keys.push_back(TDepthKey{item.maxZ, item.flat, item.creation});
        const std::vector<TDepthRank> ranks = RankBackToFront(keys, tol);
        for (std::size_t a = 0; a < ranks.size(); a += 11)
            for (std::size_t b = a + 1; b < ranks.size(); ++b)
            {
                const TDepthKey& A = keys[ranks[a].index];
                const TDepthKey& B = keys[ranks[b].index];
                if (B.maxZ < A.maxZ - tol)
                    return Fail("a farther item painted after a nearer one", a, b);
                if (ranks[a].cluster != ranks[b].cluster)
                    continue;
                if (std::abs(A.maxZ - B.maxZ) > tol)
                    return Fail("a depth cluster wider than the tolerance", a, b);
                if (A.flat && !B.flat)
                    return Fail("a flat rectangle painted under a solid of its depth", a, b);
                if (A.flat == B.flat && A.creation > B.creation)
                    return Fail("equal depths out of the model order", a, b);
            }
        // The template over the items gives the same order.
        std::vector<TItem> sorted = items;
        SortBackToFront(sorted, tol, [](const TItem& item) {
            return TDepthKey{item.maxZ, item.flat, item.creation};
        });
        for (std::size_t k = 0; k < sorted.size(); ++k)
            if (sorted[k].creation != keys[ranks[k].index].creation)
                return Fail("the item sort differs from the ranks", k, k);
    }
    return 0;
}
