// The usage statistics text.
#include "app/CommandStatistics.h"

#include "app/CAppProfile.h"
#include "app/CommandStatTable.h"

#include <algorithm>
#include <utility>
#include <vector>

CString GetCommandStatisticsText(CAppProfile& profile)
{
    std::map<int, int>& counts = profile.GetCommandCounts();
    const auto table = GetCommandStatTable();
    std::vector<std::pair<long long, int>> used;
    long long total = 0;
    for (int i = 0; i < kCommandStatCount; ++i)
    {
        // The unused row has a null text, and its id must not become a key in the profile's map.
        if (table[i].id == kNoCommand)
            continue;
        const int count = counts[table[i].id];
        total += count;
        if (count != 0)
            used.emplace_back(count, i);
    }
    CString text = FormatString("Total number of commands: %lld\n\n", total);
    // Rows were gathered in table order, which the stable sort keeps for ties: counts 5, 9, 5 in
    // rows 0, 1, 2 come out as rows 1, 0, 2.
    std::stable_sort(used.begin(), used.end(),
                     [](const auto& a, const auto& b) { return a.first > b.first; });
    for (const auto& [count, row] : used)
    {
        // A count of 3 in a total of 8 gives 37.5.
        const double share = total != 0 ? static_cast<double>(count) / total * 100.0 : 0.0;
        text += FormatString("%4.1f - %s\n", share, table[row].text);
    }
    return text;
}
