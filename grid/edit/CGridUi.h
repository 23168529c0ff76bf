// CGridUi: the document's command target for editing the solver grid by hand. It keeps the
// selected grid line, the parameters with which lines are inserted into a cell and the axes
// that Refine and Smooth act on, runs the grid mode bar's commands, and offers the edits and
// queries through which the views, the mode bar and the grid-line drag change the current
// grid. Every change is one undoable edit of the document, is written back into the zone's
// object grid and is announced to the document's listeners.
#pragma once

#include "grid/edit/IGridSettingsSheet.h"

#include "document/IGridEditing.h"
#include "document/IGridModeSettings.h"
#include "document/IGridUiPart.h"
#include "foundation/ObjRefHolder.h"
#include "foundation/TBox3D.h"
#include "foundation/TPoint3D.h"

#include "platform/window/CCmdTarget.h"

#include <cstdint>
#include <vector>

class CCmdUI;
class CGridAndElements;
class CGridInsSettings;
class CGridNode;
class CGridUiPersistentData;
class CSolverGrid;
class CSorvikDoc;
class CTransform;

/// A line of the current grid: its axis (0..2) and index; both -1 for none.
struct TGridLineRef
{
    int axis = -1;
    int index = -1;

    bool operator==(const TGridLineRef& other) const = default;
    bool IsNone() const { return index < 0; }
};

