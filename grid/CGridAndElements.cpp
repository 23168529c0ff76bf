// The grid and elements pipeline: its stages, the current grid choice, the grid editing
// commands' entry points and the closely-spaced check.
#include "grid/CGridAndElements.h"

#include "grid/approximation/CApproxContainer.h"
#include "grid/approximation/CApproxFragment.h"
#include "grid/elements/CSolvElemsContainer.h"
#include "grid/elements/ElementPasses.h"
#include "grid/elements/PcbCells.h"
#include "grid/elements/SolarLoads.h"
#include "grid/lines/CGridGenSettings.h"
#include "grid/lines/CObjectGrid.h"
#include "grid/lines/CSolverGrid.h"
#include "grid/solverinput/CSolverInputWriter.h"

#include "check/CModelError.h"
#include "check/CModelErrorSettings.h"
#include "check/CPreprocGrid.h"
#include "check/CPreprocModelData.h"
#include "document/CGlobalSettings.h"
#include "document/CProjectSettings.h"
#include "document/CSolverSettings.h"
#include "document/CSorvikDoc.h"
#include "foundation/UpdateHints.h"
#include "model/ActiveDocument.h"
#include "model/props/CDependentPropImpl.h"
#include "model/props/CModelProps.h"
#include "model/props/CProps_EWP.h"
#include "model/props/IDependentProp.h"
#include "model/props/PropsKindTable.h"
#include "model/tree/CGroupObj.h"
#include "model/tree/NodeFlags.h"
#include "model/tree/NodeTree.h"

#include <algorithm>
#include <cfloat>
#include <functional>

// Keeps the grids and solver elements in step with the model by running only the stages whose bits
// are set in m_nDirty. Callers mark bits and call Update, which first lets DropStaleStages spread
// the marks and delete what they invalidate, then rebuilds in order, from the approximation to the
// elements. m_pCurrentGrid is the grid that the editing commands and the generation stage work on;
// it points into m_grids and is chosen again after a structure build. Element blocks point at
// grids and at the approximation, so the elements are deleted first, then the grids, then the
// approximation's content.
IMPLEMENT_DYNCREATE(CGridAndElements, CObjBase)

namespace
{
bool IsOverlapRecord(const CApproxFragmentZone& zone)
{
    const CPreprocGrid* record = zone.GetRecord();
    return record && record->isIntersection;
}

bool IsOverlapGrid(const CSolverGrid& grid)
{
    return grid.m_pZone && IsOverlapRecord(*grid.m_pZone);
}

/// Runs `before` on each grid before its children and `after` after them, root included.
void WalkTree(CSolverGrid& grid, const std::function<void(CSolverGrid&)>& before,
              const std::function<void(CSolverGrid&)>& after)
{
    if (before)
        before(grid);
    for (CSolverGrid* child : grid.m_children)
        WalkTree(*child, before, after);
    if (after)
        after(grid);
}

void ForEachBlockBelow(CSolvElemsContainer& block,
                       const std::function<void(CSolvElemsContainer&)>& action)
{
    for (const auto& child : block.m_children)
    {
        action(*child);
        ForEachBlockBelow(*child, action);
    }
}
} // namespace

CGridAndElements::CGridAndElements() : m_pApprox(std::make_unique<CApproxContainer>()) {}

CGridAndElements::CGridAndElements(CSorvikDoc* document) : CGridAndElements()
{
    SetDocument(document);
}

CGridAndElements::~CGridAndElements()
{
    if (m_pDocument && m_bListening)
        m_pDocument->RemoveListener(this);
    // The elements point at the grids' lines, the lines at the approximation's edges.
    DeleteElementTree();
    DeleteGridTree();
}

void CGridAndElements::SetDocument(CSorvikDoc* document)
{
    if (document == m_pDocument)
        return;
    if (m_pDocument && m_bListening)
        m_pDocument->RemoveListener(this);
    m_bListening = false;
    m_pDocument = document;
    if (m_pDocument)
        m_bListening = m_pDocument->AddListener(this);
    ResetAll();
}

CSorvikDoc* CGridAndElements::GetDocument()
{
    // Made by class name, the pipeline learns its document from the program: the active
    // document is the one it belongs to when that document owns it.
    if (!m_pDocument)
        if (auto* active = dynamic_cast<CSorvikDoc*>(GetActiveSorvikDoc()))
            if (active->GetGridShift() == static_cast<IGridShift*>(this))
                SetDocument(active);
    return m_pDocument;
}

CPreprocModelData* CGridAndElements::GetModelData()
{
    CSorvikDoc* document = GetDocument();
    return document ? dynamic_cast<CPreprocModelData*>(document->GetPreprocModelData()) : nullptr;
}

// ---- The stages -----------------------------------------------------------------------------

