// Registration of the design studies' constraint table.
#include "model/IStudyConstraintTable.h"

namespace
{
IStudyConstraintTable* g_table = nullptr;
} // namespace

IStudyConstraintTable* SetStudyConstraintTable(IStudyConstraintTable* table)
{
    IStudyConstraintTable* const previous = g_table;
    g_table = table;
    return previous;
}

bool IsConstraintSupportedByEveryNode(int type)
{
    return type != -1 && g_table && g_table->IsSupportedByEveryNode(type);
}
