// CConstraintFuncTable: the rows by id, the answers for -1 and ids beyond the table, and the
// flag the model reads once the table is registered: every node supports the functions the
// solver evaluates, not the total mass.
#include "studies/CConstraintFuncTable.h"

#include <gtest/gtest.h>

namespace
{
TEST(CConstraintFuncTableTest, RowsById)
{
    ASSERT_EQ(CConstraintFuncTable::GetCount(), 8);
    const struct
    {
        int id;
        unsigned int nameId;
        bool solver;
        int code;
    } cases[] = {
        {-1, 0, false, -1}, {0, 1241, false, -1}, {1, 1141, true, 0}, {2, 1142, true, 1},
        {3, 1140, true, 2}, {4, 1144, true, 3},   {5, 1145, true, 4}, {6, 1146, true, 5},
        {7, 1147, true, 6}, {8, 0, false, -1},
    };
    const CConstraintFuncTable table;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(CConstraintFuncTable::GetNameId(c.id), c.nameId);
        EXPECT_EQ(CConstraintFuncTable::IsSolverConstraintFunc(c.id), c.solver);
        EXPECT_EQ(CConstraintFuncTable::GetSolverFuncCode(c.id), c.code);
        EXPECT_EQ(table.IsSupportedByEveryNode(c.id), c.solver);
    }
}

TEST(CConstraintFuncTableTest, RegisteredForTheModel)
{
    CConstraintFuncTable table;
    IStudyConstraintTable* const previous = TRegistry<IStudyConstraintTable>::Set(&table);
    EXPECT_FALSE(IsConstraintSupportedByEveryNode(-1));
    EXPECT_FALSE(IsConstraintSupportedByEveryNode(0));
    EXPECT_TRUE(IsConstraintSupportedByEveryNode(2));
    TRegistry<IStudyConstraintTable>::Set(previous);
}
} // namespace