void CGridAndElements::Update(int r)
{
    // r holds the requested stages, m_nDirty the stale ones. A stage runs when it is stale and its
    // mask meets r, and a stage that ran may add the next one to r so that dependent results
    // follow.
    CPreprocModelData* data = GetModelData();
    // The object id is remembered beside the address because either may change alone; a difference
    // in one of them makes the whole pipeline stale.
    const int stamp = data ? data->GetObjectId() : 0;
    if (data != m_pSeenData || stamp != m_nSeenStamp)
    {
        m_pSeenData = data;
        m_nSeenStamp = stamp;
        m_nDirty |= STAGE_APPROX;
    }
    // Runs before the test for data, so stale trees go even when there is no model data; their
    // bits stay set and are worked off once data is there again.
    DropStaleStages();
    if (!data)
        return;
    if (CSolverGrid* root = GetRootGrid())
        root->ClearGeneratedFlags();

    if ((r & STAGE_ALL) && (m_nDirty & STAGE_APPROX))
    {
        m_pApprox->Build(*data);
        ++m_runs.approximations;
        m_nDirty &= ~STAGE_APPROX;
    }
    if ((r & 0x7E) && (m_nDirty & STAGE_STRUCTURE))
    {
        BuildStructure();
        ++m_runs.structures;
        m_nDirty &= ~STAGE_STRUCTURE;
    }
    if ((r & STAGE_CHOICE) && (m_nDirty & STAGE_CHOICE))
    {
        // No zone is given and set is false, so an explicit choice stays in force and otherwise
        // the document's current object decides.
        SelectCurrentGrid(nullptr, false);
        m_nDirty &= ~STAGE_CHOICE;
    }
    if ((r & 0x78) && (m_nDirty & STAGE_EDITED))
    {
        // Nothing is built for this stage: DropStaleStages has already called DropLines, and
        // adding STAGE_GENERATE makes the generation below run.
        m_nDirty &= ~STAGE_EDITED;
        r |= STAGE_GENERATE;
    }
    if ((r & 0x70) && (m_nDirty & STAGE_GENERATE))
    {
        if (m_pCurrentGrid)
        {
            m_pCurrentGrid->Generate();
            ++m_runs.generations;
        }
        m_nDirty &= ~STAGE_GENERATE;
        // Elements refer to grid lines, so new lines take the element build along in the same
        // call, even for a caller that asked for lines alone.
        r |= STAGE_ELEMENTS;
    }
    if ((r & 0x60) && (m_nDirty & STAGE_ELEMENTS))
    {
        BuildElements();
        ++m_runs.elementTrees;
        m_nDirty &= ~STAGE_ELEMENTS;
        r |= STAGE_RADIATION;
    }
    // Only the mark is cleared here; PrepareElementsForRun builds the radiation surfaces when a
    // run asks for them.
    if ((r & STAGE_RADIATION) && (m_nDirty & STAGE_RADIATION))
        m_nDirty &= ~STAGE_RADIATION;
}

// Deletes the results of stale stages and marks the stages that depend on them, without rebuilding
// anything. The tests run from the first stage to the last, so a bit set by one is seen by those
// below in the same pass. The bits stay set until Update has run the stages, and a repeated call
// finds the trees already gone.
int CGridAndElements::DropStaleStages()
{
    // The trees go before the approximation they point into: an anchor line unlinks the
    // approximation's edges when it is deleted, and an element refers to its fragment.
    if (m_nDirty & STAGE_APPROX)
    {
        m_nDirty |= STAGE_ALL;
        DeleteElementTree();
        DeleteGridTree();
        m_pApprox->Clear();
    }
    if (m_nDirty & STAGE_STRUCTURE)
    {
        m_nDirty |= 0x7E;
        DeleteElementTree();
        DeleteGridTree();
    }
    if (m_nDirty & STAGE_EDITED)
    {
        // IsAutomatic() is read here, at drop time, so a command that changes the mode must do so
        // before it marks the stage and updates.
        if (m_pCurrentGrid)
            m_pCurrentGrid->DropLines(false, m_pCurrentGrid->IsAutomatic() != 0);
        m_nDirty |= 0x78;
    }
    if (m_nDirty & STAGE_GENERATE)
        m_nDirty |= 0x70;
    if (m_nDirty & STAGE_ELEMENTS)
    {
        m_nDirty |= 0x60;
        DeleteElementTree();
    }
    if (m_nDirty & STAGE_RADIATION)
    {
        if (m_pElemRoot)
            m_pElemRoot->ClearRadiationSurfacesTree();
        m_nDirty |= STAGE_RADIATION;
    }
    return m_nDirty;
}

void CGridAndElements::DeleteGridTree()
{
    m_pCurrentGrid = nullptr;
    m_zoneOwners.clear();
    // Children before their parents.
    while (!m_grids.empty())
        m_grids.pop_back();
}

