// LoadStaged: a read that throws part way leaves the values as they were; a whole read
// replaces them, and the take-over sees the staged copy, not the target.
#include "model/props/LoadStaged.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

namespace
{
struct TValues
{
    int first = 1;
    std::vector<int> rest{2, 3};
};
} // namespace

TEST(LoadStagedTest, AReadThatThrowsLeavesTheValuesAndSkipsTheTakeOver)
{
    TValues values;
    bool taken = false;
    EXPECT_THROW(LoadStaged(
                     values,
                     [](TValues& staged)
                     {
                         staged.first = 10;
                         staged.rest.push_back(4);
                         throw std::runtime_error("cut short");
                     },
                     [&](TValues&) { taken = true; }),
                 std::runtime_error);
    EXPECT_FALSE(taken);
    EXPECT_EQ(values.first, 1);
    EXPECT_EQ(values.rest, (std::vector<int>{2, 3}));

    EXPECT_THROW(LoadStaged(values,
                            [](TValues& staged)
                            {
                                staged.rest.clear();
                                throw std::runtime_error("cut short");
                            }),
                 std::runtime_error);
    EXPECT_EQ(values.rest, (std::vector<int>{2, 3}));
}

TEST(LoadStagedTest, AWholeReadReplacesTheValues)
{
    TValues values;
    // The read starts from the values as they are: a form that lacks a field keeps it.
    LoadStaged(values, [](TValues& staged) { staged.rest.push_back(staged.first + 3); });
    EXPECT_EQ(values.first, 1);
    EXPECT_EQ(values.rest, (std::vector<int>{2, 3, 4}));

    int takenFirst = 0;
    LoadStaged(
        values, [](TValues& staged) { staged.first = 7; },
        [&](const TValues& staged)
        {
            EXPECT_EQ(values.first, 1) << "the target is untouched until the take-over";
            takenFirst = staged.first;
        });
    EXPECT_EQ(takenFirst, 7);
}
