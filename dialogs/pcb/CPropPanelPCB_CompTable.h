// CPropPanelPCB_CompTable: the "Components" page of the PCB property dialog: a table of the
// resistor-model components placed on the board, with their power, offsets on the board, size
// and junction resistances, edited in place; resistors are added on top of the board and
// removed. Like the rest of the dialog it edits the PCB object itself; the dialog's Cancel puts
// the object's copy back.
#pragma once

#include "dialogs/properties/CDlgPanelBase.h"

#include "ui/CMyUG.h"

#include "foundation/Array.h"
#include "foundation/CTransform.h"
#include "foundation/ObjRefHolder.h"

#include <vector>

class CCompObj;
class CNewPcbObj;
class CNodeObj;
class IModelDocument;

class CPropPanelPCB_CompTable : public CDlgPanelBase, private CMyUG::IUGhelper
{
    DECLARE_DYNAMIC(CPropPanelPCB_CompTable)

public:
    static constexpr UINT kTemplate = 411;
    static constexpr int IDC_GRID = 11110;
    static constexpr int IDC_ADD_RESISTOR = 11130;
    static constexpr int IDC_REMOVE = 11131;
    static constexpr int IDC_REMOVE_ALL = 11132;
    static constexpr int kColumnCount = 10;
    /// The edited column when no cell is edited.
    static constexpr int kNoColumn = 10;

    enum EColumn
    {
        kName,
        kPower,
        kXOnBoard,
        kYOnBoard,
        kLength,
        kWidth,
        kHeight,
        kRjb,
        kRjc,
        kRjs,
    };

    CPropPanelPCB_CompTable(CNewPcbObj& object, IModelDocument* document);
    ~CPropPanelPCB_CompTable() override;

    /// The headings of the value columns follow the units; the table is refilled.
    void UpdateUnitLabels() override;

    /// The rows: the enabled resistor models below the PCB object, depth first.
    const Array<CCompObj*>& GetRows() const { return m_rows; }
    /// The value a cell shows, in SI; false for a cell without one.
    bool GetCellValue(int row, int col, double& value) const;
    /// Collects the rows again and rewrites the table.
    void FillTable();
    /// Ends an edit of the cell with the typed text, in the column's display unit: a text
    /// that is no number, or a negative size or resistance, is refused with a message; a row
    /// whose component has gone changes nothing. True when the component took the value.
    bool EditCell(int row, int col, const CString& text);
    /// Opens the text editor on the current cell (value columns only).
    bool StartCellEdit();

    void OnAddResistor();
    void OnRemove();
    void OnRemoveAll();

    /// Set when the dialog closes: the end of an edit is ignored from then on.
    void SetClosing() { m_bClosing = true; }
    CMyUG& GetGrid() { return m_grid; }

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    LRESULT OnRefill(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    class CGrid : public CMyUG
    {
    public:
        CPropPanelPCB_CompTable* m_pPanel = nullptr;
        BOOL StartEdit(UINT key = 0) override;
        BOOL StartTextEdit() { return CMyUG::StartEdit(0); }

    protected:
        BOOL OnEditFinish(int col, int row, const CString& text, BOOL cancelled) override;
    };

    // CMyUG::IUGhelper
    void OnClick(const CGridClick&) override {}
    void OnDoubleClick(const CGridClick& click) override;
    void OnKeyDown(UINT* vcKey) override;
    void OnCharDown(UINT*) override {}
    void OnCellChange(const CGridCellChange&) override {}
    void OnTabBackward() override;
    void OnTabForward() override;

    /// The board's placement in the PCB object, kept from construction.
    CTransform BoardTransform() const;
    /// The component's offset from the board along the board's local axis (0 x, 1 y).
    double BoardOffset(const CCompObj& component, int axis) const;
    void SetBoardOffset(CCompObj& component, int axis, double value) const;
    void UpdateHeadings();
    void ShowError(unsigned int messageId);

    CNewPcbObj& m_object;
    IModelDocument* m_pDocument;
    CGrid m_grid;
    Array<CCompObj*> m_rows;
    /// Components taken out by Remove and Remove All, kept alive until the panel goes.
    std::vector<ObjRefHolder<CNodeObj>> m_removed;
    int m_widths[kColumnCount] = {};
    int m_nEditedColumn = kNoColumn;
    bool m_bClosing = false;
};
