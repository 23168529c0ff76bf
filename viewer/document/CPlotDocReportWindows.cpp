// CPlotDocReportWindows: the document's report windows part.
#include "viewer/document/CPlotDocReportWindows.h"

#include "viewer/document/CPlot3DDoc.h"

#include "viewer/commands/ViewerCommandIds.h"

#include "viewer/treenodes/CObjManTable.h"
#include "viewer/treenodes/ObjManRootGroups.h"

#include <utility>

// Opens, tracks and closes the report windows and runs the menu commands behind them. The windows
// come from factories held in `m_reportFactories`, and a missing factory makes its command do
// nothing. Menu state comes from GetReportCommandState and execution from RunReportCommand, which
// tests its conditions again. The two window pointers are shared state: they decide what may open,
// and they must be cleared before the nodes or tables shown go away. Edits to results tables are
// bracketed as state changes on the document.
void CPlotDocReportWindows::OnTablesRebuilt()
{
    // The kind remembered at opening selects the matching table from the rebuilt set; it has a
    // meaning only while the window is open.
    if (m_dataCenterDialog)
        m_dataCenterDialog->SetTable(m_doc.GetDataCenterTable(m_dataCenterKind));
}

void CPlotDocReportWindows::OpenDataCenterDialog(int kind)
{
    std::shared_ptr<const ITableData> table = m_doc.GetDataCenterTable(kind);
    // Only one data center window exists at a time, whatever its kind. The table is also tested
    // here because it is moved into the factory below.
    if (m_dataCenterDialog || !table || !m_reportFactories.dataCenter)
        return;
    if (IDataCenterDialog* dialog = m_reportFactories.dataCenter(std::move(table)))
    {
        // Pointer and kind are set together, and only for a window that was really created, so a
        // failed factory call leaves the commands enabled.
        m_dataCenterDialog = dialog;
        m_dataCenterKind = kind;
    }
}

bool CPlotDocReportWindows::OpenPcbComponentsDialog(CObjManNode* board, CWnd* parent)
{
    if (!m_reportFactories.pcb)
        return false;
    // One board window: a new one takes the place of the open one.
    if (m_pcbDialog)
        std::exchange(m_pcbDialog, nullptr)->Close();
    // A null result is stored as well, which leaves no window recorded; the earlier one is closed
    // by then.
    m_pcbDialog = m_reportFactories.pcb(board, parent);
    return m_pcbDialog != nullptr;
}

// Each pointer is cleared before Close runs, so a window that reports back while closing finds the
// member already null, and a second call has nothing to do.
void CPlotDocReportWindows::CloseReportDialogs()
{
    // The windows show nodes of the file that goes; each tells the document as it closes.
    if (IDataCenterDialog* dialog = std::exchange(m_dataCenterDialog, nullptr))
        dialog->Close();
    if (IPcbComponentsDialog* dialog = std::exchange(m_pcbDialog, nullptr))
        dialog->Close();
}

bool CPlotDocReportWindows::GetReportCommandState(unsigned int id, bool& enabled,
                                                  bool& checked) const
{
    switch (id)
    {
    case kReportCoolingDevicesCommand:
    case kReportRacksCommand:
    case kReportTilesCommand:
        // The three commands share one window, so while it is open all three are disabled and
        // checked, whichever kind it shows.
        enabled = m_dataCenterDialog == nullptr && m_doc.IsDataLoaded();
        checked = m_dataCenterDialog != nullptr;
        return true;
    case kReportPcbsCommand:
        enabled = m_doc.HasBoards();
        checked = false;
        return true;
    case kProjectReportCommand:
        enabled = m_doc.HasEmbeddedReport();
        checked = false;
        return true;
    case kFindObjectCommand:
        enabled = true;
        checked = false;
        return true;
    case kCreateResultsTableCommand:
        enabled = m_doc.IsDataLoaded();
        checked = false;
        return true;
    default:
        // For a foreign id the two output values are left untouched.
        return false;
    }
}

// True means the id belongs here, not that something was done: a command whose condition or
// factory is missing still returns true.
bool CPlotDocReportWindows::RunReportCommand(unsigned int id, CWnd* mainWindow)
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
        if (m_doc.HasBoards())
            (void)OpenPcbComponentsDialog(nullptr, mainWindow);
        return true;
    case kProjectReportCommand:
        if (m_doc.HasEmbeddedReport() && m_reportFactories.projectReport)
        {
            m_doc.EnableViewFrames(false);
            const bool chosen = m_reportFactories.projectReport();
            // The frames are enabled again before the merge starts, whether or not the user
            // confirmed the dialog.
            m_doc.EnableViewFrames(true);
            if (chosen)
                (void)m_doc.MergeProjectReport();
        }
        return true;
    case kFindObjectCommand:
        if (m_reportFactories.findObject)
            m_reportFactories.findObject();
        return true;
    case kCreateResultsTableCommand:
        if (m_doc.IsDataLoaded())
            (void)CreateResultsTableFor(nullptr);
        return true;
    default:
        return false;
    }
}

CObjManTable* CPlotDocReportWindows::CreateResultsTableFor(CObjManNode* component)
{
    if (!m_reportFactories.editTable || !m_doc.GetTables())
        return nullptr;
    // The new table is owned here while it is edited, so a cancelled dialog simply destroys it and
    // the document is not touched.
    auto table = std::make_unique<CObjManTable>(m_doc.GetTables());
    table->SetDocument(&m_doc);
    if (component)
        table->AddObjectPath(component->GetPath());
    m_doc.EnableViewFrames(false);
    const bool accepted = m_reportFactories.editTable(*table);
    CObjManTable* added = nullptr;
    if (accepted)
    {
        // The state change begins only after acceptance, so a cancel opens none.
        m_doc.BeginStateChange(CPlot3DDoc::partTables);
        if (m_reportFactories.showObjectsManager)
            m_reportFactories.showObjectsManager();
        // Ownership passes to the document here; the returned pointer is what callers get, and it
        // stays null after a cancel.
        added = m_doc.AddTable(std::move(table));
        m_doc.EndStateChange();
    }
    m_doc.EnableViewFrames(true);
    return added;
}

bool CPlotDocReportWindows::EditResultsTable(CObjManTable& table, CObjManNode* component)
{
    if (!m_reportFactories.editTable)
        return false;
    // Begun before the dialog, unlike in CreateResultsTableFor, because adding the component
    // already alters an existing table.
    m_doc.BeginStateChange(CPlot3DDoc::partTables);
    // The component joins the table before the dialog opens and stays after a cancel.
    if (component)
        table.AddObjectPath(component->GetPath());
    const bool accepted = m_reportFactories.editTable(table);
    // The views are told after a cancel too, since the added component stays. The result says only
    // whether the dialog was accepted, not whether the table changed.
    m_doc.NotifyViews(nullptr, CPlot3DDoc::hintTables);
    m_doc.EndStateChange();
    return accepted;
}