class CGridUi : public CCmdTarget,
                public IGridLineEditor,
                public IGridModeSettings,
                public IGridUiPart,
                public IGridSettingsTarget
{
    DECLARE_DYNCREATE(CGridUi)

public:
    /// The commands of the grid mode bar.
    enum ECommand : unsigned int
    {
        ID_GRID_CHECK = 32816,
        ID_GRID_CLEAR = 32817,
        ID_GRID_DEFAULT = 32818,
        ID_GRID_REFINE = 32819,
        ID_GRID_SETTINGS_SHEET = 32820,
        ID_GRID_SMOOTH = 32821,
    };

    CGridUi();
    ~CGridUi() override;
    CGridUi(const CGridUi&) = delete;
    CGridUi& operator=(const CGridUi&) = delete;

    // ---- Binding ----------------------------------------------------------------------------
    /// Takes the document's grids part as the pipeline (bound to the document).
    void AttachDocument(CSorvikDoc* document) override;
    /// Clears the selection.
    void SetPipeline(CGridAndElements* pipeline);
    CSorvikDoc* GetDocument() const { return m_pDocument; }
    CGridAndElements* GetPipeline() const { return m_pPipeline; }

    // ---- Commands ---------------------------------------------------------------------------
    void OnGridCheck();
    void OnGridClear();
    void OnGridDefault();
    void OnGridRefine();
    void OnGridSmooth();
    void OnGridSettings();
    void OnUpdateGridSettings(CCmdUI* ui);

    // ---- Edits ------------------------------------------------------------------------------
    /// An editable line of the current grid, which must be manual.
    bool IsGridLineEditable(const TGridLineRef& line) const;
    bool DeleteGridLine(const TGridLineRef& line);
    /// Lines into the cell whose low end is `cell`, by the insertion settings.
    bool InsertLinesInCell(const TGridLineRef& cell);
    /// An editable line through the point on the axis; refused within the grid tolerance of
    /// another line or outside the current grid's box.
    bool AddGridLine(int axis, const TPoint3D& point);
    /// Refused unless the selected line is editable, the coordinate lies in the grid's box on
    /// its axis and no other line lies within the grid tolerance of it.
    bool MoveSelectedGridLine(double coordinate) override;
    /// Runs the Check command when the document shows the solver grid cells.
    void CheckIfCellsShown();

    // ---- Selection --------------------------------------------------------------------------
    void SelectGridLine(const TGridLineRef& line);
    void SelectNextGridLine() override;
    void SelectPreviousGridLine() override;
    /// None when the selected index is no longer below its axis's line count.
    TGridLineRef GetSelectedGridLine() const;

    // ---- Queries ----------------------------------------------------------------------------
    /// Null for no line or an index outside the current grid.
    CGridNode* GetGridNode(const TGridLineRef& line) const;
    /// The current grid, brought up to date without generating; null without a pipeline.
    CSolverGrid* GetGrids() const;
    /// Cells per axis of the current grid (lines - 1, not below 0); their product, 0 without
    /// a current grid.
    std::int64_t GetCellCounts(int (&cells)[3]) const;
    bool IsCurrentGridAutomatic() const;
    /// Setting it runs the Default command.
    void SetCurrentGridAutomatic(bool automatic);
    /// The cell of the axis holding the point's coordinate, named by its low line.
    bool HitTestGridLine(int axis, const TPoint3D& point, TGridLineRef& cell) const;
    /// The line nearest to the box centre on an axis other than `skippedAxis` that lies within
    /// the box; editable lines win over the others.
    bool FindGridLineInBox(const TBox3D& box, int skippedAxis, TGridLineRef& line) const;
    /// The lines of the axis in view coordinates, of the current grid or of `grid`.
    void GetGridLineCoordinates(const CTransform& view, int axis, std::vector<double>& out,
                                const CSolverGrid* grid, bool useCurrent) const;

    // ---- The settings sheet's calls ----------------------------------------------------------
    CGridGenSettings* ApplySettingsFromDialog() override;
    CGridGenSettings* SwitchDialogZone(CGroupObj* group, double& zoneScale) override;
    void CommitDialogEdit() override;
    bool IsSettingsSheetOpen() const { return m_pSettingsDialog != nullptr; }

    // ---- Stored state -----------------------------------------------------------------------
    void ApplyPersistentData(CGridUiPersistentData& data);
    void ApplyPersistentData(CObject& data) override;
    CGridInsSettings& GetInsertionSettings() const { return *m_pInsSettings; }
    bool GetRefineAxis(int axis) const { return m_refine[axis] != 0; }

    // ---- IGridLineEditor --------------------------------------------------------------------
    bool GetSelectedGridLine(int& axis, int& index) const override;
    bool IsSelectedGridLineEditable() const override;
    double GetSelectedGridLineCoordinate() const override;
    /// The mean cell size of each axis of the current grid.
    bool GetGridSteps(double (&steps)[3]) const override;
    void ApplyGridLineEdit() override;
    int FindGridLine(int axis, double coordinate) const override;
    void SelectGridLine(int axis, int index) override;

    // ---- IGridModeSettings ------------------------------------------------------------------
    bool IsAutomaticGrid() const override { return IsCurrentGridAutomatic(); }
    void SetAutomaticGrid(bool automatic) override { SetCurrentGridAutomatic(automatic); }
    int GetAddType() const override;
    void SetAddType(int type) override;
    unsigned int GetAddAmount() const override;
    void SetAddAmount(unsigned int amount) override;
    double GetChangeFactor() const override;
    void SetChangeFactor(double factor) override;
    bool GetAxisFlag(int axis) const override;
    void SetAxisFlag(int axis, bool on) override;
    int GetGridSubMode() const override;
    void SetGridSubMode(int mode) override;

private:
    /// The command frame: `change` inside one undoable edit, committed when it answers true;
    /// then the lines are stored, the hint is sent and the document is marked modified.
    /// Without a document only the change runs. Returns what the change answered.
    template <class F> bool RunEdit(std::uint64_t hint, F&& change);
    /// RunEdit with the Check that follows a line edit when the cells are shown, both in one
    /// undoable edit.
    template <class F> bool RunEditThenCheck(F&& change);
    void Notify(std::uint64_t hint) const;
    /// One of the mode bar's grid commands: `step` on the pipeline inside the command frame.
    void RunGridCommand(bool clearsSelection, void (*step)(CGridUi&, CGridAndElements&));
    /// The current grid without bringing anything up to date.
    CSolverGrid* CurrentGrid() const;

    CSorvikDoc* m_pDocument = nullptr;
    int m_refine[3] = {1, 1, 1};
    CGridAndElements* m_pPipeline = nullptr;
    TGridLineRef m_selection;
    ObjRefHolder<CGridInsSettings> m_pInsSettings;
    /// The settings sheet while it runs; not owned.
    IGridSettingsSheet* m_pSettingsDialog = nullptr;
    /// The views' sub-mode while there is no document to keep it.
    int m_nSubMode = 0;

    DECLARE_MESSAGE_MAP()
};
