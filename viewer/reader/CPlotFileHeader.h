// CPlotFileHeader, CTimeStep and CMonitorPoint: what the plot-file reader keeps of a loaded
// file: its reading state (version, the index of scalar variables, the per-component record
// counts, grids by id), where each time step starts, and the series of the monitor points.
#pragma once

#include "foundation/TPoint3D.h"

#include "platform/CString.h"

#include <array>
#include <cstdint>
#include <map>
#include <vector>

class CGrid;
class CSVarDescriptor;

class CPlotFileHeader
{
public:
    std::int32_t m_version = 0;
    std::int32_t m_byteOrder = 0;
    /// The step being read; -1 before the first.
    std::int32_t m_stepBeingRead = -1;
    /// The scalar variables in file order (1-based in the file); not owned.
    std::vector<CSVarDescriptor*> m_variableIndex;
    /// Per component in file order.
    std::vector<std::int32_t> m_surfaceVariableCounts;
    std::vector<std::int32_t> m_deviceParamCounts;
    /// Grids by id; a later grid of the same id takes the entry. Not owned.
    std::map<std::int32_t, CGrid*> m_grids;
};

/// Where a time step starts in the file (its time field), and its time.
struct CTimeStep
{
    std::uint64_t m_offset = 0;
    double m_time = 0.0;
};

/// A monitor point of the solver: its position and, per step, the step's time and three values.
struct CMonitorPoint
{
    CString m_name;
    TPoint3D m_position;
    /// The tree node that stands for it; null until linked.
    const void* m_node = nullptr;
    /// One item per step, at the step's index: time, then three values.
    std::vector<std::array<float, 4>> m_series;
};
