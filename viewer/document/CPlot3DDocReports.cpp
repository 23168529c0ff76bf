// CPlot3DDoc: the report windows on the results: the data-centre tables of the current step
// and the components of a board, their commands and their life with the loaded file; and the
// results tables edited through the report dialogs' makers; the model parameters the viewer
// adds to a step's, with the data-centre summary.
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

void CPlot3DDoc::OpenDataCenterDialog(int kind)
{
    std::shared_ptr<const ITableData> table = GetDataCenterTable(kind);
    if (m_dataCenterDialog || !table || !m_reportFactories.dataCenter)
        return;
    if (IDataCenterDialog* dialog = m_reportFactories.dataCenter(std::move(table)))
    {
        m_dataCenterDialog = dialog;
        m_dataCenterKind = kind;
    }
}

void CPlot3DDoc::OnReportDialogClosed()
{
    m_dataCenterDialog = nullptr;
}

bool CPlot3DDoc::OpenPcbComponentsDialog(CObjManNode* board, CWnd* parent)
{
    if (!m_reportFactories.pcb)
        return false;
    // One board window: a new one takes the place of the open one.
    if (m_pcbDialog)
        std::exchange(m_pcbDialog, nullptr)->Close();
    m_pcbDialog = m_reportFactories.pcb(board, parent);
    return m_pcbDialog != nullptr;
}

void CPlot3DDoc::CloseReportDialogs()
{
    // The windows show nodes of the file that goes; each tells the document as it closes.
    if (IDataCenterDialog* dialog = std::exchange(m_dataCenterDialog, nullptr))
        dialog->Close();
    if (IPcbComponentsDialog* dialog = std::exchange(m_pcbDialog, nullptr))
        dialog->Close();
}

bool CPlot3DDoc::GetReportCommandState(unsigned int id, bool& enabled, bool& checked) const
{
    switch (id)
    {
    case kReportCoolingDevicesCommand:
    case kReportRacksCommand:
    case kReportTilesCommand:
        enabled = m_dataCenterDialog == nullptr && IsDataLoaded();
        checked = m_dataCenterDialog != nullptr;
        return true;
    case kReportPcbsCommand:
        enabled = HasBoards();
        checked = false;
        return true;
    case kProjectReportCommand:
        enabled = HasEmbeddedReport();
        checked = false;
        return true;
    case kFindObjectCommand:
        enabled = true;
        checked = false;
        return true;
    case kCreateResultsTableCommand:
        enabled = IsDataLoaded();
        checked = false;
        return true;
    default:
        return false;
    }
}

bool CPlot3DDoc::RunReportCommand(unsigned int id, CWnd* mainWindow)
{
    switch (id)
    {
    case kReportCoolingDevicesCommand:
        OnReportCoolingDevices();
        return true;
    case kReportRacksCommand:
        OnReportRacks();
        return true;
    case kReportTilesCommand:
        OnReportTiles();
        return true;
    case kReportPcbsCommand:
        if (HasBoards())
            (void)OpenPcbComponentsDialog(nullptr, mainWindow);
        return true;
    case kProjectReportCommand:
        if (HasEmbeddedReport() && m_reportFactories.projectReport)
        {
            EnableViewFrames(false);
            const bool chosen = m_reportFactories.projectReport();
            EnableViewFrames(true);
            if (chosen)
                (void)MergeProjectReport();
        }
        return true;
    case kFindObjectCommand:
        if (m_reportFactories.findObject)
            m_reportFactories.findObject();
        return true;
    case kCreateResultsTableCommand:
        if (IsDataLoaded())
            (void)CreateResultsTableFor(nullptr);
        return true;
    default:
        return false;
    }
}

// ---- Results tables ------------------------------------------------------------------------

CObjManTable* CPlot3DDoc::CreateResultsTableFor(CObjManNode* component)
{
    if (!m_reportFactories.editTable || !GetTables())
        return nullptr;
    auto table = std::make_unique<CObjManTable>(GetTables());
    table->SetDocument(this);
    if (component)
        table->AddObjectPath(component->GetPath());
    EnableViewFrames(false);
    const bool accepted = m_reportFactories.editTable(*table);
    CObjManTable* added = nullptr;
    if (accepted)
    {
        BeginStateChange(partTables);
        if (m_reportFactories.showObjectsManager)
            m_reportFactories.showObjectsManager();
        added = AddTable(std::move(table));
        EndStateChange();
    }
    EnableViewFrames(true);
    return added;
}

bool CPlot3DDoc::EditResultsTable(CObjManTable& table, CObjManNode* component)
{
    if (!m_reportFactories.editTable)
        return false;
    BeginStateChange(partTables);
    // The component joins the table before the dialog opens and stays after a cancel.
    if (component)
        table.AddObjectPath(component->GetPath());
    const bool accepted = m_reportFactories.editTable(table);
    NotifyViews(nullptr, hintTables);
    EndStateChange();
    return accepted;
}

void CPlot3DDoc::BuildModelParams()
{
    auto& params = m_data.m_modelParams;
    const CSVarDescriptor* temperature = FindScalarVariable("T");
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
    params.push_back(std::make_unique<CStringModelParam>("", ""));
    BuildDataCenterSummary();
    if (!m_paramGroups)
        m_paramGroups = std::make_unique<CModelParamGroups>();
    m_paramGroups->Build(params);
}

void CPlot3DDoc::BuildDataCenterSummary()
{
    const CObjManGroup* root = GetComponentsRoot();
    const CUnitsTable& units = GetUnitsTable();
    m_cracData = std::make_shared<const CCRACData>(root, units);
    m_rackData = std::make_shared<const CRackData>(root, units);
    m_tileData = std::make_shared<const CTileData>(root, units);
    // An open table window shows the new step.
    if (m_dataCenterDialog)
        m_dataCenterDialog->SetTable(GetDataCenterTable(m_dataCenterKind));
    if (m_cracData->GetRowCount() == 0 && m_rackData->GetRowCount() == 0 &&
        m_tileData->GetRowCount() == 0)
        return;
    auto& params = m_data.m_modelParams;
    const auto scalar = [&params](const char* name, int kind, double value)
    { params.push_back(std::make_unique<CScalarModelParam>(name, kind, value)); };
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
