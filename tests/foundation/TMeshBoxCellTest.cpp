// TMeshBoxCell: joining chains and freeing long chains without recursion.
#include "foundation/TMeshBoxCell.h"

#include "foundation/TMeshBox.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <vector>

namespace
{
std::vector<const TMeshBox*> Records(const TMeshBoxCell* cell)
{
    std::vector<const TMeshBox*> out;
    for (; cell; cell = cell->next.get())
        out.push_back(cell->record);
    return out;
}
} // namespace

TEST(TMeshBoxCellTest, ChainsAreJoinedAfterTheLastCell)
{
    const TMeshBox r[3];
    std::unique_ptr<TMeshBoxCell> head;
    TMeshBoxCell::AppendChain(head, nullptr);
    EXPECT_EQ(head, nullptr);
    TMeshBoxCell::AppendChain(head, std::make_unique<TMeshBoxCell>(&r[0]));
    EXPECT_EQ(Records(head.get()), (std::vector<const TMeshBox*>{&r[0]}));

    auto tail = std::make_unique<TMeshBoxCell>(&r[1]);
    tail->next = std::make_unique<TMeshBoxCell>(&r[2]);
    TMeshBoxCell::AppendChain(head, std::move(tail));
    TMeshBoxCell::AppendChain(head, nullptr);
    EXPECT_EQ(Records(head.get()), (std::vector<const TMeshBox*>{&r[0], &r[1], &r[2]}));
}

TEST(TMeshBoxCellTest, FreeingACellFreesOnlyTheCellsAfterIt)
{
    const TMeshBox r[5];
    std::unique_ptr<TMeshBoxCell> head;
    for (const TMeshBox& record : r)
        TMeshBoxCell::AppendChain(head, std::make_unique<TMeshBoxCell>(&record));
    ASSERT_EQ(Records(head.get()).size(), 5u);

    // Cut after the second cell: the cells before the cut stay linked and in order.
    head->next->next.reset();
    EXPECT_EQ(Records(head.get()), (std::vector<const TMeshBox*>{&r[0], &r[1]}));
    TMeshBoxCell::AppendChain(head, std::make_unique<TMeshBoxCell>(&r[4]));
    EXPECT_EQ(Records(head.get()), (std::vector<const TMeshBox*>{&r[0], &r[1], &r[4]}));
}

TEST(TMeshBoxCellTest, LongChainsAreFreedWithoutRecursion)
{
    // A million cells freed recursively would overflow the stack. The chain is built and freed
    // in a child process, so such a fault fails this test instead of ending the test program.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            const TMeshBox record;
            auto head = std::make_unique<TMeshBoxCell>(&record);
            TMeshBoxCell* last = head.get();
            for (int i = 0; i < 1000000; ++i)
            {
                last->next = std::make_unique<TMeshBoxCell>(&record);
                last = last->next.get();
            }
            head.reset();
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}
