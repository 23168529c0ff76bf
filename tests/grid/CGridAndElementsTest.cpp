// The grid and elements pipeline on a real document: only stale stages are rebuilt, the
// current grid follows the document's current object or the chosen zone, overlap records get
// no grid, and the closely-spaced check reads every pair of neighbouring lines.
#include "grid/CGridAndElements.h"

#include "tests/grid/DocumentGridsFixture.h"
#include "tests/grid/GridTreeTestSupport.h"

#include "grid/approximation/CApproxContainer.h"
#include "grid/approximation/CApproxFragment.h"
#include "grid/elements/CSolvElemsContainer.h"
#include "grid/lines/CGridGenSettings.h"
#include "grid/lines/CObjectGrid.h"
#include "grid/lines/CObjectGridAxis.h"

#include "check/CModelError.h"
#include "check/CModelErrorSettings.h"
#include "check/CPreprocGrid.h"
#include "document/CSorvikDoc.h"
#include "model/props/PropsKindTable.h"
#include "model/shapes/CCompGeom.h"
#include "model/tree/CCompObj.h"
#include "model/tree/CGroupObj.h"
#include "model/tree/CInteriorObj.h"
#include "model/tree/NodeFlags.h"

#include "platform/window/CHeadlessHost.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
// Drives the document's grid pipeline through edits, mode changes and grid commands, and watches
// it through its dirty flags, its stage run counters and the grids themselves. A request with
// true, as in GetGrids(true) or GetSolvElems(true), first brings stale stages up to date; with
// false it returns only what already stands, which can be null. Model edits, hints and commands
// set flags, and the next request does the work. Tests therefore change something, look at the
// flags, make a request and only then read the result.
class CGridAndElementsTest : public CDocumentGridsFixture
{
protected:
    static CCompObj* Add(CGroupObj& parent, const TPoint3D& at, const TPoint3D& size,
                         int kind = PROPS_SBL)
    {
        return AddBoxComponent(parent, kind, at, size);
    }

    /// What an edit of the model tree does to the document's preprocessed data.
    void EditModel() { m_doc->GetPackageRoot()->RenewObjectId(); }

    // Null when the group's object grid is missing or of another class. Callers that read an axis
    // dereference the result at once, so pass only the model root or a group made by AddGridZone.
    static CObjectGrid* ZoneOf(CGroupObj& group)
    {
        return dynamic_cast<CObjectGrid*>(group.GetObjectGrid());
    }
};

TEST_F(CGridAndElementsTest, ANewDocumentHasItsPipelineWithEveryStageStale)
{
    ASSERT_NE(m_grids, nullptr);
    // 0x7F has all seven low bits set. The tests below look at single bits: 0x04 for the choice of
    // the current grid, 0x10 for line generation and 0x20 for the elements.
    EXPECT_EQ(m_grids->GetDirtyFlags(), 0x7F);
    EXPECT_EQ(m_grids->GetRootGrid(), nullptr);
    EXPECT_EQ(m_grids->GetSolvElems(false), nullptr);
    // Entering grid mode generates the main grid's lines.
    ASSERT_TRUE(m_doc->SetDocumentMode(kModeGrid));
    CSolverGrid* main = m_grids->GetCurrentGrid(false);
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(main->m_pParent, m_grids->GetRootGrid());
    EXPECT_TRUE(main->m_bGenerated);
    // Two lines would only bound a single cell; a third shows that the axis was really divided.
    EXPECT_GT(main->GetAxis(0).GetCount(), 2);
}

