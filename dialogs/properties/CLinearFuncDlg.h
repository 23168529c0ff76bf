// CLinearFuncDlg: the modal editor of one piecewise-linear table behind every "Edit Table..."
// button. The points are shown in a grid of two or three columns and in a graph that edits
// them with the mouse; rows are added, changed and removed, the table is copied to and pasted
// from the clipboard as tab-separated text, and a table over a temperature difference picks
// its probes T1 and T2 in a "Temperature Source" group. A fan curve can be shown adjusted for
// altitude. The dialog edits the function through an editor that keeps it sorted by argument
// or by value; the caller hands in a copy and keeps or drops it afterwards. Values are shown
// and typed in display units and kept in internal ones.
#pragma once

#include "dialogs/properties/IScalarMapping.h"

#include "dialogs/properties/CPropDlgBase.h"
#include "ui/CGraphEditorWnd.h"
#include "ui/CInPlaceEditors.h"
#include "ui/CMyUG.h"
#include "ui/IGraphPointEditor.h"

#include "foundation/CPieceLinearFuncEditor.h"
#include "foundation/ObjRefHolder.h"
#include "foundation/TObjRef.h"

#include "platform/CString.h"

#include <vector>

class CDependentPropObjImpl;

class CLinearFuncDlg : public CPropDlgBase,
                       public CInPlaceTextBox::ICompletionListener,
                       public IGraphPointEditor,
                       public CMyUG::IUGhelper
{
public:
    static constexpr UINT IDD = 221;

    // Controls and commands of the template.
    static constexpr int IDC_SOURCE_GROUP = 10791;
    static constexpr int IDC_T1_LABEL = 10793;
    static constexpr int IDC_T1_PATH = 10796;
    static constexpr int IDC_T1_SELECT = 10799;
    static constexpr int IDC_T2_FROM = 10739;
    static constexpr int IDC_T2_CONSTANT = 10820;
    static constexpr int IDC_T2_PATH = 10797;
    static constexpr int IDC_T2_SELECT = 10800;
    static constexpr int IDC_T2_VALUE = 10798;
    static constexpr int IDC_GRID = 10267;
    static constexpr int IDC_GRAPH = 10264;
    static constexpr int IDC_COPY = 11004;
    static constexpr int IDC_PASTE = 10740;
    static constexpr int IDC_ADD = 10262;
    static constexpr int IDC_CHANGE = 10263;
    static constexpr int IDC_REMOVE = 10265;
    static constexpr int IDC_REMOVE_ALL = 10266;
    static constexpr int IDC_ALTITUDE = 10974;
    /// The control id of the in-place cell editor.
    static constexpr int IDC_CELL_EDITOR = 10268;

    /// The string shown when a probe path names no usable probe.
    static constexpr UINT IDS_INVALID_PROBE = 4131;

    /// Checks one point in internal units: 0, or the string id of the refusal.
    using TValidatePoint = UINT (*)(double argument, double value);

    /// Edits the editor's function (one reference is held). With a temperature source the
    /// argument column is T1 - T2 and the source's probes are chosen in the dialog.
    CLinearFuncDlg(CWnd* pParent, CPieceLinearFunc::CEditor* pEditor,
                   CDependentPropObjImpl* pTemperatureSource);
    ~CLinearFuncDlg() override;

    void SetColumns(const CString& caption, const CString& argName, int argUnitKind,
                    const CString& valueName, int valueUnitKind, bool sortByValue);
    /// A derived column showing the mapping of the source column (one reference is held).
    void AddColumn(const CString& name, int unitKind, IScalarMapping* pMapping, int sourceColumn);
    void SetAltitudeAdjust(int available, double factor, int adjusted);

    TValidatePoint m_pfnValidatePoint = nullptr;
    int m_bAltitudeAvailable = 0;
    double m_dAltitudeFactor = 0.0;
    int m_bAltitudeAdjusted = 0;

    // ---- IGraphPointEditor -----------------------------------------------------------------
    int GetCount() override;
    void GetPoint(int index, double& x, double& y) override;
    int GetSelectedIndex() override;
    void SelectPoint(int index) override;
    int MovePoint(int index, double x, double y) override;
    int InsertPoint(double x, double y) override;
    void DeletePoint(int index) override;

    // ---- What the dialog shows, for tests ---------------------------------------------------
    CMyUG& GetGrid() { return m_grid; }
    CGraphEditorWnd& GetGraph() { return m_graph; }
    bool HasPendingRow() const { return !m_pending.empty(); }
    int GetColumnCount() const { return m_nColumns; }
    /// The height the dialog lost without its temperature source group.
    int GetRemovedHeight() const { return m_nRemovedHeight; }
    /// The cell editor while a cell is edited, else null.
    CInPlaceTextBox* GetCellEditor() const { return m_pCellEditor; }

    // ---- Commands ---------------------------------------------------------------------------
    void OnAdd();
    void OnChange();
    void OnRemove();
    void OnRemoveAll();
    void OnCopy();
    void OnPaste();
    void OnT2Mode();
    void OnSelectT1();
    void OnSelectT2();
    void OnAltitude();
    /// Starts editing the current cell, with `initial` as its first typed text (empty: the
    /// cell's own text).
    void StartCellEdit(const CString* initial);

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;
    void OnCancel() override;
    BOOL ValidateData() override;
    void UpdateUnitLabels() override;

    BOOL OnEditEnd(int reason, CInPlaceTextBox* editor, int keyFlags) override;

    void OnClick(const CGridClick& click) override;
    void OnDoubleClick(const CGridClick& click) override;
    void OnKeyDown(UINT* vcKey) override;
    void OnCharDown(UINT* vcKey) override;
    void OnCellChange(const CGridCellChange& change) override;
    void OnTabBackward() override;
    void OnTabForward() override;

    DECLARE_MESSAGE_MAP()

private:
    struct TColumn
    {
        CString name;
        CString label;
        int unitKind = -1;
        TObjRef<IScalarMapping> mapping;
        int source = 0;
    };
    struct TEntry
    {
        double value = 0.0;
        bool valid = false;
    };
    using TRow = std::vector<TEntry>;

    /// Display value of a column's internal value, and back; column 0 is a difference when
    /// there is a temperature source.
    double ToDisplay(int column, double value) const;
    double FromDisplay(int column, double value) const;
    CString FormatCell(int column, double value) const;
    /// Entry 0 argument, entry 1 value, then the derived columns.
    std::vector<double> GetColumnValues(int index) const;
    void ReadPendingRow();
    void WritePendingRow();
    void PropagateColumn(int column);
    BOOL CommitPendingRow(int editedColumn);
    void NewPendingRow();
    /// Fills the grid from the table and the pending row.
    void LoadGrid();
    /// Reloads every control, keeping the text typed into the constant T2 edit.
    void ReloadKeepingT2Text();
    void RedrawGraph();
    BOOL ReplacePointAndRefresh(int index, const CPieceLinearFunc::TPoint& point);
    int InsertPointAndRefresh(const CPieceLinearFunc::TPoint& point);
    void ApplyAltitude(bool adjusted);
    void SetRowCommandsEnabled(bool enabled);
    int PointCount() const;
    void ShowTemperatureSource(bool show);
    bool RunProbePicker(CString& path);

    ObjRefHolder<CPieceLinearFunc::CEditor> m_pEditor;
    CGraphEditorWnd m_graph;
    CMyUG m_grid;
    CString m_caption;
    int m_nColumns = 2;
    TColumn m_columns[3];
    /// The row being typed; empty while there is none.
    TRow m_pending;
    int m_nXColumn = 0;
    int m_nYColumn = 1;
    CDependentPropObjImpl* m_pTemperatureSource;
    int m_nRemovedHeight = 0;
    int m_nT2UnitKind = -1;
    CString m_t2LabelFormat;
    CString m_t1Path;
    CString m_t2Path;
    double m_dConstantT2 = 0.0;
    int m_nT2Mode = 0;
    CInPlaceTextBox* m_pCellEditor = nullptr;
    int m_nEditCol = -1;
    int m_nEditRow = -1;
    /// The arguments as they were before the altitude adjustment scaled them: OK and clearing
    /// the box give these back exactly, not a product divided again.
    std::vector<double> m_unadjustedArguments;
    bool m_bAdjustedNow = false;
};
