// The grid-editing target on a real document with a small manual main grid: every edit and
// selection step checked for the lines it leaves, the selection, the hints the document's
// listeners hear and the undo steps it records; the settings command through its sheet seam;
// and the faces the mode bar and the line drag use.
#include "grid/edit/CGridUi.h"

#include "tests/grid/GridTreeTestSupport.h"

#include "grid/CGridAndElements.h"
#include "grid/edit/IGridSettingsSheet.h"
#include "grid/lines/CGridInsSettings.h"

#include "document/CGridLineManipulator.h"
#include "document/CSorvikDoc.h"
#include "document/CViewModeState.h"
#include "document/IUndoHost.h"
#include "foundation/CTransform.h"
#include "foundation/IUpdateListener.h"
#include "foundation/UpdateHints.h"

#include "platform/window/CHeadlessHost.h"

#include "tests/platform/TempFolder.h"
#include "tests/platform/window/CProbeCmdUI.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace
{
// Undo host for the test documents: it limits the history to 20 steps, puts undo files in a
// temporary folder of its own and offers no open object library.
class CUndoFolder : public IUndoHost
{
public:
    // The longest test, the one of the settings command, records eleven steps: four from its
    // cases, six from the lines added after them and one from the final OK. Index differences
    // would be hard to rely on if a test came near this limit.
    int GetMaxUndoLevels() const override { return 20; }
    // The folder's path comes without a trailing separator, so one is added for a caller that
    // appends a file name.
    CString GetTempFolder() const override { return CString(folder.Path().string() + "/"); }
    CObjLib* GetOpenObjLib() const override { return nullptr; }

    TempFolder folder;
};

// Keeps the hints in the order they arrive, so comparing the whole vector checks how many
// notifications came as well as which. Sender and object are ignored.
class CHints : public IUpdateListener
{
public:
    void OnUpdate(const void*, std::uint64_t hint, CObject*) override { heard.push_back(hint); }
    std::vector<std::uint64_t> heard;
};

constexpr double kNear = 4e-7; // inside the grid tolerance of a 1 m model (8e-7)

/// The main grid of a new 1 m model, made manual with lines on X at 0, .25, .5, .75, 1 (the
/// outer ones anchors, the inner ones editable) and only its anchors on Y and Z.
struct TManualGrid
{
    // A constructor cannot use gtest's fatal assertions, so it just returns when the setup fails.
    // A null ui is left for each test to assert on before it touches the grid.
    TManualGrid()
    {
        doc.InitNewDocument();
        ui = dynamic_cast<CGridUi*>(doc.GetGridUi());
        if (!ui || !doc.SetDocumentMode(kModeGrid))
            return;
        // Clear drops the generated lines and leaves the anchors, 0 and 1 on X, as the "clear" row
        // below shows.
        ui->OnCmdMsg(CGridUi::ID_GRID_CLEAR, CN_COMMAND, nullptr, nullptr);
        CSolverGrid* grid = ui->GetGrids();
        // These lines go straight into the grid and not through AddGridLine, so no edit of the
        // target is involved in the setup.
        for (const double x : {0.25, 0.5, 0.75})
            (void)grid->AddEditableLine(0, x);
        // Copies the lines to the zone. A later RebuildAll builds from the zone, so without this
        // call the three inner lines would be missing after it.
        ui->GetPipeline()->StoreCurrentGridLines();
        // Taken after the setup, because the clear command records an undo step of its own. The
        // listener is added last for the same reason: the tests hear only hints sent by their own
        // actions.
        undoBefore = doc.GetUndo().GetIndex();
        doc.AddListener(&hints);
    }
    // hints is declared after doc and so destroyed before it. The listener has to go first, or the
    // document would hold a dangling pointer while it shuts down.
    ~TManualGrid() { doc.RemoveListener(&hints); }
    // The document keeps the address of the hints member, so a copy would leave it pointing into
    // another object.
    TManualGrid(const TManualGrid&) = delete;
    TManualGrid& operator=(const TManualGrid&) = delete;

    // Returns the coordinates of the lines on one axis, anchors and editable ones alike, as the
    // grid holds them now. It does not trigger a rebuild.
    std::vector<double> Lines(int axis) const
    {
        std::vector<double> out;
        ui->GetGrids()->GetAxis(axis).GetCoordinates(out, GRID_NODE_ALL_KINDS);
        return out;
    }

    // The order of the members matters. The host, the factories and the undo registration come
    // before doc, so they exist when the document is built and are still there when it is
    // destroyed. Each registered object also precedes its registration.
    CHeadlessHost host;
    CGridFactoryScope grids;
    CPreprocModelDataFactory preprocFactory;
    TScopedRegistration<const IPreprocModelDataFactory> preproc{preprocFactory};
    CUndoFolder undo;
    TScopedRegistration<const IUndoHost> undoRegistration{undo};
    CSorvikDoc doc;
    // Borrowed from the document and not deleted here. It stays null if the document's grid
    // editing object is of another class.
    CGridUi* ui = nullptr;
    CHints hints;
    int undoBefore = 0;
};

// Each test gets its own document and grid. The table test below builds a further TManualGrid for
// each row, so two documents and two sets of registrations are alive while a row runs.
class CGridUiTest : public testing::Test, protected TManualGrid
{
};

// Sends a command as a menu would. True means that a handler took it, not that anything changed: a
// target without a document also answers true to the check command.
bool Command(CGridUi& ui, UINT id)
{
    return ui.OnCmdMsg(id, CN_COMMAND, nullptr, nullptr) != FALSE;
}

// Three patterns run through the table. An accepted edit gives one undo step and a grid hint, a
// change of selection gives only a selection hint, and a refused call gives neither. With cells
// shown, an add, delete or insert also generates the grid again: a second grid hint, three lines
// on Y and no selection, but still one undo step.
TEST_F(CGridUiTest, EditsAndSelectionOnASmallManualGrid)
{
    ASSERT_NE(ui, nullptr);
    const std::vector<double> start = {0, 0.25, 0.5, 0.75, 1};
    ASSERT_EQ(Lines(0), start);
    ASSERT_EQ(Lines(1), (std::vector<double>{0, 1}));

    // One action on a fresh grid, with the state before it and everything expected after it. A
    // negative yLines leaves the count on Y unchecked, as for default, refine and smooth, whose
    // generated lines are not pinned down here.
    struct TRow
    {
        const char* what;
        TGridLineRef before;
        bool cellsShown;
        std::function<bool(CGridUi&)> act;
        bool result;
        /// Empty: not checked.
        std::vector<double> x;
        TGridLineRef after;
        std::vector<std::uint64_t> hints;
        int undoSteps;
        /// Lines on Y afterwards: 2 while the grid was not generated again.
        int yLines;
    };
    // The comma operator makes true the result of a call whose own result is of no interest, so
    // such rows prove nothing by their result column. The selection and the hints carry the check.
    const auto select = [](TGridLineRef line)
    { return [line](CGridUi& ui) { return ui.SelectGridLine(line), true; }; };
    const auto add = [](double x)
    { return [x](CGridUi& ui) { return ui.AddGridLine(0, TPoint3D(x, 0.5, 0.5)); }; };
    const auto erase = [](int index) {
        return [index](CGridUi& ui) { return ui.DeleteGridLine({0, index}); };
    };
    // Asks for one evenly spaced line. A cell has the index of its lower line, so cell 1 runs from
    // 0.25 to 0.5 and gets a line at 0.375, which becomes index 2 and is selected. Index 4 is the
    // last line and has no cell after it.
    const auto insert = [](int index)
    {
        return [index](CGridUi& ui)
        {
            ui.GetInsertionSettings() = CGridInsSettings(GRID_INS_UNIFORM, 1, 1.0);
            return ui.InsertLinesInCell({0, index});
        };
    };
    const auto move = [](double x)
    { return [x](CGridUi& ui) { return ui.MoveSelectedGridLine(x); }; };
    const auto command = [](UINT id) { return [id](CGridUi& ui) { return Command(ui, id); }; };
    const TGridLineRef none;
    // Index 2 counts from zero: this is the third of the five lines on X, the one at 0.5.
    const TGridLineRef second{0, 2};

    // Some rows are less obvious. An index or axis out of range clears the selection and sends a
    // hint. Moving the line at 0.25 to 0.6 carries it past 0.5, so it becomes index 2 and the
    // selection follows it. Moving a line onto its own coordinate still counts as an edit. A move
    // with cells shown leaves Y at two lines, because the grid is generated again only by
    // CheckIfCellsShown once a drag is committed.
    const TRow rows[] = {
        {"select a line",
         none,
         false,
         select({0, 2}),
         true,
         start,
         {0, 2},
         {kHintGridLineSelected},
         0,
         2},
        {"select the selected line", second, false, select({0, 2}), true, start, second, {}, 0, 2},
        {"select beyond the line count",
         second,
         false,
         select({0, 5}),
         true,
         start,
         none,
         {kHintGridLineSelected},
         0,
         2},
        {"select on a bad axis",
         second,
         false,
         select({3, 0}),
         true,
         start,
         none,
         {kHintGridLineSelected},
         0,
         2},
        {"next",
         {0, 1},
         false,
         [](CGridUi& ui) { return ui.SelectNextGridLine(), true; },
         true,
         start,
         {0, 2},
         {kHintGridLineSelected},
         0,
         2},
        {"next at the last line",
         {0, 4},
         false,
         [](CGridUi& ui) { return ui.SelectNextGridLine(), true; },
         true,
         start,
         {0, 4},
         {},
         0,
         2},
        {"next without a selection",
         none,
         false,
         [](CGridUi& ui) { return ui.SelectNextGridLine(), true; },
         true,
         start,
         none,
         {},
         0,
         2},
        {"previous",
         {0, 2},
         false,
         [](CGridUi& ui) { return ui.SelectPreviousGridLine(), true; },
         true,
         start,
         {0, 1},
         {kHintGridLineSelected},
         0,
         2},
        {"previous at the first line",
         {0, 0},
         false,
         [](CGridUi& ui) { return ui.SelectPreviousGridLine(), true; },
         true,
         start,
         {0, 0},
         {},
         0,
         2},
        {"add within the tolerance",
         second,
         false,
         add(0.5 + kNear),
         false,
         start,
         second,
         {},
         0,
         2},
        {"add beyond the tolerance",
         second,
         false,
         add(0.6),
         true,
         {0, 0.25, 0.5, 0.6, 0.75, 1},
         {0, 3},
         {kHintGridChanged},
         1,
         2},
        {"add outside the grid box", second, false, add(1.5), false, start, second, {}, 0, 2},
        {"delete an editable line",
         second,
         false,
         erase(2),
         true,
         {0, 0.25, 0.75, 1},
         none,
         {kHintGridChanged},
         1,
         2},
        {"delete an anchor line", second, false, erase(0), false, start, second, {}, 0, 2},
        {"delete beyond the line count", second, false, erase(5), false, start, second, {}, 0, 2},
        {"insert in a cell",
         none,
         false,
         insert(1),
         true,
         {0, 0.25, 0.375, 0.5, 0.75, 1},
         {0, 2},
         {kHintGridChanged},
         1,
         2},
        {"insert after the last line", none, false, insert(4), false, start, none, {}, 0, 2},
        {"move outside the grid box", second, false, move(1.2), false, start, second, {}, 0, 2},
        {"move next to a neighbour",
         second,
         false,
         move(0.75 - kNear),
         false,
         start,
         second,
         {},
         0,
         2},
        {"move onto its own coordinate",
         second,
         false,
         move(0.5),
         true,
         start,
         second,
         {kHintGridChanged},
         1,
         2},
        {"move past a neighbour",
         {0, 1},
         false,
         move(0.6),
         true,
         {0, 0.5, 0.6, 0.75, 1},
         {0, 2},
         {kHintGridChanged},
         1,
         2},
        {"move an anchor line", {0, 0}, false, move(0.1), false, start, {0, 0}, {}, 0, 2},
        {"move without a selection", none, false, move(0.1), false, start, none, {}, 0, 2},
        {"check",
         second,
         false,
         command(CGridUi::ID_GRID_CHECK),
         true,
         {},
         none,
         {kHintGridChanged},
         1,
         3},
        {"clear",
         second,
         false,
         command(CGridUi::ID_GRID_CLEAR),
         true,
         {0, 1},
         none,
         {kHintGridChanged},
         1,
         2},
        {"default",
         second,
         false,
         command(CGridUi::ID_GRID_DEFAULT),
         true,
         {},
         none,
         {kHintGridChanged},
         1,
         -1},
        {"refine",
         second,
         false,
         command(CGridUi::ID_GRID_REFINE),
         true,
         {},
         none,
         {kHintGridChanged},
         1,
         -1},
        {"smooth",
         second,
         false,
         command(CGridUi::ID_GRID_SMOOTH),
         true,
         {},
         second,
         {kHintGridChanged},
         1,
         -1},
        {"add with cells shown",
         second,
         true,
         add(0.6),
         true,
         {0, 0.25, 0.5, 0.6, 0.75, 1},
         none,
         {kHintGridChanged, kHintGridChanged},
         1,
         3},
        {"delete with cells shown",
         second,
         true,
         erase(2),
         true,
         {0, 0.25, 0.75, 1},
         none,
         {kHintGridChanged, kHintGridChanged},
         1,
         3},
        {"insert with cells shown",
         none,
         true,
         insert(1),
         true,
         {0, 0.25, 0.375, 0.5, 0.75, 1},
         none,
         {kHintGridChanged, kHintGridChanged},
         1,
         3},
        {"a refused add with cells shown",
         second,
         true,
         add(0.5 + kNear),
         false,
         start,
         second,
         {},
         0,
         2},
        {"move with cells shown",
         second,
         true,
         move(0.55),
         true,
         {0, 0.25, 0.55, 0.75, 1},
         second,
         {kHintGridChanged},
         1,
         2},
        {"a committed drag's check with cells shown",
         second,
         true,
         [](CGridUi& ui) { return ui.CheckIfCellsShown(), true; },
         true,
         {},
         none,
         {kHintGridChanged},
         1,
         3},
        {"a committed drag's check without cells",
         second,
         false,
         [](CGridUi& ui) { return ui.CheckIfCellsShown(), true; },
         true,
         start,
         second,
         {},
         0,
         2},
    };
    for (const TRow& row : rows)
    {
        SCOPED_TRACE(row.what);
        // A new document for each row, so that no row depends on the edits or the history of the
        // rows before it.
        TManualGrid fresh;
        ASSERT_NE(fresh.ui, nullptr);
        CGridUi& target = *fresh.ui;
        // The starting state is set before the hints and the modified flag are cleared. In the
        // other order the selection hint sent here would be counted as the action's own.
        target.SelectGridLine(row.before);
        fresh.doc.SetShowGridCells(row.cellsShown);
        fresh.hints.heard.clear();
        fresh.doc.SetModifiedFlag(FALSE);

        EXPECT_EQ(row.act(target), row.result);
        if (!row.x.empty())
        {
            EXPECT_EQ(fresh.Lines(0), row.x);
        }
        if (row.yLines >= 0)
        {
            EXPECT_EQ(static_cast<int>(fresh.Lines(1).size()), row.yLines);
        }
        EXPECT_EQ(target.GetSelectedGridLine(), row.after);
        EXPECT_EQ(fresh.hints.heard, row.hints);
        // The index tells how many steps the action recorded. The depth on the next line must be
        // back at zero, so an edit that was begun but not ended fails here, on refused calls too.
        EXPECT_EQ(fresh.doc.GetUndo().GetIndex() - fresh.undoBefore, row.undoSteps);
        EXPECT_EQ(fresh.doc.GetUndo().GetDepth(), 0);
        // The document counts as modified exactly when an undo step was recorded; selecting a line
        // alone must not mark it.
        EXPECT_EQ(fresh.doc.IsModified() != FALSE, row.undoSteps > 0);
    }
}

// Lines reads the working grid, so the test rebuilds before each look. What it then sees comes
// from the zone, which shows that both the edit and its undo reached the stored data.
TEST_F(CGridUiTest, AnEditIsStoredInTheZoneAndUndoneInOneStep)
{
    ASSERT_NE(ui, nullptr);
    ASSERT_TRUE(ui->AddGridLine(0, TPoint3D(0.6, 0, 0)));
    // The pipeline builds the grid again from the zone's object grid: the new line is there.
    ui->GetPipeline()->RebuildAll();
    EXPECT_EQ(Lines(0), (std::vector<double>{0, 0.25, 0.5, 0.6, 0.75, 1}));
    doc.GetUndo().OnEditUndo();
    ui->GetPipeline()->RebuildAll();
    EXPECT_EQ(Lines(0), (std::vector<double>{0, 0.25, 0.5, 0.75, 1}));
}

TEST_F(CGridUiTest, QueriesOfTheCurrentGrid)
{
    ASSERT_NE(ui, nullptr);
    int cells[3] = {};
    // Five lines on X and two each on Y and Z make 4 x 1 x 1 cells, which agrees with the returned
    // 4.
    EXPECT_EQ(ui->GetCellCounts(cells), 4);
    EXPECT_EQ(cells[0], 4);
    EXPECT_EQ(cells[1], 1);
    EXPECT_FALSE(ui->IsCurrentGridAutomatic());

    // A cell owns its lower line but not its upper one: 0.75 falls in cell 3, while 1.0, the end
    // of the last cell, is a miss just like a point outside the box.
    struct
    {
        double x;
        int cell;
    } hits[] = {{-0.1, -1}, {0.0, 0}, {0.3, 1}, {0.75, 3}, {0.99, 3}, {1.0, -1}, {1.2, -1}};
    for (const auto& hit : hits)
    {
        SCOPED_TRACE(hit.x);
        TGridLineRef cell;
        EXPECT_EQ(ui->HitTestGridLine(0, TPoint3D(hit.x, 0.5, 0.5), cell), hit.cell >= 0);
        // After a miss both index and axis are -1, so a caller that ignores the result still finds
        // no valid cell.
        EXPECT_EQ(cell.index, hit.cell);
        EXPECT_EQ(cell.axis, hit.cell >= 0 ? 0 : -1);
    }

    // The box's centre is nearest to an anchor on Y but an editable line on X wins.
    TGridLineRef found;
    EXPECT_TRUE(
        ui->FindGridLineInBox(TBox3D(TPoint3D(0.49, 0.98, 0), TPoint3D(0.51, 1.0, 1)), 2, found));
    EXPECT_EQ(found, (TGridLineRef{0, 2}));
    // Between 0.3 and 0.31 there is no line on X, so the anchor at Y = 1, on the edge of the box,
    // is taken.
    EXPECT_TRUE(
        ui->FindGridLineInBox(TBox3D(TPoint3D(0.3, 0.98, 0), TPoint3D(0.31, 1.0, 1)), 2, found));
    EXPECT_EQ(found, (TGridLineRef{1, 1}));
    // Neither X nor Y has a line in this box. It does span both Z anchors, at 0 and 1, which shows
    // that lines of axis 2 are not considered here. The earlier result in found has to be reset to
    // none.
    EXPECT_FALSE(
        ui->FindGridLineInBox(TBox3D(TPoint3D(0.3, 0.4, 0), TPoint3D(0.31, 0.41, 1)), 2, found));
    EXPECT_TRUE(found.IsNone());

    // A view looking from the right: model Z runs along the view's -x, shifted by 2.
    CTransform view;
    view.RotateQuarterTurns(1, 1);
    view.SetTranslation(TPoint3D(2, 0, 0));
    ASSERT_EQ(view.GetLocalAxis(2), 0);
    std::vector<double> coordinates;
    ui->GetGridLineCoordinates(view, 2, coordinates, nullptr, true);
    // The expected values take the direction from the view itself. Model Z at 0 and 1 becomes 2
    // and 2 + sign, so with a sign of -1 the list is 2, 1: it keeps the grid's order and is not
    // sorted along the view.
    const double sign = view.GetOrientation().entry[0].sign;
    EXPECT_EQ(coordinates, (std::vector<double>{2, 2 + sign}));
}

// Works through the interfaces the document hands out and checks on the concrete target that each
// call arrived.
TEST_F(CGridUiTest, TheModeBarAndTheDragWorkThroughTheDocumentsFaces)
{
    ASSERT_NE(ui, nullptr);
    IGridLineEditor* editor = doc.GetGridLineEditor();
    auto* settings = dynamic_cast<IGridModeSettings*>(doc.GetGridUi());
    // The target has several base classes whose addresses may differ, so it is converted to the
    // editor interface before the pointers are compared.
    ASSERT_EQ(editor, static_cast<IGridLineEditor*>(ui));
    ASSERT_NE(settings, nullptr);

    settings->SetAxisFlag(1, false);
    EXPECT_FALSE(ui->GetRefineAxis(1));
    settings->SetAddAmount(3);
    settings->SetChangeFactor(1.5);
    settings->SetAddType(2);
    EXPECT_EQ(ui->GetInsertionSettings().m_nCount, 3);
    EXPECT_EQ(ui->GetInsertionSettings().m_ratio, 1.5);
    EXPECT_EQ(ui->GetInsertionSettings().m_nMode, 2);
    settings->SetGridSubMode(4);
    // With a document the sub mode lands in the document's view mode state. The last test shows
    // the target answering for it without one.
    EXPECT_EQ(doc.GetViewModeState().GetGridMode(), 4);

    editor->SelectGridLine(0, 2);
    int axis = -1;
    int index = -1;
    ASSERT_TRUE(editor->GetSelectedGridLine(axis, index));
    EXPECT_EQ(index, 2);
    EXPECT_TRUE(editor->IsSelectedGridLineEditable());
    EXPECT_EQ(editor->GetSelectedGridLineCoordinate(), 0.5);
    // 0.75 + 4e-7 is within the tolerance of the line at index 3. 0.7 is well away from any line
    // and gives -1 instead of the nearest one.
    EXPECT_EQ(editor->FindGridLine(0, 0.75 + kNear), 3);
    EXPECT_EQ(editor->FindGridLine(0, 0.7), -1);
    double steps[3] = {};
    ASSERT_TRUE(editor->GetGridSteps(steps));
    EXPECT_DOUBLE_EQ(steps[0], 0.25);

    // A drag of the selected line with the cells shown: one undo step, the grid generated
    // again only when the drag is committed.
    doc.SetShowGridCells(true);
    CGridLineManipulator drag(&doc);
    ASSERT_TRUE(drag.Begin(TPoint3D(1, 0, 0)));
    drag.Drag(TPoint3D(0.1, 0, 0));
    // The drag takes an offset, not a position: 0.5 + 0.1 gives 0.6. The comparison allows for
    // rounding in that sum.
    EXPECT_NEAR(editor->GetSelectedGridLineCoordinate(), 0.6, 1e-9);
    EXPECT_EQ(Lines(1).size(), 2u);
    drag.End(true);
    EXPECT_EQ(Lines(1).size(), 3u);
    // Counted from the end of the setup, so this also shows that the settings and the selection
    // made above recorded no step.
    EXPECT_EQ(doc.GetUndo().GetIndex() - undoBefore, 1);
    EXPECT_EQ(doc.GetUndo().GetDepth(), 0);

    // Switching the grid back to automatic runs Default.
    settings->SetAutomaticGrid(true);
    EXPECT_TRUE(ui->IsCurrentGridAutomatic());
    // Only a lower bound: the generated grid must have more than the five manual lines, but its
    // exact count is left open.
    EXPECT_GT(Lines(0).size(), 5u);
}

/// A settings sheet that can give the command again while it runs, apply, switch zones, and
/// answer OK or Cancel.
class CFakeSheets : public IGridSettingsSheetFactory
{
public:
    // The sheet has no window. Its behaviour comes from the factory's fields, which a test can
    // change between runs, so the factory must outlive each sheet it makes.
    class CSheet : public IGridSettingsSheet
    {
    public:
        explicit CSheet(CFakeSheets& owner) : m_owner(owner) {}
        int DoModal() override
        {
            // The hook runs inside DoModal, while the settings command is still being handled, so
            // whatever it calls meets the target with its sheet open. Calling an empty
            // std::function would throw, hence the test.
            if (m_owner.whileOpen)
                m_owner.whileOpen();
            return m_owner.answer;
        }
        void ActivateAndShow() override { ++m_owner.shown; }

    private:
        CFakeSheets& m_owner;
    };

    // Counts each sheet and keeps the arguments for the test to inspect. The caller owns the
    // sheet.
    std::unique_ptr<IGridSettingsSheet> Create(const TGridSettingsSheetArgs& args) override
    {
        ++made;
        last = args;
        return std::make_unique<CSheet>(*this);
    }

    // What DoModal returns: 1 for OK, 2 for Cancel, the values of IDOK and IDCANCEL.
    int answer = 1;
    int made = 0;
    int shown = 0;
    TGridSettingsSheetArgs last;
    std::function<void()> whileOpen;
};

TEST_F(CGridUiTest, TheSettingsCommandNeedsASheetAndLeavesNoEditOpen)
{
    ASSERT_NE(ui, nullptr);
    // No sheet factory is registered yet, so only the settings command is disabled; the check
    // command next to it shows that the grid itself can be edited.
    EXPECT_FALSE(ProbeCommand(*ui, CGridUi::ID_GRID_SETTINGS_SHEET).m_enabled);
    EXPECT_TRUE(ProbeCommand(*ui, CGridUi::ID_GRID_CHECK).m_enabled);
    // Sent although it is disabled: the handler must return without recording a step or leaving an
    // edit open.
    Command(*ui, CGridUi::ID_GRID_SETTINGS_SHEET);
    EXPECT_EQ(doc.GetUndo().GetDepth(), 0);
    EXPECT_EQ(doc.GetUndo().GetIndex(), undoBefore);

    CFakeSheets sheets;
    TScopedRegistration<IGridSettingsSheetFactory> registration(sheets);
    EXPECT_TRUE(ProbeCommand(*ui, CGridUi::ID_GRID_SETTINGS_SHEET).m_enabled);

    // Cancel records nothing unless the settings were applied first; an applied change stays, with
    // its own step and hint. Giving the command again while the sheet is open adds neither a step
    // nor a hint.
    struct
    {
        const char* what;
        int answer;
        std::function<void()> whileOpen;
        int undoSteps;
        std::vector<std::uint64_t> hints;
    } cases[] = {
        {"cancel", 2, nullptr, 0, {}},
        {"OK", 1, nullptr, 1, {kHintGridChanged | kHintTreeChanged}},
        {"the command again while open, then cancel",
         2,
         [this] { Command(*ui, CGridUi::ID_GRID_SETTINGS_SHEET); },
         0,
         {}},
        {"the command again while open, then OK",
         1,
         [this] { Command(*ui, CGridUi::ID_GRID_SETTINGS_SHEET); },
         1,
         {kHintGridChanged | kHintTreeChanged}},
        {"apply, then cancel",
         2,
         [this] { (void)ui->ApplySettingsFromDialog(); },
         1,
         {kHintGridChanged | kHintTreeChanged}},
        {"another zone, then OK",
         1,
         [this]
         {
             double scale = 0;
             EXPECT_NE(ui->SwitchDialogZone(nullptr, scale), nullptr);
             EXPECT_GT(scale, 0.0);
         },
         1,
         {kHintGridChanged | kHintTreeChanged}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        sheets.answer = c.answer;
        sheets.whileOpen = c.whileOpen;
        sheets.made = 0;
        sheets.shown = 0;
        const int before = doc.GetUndo().GetIndex();
        hints.heard.clear();
        Command(*ui, CGridUi::ID_GRID_SETTINGS_SHEET);
        // Also holds for the cases that repeat the command while the sheet is open: no second
        // sheet is made.
        EXPECT_EQ(sheets.made, 1);
        EXPECT_EQ(sheets.last.target, static_cast<IGridSettingsTarget*>(ui));
        EXPECT_NE(sheets.last.settings, nullptr);
        EXPECT_TRUE(sheets.last.gridMode);
        EXPECT_FALSE(ui->IsSettingsSheetOpen());
        EXPECT_EQ(doc.GetUndo().GetDepth(), 0);
        EXPECT_EQ(doc.GetUndo().GetIndex() - before, c.undoSteps);
        // Other kinds of hints may arrive around the sheet. Only those with the grid bit are
        // compared, and the whole value is kept, so a missing tree bit still fails.
        std::vector<std::uint64_t> settingsHints;
        for (const std::uint64_t hint : hints.heard)
            if (hint & kHintGridChanged)
                settingsHints.push_back(hint);
        EXPECT_EQ(settingsHints, c.hints);

        // Later edits still reach the history.
        const int beforeEdit = doc.GetUndo().GetIndex();
        // All cases share one document, so each adds its line at a place of its own, from 0.10 for
        // the first to 0.15 for the sixth. A repeated coordinate would lie within the tolerance of
        // an existing line and be refused.
        ASSERT_TRUE(ui->AddGridLine(0, TPoint3D(0.1 + 0.01 * (&c - cases), 0, 0)));
        EXPECT_EQ(doc.GetUndo().GetIndex() - beforeEdit, 1);
    }
    // The counter was reset for the last case, whose hook does not repeat the command, so it
    // starts from zero for the check that follows.
    EXPECT_EQ(sheets.shown, 0);
    sheets.whileOpen = [this] { Command(*ui, CGridUi::ID_GRID_SETTINGS_SHEET); };
    Command(*ui, CGridUi::ID_GRID_SETTINGS_SHEET);
    EXPECT_EQ(sheets.shown, 1) << "the open sheet is brought forward";
}

// With no document there is no grid: edits are refused, queries give empty answers and a selection
// does not take hold.
TEST(CGridUiAlone, WithoutADocumentEditsChangeTheGridOnly)
{
    CGridUi ui;
    EXPECT_EQ(ui.GetGrids(), nullptr);
    EXPECT_TRUE(ui.IsCurrentGridAutomatic());
    // Filled with 9 so that the check below proves the counts are written even when there is no
    // grid.
    int cells[3] = {9, 9, 9};
    EXPECT_EQ(ui.GetCellCounts(cells), 0);
    EXPECT_EQ(cells[0], 0);
    EXPECT_FALSE(ui.AddGridLine(0, TPoint3D()));
    EXPECT_FALSE(ui.MoveSelectedGridLine(0.5));
    ui.SelectGridLine({0, 0});
    EXPECT_TRUE(ui.GetSelectedGridLine().IsNone());
    EXPECT_TRUE(Command(ui, CGridUi::ID_GRID_CHECK));
    ui.SetGridSubMode(3);
    EXPECT_EQ(ui.GetGridSubMode(), 3);
}
} // namespace
