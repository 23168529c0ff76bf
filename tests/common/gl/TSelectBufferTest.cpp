// The selection buffer: doubling after an overflow within the cap, the size it keeps, and the
// reading of hit records that run past the end.
#include "common/gl/TSelectBuffer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

TEST(TSelectBufferTest, DoublesUntilThePassFitsAndKeepsTheSize)
{
    struct TCase
    {
        int needed; // entries the pass would fill
        int sizeAfter;
        bool hits;
    };
    // Start 64, cap 512: a pass needing more than the cap gives nothing and leaves the size at
    // the cap (not beyond it), so the next pass starts there.
    const TCase cases[] = {
        {10, 64, true}, {100, 128, true}, {60, 128, true}, {300, 512, true},
        {513, 512, false}, {5000, 512, false}, {500, 512, true},
    };
    TSelectBuffer buffer(64, 512);
    std::vector<int> sizesAsked;
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.needed);
        sizesAsked.clear();
        const auto hits = buffer.Run([&](std::uint32_t* data, int size) {
            sizesAsked.push_back(size);
            if (size < c.needed)
                return -1;
            // One record of (needed - 3) names.
            data[0] = static_cast<std::uint32_t>(c.needed - 3);
            data[1] = 5;
            data[2] = 6;
            for (int i = 3; i < c.needed; ++i)
                data[i] = static_cast<std::uint32_t>(i);
            return 1;
        });
        EXPECT_EQ(buffer.GetSize(), c.sizeAfter);
        EXPECT_LE(sizesAsked.back(), 512);
        ASSERT_EQ(hits.size(), c.hits ? 1u : 0u);
        if (c.hits)
        {
            EXPECT_EQ(hits[0].names.size(), static_cast<std::size_t>(c.needed - 3));
        }
    }
}

TEST(TSelectBufferTest, ParseStopsAtARecordRunningPastTheEnd)
{
    const std::uint32_t data[] = {2, 10, 20, 7, 8, 1, 30, 40, 9, 5, 1, 2};
    struct TCase
    {
        int size;
        int hits;
        std::size_t records;
    };
    const TCase cases[] = {{12, 3, 2}, {12, 2, 2}, {8, 2, 1}, {4, 1, 0}, {0, 5, 0}};
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.size);
        const auto records = TSelectBuffer::Parse(data, c.size, c.hits);
        ASSERT_EQ(records.size(), c.records);
        if (c.records > 0)
        {
            EXPECT_EQ(records[0].minDepth, 10u);
            EXPECT_EQ(records[0].names, (std::vector<std::uint32_t>{7, 8}));
        }
    }
}
