// The storing archive's address-to-index table: lookups, replacement, growth, clearing.
#include "platform/TPointerIndexMap.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace
{
const void* Key(std::uintptr_t n)
{
    return reinterpret_cast<const void*>(n);
}
} // namespace

TEST(TPointerIndexMapTest, FindsWhatWasSetAndNothingElse)
{
    TPointerIndexMap map;
    EXPECT_EQ(map.Find(nullptr), nullptr);
    EXPECT_EQ(map.Find(Key(1)), nullptr);

    // Null is a key like any other (the archive's null tag), as are small placeholders.
    map.Set(nullptr, 0);
    map.Set(Key(1), 7);
    map.Set(Key(0x7FFF), 8);
    ASSERT_NE(map.Find(nullptr), nullptr);
    EXPECT_EQ(*map.Find(nullptr), 0u);
    EXPECT_EQ(*map.Find(Key(1)), 7u);
    EXPECT_EQ(*map.Find(Key(0x7FFF)), 8u);
    EXPECT_EQ(map.Find(Key(2)), nullptr);
    EXPECT_EQ(map.GetCount(), 3u);

    // Setting a key again gives it the new index without a second entry.
    map.Set(Key(1), 9);
    EXPECT_EQ(*map.Find(Key(1)), 9u);
    EXPECT_EQ(map.GetCount(), 3u);
}

TEST(TPointerIndexMapTest, KeepsEveryEntryWhileGrowing)
{
    // Heap-like addresses 16 bytes apart and small integers, far past the first table size.
    std::vector<const void*> keys;
    for (std::uintptr_t i = 1; i <= 5000; ++i)
        keys.push_back(Key(i));
    for (std::uintptr_t i = 0; i < 50000; ++i)
        keys.push_back(Key(0x7F0000001000 + 16 * i));

    TPointerIndexMap map;
    for (std::size_t i = 0; i < keys.size(); ++i)
    {
        EXPECT_EQ(map.Find(keys[i]), nullptr);
        map.Set(keys[i], static_cast<std::uint32_t>(i));
    }
    EXPECT_EQ(map.GetCount(), keys.size());
    for (std::size_t i = 0; i < keys.size(); ++i)
    {
        const std::uint32_t* index = map.Find(keys[i]);
        ASSERT_NE(index, nullptr) << i;
        EXPECT_EQ(*index, i);
    }
    EXPECT_EQ(map.Find(Key(0x7F0000001008)), nullptr);

    map.Clear();
    EXPECT_EQ(map.GetCount(), 0u);
    EXPECT_EQ(map.Find(keys.front()), nullptr);
    map.Set(keys.back(), 3);
    EXPECT_EQ(*map.Find(keys.back()), 3u);
}
