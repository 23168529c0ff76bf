// CParametrizationDlg: the editor of a project's parametric study. A grid lists the rows
// (object, property, values in display units) with in-place editors for each column; a list
// shows the cases of the case map with their status; buttons build the map and write the case
// projects with their batch queue file. Row edits can be undone while the dialog is open.
#pragma once

#include "ui/CDlgAnchorLayout.h"
#include "ui/CInPlaceEditors.h"
#include "ui/CMyUG.h"

#include "platform/CString.h"
#include "platform/window/CDialog.h"
#include "platform/window/CImageList.h"
#include "platform/window/CListCtrl.h"

#include <memory>

class CNodeObj;
class COptCaseInstance;
class CParametrizationCenter;
class CSelectObjectDlg;
class CSorvikDoc;
class CUnitsTable;
struct NMHDR;

class CParametrizationDlg : public CDialog,
                            public CMyUG::IUGhelper,
                            public CInPlaceTextBox::ICompletionListener,
                            public CInPlaceComboBox::ICompletionListener,
                            public CDialogCallButton::ICompletionListener
{
public:
    static constexpr UINT IDD = 519;
    static constexpr int IDC_GRID = 11258;
    static constexpr int IDC_ADD_OBJECT = 10001;
    static constexpr int IDC_REMOVE_ROW = 10003;
    static constexpr int IDC_REMOVE_ALL = 10005;
    static constexpr int IDC_REMOVE_DATA = 10007;
    static constexpr int IDC_COPY = 11263;
    static constexpr int IDC_PASTE = 11264;
    static constexpr int IDC_UNDO = 11265;
    static constexpr int IDC_REDO = 11267;
    static constexpr int IDC_CASES = 11262;
    static constexpr int IDC_CREATE_MAP = 10011;
    static constexpr int IDC_CLEAR_MAP = 10012;
    static constexpr int IDC_SAVE_FILES = 10010;
    /// The status pictures of the case list, 11 pixels each.
    static constexpr UINT kStatusBitmap = 163;
    /// The value editor's control id (no control of the template has it).
    static constexpr UINT kEditorId = 11260;
    /// The grid's first value column.
    static constexpr int kFirstValueCol = 2;
    /// More switched-on cases than this are confirmed before they are written.
    static constexpr int kCasesWithoutQuestion = 100;
    /// The longest clipboard text a paste takes.
    static constexpr int kMaxPasteLength = 4095;
    /// The window is never made smaller than this (pixels).
    static constexpr CSize kMinSize{700, 500};

    explicit CParametrizationDlg(CSorvikDoc& document, CWnd* parent = nullptr);
    ~CParametrizationDlg() override;

    CParametrizationCenter& GetStudy() const { return *m_pStudy; }
    CMyUG& GetGrid() { return m_grid; }
    CListCtrl& GetCaseList() { return m_list; }

    /// The number of grid columns (side heading not counted): 12 while every row has fewer
    /// than 9 values, else the largest value count + 3.
    int GetColumnCount() const;
    /// Column 1's text of a row: the property's name, with its display unit in parentheses
    /// when the property has a unit kind; empty for none.
    CString GetPropertyText(const COptCaseInstance& row) const;
    /// The first parameter type the object supports that no row but `row` uses for it; -1
    /// when none is left.
    int FindFreeProperty(const CNodeObj* object, const COptCaseInstance* row) const;
    /// Gives the row a new property, its values converted so that the displayed numbers stay.
    void ChangeRowProperty(COptCaseInstance& row, int property) const;
    /// Gives the row another object, keeping its property when that still fits.
    void ChangeRowObject(int rowIndex, CNodeObj* object);
    /// Puts a typed text into a value cell: a number replaces (or appends) the value, an empty
    /// text removes it, anything else changes nothing. True when the row changed.
    bool SetValueText(int col, int rowIndex, const CString& text);
    /// The value cells of the selected block (or the current cell), a tab between cells and
    /// "\r\n" after each row.
    CString CopyText() const;
    /// Writes tab-separated lines from the block's top-left cell (or the current cell) on;
    /// false with the message when that cell is no value cell of a row.
    bool PasteText(const CString& text);
    /// Switches a listed case between written (1) and not written (0).
    void ToggleCaseStatus(int item);
    /// Renames a listed case: everything from its last dot on is replaced by the project
    /// extension.
    void RenameCase(int item, const CString& text);
    /// Refills the grid; with `push` the study records the rows for undo first.
    void FillGrid(bool push);
    void FillCaseList();

    // Grid notifications.
    void OnClick(const CGridClick& click) override;
    void OnDoubleClick(const CGridClick& click) override;
    void OnKeyDown(UINT* vcKey) override;
    void OnCharDown(UINT* vcKey) override;
    void OnCellChange(const CGridCellChange& change) override;
    void OnTabBackward() override;
    void OnTabForward() override;
    // Editor completions.
    BOOL OnEditEnd(int reason, CInPlaceTextBox* editor, int keyFlags) override;
    BOOL OnEditEnd(int reason, CInPlaceComboBox* editor) override;
    BOOL OnEditEnd(int reason, CDialogCallButton* editor) override;

    /// Starts editing the current cell (with a typed character, or 0 for its text).
    void StartCellEdit(UINT key);

protected:
    BOOL OnInitDialog() override;
    void OnCancel() override;
    void OnSize(UINT nType, int cx, int cy);
    void OnAddObject();
    void OnRemoveRow();
    void OnRemoveAll();
    void OnRemoveData();
    void OnCopy();
    void OnPaste();
    void OnUndo();
    void OnRedo();
    void OnCreateMap();
    void OnClearMap();
    void OnSaveFiles();
    void OnCaseClick(NMHDR* header, LRESULT* result);
    void OnCaseLabelEnd(NMHDR* header, LRESULT* result);
    DECLARE_MESSAGE_MAP()

private:
    int RowCount() const;
    COptCaseInstance* Row(int index) const;
    void Modified();
    void EnableMapButtons();
    /// The rectangle of the current cell in the dialog's client coordinates.
    CRect CurrentCellRect() const;
    /// Delete: in every row of the block (or the current cell), the values of its value
    /// columns, from the last to the first.
    void DeleteSelectedValues();
    void SaveColumnWidths();

    CSorvikDoc& m_document;
    CParametrizationCenter* m_pStudy;
    CUnitsTable* m_pUnits;
    CMyUG m_grid;
    CListCtrl m_list;
    CImageList m_statusImages;
    /// The object icons of the grid's first column.
    CImageList m_objectIcons;
    /// Pixels per twip of the screen, taken when the dialog opens.
    double m_scale = 96.0 / 1440.0;
    /// The row whose object the call button chooses; -1 when none.
    int m_nPickRow = -1;
    std::unique_ptr<CSelectObjectDlg> m_pPicker;
    /// The cell the open editor edits.
    int m_nEditCol = -1;
    int m_nEditRow = -1;
    CDlgAnchorLayout m_layout;
};
