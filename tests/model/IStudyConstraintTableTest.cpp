// Whether every node supports a design-study constraint type: false while no table is
// registered and always for -1; otherwise the registered table's flag.
#include "model/IStudyConstraintTable.h"

#include <gtest/gtest.h>

namespace
{
class CEvenTypesTable : public IStudyConstraintTable
{
public:
    bool IsSupportedByEveryNode(int type) const override { return type % 2 == 0 || type == -1; }
};

TEST(IStudyConstraintTableTest, AnswersFromTheRegisteredTable)
{
    ASSERT_EQ(TRegistry<IStudyConstraintTable>::Set(nullptr), nullptr);
    EXPECT_FALSE(IsConstraintSupportedByEveryNode(2));

    CEvenTypesTable table;
    TRegistry<IStudyConstraintTable>::Set(&table);
    const struct
    {
        int type;
        bool supported;
    } cases[] = {{-1, false}, {0, true}, {1, false}, {2, true}, {7, false}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.type);
        EXPECT_EQ(IsConstraintSupportedByEveryNode(c.type), c.supported);
    }
    EXPECT_EQ(TRegistry<IStudyConstraintTable>::Set(nullptr), &table);
    EXPECT_FALSE(IsConstraintSupportedByEveryNode(0));
}
} // namespace
