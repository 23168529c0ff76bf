// COptCenterRowPage: what the optimiser sheet's three row pages share (Parameterization,
// Objective Function, Constraints): a grid of study rows with in-place editors, a status line
// that explains what is wrong with the current row, a tip with an object's place in the model
// tree, and the row commands (Insert, Delete and F2 in the grid; Add object, Remove and
// Remove All). Each page says how its rows read and change.
#pragma once

#include "studies/dialogs/CIconedStatusLineWnd.h"

#include "foundation/dialogs/CMonitorProbeTip.h"
#include "ui/CDlgAnchorLayout.h"
#include "ui/CInPlaceEditors.h"
#include "ui/CMyUG.h"

#include "platform/CString.h"
#include "platform/window/CImageList.h"
#include "platform/window/CPropertyPage.h"

#include <memory>
#include <vector>

class CNodeObj;
class COptCenter;
class COptCenterDlg;
class CSelectObjectDlg;
class CSorvikDoc;

class COptCenterRowPage : public CPropertyPage,
                          public CMyUG::IUGhelper,
                          public CInPlaceComboBox::ICompletionListener,
                          public CDialogCallButton::ICompletionListener,
                          public CInPlaceTextBox::ICompletionListener
{
public:
    /// The page's own controls.
    struct TControlIds
    {
        int grid;
        int addObject;
        int remove;
        int removeAll;
    };
    static constexpr int IDC_STATUS_LINE = 10926;
    /// The object column's title, "Sorvik Object".
    static constexpr UINT kObjectTitleId = 1137;
    /// "Are you sure you want to delete all Items?"
    static constexpr UINT kRemoveAllQuestionId = 1236;
    static constexpr int kRowHeight = 22;
    static constexpr UINT_PTR kHoverTimer = 661;
    static constexpr UINT kHoverPeriod = 100;
    static constexpr UINT_PTR kShowTimer = 660;
    static constexpr UINT kShowDelay = 150;
    /// Still ticks of the hover timer before the tip is asked for.
    static constexpr int kStillTicks = 4;
    static constexpr int kCallButtonWidth = 20;
    static constexpr int kComboDrop = 100;
    /// The editor's control id (no control of the templates has it).
    static constexpr UINT kEditorId = 11999;
    static constexpr COLORREF kInvalidColour = RGB(255, 0, 0);
    static constexpr COLORREF kValidColour = RGB(0, 0, 0);

    COptCenterRowPage(UINT templateId, CSorvikDoc& document, COptCenter& study,
                      COptCenterDlg& sheet, const TControlIds& ids);
    ~COptCenterRowPage() override;

    CMyUG& GetGrid() { return m_grid; }
    /// The object icons the first column shows.
    const CImageList& GetObjectIcons() const { return m_objectIcons; }
    CIconedStatusLineWnd& GetStatusLine() { return m_statusLine; }
    CMonitorProbeTip& GetTip() { return m_tip; }
    bool IsTipShown() const { return m_bTipShown; }
    /// The open list editor; null when none is open.
    CInPlaceComboBox* GetOpenList() const { return m_pList; }
    CInPlaceTextBox* GetOpenTextBox() const { return m_pTextBox; }
    CDialogCallButton* GetOpenObjectButton() const { return m_pButton; }

    /// Writes every row into the grid again.
    void FillGrid();
    /// Explains the current row in the status line and colours it by its validity.
    void UpdateStatusLine();
    /// Opens the editor of the current cell (double click, F2).
    void OpenEditor();
    /// Insert: a new empty row at the end when there is none or the last one is valid.
    void InsertRow();
    /// Remove and Delete: the rows of the selected block (or the current row), from the bottom
    /// up; a row whose object cell is empty stays.
    void RemoveSelectedRows();
    /// Remove All, after the question.
    void RemoveAllRows();
    /// Add object: one new row per chosen object, in order.
    void AddObjectRows(const std::vector<CNodeObj*>& objects);
    /// The end of the object button with the objects chosen (none: cancelled).
    void ApplyChosenObjects(const std::vector<CNodeObj*>& objects);

    /// The hover timer's tick with the cursor where it is now (screen coordinates).
    void OnHoverTick(CPoint cursor);
    /// The show timer: the tip shows the model-tree path of the object row under the cursor.
    void OnShowTip(CPoint cursor);

    // Grid notifications.
    void OnClick(const CGridClick& click) override;
    void OnDoubleClick(const CGridClick& click) override;
    void OnKeyDown(UINT* vcKey) override;
    void OnCharDown(UINT* vcKey) override;
    void OnCellChange(const CGridCellChange& change) override;
    void OnTabBackward() override;
    void OnTabForward() override;
    // Editor completions.
    BOOL OnEditEnd(int reason, CInPlaceComboBox* editor) override;
    BOOL OnEditEnd(int reason, CDialogCallButton* editor) override;
    BOOL OnEditEnd(int reason, CInPlaceTextBox* editor, int keyFlags) override;

protected:
    // ---- The page's rows -------------------------------------------------------------------
    virtual int GetRowCount() const = 0;
    virtual CNodeObj* GetRowObject(int row) const = 0;
    /// The row's validity check; its text when it fails.
    virtual bool IsRowValid(int row, CString& reason) const = 0;
    /// The texts of the row's cells after the object's.
    virtual std::vector<CString> GetRowTexts(int row) const = 0;
    virtual void AppendEmptyRow() = 0;
    /// Appends a row of the object, with nothing chosen for it.
    virtual void AppendObjectRow(CNodeObj* object) = 0;
    /// Inserts after `row` a copy of it that has the object.
    virtual void InsertRowCopy(int row, CNodeObj* object) = 0;
    virtual void DeleteRow(int row) = 0;
    virtual void DeleteAllRows() = 0;
    /// Whether the built case map uses the row's object with its property or function.
    virtual bool IsRowInMap(int row) const = 0;
    /// Gives the row the object; what the object does not support is cleared.
    virtual void SetRowObject(int row, CNodeObj* object) = 0;
    /// Opens the editor of a column after the object's; false when there is none.
    virtual bool OpenColumnEditor(int col, int row, const CRect& cell) = 0;
    /// A list editor ended with the item chosen; true when the row changed.
    virtual bool ApplyListChoice(int col, int row, CInPlaceComboBox& list, int item) = 0;
    /// The number editor ended with a number; true when the row changed.
    virtual bool ApplyNumber(int col, int row, double value)
    {
        (void)col;
        (void)row;
        (void)value;
        return false;
    }
    virtual std::vector<CString> GetColumnTitles() const = 0;
    /// The widths of the columns for the grid's usable width.
    virtual std::vector<int> GetColumnWidths(int usable) const = 0;
    /// Whether filling colours every row by its validity (else only the current row is).
    virtual bool ColoursEveryRow() const { return true; }
    /// Writes the cells of a row that the common filling does not (units, looks).
    virtual void DecorateRow(int row) { (void)row; }
    /// Whether a list editor may close now.
    virtual bool MayCloseList() const { return true; }

    /// Colours every cell of a grid row.
    void ColourRow(int row, COLORREF colour);
    void Modified();
    /// The current cell's rectangle in the page's client coordinates.
    CRect CurrentCellRect() const;
    CInPlaceComboBox* OpenList(const CRect& cell);
    CInPlaceTextBox* OpenTextBox(const CRect& cell, const CString& text);

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnSetActive() override;
    void OnAddObject();
    void OnRemove();
    void OnRemoveAll();
    void OnTimer(UINT_PTR id);
    void OnDestroy();
    void OnSize(UINT nType, int cx, int cy);
    DECLARE_MESSAGE_MAP()

    CSorvikDoc& m_document;
    COptCenter& m_study;
    COptCenterDlg& m_sheet;
    TControlIds m_ids;
    CMyUG m_grid;

private:
    void HideTip();
    void ApplyColumnWidths();
    void CloseObjectChooser();

    CIconedStatusLineWnd m_statusLine;
    CImageList m_objectIcons;
    bool m_bUpdatingStatus = false;
    CMonitorProbeTip m_tip;
    bool m_bTipShown = false;
    CPoint m_lastCursor{-1, -1};
    int m_nStillTicks = 0;
    bool m_bShowTimer = false;
    CDlgAnchorLayout m_layout;
    bool m_bInitialised = false;
    std::unique_ptr<CSelectObjectDlg> m_pChooser;
    CInPlaceComboBox* m_pList = nullptr;
    CInPlaceTextBox* m_pTextBox = nullptr;
    CDialogCallButton* m_pButton = nullptr;
    int m_nEditCol = -1;
    int m_nEditRow = -1;
};
