// CComponentResults: a part's surface values and statistics of the loaded step.
#include "viewer/fields/CComponentResults.h"

#include <utility>

const CSurfaceValues* CComponentResults::FindSurfaceValues(const CSVarDescriptor* variable) const
{
    // Matches by descriptor address, not content; the earliest added record wins if a variable was
    // added twice.
    for (const std::unique_ptr<CSurfaceValues>& values : m_surface)
        if (values->GetVariable() == variable)
            return values.get();
    return nullptr;
}

CSurfaceValues* CComponentResults::FindSurfaceValues(const CSVarDescriptor* variable)
{
    // as_const selects the const overload; without it this function would call itself endlessly.
    return const_cast<CSurfaceValues*>(std::as_const(*this).FindSurfaceValues(variable));
}

CSurfaceValues& CComponentResults::AddSurfaceValues(const CSVarDescriptor* variable, int count,
                                                    bool mesh)
{
    // Looks for no existing record, so a second add for one variable creates a record the search
    // never reaches. Growth of the vector moves only the owning pointers, so returned references
    // hold until Clear.
    m_surface.push_back(std::make_unique<CSurfaceValues>(variable, count, mesh));
    return *m_surface.back();
}

const CVariableStats* CComponentResults::FindVariableStats(const CSVarDescriptor* variable) const
{
    for (const std::unique_ptr<CVariableStats>& stats : m_stats)
        if (stats->variable == variable)
            return stats.get();
    return nullptr;
}

CVariableStats& CComponentResults::ResetVariableStats(const CSVarDescriptor* variable)
{
    CVariableStats* stats = const_cast<CVariableStats*>(FindVariableStats(variable));
    if (!stats)
        stats = m_stats.emplace_back(std::make_unique<CVariableStats>()).get();
    *stats = CVariableStats();
    // The reset above also nulls the key, so it must be set again or later searches would miss
    // this record.
    stats->variable = variable;
    return *stats;
}

void CComponentResults::Clear()
{
    m_surface.clear();
    m_stats.clear();
}