TEST_F(CGridAndElementsTest, OnlyStaleStagesAreRebuilt)
{
    ASSERT_NE(m_grids, nullptr);
    Add(Interior(), {0.2, 0.2, 0.2}, {0.3, 0.2, 0.1});
    AddGridZone(Interior(), "Zone", {0.5, 0.5, 0.5}, {0.3, 0.3, 0.3});
    using TRuns = CGridAndElements::TStageRuns;
    // The counters are running totals for this pipeline, not changes since the last call, so each
    // expected set includes all earlier steps. The order is approximations, structures,
    // generations, element trees.
    const auto expectRuns = [this](const TRuns& want)
    {
        const TRuns& got = m_grids->GetStageRuns();
        EXPECT_EQ(got.approximations, want.approximations);
        EXPECT_EQ(got.structures, want.structures);
        EXPECT_EQ(got.generations, want.generations);
        EXPECT_EQ(got.elementTrees, want.elementTrees);
    };

    ASSERT_NE(m_grids->GetSolvElems(true), nullptr);
    expectRuns({1, 1, 1, 1});
    EXPECT_EQ(m_grids->GetDirtyFlags() & ~0x04, 0) << "the choice is left for its request";

    SCOPED_TRACE("nothing changed");
    m_grids->Update(0x10);
    m_grids->Update(0x20);
    expectRuns({1, 1, 1, 1});

    SCOPED_TRACE("an elements-only change");
    m_doc->NotifyUpdate(nullptr, kHintElementsStale, nullptr);
    // The mask 0x3B leaves out 0x04 and 0x40, so of the remaining five bits only the elements'
    // 0x20 may be set.
    EXPECT_EQ(m_grids->GetDirtyFlags() & 0x3B, 0x20);
    // Asking for the grids must not rebuild the elements, so the tree is still null on the next
    // line. The pointer is kept to show later that the same grid object survived.
    CSolverGrid* main = m_grids->GetGrids(true);
    EXPECT_EQ(m_grids->GetSolvElems(false), nullptr) << "stale elements are dropped";
    expectRuns({1, 1, 1, 1});
    EXPECT_EQ(m_grids->GetGrids(true), main);
    ASSERT_NE(m_grids->GetSolvElems(true), nullptr);
    expectRuns({1, 1, 1, 2});
    EXPECT_FALSE(main->m_bGenerated) << "the main grid was not generated again";

    SCOPED_TRACE("a line edit of the current grid");
    m_grids->OnGridLinesEdited(true);
    EXPECT_EQ(m_grids->GetDirtyFlags() & 0x10, 0x10);
    (void)m_grids->GetSolvElems(true);
    // A line edit leaves approximations and structures alone, but elements depend on the lines, so
    // both later counters rise by one.
    expectRuns({1, 1, 2, 3});

    SCOPED_TRACE("a new current object only chooses again");
    // Refreshing this one stage clears the last flag that may remain after an element request,
    // hence the exact zero below.
    m_grids->RefreshStage(0x04);
    expectRuns({1, 1, 2, 3});
    EXPECT_EQ(m_grids->GetDirtyFlags(), 0);

    SCOPED_TRACE("a model edit makes every stage stale");
    EditModel();
    (void)m_grids->GetSolvElems(true);
    expectRuns({2, 2, 3, 4});
    EXPECT_NE(m_grids->GetSolvElems(false), nullptr);

    SCOPED_TRACE("rebuilding everything");
    // Nothing that these counters follow is stale here, yet all four must rise: this call does not
    // consult the flags first.
    m_grids->RebuildAll();
    expectRuns({3, 3, 4, 5});
}

TEST_F(CGridAndElementsTest, BlocksFollowTheGridTreeAndOverlapsGetNeither)
{
    ASSERT_NE(m_grids, nullptr);
    // Two sibling zones that overlap, one of them with a zone inside.
    CGroupObj& first = AddGridZone(Interior(), "First", {0.1, 0.1, 0.1}, {0.4, 0.4, 0.4});
    // First spans 0.1 to 0.5 on each axis and Second 0.3 to 0.7, so they share the cube from 0.3
    // to 0.5. That is what produces an overlap record.
    AddGridZone(Interior(), "Second", {0.3, 0.3, 0.3}, {0.4, 0.4, 0.4});
    AddGridZone(first, "Inner", {0.05, 0.05, 0.05}, {0.1, 0.1, 0.1});
    CSolvElemsContainer* blocks = m_grids->GetSolvElems(true);
    ASSERT_NE(blocks, nullptr);

    std::vector<CString> names;
    std::vector<int> numbers;
    // Visits a block before its children, so names and numbers come out in tree order: Inner
    // follows First and precedes Second. It is a std::function because the lambda has to call
    // itself. The container passed in is not listed itself; its number is checked separately as 0.
    std::function<void(const CSolvElemsContainer&)> walk = [&](const CSolvElemsContainer& block)
    {
        for (const auto& child : block.m_children)
        {
            EXPECT_FALSE(child->m_pGrid->m_pZone->GetRecord()->isIntersection);
            names.push_back(child->m_pGrid->GetName());
            numbers.push_back(child->m_nBlockNumber);
            walk(*child);
        }
    };
    walk(*blocks);
    EXPECT_EQ(blocks->m_nBlockNumber, 0);
    const std::vector<CString> expected = {m_doc->GetPackageRoot()->GetName(), "First", "Inner",
                                           "Second"};
    EXPECT_EQ(names, expected);
    EXPECT_EQ(numbers, (std::vector<int>{1, 2, 3, 4}));

    CGridAndElements::TGridCellCounts counts;
    // A leftover value, to prove that counting resets its output instead of adding to it; adding
    // would give 103.
    counts.grids = 99;
    CGridAndElements::CountGridCells(m_grids->GetRootGrid(), counts);
    EXPECT_EQ(counts.grids, 4);
    ASSERT_EQ(counts.x.size(), 4u);
    std::int64_t cells = 0;
    for (std::size_t i = 0; i < 4; ++i)
        cells += static_cast<std::int64_t>(counts.x[i]) * counts.y[i] * counts.z[i];
    // The total is the sum of each grid's own product, not the product of the axis sums: grids of
    // 2x2x2 and 3x3x3 cells give 8 + 27 = 35, not 125.
    EXPECT_EQ(counts.cells, cells);
    const std::array<long long, 3> sums = m_grids->CountGridCells();
    EXPECT_EQ(sums[0], counts.x[0] + counts.x[1] + counts.x[2] + counts.x[3]);
}

