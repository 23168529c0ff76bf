// CPlot3DDoc: the data-centre tables of the current step, and the model parameters the viewer
// adds to a step's with the data-centre summary (the report windows are CPlotDocReportWindows').
#include "viewer/document/CPlot3DDoc.h"

#include "viewer/document/CTableData.h"

#include "viewer/reader/CModelParam.h"

#include "viewer/fields/CSVarDescriptor.h"

#include "viewer/treenodes/CObjManTable.h"
#include "viewer/treenodes/ObjManRootGroups.h"

#include "ui/ListUtils.h"

#include <utility>

namespace
{
// Quantities of the rows the viewer adds (indexes of the units table).
constexpr int kTemperatureKind = 19;
constexpr int kPressureKind = 15;
constexpr int kPowerKind = 14;
constexpr int kVolumeFlowKind = 28;
} // namespace

// Hands out shared ownership, so a caller can go on using its table after BuildDataCenterSummary
// has put new ones in place. Kinds other than 0, 1 and 2 give null.
std::shared_ptr<const ITableData> CPlot3DDoc::GetDataCenterTable(int kind) const
{
    switch (kind)
    {
    case 0:
        return m_cracData;
    case 1:
        return m_rackData;
    case 2:
        return m_tileData;
    default:
        return nullptr;
    }
}

// Appends the viewer's rows to the parameters of the loaded step and then groups the whole list.
// Nothing is cleared first, so a second call on the same list would add the rows again.
void CPlot3DDoc::BuildModelParams()
{
    auto& params = m_data.m_modelParams;
    const CSVarDescriptor* temperature = FindScalarVariable("T");
    // The temperature limits are added only when the data has no header or its file version is 9
    // or lower. The pressure limits below depend only on the variable being present.
    if (temperature && (!m_data.m_header || m_data.GetFileVersion() <= 9))
    {
        params.push_back(std::make_unique<CScalarModelParam>("Min Temperature", kTemperatureKind,
                                                             temperature->m_rawMin));
        params.push_back(std::make_unique<CScalarModelParam>("Max Temperature", kTemperatureKind,
                                                             temperature->m_rawMax));
    }
    if (const CSVarDescriptor* pressure = FindScalarVariable("p"))
    {
        params.push_back(
            std::make_unique<CScalarModelParam>("Min Pressure", kPressureKind, pressure->m_rawMin));
        params.push_back(
            std::make_unique<CScalarModelParam>("Max Pressure", kPressureKind, pressure->m_rawMax));
    }
    // A row with empty name and value follows the limits; any data-centre rows come after it. It
    // is added even when the summary turns out empty.
    params.push_back(std::make_unique<CStringModelParam>("", ""));
    BuildDataCenterSummary();
    if (!m_paramGroups)
        m_paramGroups = std::make_unique<CModelParamGroups>();
    // Grouping comes last so that it covers the summary rows as well. GetDefaultSectionPlane looks
    // up the gravity vector in these groups.
    m_paramGroups->Build(params);
}

// Rebuilds the three tables from the component tree and adds their totals to the model parameters.
// The component tree must therefore already be that of the step being shown.
void CPlot3DDoc::BuildDataCenterSummary()
{
    const CObjManGroup* root = GetComponentsRoot();
    const CUnitsTable& units = GetUnitsTable();
    // New tables replace the old ones instead of being refilled: they are const, and a holder of
    // the previous pointer keeps consistent rows.
    m_cracData = std::make_shared<const CCRACData>(root, units);
    m_rackData = std::make_shared<const CRackData>(root, units);
    m_tileData = std::make_shared<const CTileData>(root, units);
    // An open table window shows the new step.
    m_reportWindowPart.OnTablesRebuilt();
    // Leaves after the report windows were told, so an open window is updated even when the new
    // step has no rows. A single row in any table is enough for the whole summary to be added,
    // including the lines of the empty tables.
    if (m_cracData->GetRowCount() == 0 && m_rackData->GetRowCount() == 0 &&
        m_tileData->GetRowCount() == 0)
        return;
    // The lambdas below append to this list by reference, so the order of the calls is the order
    // of the rows.
    auto& params = m_data.m_modelParams;
    const auto scalar = [&params](const char* name, int kind, double value)
    { params.push_back(std::make_unique<CScalarModelParam>(name, kind, value)); };
    // Counts pass -1 where the scalar rows pass an index of the units table.
    const auto count = [&params](const char* name, int value)
    { params.push_back(std::make_unique<CIntModelParam>(name, -1, value)); };
    count("Number of CRACs", m_cracData->GetRowCount());
    scalar("Total CRACs Flow Rate", kVolumeFlowKind, m_cracData->GetTotalAirflow());
    scalar("Total CRACs Cooling Capacity", kPowerKind, m_cracData->GetTotalCoolingCapacity());
    count("Number of Racks", m_rackData->GetRowCount());
    scalar("Total Racks Flow Rate", kVolumeFlowKind, m_rackData->GetTotalAirflow());
    scalar("Total Racks Heat Load", kPowerKind, m_rackData->GetTotalHeatLoad());
    scalar("Total Cable Cutout Flow Rate", kVolumeFlowKind,
           m_rackData->GetTotalCableCutoutAirflow());
    count("Number of Tiles", m_tileData->GetRowCount());
    scalar("Total Tiles Flow Rate", kVolumeFlowKind, m_tileData->GetTotalAirflow());
    scalar("Average Tiles Flow Rate", kVolumeFlowKind, m_tileData->GetAverageAirflow());
    scalar("Maximum Tiles Flow Rate", kVolumeFlowKind, m_tileData->GetMaximumAirflow());
    scalar("Minimum Tiles Flow Rate", kVolumeFlowKind, m_tileData->GetMinimumAirflow());
    scalar("Floor Leakage Flow Rate", kVolumeFlowKind, m_tileData->GetFloorLeakage());
    scalar("Ceiling Leakage Flow Rate", kVolumeFlowKind, m_tileData->GetCeilingLeakage());
}
