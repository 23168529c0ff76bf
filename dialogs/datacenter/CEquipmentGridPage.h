// CEquipmentGridPage: the base of the equipment pages built round a grid of records (the
// CRAC's openings, the rack's entries). It owns the grid and its in-place list, and gives the
// grid's keys their meaning: F2, a double click or a typed character edit the current cell,
// Enter and Insert add a row, Delete removes the current one, Esc closes the dialog as Cancel,
// Tab and Shift+Tab leave the grid for the page's buttons.
#pragma once

#include "dialogs/datacenter/CCoolMdlPage.h"
#include "dialogs/datacenter/CEquipmentGrid.h"

#include "ui/CInPlaceEditors.h"

#include <vector>

class CDialog;
class IModelDocument;

class CEquipmentGridPage : public CCoolMdlPage,
                           protected CMyUG::IUGhelper,
                           protected CEquipmentGrid::IEditSink,
                           protected CInPlaceComboBox::ICompletionListener
{
    DECLARE_DYNAMIC(CEquipmentGridPage)

public:
    /// `gridId`: the template's grid; `firstButton`, `lastButton`: where Tab and Shift+Tab
    /// go from the grid; `dialog`: closed by Esc.
    CEquipmentGridPage(UINT templateId, IModelDocument* document, CDialog* dialog, int gridId,
                       int firstButton, int lastButton);
    ~CEquipmentGridPage() override;

    CEquipmentGrid& GetGrid() { return m_grid; }
    /// Shows the records in the grid.
    virtual void RefreshGrid() = 0;
    virtual void AddRow() = 0;
    /// Removes the records of the grid's selected rows.
    void RemoveSelectedRows();
    /// Asks, then leaves one blank record.
    void RemoveAllRows();
    /// The end of a list edit of a cell with the chosen entry's item data.
    virtual void OnComboEditEnd(int col, int row, int index) = 0;

protected:
    BOOL OnInitDialog() override;
    /// Shows the records whenever the page is filled.
    void DoDataExchange(CDataExchange* pDX) override;
    /// How many records the page holds.
    virtual int GetRecordCount() const = 0;
    /// Removes the record of the row.
    virtual void RemoveRecord(int row) = 0;
    /// Removes every record.
    virtual void RemoveAllRecords() = 0;
    /// Shows the records and makes the first row current.
    void ShowRecordsFromTop();
    /// Makes the last row current.
    void GoToLastRow();
    /// Edits the current cell: a list or the grid's edit box, as the column asks.
    virtual void StartCellEdit(UINT key) = 0;
    /// A list of `texts` (item data: their index) over the cell with `selection` chosen.
    void OpenCellList(int col, int row, const std::vector<CString>& texts, int selection);
    /// The document has changed (in-place edits mark it at once).
    void MarkModified();
    /// Reads a number typed into a cell: a plain number in the display unit of `quantity`,
    /// not negative. Anything else shows its message and gives false.
    bool ReadCellNumber(const CString& text, int quantity, bool isDelta, double& value);
    /// The rows are shown again once the grid has written the typed text into its cell.
    void RefreshAfterEdit();

    void OnAdd();
    void OnRemove();
    LRESULT OnRefreshGrid(WPARAM, LPARAM);
    void OnSetFocus(CWnd* pOldWnd);
    DECLARE_MESSAGE_MAP()

    // CMyUG::IUGhelper
    void OnClick(const CGridClick& click) override;
    void OnDoubleClick(const CGridClick& click) override;
    void OnKeyDown(UINT* vcKey) override;
    void OnCharDown(UINT* vcKey) override;
    void OnCellChange(const CGridCellChange& change) override;
    void OnTabBackward() override;
    void OnTabForward() override;
    // CInPlaceComboBox::ICompletionListener
    BOOL OnEditEnd(int reason, CInPlaceComboBox* editor) override;

    IModelDocument* const m_pDocument;
    CEquipmentGrid m_grid;

private:
    CDialog* const m_pDialog;
    const int m_nGridId;
    const int m_nFirstButton;
    const int m_nLastButton;
    CInPlaceComboBox* m_pCombo = nullptr;
    int m_comboCol = -1;
    int m_comboRow = -1;
};
