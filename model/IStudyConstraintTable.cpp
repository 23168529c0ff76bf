// The constraint types every node supports, by the registered table; the headless table
// supports none.
#include "model/IStudyConstraintTable.h"

namespace
{
class CNoConstraintTable : public IStudyConstraintTable
{
public:
    bool IsSupportedByEveryNode(int) const override { return false; }
};
} // namespace

template <> IStudyConstraintTable& TRegistry<IStudyConstraintTable>::Headless()
{
    static CNoConstraintTable table;
    return table;
}

bool IsConstraintSupportedByEveryNode(int type)
{
    return type != -1 && TRegistry<IStudyConstraintTable>::Get().IsSupportedByEveryNode(type);
}