void CGridAndElements::DeleteElementTree()
{
    m_pElemRoot.reset();
}

// Adds the grid of a zone and then, recursively, those of its child zones. An overlap zone is
// skipped together with everything below it.
void CGridAndElements::AddGrid(CApproxFragmentZone& zone, CSolverGrid* parent)
{
    // Parents enter the list before their children, which lets DeleteGridTree delete children
    // first by popping from the back.
    m_grids.push_back(std::make_unique<CSolverGrid>());
    // The reference is to the heap object, not to the vector's slot, so it stays valid while the
    // recursion below makes m_grids grow.
    CSolverGrid& grid = *m_grids.back();
    grid.m_pZone = &zone;
    grid.m_pParent = parent;
    if (parent)
        parent->m_children.push_back(&grid);
    grid.InitFromZone();
    for (const auto& child : zone.GetChildZones())
        if (!IsOverlapRecord(*child))
            AddGrid(*child, &grid);
}

// Tidies the lines of one grid before generation. In a manual grid the editable lines are gathered
// in side before close anchors are merged, and Merge puts them in afterwards; the numbering comes
// last because both merges can change the list.
void CGridAndElements::InitGridLines(CSolverGrid& grid)
{
    const double tol = GetGridTolerance();
    const bool manual = grid.IsAutomatic() == 0;
    for (int axis = 0; axis < 3; ++axis)
    {
        CGridNodesArray& lines = grid.GetAxis(axis);
        CGridNodesArray side;
        if (manual)
            lines.ExtractKinds(side, GRID_NODE_EDITABLE);
        if (grid.m_pSettings)
            lines.MergeCloseAnchors(*grid.m_pSettings, tol);
        if (manual)
            lines.Merge(side, tol, false);
        lines.Renumber();
    }
}

// Builds the grids in steps that are kept apart: all of them get their initial lines, the
// approximation then updates its volumes once, and only after that are the grids generated. That
// is why the same list is walked twice instead of once.
void CGridAndElements::BuildStructure()
{
    DeleteGridTree();
    CApproxFragmentZone* rootZone = m_pApprox->GetRoot();
    if (!rootZone)
        return;
    m_grids.push_back(std::make_unique<CSolverGrid>());
    CSolverGrid& root = *m_grids.back();
    root.m_pZone = rootZone;
    root.InitFromZone();
    for (const auto& child : rootZone->GetChildZones())
        if (!IsOverlapRecord(*child))
            AddGrid(*child, &root);
    // Index 0 is the root, pushed first above; it is neither prepared nor generated here, and its
    // owner is not recorded.
    for (std::size_t i = 1; i < m_grids.size(); ++i)
    {
        const CSolverGrid& grid = *m_grids[i];
        // OnUpdate compares deleted nodes with these owners, to notice that an object grid goes
        // away with its node.
        if (grid.m_pObjectGrid)
            m_zoneOwners.push_back(static_cast<const CObject*>(grid.m_pObjectGrid->GetOwner()));
        InitGridLines(*m_grids[i]);
    }
    m_pApprox->UpdateVolumes();
    for (std::size_t i = 1; i < m_grids.size(); ++i)
        m_grids[i]->Generate();
    SelectCurrentGrid(nullptr, false);
}

// Builds the block of a grid before those of its children, so the element tree mirrors the grid
// tree. The grid and approximation pointers are set first because BuildGridElements takes no
// arguments and has only the block to work from.
void CGridAndElements::AddBlock(CSolvElemsContainer& parent, CSolverGrid& grid)
{
    CSolvElemsContainer& block = parent.AddChild(std::make_unique<CSolvElemsContainer>());
    block.m_pGrid = &grid;
    block.m_pApprox = m_pApprox.get();
    block.BuildGridElements();
    for (CSolverGrid* child : grid.m_children)
        if (!IsOverlapGrid(*child))
            AddBlock(block, *child);
}

