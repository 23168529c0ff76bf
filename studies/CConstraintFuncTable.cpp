// The constraint-function table.
#include "studies/CConstraintFuncTable.h"

#include <array>

namespace
{
struct TRow
{
    unsigned int nameId;
    bool solver;
    int solverCode;
};

constexpr std::array<TRow, 8> kRows = {{
    {1241, false, -1}, // Total Mass
    {1141, true, 0},   // Min Temperature
    {1142, true, 1},   // Max Temperature
    {1140, true, 2},   // Average Surface Temperature
    {1144, true, 3},   // Min Surface Temperature
    {1145, true, 4},   // Max Surface Temperature
    {1146, true, 5},   // Min Pressure
    {1147, true, 6},   // Max Pressure
}};

const TRow* FindRow(int id)
{
    return id >= 0 && id < static_cast<int>(kRows.size()) ? &kRows[id] : nullptr;
}
} // namespace

int CConstraintFuncTable::GetCount()
{
    return static_cast<int>(kRows.size());
}

unsigned int CConstraintFuncTable::GetNameId(int id)
{
    const TRow* row = FindRow(id);
    return row ? row->nameId : 0;
}

bool CConstraintFuncTable::IsSolverConstraintFunc(int id)
{
    const TRow* row = FindRow(id);
    return row && row->solver;
}

int CConstraintFuncTable::GetSolverFuncCode(int id)
{
    const TRow* row = FindRow(id);
    return row ? row->solverCode : -1;
}