TEST_F(CGridAndElementsTest, TheCurrentGridFollowsTheEnabledZoneAroundTheCurrentObject)
{
    ASSERT_NE(m_grids, nullptr);
    CGroupObj& outer = AddGridZone(Interior(), "Outer", {0.1, 0.1, 0.1}, {0.6, 0.6, 0.6});
    CGroupObj& inner = AddGridZone(outer, "Inner", {0.1, 0.1, 0.1}, {0.2, 0.2, 0.2});
    CCompObj* inInner = Add(inner, {0.05, 0.05, 0.05}, {0.05, 0.05, 0.05});
    CCompObj* outside = Add(Interior(), {0.8, 0.8, 0.8}, {0.1, 0.1, 0.1});
    ASSERT_NE(m_grids->GetGrids(true), nullptr);
    // Valid only after the request above, as the root grid is null until it is built. The main
    // grid is the root's first child and is the fallback when no zone encloses the object.
    CSolverGrid* main = m_grids->GetRootGrid()->m_children.front();

    m_doc->SetCurrentObject(outside);
    EXPECT_EQ(m_grids->ResetCurrentGridZone(true), main);

    m_doc->SetCurrentObject(inInner);
    EXPECT_EQ(m_grids->ResetCurrentGridZone(true)->GetName(), "Inner");
    EXPECT_EQ(m_grids->GetCurrentObjectGrid(), ZoneOf(inner));

    // A disabled zone has no grid: the next enclosing enabled zone is chosen.
    inner.ModifyFlags(NODE_DISABLED, 0);
    // ModifyFlags takes the flags to set and then those to clear, so the later call with swapped
    // arguments enables the zone again. The edit makes the stages stale, so the next request
    // rebuilds the grids without the zone.
    EditModel();
    ASSERT_NE(m_grids->GetGrids(true), nullptr);
    EXPECT_EQ(m_grids->ResetCurrentGridZone(true)->GetName(), "Outer");
    inner.ModifyFlags(0, NODE_DISABLED);
    EditModel();
    (void)m_grids->GetGrids(true);

    // A chosen zone wins over the current object until the choice is reset.
    EXPECT_EQ(m_grids->SelectCurrentGrid(ZoneOf(outer), true)->GetName(), "Outer");
    m_doc->SetCurrentObject(outside);
    // A null zone asks for no new choice, so Outer stays although the current object now lies
    // outside it. Only the reset below returns to following the object.
    EXPECT_EQ(m_grids->SelectCurrentGrid(nullptr, false)->GetName(), "Outer");
    // The main grid is read from the root again, because the pointer taken at the start predates
    // two model edits.
    EXPECT_EQ(m_grids->ResetCurrentGridZone(true), m_grids->GetRootGrid()->m_children[0]);
}