void CGridAndElements::BuildElements()
{
    CSolverGrid* root = GetRootGrid();
    if (!root)
        return;
    // The current grid is not generated again here: whenever its lines were dropped, the
    // generation stage has run before this one in the same update, and regenerating a grid
    // that is up to date would make every change of the elements alone cost a generation.
    m_pElemRoot = std::make_unique<CSolvElemsContainer>();
    m_pElemRoot->m_pGrid = root;
    m_pElemRoot->m_pApprox = m_pApprox.get();
    for (CSolverGrid* child : root->m_children)
        if (!IsOverlapGrid(*child))
            AddBlock(*m_pElemRoot, *child);
    NumberBlocks(*m_pElemRoot);
    ForEachBlockBelow(*m_pElemRoot, [](CSolvElemsContainer& block)
                      { block.m_pGrid->FinishGridLines(&block); });

    const CSorvikDoc* document = GetDocument();
    const CSolverSettings* solver = document ? document->GetSolverSettings() : nullptr;
    const CProjectSettings* project = document ? document->GetProjectSettings() : nullptr;
    const double ratio = solver ? solver->fGridZoneRatio : 8.0;
    const double minSize = project ? project->m_fMinObjectSize : GetMinObjectSize();
    // On the way down each grid drops its fixed zone lines, on the way up each is fitted to its
    // parent. So when a child is fitted, its parent has dropped its fixed lines but has not yet
    // been fitted itself.
    WalkTree(
        *root, [](CSolverGrid& grid) { grid.DropFixedZoneLines(); },
        [](CSolverGrid& grid) { grid.FitToParentLines(); });
    // The passes are separate walks: each one finishes the whole tree, children before parents,
    // before the next starts, so a later pass sees the results of the earlier one everywhere.
    WalkTree(*root, nullptr, [](CSolverGrid& grid) { grid.GridTreePass1(); });
    WalkTree(*root, nullptr, [ratio](CSolverGrid& grid) { grid.GridTreePass2(ratio); });
    WalkTree(*root, nullptr, [minSize](CSolverGrid& grid) { grid.GridTreePass3(minSize); });
    ForEachBlockBelow(*m_pElemRoot, [](CSolvElemsContainer& block)
                      { ReplaceMultiCellCutShapes(block); });
    // The drawing of the solver cells shows the new elements (when it is shown at all).
    if (CSorvikDoc* owner = GetDocument())
        owner->RefreshSolverElementDrawing();
}

// ---- Queries and choices --------------------------------------------------------------------

CSolverGrid* CGridAndElements::GetGrids(bool generate)
{
    // Even without generate, a stale edited stage leads on to generation, because Update adds that
    // request itself. The result is null when the model gives no grid.
    Update(generate ? STAGE_GENERATE : STAGE_EDITED);
    return m_pCurrentGrid;
}

CSolverGrid* CGridAndElements::GetCurrentGrid(bool update)
{
    if (update)
        Update(STAGE_GENERATE);
    return m_pCurrentGrid;
}

CSolvElemsContainer* CGridAndElements::GetSolvElems(bool update)
{
    if (update)
        Update(STAGE_ELEMENTS);
    return m_pElemRoot.get();
}

CGridGenSettings* CGridAndElements::GetCurrentGridSettings()
{
    if (!m_pCurrentGrid)
    {
        m_nDirty |= STAGE_ALL;
        Update(STAGE_ALL);
    }
    CObjectGrid* zone = GetCurrentObjectGrid();
    return zone && zone->HasZoneSettings() ? &zone->GetSettings() : nullptr;
}

CObjectGrid* CGridAndElements::GetCurrentObjectGrid() const
{
    return m_pCurrentGrid ? m_pCurrentGrid->m_pObjectGrid : nullptr;
}

// Searches depth first and returns the first match. The test that the record has a grid keeps a
// null zone from matching a record without one.
CSolverGrid* CGridAndElements::FindGridByZone(CSolverGrid* grid, const CObjectGrid* zone)
{
    if (!grid)
        return nullptr;
    const CPreprocGrid* record = grid->m_pZone ? grid->m_pZone->GetRecord() : nullptr;
    if (record && record->m_pGrid && record->m_pGrid == zone)
        return grid;
    for (CSolverGrid* child : grid->m_children)
        if (CSolverGrid* found = FindGridByZone(child, zone))
            return found;
    return nullptr;
}

// Takes the first that applies: the zone passed with set, the zone chosen earlier, the zone of the
// document's current object, and last the main grid, the root's first child. Passing null with set
// drops the choice and goes straight to the main grid. A chosen zone that has no grid now stays
// remembered, so it takes effect when a later structure build gives it one.
CSolverGrid* CGridAndElements::SelectCurrentGrid(CObjectGrid* zone, bool set)
{
    CObjectGrid* objectZone = nullptr;
    if (CSorvikDoc* document = GetDocument())
        for (CNodeObj* node = document->GetCurrentObject(); node; node = node->GetParent())
        {
            CGroupObj* group = node->AsGroupObj();
            if (group && group->GetObjectGrid() && !(group->GetFlags() & NODE_DISABLED))
            {
                objectZone = dynamic_cast<CObjectGrid*>(group->GetObjectGrid());
                break;
            }
        }
    if (set)
    {
        m_pChosenZone = zone;
        m_pChosenOwner = zone ? static_cast<const CObject*>(zone->GetOwner()) : nullptr;
    }
    else
        zone = m_pChosenZone ? m_pChosenZone : objectZone;

    CSolverGrid* root = GetRootGrid();
    CSolverGrid* main = root && !root->m_children.empty() ? root->m_children.front() : nullptr;
    if (!zone)
        m_pCurrentGrid = main;
    else if (root && root->m_pObjectGrid == zone)
        m_pCurrentGrid = root;
    else
    {
        // The root was compared above, so only the trees below it are searched; a zone not found
        // there falls back to the main grid.
        CSolverGrid* found = nullptr;
        if (root)
            for (CSolverGrid* child : root->m_children)
                if ((found = FindGridByZone(child, zone)))
                    break;
        m_pCurrentGrid = found ? found : main;
    }
    return m_pCurrentGrid;
}

