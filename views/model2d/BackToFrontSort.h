// BackToFrontSort: the painting order of a 2-D view's items. Depths within a tolerance count
// as equal, and there a flat rectangle is painted after a solid and the model order decides
// otherwise. "Within a tolerance" is not transitive, so comparing depths with it directly is
// no strict weak order and a standard sort may run past its range; instead the depths are
// grouped into clusters by one sorted sweep (a cluster spans at most the tolerance from its
// lowest depth) and the items are sorted by (cluster, flat last, model order).
#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <vector>

/// What the order reads of one item.
struct TDepthKey
{
    /// The item's greatest depth toward the viewer.
    double maxZ = 0;
    /// A flat rectangle (painted over solids of about the same depth).
    bool flat = false;
    /// The model order.
    int creation = 0;
};

/// The position of each item's cluster and the full sort key, one per item.
struct TDepthRank
{
    std::size_t cluster = 0;
    bool flat = false;
    int creation = 0;
    std::size_t index = 0;

    bool operator<(const TDepthRank& other) const
    {
        if (cluster != other.cluster)
            return cluster < other.cluster;
        if (flat != other.flat)
            return !flat;
        if (creation != other.creation)
            return creation < other.creation;
        return index < other.index;
    }
};

/// The ranks of the keys, sorted back to front: element k names the item painted k-th.
/// A depth that is not a number is taken as the farthest.
inline std::vector<TDepthRank> RankBackToFront(const std::vector<TDepthKey>& keys, double tolerance)
{
    const std::size_t n = keys.size();
    const auto depthOf = [&](std::size_t i) {
        const double z = keys[i].maxZ;
        return std::isnan(z) ? -std::numeric_limits<double>::infinity() : z;
    };
    std::vector<std::size_t> byDepth(n);
    for (std::size_t i = 0; i < n; ++i)
        byDepth[i] = i;
    std::sort(byDepth.begin(), byDepth.end(), [&](std::size_t a, std::size_t b) {
        const double za = depthOf(a), zb = depthOf(b);
        return za != zb ? za < zb : a < b;
    });
    const double tol = tolerance > 0 ? tolerance : 0.0;
    std::vector<TDepthRank> ranks(n);
    std::size_t cluster = 0;
    double anchor = 0;
    for (std::size_t k = 0; k < n; ++k)
    {
        const std::size_t i = byDepth[k];
        const double z = depthOf(i);
        if (k == 0)
            anchor = z;
        else if (!(z - anchor <= tol))
        {
            ++cluster;
            anchor = z;
        }
        ranks[i] = TDepthRank{cluster, keys[i].flat, keys[i].creation, i};
    }
    std::sort(ranks.begin(), ranks.end());
    return ranks;
}

/// Sorts the items back to front; `keyOf` gives an item's TDepthKey.
template <class Item, class KeyOf>
void SortBackToFront(std::vector<Item>& items, double tolerance, KeyOf keyOf)
{
    std::vector<TDepthKey> keys;
    keys.reserve(items.size());
    for (const Item& item : items)
        keys.push_back(keyOf(item));
    const std::vector<TDepthRank> ranks = RankBackToFront(keys, tolerance);
    std::vector<Item> sorted;
    sorted.reserve(items.size());
    for (const TDepthRank& rank : ranks)
        sorted.push_back(std::move(items[rank.index]));
    items.swap(sorted);
}