TEST_F(CGridAndElementsTest, CloselySpacedCheckReadsEveryPairWithAnEditableLine)
{
    ASSERT_NE(m_grids, nullptr);
    auto* errors = dynamic_cast<CModelErrorSettings*>(m_doc->GetModelErrors());
    ASSERT_NE(errors, nullptr);
    CSolverGrid* main = m_grids->GetGrids(true);
    ASSERT_NE(main, nullptr);
    const CGridNodesArray& x = main->GetAxis(0);
    const double last = x.GetCoordinate(x.GetCount() - 1);
    const double first = x.GetCoordinate(0);
    // A thousandth of the main grid's extent along x. For an extent of 1 the limit is 0.001, and
    // the lines placed at 0.4 of it lie 0.0004 from their neighbour, well within it.
    const double limit = 0.001 * (main->m_box.max.x - main->m_box.min.x);
    double middle = first;
    double widest = 0.0;
    for (int i = 0; i + 1 < x.GetCount(); ++i)
        if (x.GetCoordinate(i + 1) - x.GetCoordinate(i) > widest)
        {
            // Half of the widest gap is the largest distance a new line can keep from both
            // neighbours, which makes its midpoint the best place for the case that expects no
            // warning.
            widest = x.GetCoordinate(i + 1) - x.GetCoordinate(i);
            middle = 0.5 * (x.GetCoordinate(i) + x.GetCoordinate(i + 1));
        }
    struct TCase
    {
        const char* what;
        double at;
        bool found;
    };
    const TCase cases[] = {
        {"beside the last line of the axis", last - 0.4 * limit, true},
        {"beside the first line", first + 0.4 * limit, true},
        {"in the middle of the widest cell", middle, false},
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        (void)m_grids->GetGrids(true);
        // Fetched again for each case, since the request before it may have rebuilt the grids.
        main = m_grids->GetCurrentGrid(false);
        const int index = main->AddEditableLine(0, c.at);
        ASSERT_GE(index, 0);
        m_grids->CheckCloselySpacedGridLines();
        std::vector<CModelError*> found;
        errors->GetErrors(MODEL_ERROR_CLOSE_SPACING, found);
        // Set only by a warning on axis 0 that has the added line as one of its pair. Warnings
        // about other pairs do not count, though they too must name the package and lie under the
        // limit.
        bool near = false;
        for (CModelError* error : found)
        {
            const auto* warning = dynamic_cast<CCloseSpcWarning*>(error);
            ASSERT_NE(warning, nullptr);
            EXPECT_EQ(warning->m_strName, m_doc->GetPackageRoot()->GetName());
            EXPECT_LT(warning->m_second - warning->m_first, limit);
            if (warning->m_nAxis == 0 &&
                (warning->m_first == c.at || warning->m_second == c.at))
                near = true;
        }
        EXPECT_EQ(near, c.found);
        (void)main->DeleteEditableLine(0, main->GetAxis(0).FindLine(c.at, 0.0, 15));
    }
    // Lines of which neither may be moved by the user are the generator's own business.
    errors->Clear();
    m_grids->RebuildAll();
    m_grids->CheckCloselySpacedGridLines();
    EXPECT_EQ(errors->CountErrors(MODEL_ERROR_CLOSE_SPACING), 0);
}

TEST_F(CGridAndElementsTest, ShiftingAManualMainGridMovesItsStoredLines)
{
    ASSERT_NE(m_grids, nullptr);
    CSolverGrid* main = m_grids->GetGrids(true);
    ASSERT_NE(main, nullptr);
    ASSERT_NE(main->m_pSettings, nullptr);
    // Makes the grid manual, so that the line added next belongs to a grid the user maintains.
    main->m_pSettings->AutomaticGrid = 0;
    ASSERT_GE(main->AddEditableLine(1, 0.4321), 0);
    // Puts the line into the model root's object grid, the stored copy that is searched after the
    // shift.
    m_grids->StoreCurrentGridLines();
    m_grids->ShiftGrids(TPoint3D(0.0, 0.1, 0.0));
    // The mask covers every stage bit but the lowest, which is not checked here.
    EXPECT_EQ(m_grids->GetDirtyFlags() & 0x7E, 0x7E);
    const CObjectGridAxis& stored = ZoneOf(*m_doc->GetModelRoot())->GetAxis(1);
    bool moved = false;
    // The shift is 0.1 along y, so the line at 0.4321 must now be at 0.5321; the tolerance absorbs
    // rounding in the sum.
    for (int i = 0; i < stored.GetLineCount(); ++i)
        moved = moved || std::abs(stored.GetLine(i) - 0.5321) < 1e-9;
    EXPECT_TRUE(moved);
}
} // namespace