CSolverGrid* CGridAndElements::ResetCurrentGridZone(bool update)
{
    m_pChosenZone = nullptr;
    m_pChosenOwner = nullptr;
    if (update)
    {
        m_nDirty |= STAGE_CHOICE;
        Update(STAGE_CHOICE);
    }
    return m_pCurrentGrid;
}

void CGridAndElements::RebuildAll()
{
    if (CPreprocModelData* data = GetModelData())
        data->SetLastRootId(-1);
    m_nDirty |= STAGE_ALL;
    Update(STAGE_ALL);
}

void CGridAndElements::ResetAll()
{
    // Forgetting the data seen makes the next Update treat whatever data it finds as new.
    m_pSeenData = nullptr;
    m_nSeenStamp = 0;
    m_pChosenZone = nullptr;
    m_pChosenOwner = nullptr;
    m_nDirty |= STAGE_ALL;
    DropStaleStages();
}

// ---- Grid editing ---------------------------------------------------------------------------

void CGridAndElements::RegenerateCurrentGrid()
{
    // Starting at generation keeps DropStaleStages from calling DropLines on the current grid,
    // which a mark on STAGE_EDITED would do.
    m_nDirty |= STAGE_GENERATE;
    Update(STAGE_GENERATE);
}

void CGridAndElements::OnGridSettingsChanged(bool changed)
{
    if (!changed)
        return;
    m_nDirty |= STAGE_EDITED;
    Update(STAGE_EDITED);
}

void CGridAndElements::OnGridLinesEdited(bool changed)
{
    if (!changed)
        return;
    // The grid turns manual, and only generation is marked, since STAGE_EDITED would call
    // DropLines on the edited grid. Nothing runs here, so several edits in a row can share one
    // update.
    if (m_pCurrentGrid)
        m_pCurrentGrid->SetAutomatic(0);
    m_nDirty |= STAGE_GENERATE;
}

void CGridAndElements::ClearCurrentGrid()
{
    if (m_pCurrentGrid)
    {
        m_pCurrentGrid->SetAutomatic(0);
        m_pCurrentGrid->DropLines(false, true);
    }
    // This marks only the elements; marking generation would run the generator on the grid just
    // cleared.
    m_nDirty |= STAGE_ELEMENTS;
}

void CGridAndElements::SetCurrentGridDefault()
{
    if (m_pCurrentGrid)
        m_pCurrentGrid->SetAutomatic(1);
    m_nDirty |= STAGE_EDITED;
    Update(STAGE_GENERATE);
}

void CGridAndElements::SmoothCurrentGrid(bool insert, bool onX, bool onY, bool onZ)
{
    Update(STAGE_EDITED);
    if (!m_pCurrentGrid)
        return;
    // Switched to manual before the second update, which would otherwise drop the lines as those
    // of an automatic grid.
    m_pCurrentGrid->SetAutomatic(0);
    m_pCurrentGrid->SmoothLines(insert, onX, onY, onZ);
    m_nDirty |= STAGE_EDITED;
    Update(STAGE_EDITED);
}

void CGridAndElements::StoreCurrentGridLines()
{
    if (m_pCurrentGrid)
        m_pCurrentGrid->StoreLinesToObjectGrid();
}

void CGridAndElements::StoreGridLines(CSolverGrid* grid, bool skip)
{
    if (!grid)
        return;
    if (!skip)
        grid->StoreLinesToObjectGrid();
    for (CSolverGrid* child : grid->m_children)
        StoreGridLines(child, false);
}

// Works on the main grid whatever zone was chosen, and makes it current without touching the
// remembered choice. The later stages are only marked stale; the next Update rebuilds them.
void CGridAndElements::ShiftMainGrid(const TPoint3D& offset)
{
    if (!m_pCurrentGrid)
    {
        m_nDirty |= STAGE_ALL;
        Update(STAGE_ALL);
    }
    CSolverGrid* root = GetRootGrid();
    m_pCurrentGrid = root && !root->m_children.empty() ? root->m_children.front() : nullptr;
    if (!m_pCurrentGrid)
        return;
    if (m_pCurrentGrid->IsAutomatic())
        m_pCurrentGrid->DropLines(true, true);
    else
    {
        // The shifted lines are stored in the object grid because rebuilding the structure deletes
        // this solver grid and its lines with it. An automatic grid needs no such step, as its
        // lines are generated anew.
        m_pCurrentGrid->DropLines(true, false);
        m_pCurrentGrid->ShiftLines(offset.x, offset.y, offset.z);
        m_pCurrentGrid->StoreLinesToObjectGrid();
    }
    m_nDirty |= 0x7E;
}

