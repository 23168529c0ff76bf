// CComponentResults: what one component part holds of the loaded time step: the surface
// values of each variable the plot file gives on it and the statistics computed from them.
#pragma once

#include "viewer/fields/CSurfaceValues.h"

#include "foundation/TPoint3D.h"

#include <cfloat>
#include <memory>
#include <vector>

class CSVarDescriptor;

/// A variable's extremes over a part (+DBL_MAX and -DBL_MAX when it has none).
struct CVariableStats
{
    const CSVarDescriptor* variable = nullptr;
    double minimum = DBL_MAX;
    double maximum = -DBL_MAX;
    TPoint3D minPoint;
    TPoint3D maxPoint;
};

class CComponentResults
{
public:
    /// The record of `variable`; null when there is none.
    const CSurfaceValues* FindSurfaceValues(const CSVarDescriptor* variable) const;
    CSurfaceValues* FindSurfaceValues(const CSVarDescriptor* variable);
    /// A new record of `count` values (uninitialised).
    CSurfaceValues& AddSurfaceValues(const CSVarDescriptor* variable, int count, bool mesh);
    int GetSurfaceValuesCount() const { return static_cast<int>(m_surface.size()); }

    const CVariableStats* FindVariableStats(const CSVarDescriptor* variable) const;
    /// The statistics record of `variable`, appended when missing and reset to no values
    /// either way. It stays where it is until the results are cleared.
    CVariableStats& ResetVariableStats(const CSVarDescriptor* variable);

    /// Everything of the step dropped.
    void Clear();

private:
    std::vector<std::unique_ptr<CSurfaceValues>> m_surface;
    std::vector<std::unique_ptr<CVariableStats>> m_stats;
};
