// CPlotDocReportWindows: the document's report windows part: the data-centre tables and a
// board's components (at most one of each open, both closed when another file is opened), the
// results tables edited through the report dialogs' makers, Find Object, the project report's
// command, and the report commands of the menus and bars.
#pragma once

#include "viewer/document/IReportDialogs.h"

class CObjManNode;
class CObjManTable;
class CPlot3DDoc;
class CWnd;

class CPlotDocReportWindows
{
public:
    explicit CPlotDocReportWindows(CPlot3DDoc& doc) : m_doc(doc) {}
    CPlotDocReportWindows(const CPlotDocReportWindows&) = delete;
    CPlotDocReportWindows& operator=(const CPlotDocReportWindows&) = delete;

    void SetReportDialogFactories(TReportDialogFactories factories)
    {
        m_reportFactories = std::move(factories);
    }
    const TReportDialogFactories& GetReportDialogFactories() const { return m_reportFactories; }
    void OnReportCoolingDevices() { OpenDataCenterDialog(0); }
    void OnReportRacks() { OpenDataCenterDialog(1); }
    void OnReportTiles() { OpenDataCenterDialog(2); }
    /// The data-centre window went away: the three commands are enabled again.
    void OnReportDialogClosed() { m_dataCenterDialog = nullptr; }
    IDataCenterDialog* GetDataCenterDialog() const { return m_dataCenterDialog; }
    /// The step's data-centre tables were built again: an open table window shows the new one.
    void OnTablesRebuilt();
    /// Opens a board's components window on `board` (null: the first board) under `parent`;
    /// false when it could not be made.
    bool OpenPcbComponentsDialog(CObjManNode* board, CWnd* parent);
    /// The board window went away.
    void ClearPcbComponentsDialog() { m_pcbDialog = nullptr; }
    IPcbComponentsDialog* GetPcbComponentsDialog() const { return m_pcbDialog; }
    /// Closes the report windows (another file comes).
    void CloseReportDialogs();
    /// Whether `id` is one of the report commands; then whether it can run and its check mark.
    bool GetReportCommandState(unsigned int id, bool& enabled, bool& checked) const;
    /// Runs a report command (the board window under `mainWindow`); false for another id.
    bool RunReportCommand(unsigned int id, CWnd* mainWindow);

    /// A new results table (listing `component`'s path when given) edited in "Create Results
    /// Table"; on OK it joins the "Tables" group as one state change and the objects manager
    /// is shown. The new table, or null when the user cancelled or there is no editor.
    CObjManTable* CreateResultsTableFor(CObjManNode* component);
    /// Edits an existing table (`component` first added to it when given); on OK one state
    /// change of the tables. False when the user cancelled.
    bool EditResultsTable(CObjManTable& table, CObjManNode* component);

private:
    void OpenDataCenterDialog(int kind);

    CPlot3DDoc& m_doc;
    TReportDialogFactories m_reportFactories;
    /// The open report windows (they delete themselves); the table kind the first shows.
    IDataCenterDialog* m_dataCenterDialog = nullptr;
    int m_dataCenterKind = 0;
    IPcbComponentsDialog* m_pcbDialog = nullptr;
};