void CGridAndElements::ApplyPersistentData(CGridPersistentData& data)
{
    CSorvikDoc* document = GetDocument();
    CGroupObj* root = document ? document->GetModelRoot() : nullptr;
    if (auto* grid = root ? dynamic_cast<CObjectGrid*>(root->GetObjectGrid()) : nullptr)
        grid->ApplyPersistentData(data);
}

void CGridAndElements::CountGridCells(const CSolverGrid* grid, TGridCellCounts& record)
{
    // A grid without a parent starts a new count, so the record is cleared there; the root itself
    // is not counted. A null grid leaves the record cleared.
    if (!grid || !grid->m_pParent)
        record = TGridCellCounts();
    if (!grid)
        return;
    if (grid->m_pParent)
    {
        // Cells lie between lines: 5, 4 and 3 lines give 4 * 3 * 2 = 24 cells. An axis without
        // lines would give -1, which max turns into 0.
        const int x = std::max(grid->GetAxis(0).GetCount() - 1, 0);
        const int y = std::max(grid->GetAxis(1).GetCount() - 1, 0);
        const int z = std::max(grid->GetAxis(2).GetCount() - 1, 0);
        ++record.grids;
        record.cells += static_cast<std::int64_t>(x) * y * z;
        record.x.push_back(x);
        record.y.push_back(y);
        record.z.push_back(z);
    }
    for (const CSolverGrid* child : grid->m_children)
        CountGridCells(child, record);
}

double CGridAndElements::GetModelScale()
{
    const CPreprocModelData* data = GetModelData();
    return data ? data->GetModelScale() : 1.0;
}

double CGridAndElements::GetCurrentZoneScale()
{
    const CObjectGrid* zone = GetCurrentObjectGrid();
    if (!zone)
        return GetModelScale();
    const TBox3D box = zone->GetGridBox();
    return std::max({box.max.x - box.min.x, box.max.y - box.min.y, box.max.z - box.min.z});
}

double CGridAndElements::GetGridTolerance()
{
    const CPreprocModelData* data = GetModelData();
    return data ? data->GetTolerance() : 0.0;
}

// ---- The closely-spaced check -------------------------------------------------------------

void CGridAndElements::CheckCloselySpacedGridLines()
{
    // Reports on the grids as they stand, without updating them. Old records are removed before
    // the test for a root, so a model without grids keeps no outdated ones.
    CSorvikDoc* document = GetDocument();
    auto* errors = document ? dynamic_cast<CModelErrorSettings*>(document->GetModelErrors())
                            : nullptr;
    if (!errors)
        return;
    // Only the records of generated grid blocks are replaced: the model check's own records
    // of the zones' lines stay.
    errors->RemoveErrorsIf(MODEL_ERROR_CLOSE_SPACING,
                           [](const CModelError& error)
                           {
                               const auto* warning = dynamic_cast<const CCloseSpcWarning*>(&error);
                               return !warning || warning->m_nGenerated != 0;
                           });
    CSolverGrid* root = GetRootGrid();
    if (!root)
        return;
    const CProjectSettings* project = document->GetProjectSettings();
    const double ratio = project ? project->fCloseSpacingThreshold : 0.001;
    const CNodeObj* modelRoot = document->GetModelRoot();
    WalkTree(*root, nullptr,
             [&](CSolverGrid& grid)
             {
                 const CGroupObj* owner =
                     grid.m_pObjectGrid ? grid.m_pObjectGrid->GetOwner() : nullptr;
                 // The root is not checked, and a grid without an owner has no object to name in
                 // the warning.
                 if (!grid.m_pParent || !owner)
                     return;
                 const CString path = GetNodePath(owner, modelRoot, true);
                 for (int axis = 0; axis < 3; ++axis)
                 {
                     const CGridNodesArray& lines = grid.GetAxis(axis);
                     const double limit = ratio * (grid.m_box.max[axis] - grid.m_box.min[axis]);
                     // Every neighbouring pair, the last one of the axis included.
                     for (int i = 0; i + 1 < lines.GetCount(); ++i)
                     {
                         const CGridNode& a = lines.GetAt(i);
                         const CGridNode& b = lines.GetAt(i + 1);
                         // A pair without an editable line is not reported, however close its
                         // lines are.
                         if (!(b.m_coordinate - a.m_coordinate < limit) ||
                             !(a.IsKindOf(GRID_NODE_EDITABLE) || b.IsKindOf(GRID_NODE_EDITABLE)))
                             continue;
                         auto warning = std::make_unique<CCloseSpcWarning>();
                         warning->m_strPath = path;
                         warning->m_strName = owner->GetName();
                         warning->m_nAxis = axis;
                         warning->m_first = a.m_coordinate;
                         warning->m_second = b.m_coordinate;
                         warning->m_nGenerated = 1;
                         (void)errors->AddError(std::move(warning));
                     }
                 }
             });
}

