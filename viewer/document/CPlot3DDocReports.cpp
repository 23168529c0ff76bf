// CPlot3DDoc: the report windows on the results: the data-centre tables of the current step
// and the components of a board, their commands and their life with the loaded file; and the
// results tables edited through the report dialogs' makers.
#include "viewer/document/CPlot3DDoc.h"

#include "viewer/document/CTableData.h"

#include "viewer/treenodes/CObjManTable.h"
#include "viewer/treenodes/ObjManRootGroups.h"

#include "ui/ListUtils.h"

#include <utility>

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