namespace
{
TEST_F(CGridAndElementsTest, LeavingGridModeKeepsTheUsersLinesAndDropsTheGenerated)
{
    ASSERT_NE(m_grids, nullptr);
    Add(Interior(), {0.2, 0.2, 0.2}, {0.3, 0.2, 0.1});
    ASSERT_TRUE(m_doc->SetDocumentMode(kModeGrid));
    CSolverGrid* main = m_grids->GetCurrentGrid(false);
    ASSERT_NE(main, nullptr);
    ASSERT_NE(main->m_pSettings, nullptr);
    main->m_pSettings->AutomaticGrid = 0;
    ASSERT_GE(main->AddEditableLine(1, 0.4321), 0);

    // No explicit store comes before this: leaving grid mode must itself save the user's line to
    // the object grid read below.
    ASSERT_TRUE(m_doc->SetDocumentMode(kModePackage));
    const CObjectGridAxis& stored = ZoneOf(*m_doc->GetModelRoot())->GetAxis(1);
    bool kept = false;
    for (int i = 0; i < stored.GetLineCount(); ++i)
        kept = kept || std::abs(stored.GetLine(i) - 0.4321) < 1e-9;
    EXPECT_TRUE(kept);
    std::vector<double> generated;
    main->GetAxis(0).GetCoordinates(generated, GRID_NODE_FIXED | GRID_NODE_FIXED_ZONE);
    EXPECT_TRUE(generated.empty());
    EXPECT_EQ(m_grids->GetSolvElems(false), nullptr);

    // Back in grid mode the grid comes back with the user's line.
    ASSERT_TRUE(m_doc->SetDocumentMode(kModeGrid));
    // FindLine gives a negative index when no line of the asked kind lies within the tolerance, so
    // this also proves that the line is still editable and not merely present.
    main = m_grids->GetCurrentGrid(false);
    EXPECT_GE(main->GetAxis(1).FindLine(0.4321, 1e-9, GRID_NODE_EDITABLE), 0);
}
} // namespace

namespace
{
TEST_F(CGridAndElementsTest, GridEditingCommandsMarkOnlyTheirStages)
{
    ASSERT_NE(m_grids, nullptr);
    Add(Interior(), {0.2, 0.2, 0.2}, {0.3, 0.2, 0.1});
    ASSERT_NE(m_grids->GetSolvElems(true), nullptr);
    // Asks each axis for every kind of line except anchors; a single hit on any axis makes the
    // answer false.
    const auto anchorsOnly = [this]
    {
        const CSolverGrid& grid = *m_grids->GetCurrentGrid(false);
        for (int axis = 0; axis < 3; ++axis)
        {
            std::vector<double> other;
            grid.GetAxis(axis).GetCoordinates(other, GRID_NODE_ALL_KINDS & ~GRID_NODE_ANCHOR);
            if (!other.empty())
                return false;
        }
        return true;
    };
    struct TCase
    {
        const char* what;
        std::function<void()> command;
        int generations;  // added by the command
        int elementTrees; // added by the command and a later element request
        bool automatic;   // the current grid afterwards
    };
    // The rows run in this order on one grid, each starting from what the last one left. Smoothing
    // turns the automatic state off, clearing keeps it off, and the default row then shows that it
    // comes back on.
    const TCase cases[] = {
        {"settings unchanged", [this] { m_grids->OnGridSettingsChanged(false); }, 0, 0, true},
        {"settings changed", [this] { m_grids->OnGridSettingsChanged(true); }, 1, 1, true},
        {"regenerate", [this] { m_grids->RegenerateCurrentGrid(); }, 1, 1, true},
        {"smooth", [this] { m_grids->SmoothCurrentGrid(true, true, false, false); }, 1, 1, false},
        {"clear", [this] { m_grids->ClearCurrentGrid(); }, 0, 1, false},
        {"default", [this] { m_grids->SetCurrentGridDefault(); }, 1, 1, true},
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        // A copy on purpose: the counters are returned by reference, and a reference here would
        // move along with them and make every difference zero.
        const CGridAndElements::TStageRuns before = m_grids->GetStageRuns();
        c.command();
        // Checked before the element request below, so that it sees the command's own effect. The
        // std::string makes this compare text rather than pointers.
        if (std::string(c.what) == "clear")
        {
            EXPECT_TRUE(anchorsOnly());
        }
        (void)m_grids->GetSolvElems(true);
        const CGridAndElements::TStageRuns& after = m_grids->GetStageRuns();
        EXPECT_EQ(after.structures, before.structures);
        EXPECT_EQ(after.generations - before.generations, c.generations);
        // Clearing adds an element tree but no generation: the elements are rebuilt on the bare
        // anchors, and the request does not fill the lines in again.
        EXPECT_EQ(after.elementTrees - before.elementTrees, c.elementTrees);
        EXPECT_EQ(m_grids->GetCurrentGrid(false)->IsAutomatic() != 0, c.automatic);
    }
    EXPECT_FALSE(anchorsOnly()) << "the default grid is generated again";
}
} // namespace