// ---- What the model check reads ------------------------------------------------------------

bool CGridAndElements::UpdateSolverElements(bool generate)
{
    if (!generate && !m_pElemRoot)
        return false;
    GetGrids(true);
    return GetSolvElems(true) != nullptr;
}

bool CGridAndElements::AreSolverElementsCurrent() const
{
    // Answers without updating, so it compares the model's id with the stamp of the last Update
    // itself. Radiation is left out of the test because the elements stay valid while only their
    // surfaces are stale.
    const int elementStages = STAGE_ALL & ~STAGE_RADIATION;
    return m_pElemRoot && (m_nDirty & elementStages) == 0 && m_pSeenData &&
           m_pSeenData->GetObjectId() == m_nSeenStamp;
}

namespace
{
// Adds up the block's own elements, then its child blocks. transient matters only for CProps_EWP
// patches, where it takes the independent value instead of the maximum; the other kinds count with
// their maximum in both cases.
void AddBlockPower(const CSolvElemsContainer& block, bool transient, double& power)
{
    for (const auto& element : block.m_elements)
    {
        if (element->m_nSuperseded || element->m_nTemporaryLoad)
            continue;
        const CModelProps* props = element->GetProps();
        if (!props)
            continue;
        const int kind = props->GetTypeCode();
        if (kind == PROPS_HS2 || kind == PROPS_HS3 || kind == PROPS_RNT)
        {
            TObjRef<IDependentPropConst> heat;
            if (props->GetHeatPowerProp(heat) && heat)
                power += GetDependentPropMax(*heat, false);
        }
        else if (const auto* patch = dynamic_cast<const CProps_EWP*>(props))
        {
            const CProps_EWP::TValues& values = patch->Values();
            const auto value = [transient](const CDependentPropImpl& v)
            { return transient ? v.GetIndependentValue() : GetDependentPropMax(v, false); };
            if (values.m_nHeatMode == CProps_EWP::TYPE_HEAT_FLUX)
            {
                const TPoint3D size = element->GetBox().GetSize();
                // Only extents above DBL_MIN are multiplied, so the zero thickness of a flat patch
                // does not make the area 0: 0.02 by 0.05 by 0 gives 0.001, and a heat flux of 500
                // then adds 0.5.
                double area = 1.0;
                for (int k = 0; k < 3; ++k)
                    if (size[k] > DBL_MIN)
                        area *= size[k];
                power += value(values.m_heatFlux) * area;
            }
            else if (values.m_nHeatMode == CProps_EWP::TYPE_HEAT_POWER)
                power += value(values.m_power);
        }
    }
    for (const auto& child : block.m_children)
        AddBlockPower(*child, transient, power);
}
} // namespace

double CGridAndElements::SumElementPower(bool transient) const
{
    double power = 0.0;
    if (m_pElemRoot)
        AddBlockPower(*m_pElemRoot, transient, power);
    return power;
}

bool CGridAndElements::GetZoneGridLines(const IObjectGrid* zone, int axis, std::vector<double>& lines)
{
    // Cleared first, so a false return leaves no lines behind. The grids are read as they stand,
    // without an update.
    lines.clear();
    CSolverGrid* root = GetRootGrid();
    if (!root || axis < 0 || axis > 2)
        return false;
    CSolverGrid* grid = nullptr;
    for (const auto& candidate : m_grids)
    {
        if (candidate->m_pZone && candidate->m_pZone->GetObjectGrid() == zone)
        {
            grid = candidate.get();
            break;
        }
    }
    if (!grid)
        grid = root->m_children.empty() ? nullptr : root->m_children.front();
    if (!grid)
        return false;
    // The lines the grid anchors at the faces of objects and zones: the coordinates the
    // model check compares with.
    grid->GetAxis(axis).GetCoordinates(lines, GRID_NODE_ANCHOR);
    return true;
}

// ---- The document's interfaces --------------------------------------------------------------

