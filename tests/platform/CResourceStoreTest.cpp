// The resource files under resources/ are compiled in and found by their relative path.
#include "platform/CResourceStore.h"

#include <gtest/gtest.h>

TEST(CResourceStoreTest, FindsCompiledInFilesByPath)
{
    const auto table = CResourceStore::Find("sorvik/strings.txt");
    ASSERT_TRUE(table.has_value());
    EXPECT_EQ(table->substr(0, 8), "# Sorvik");
    EXPECT_FALSE(CResourceStore::Find("sorvik/none.txt").has_value());
    const auto all = CResourceStore::List();
    EXPECT_TRUE(std::is_sorted(all.begin(), all.end()));
}