void CGridAndElements::OnUpdate(const void*, std::uint64_t hints, CObject* object)
{
    if (hints & kHintElementsStale)
        m_nDirty |= STAGE_ELEMENTS;
    // A group that owns a zone takes its object grid with it (when the document clears its
    // contents, for one): the trees and the choice must not keep pointing at it until the
    // next update.
    if ((hints & kHintNodeDeleted) && object)
    {
        // From here the node is only compared by address, never read, as it is being deleted.
        const CObject* node = object;
        if (node == m_pChosenOwner)
        {
            m_pChosenZone = nullptr;
            m_pChosenOwner = nullptr;
        }
        if (std::find(m_zoneOwners.begin(), m_zoneOwners.end(), node) != m_zoneOwners.end())
        {
            m_nDirty |= STAGE_ALL;
            DropStaleStages();
        }
    }
}

void CGridAndElements::UpdateGrids()
{
    (void)GetGrids(true);
}

void CGridAndElements::DropGeneratedLines()
{
    // The user's lines are kept in the object grids before the generated ones go.
    StoreGridLines(GetRootGrid(), true);
    m_nDirty |= STAGE_EDITED;
    DropStaleStages();
}

void CGridAndElements::RefreshStage(unsigned int stage)
{
    // Refreshing the choice gives up a chosen zone, so the zone of the current object decides
    // again.
    if (stage & STAGE_CHOICE)
    {
        m_pChosenZone = nullptr;
        m_pChosenOwner = nullptr;
    }
    m_nDirty |= static_cast<int>(stage & STAGE_ALL);
    Update(static_cast<int>(stage & STAGE_ALL));
}

std::array<long long, 3> CGridAndElements::CountGridCells() const
{
    TGridCellCounts counts;
    CountGridCells(GetRootGrid(), counts);
    // Sums intervals per axis over the grids, not cells: grids of 10 by 5 by 2 and 4 by 4 by 4
    // give 14, 9 and 6.
    std::array<long long, 3> sums = {0, 0, 0};
    for (std::size_t i = 0; i < counts.x.size(); ++i)
    {
        sums[0] += counts.x[i];
        sums[1] += counts.y[i];
        sums[2] += counts.z[i];
    }
    return sums;
}

TSolverElementsEstimate CGridAndElements::PrepareElementsForRun(
    const TSolverElementsRequest& request)
{
    TSolverElementsEstimate estimate;
    // The steps depend on their order: board cell values, removal of old loads, new loads,
    // surfaces and plates are all settled before the counts and the memory estimate, which read
    // the finished tree. A missing tree returns the untouched estimate, and a cancel returns
    // before anything is counted.
    Update(STAGE_GENERATE);
    CSolvElemsContainer* root = GetSolvElems(true);
    if (!root)
        return estimate;
    estimate.hasElements = true;
    // Boards resolved in detail get their cells' values first; a cancel ends the run.
    for (const auto& child : root->m_children)
        if (!ProcessPcbCells(*child))
        {
            estimate.cancelled = true;
            return estimate;
        }
    // The loads of an earlier run go first: they depend on the sun of that run.
    RemoveTemporaryElements(*root);
    if (request.solarLoad)
        AddSolarLoads(*root,
                      TPoint3D{request.solarDirection[0], request.solarDirection[1],
                               request.solarDirection[2]},
                      request.solarFlux);
    const CSorvikDoc* document = GetDocument();
    if (request.radiationSurfaces)
    {
        TRadiationSettings settings;
        settings.modelScale = GetModelScale();
        if (const CGlobalSettings* global = document ? document->GetGlobalSettingsObject() : nullptr)
        {
            settings.fluidConductivity = global->GetFluidConductivity();
            settings.internalRelPatchSize = global->fIRelMaxPatchSize;
            settings.enclosureRelPatchSize = global->fERelMaxPatchSize;
        }
        root->RebuildRadiationSurfaces(settings);
    }
    const CGroupObj* model = document ? document->GetModelRoot() : nullptr;
    root->RebuildBoundaryPlates(model ? model->GetSize() : TPoint3D{0.0, 0.0, 0.0});
    std::int64_t nodes = 0;
    std::int64_t cells = 0;
    root->CountNodesAndCells(nodes, cells, true);
    estimate.nodes = nodes;
    estimate.cells = cells;
    if (request.radiationSurfaces)
        root->CountRadiationSurfaces(estimate.radiationSurfaces, true);
    std::int64_t memory = 0;
    root->EstimateSolverMemory(memory, true);
    estimate.elementMemoryMiB = memory;
    return estimate;
}

bool CGridAndElements::WriteSolverInput(const TSolverInputPaths& paths,
                                        const TSolverInputOptions& options,
                                        TSolverInputResult& result)
{
    CSorvikDoc* document = GetDocument();
    if (!document)
    {
        result.message = "The solver input cannot be written: the grids belong to no project.";
        return false;
    }
    // The element tree is brought up to date from the document's current model first.
    return CSolverInputWriter::WriteSolverInput(*document, GetSolvElems(true), paths, options,
                                                result);
}

void CGridAndElements::ShiftGrids(const TPoint3D& vector)
{
    ShiftMainGrid(vector);
}
