// CGridAndElements: the document's owner of everything between the model and the solver
// input: the approximation of the objects on the grid, the tree of solver grids (one per grid
// zone) and the tree of element blocks. It rebuilds them lazily as a staged pipeline: a caller
// asks for the stage it needs, and only the stale stages on the way to it are recomputed.
#pragma once

#include "document/DocumentParts.h"
#include "document/IGridEditing.h"
#include "foundation/IUpdateListener.h"
#include "model/CObjBase.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class CApproxContainer;
class CApproxFragmentZone;
class CGridGenSettings;
class CGridPersistentData;
class CObjectGrid;
class CPreprocModelData;
class CSolverGrid;
class CSolvElemsContainer;
class CSorvikDoc;

class CGridAndElements : public CObjBase,
                         public IUpdateListener,
                         public IGridsPart,
                         public IGridShift,
                         public ISolverElementsSource
{
    DECLARE_DYNCREATE(CGridAndElements)

public:
    /// The stage bits, used both as dirty flags and as the request of Update.
    enum EStage : int
    {
        STAGE_APPROX = 0x01,
        STAGE_STRUCTURE = 0x02,
        STAGE_CHOICE = 0x04,
        STAGE_EDITED = 0x08,
        STAGE_GENERATE = 0x10,
        STAGE_ELEMENTS = 0x20,
        STAGE_RADIATION = 0x40,
        STAGE_ALL = 0x7F,
    };

    /// How often each stage was rebuilt since construction (what the dirty bits save).
    struct TStageRuns
    {
        int approximations = 0;
        int structures = 0;
        int generations = 0;
        int elementTrees = 0;
    };

    /// The grids' cell counts: one entry per grid below the root, in pre-order.
    struct TGridCellCounts
    {
        int grids = 0;
        std::int64_t cells = 0;
        std::vector<int> x;
        std::vector<int> y;
        std::vector<int> z;
    };

    /// As the document makes it by class name: it finds its document when first used (the
    /// active document that owns it).
    CGridAndElements();
    /// A pipeline for `document` (not owned), listening to its notices.
    explicit CGridAndElements(CSorvikDoc* document);
    ~CGridAndElements() override;
    CGridAndElements(const CGridAndElements&) = delete;
    CGridAndElements& operator=(const CGridAndElements&) = delete;

    /// Binds the pipeline to its document and listens to it; the trees are dropped.
    void SetDocument(CSorvikDoc* document);
    CSorvikDoc* GetDocument();

    // ---- The pipeline ---------------------------------------------------------------------
    /// Brings the requested stages (and the stale ones before them) up to date.
    void Update(int request);
    /// Drops the trees of the stale stages; returns the dirty flags.
    int DropStaleStages();
    int GetDirtyFlags() const { return m_nDirty; }
    const TStageRuns& GetStageRuns() const { return m_runs; }

    /// The current grid after Update(generate ? 0x10 : 0x08).
    CSolverGrid* GetGrids(bool generate);
    CSolverGrid* GetCurrentGrid(bool update);
    /// The element root, after Update(0x20) when `update`.
    CSolvElemsContainer* GetSolvElems(bool update);
    /// The element root as it stands, without bringing it up to date.
    const CSolvElemsContainer* GetSolverElements() const override { return m_pElemRoot.get(); }
    CSolverGrid* GetRootGrid() const { return m_grids.empty() ? nullptr : m_grids[0].get(); }
    CApproxContainer& GetApprox() const { return *m_pApprox; }
    /// The settings of the current grid's zone, building the pipeline when there is no
    /// current grid; null when there still is none or the zone has no settings.
    CGridGenSettings* GetCurrentGridSettings();
    CObjectGrid* GetCurrentObjectGrid() const;
    /// Chooses the current grid; with `set` the zone becomes the chosen one.
    CSolverGrid* SelectCurrentGrid(CObjectGrid* zone, bool set);
    /// Forgets the chosen zone; with `update` the choice is made again at once.
    CSolverGrid* ResetCurrentGridZone(bool update);
    /// Makes the preprocessed model stale and rebuilds every stage.
    void RebuildAll() override;
    /// Forgets the model data and drops every tree (the document's contents were cleared).
    void ResetAll();

    // ---- Grid editing ---------------------------------------------------------------------
    void RegenerateCurrentGrid();
    void OnGridSettingsChanged(bool changed);
    void OnGridLinesEdited(bool changed);
    /// The current grid becomes manual with only its anchor lines.
    void ClearCurrentGrid();
    void SetCurrentGridDefault();
    void SmoothCurrentGrid(bool insert, bool onX, bool onY, bool onZ);
    void StoreCurrentGridLines();
    /// Writes the lines of the grid (unless `skip`) and of every grid below it back into their
    /// object grids.
    void StoreGridLines(CSolverGrid* grid, bool skip);
    /// Moves the main grid after the enclosure moved or was resized.
    void ShiftMainGrid(const TPoint3D& offset);
    void ApplyPersistentData(CGridPersistentData& data);

    // ---- Queries ----------------------------------------------------------------------------
    /// On the root (or null) the record is emptied first and describes every grid below.
    static void CountGridCells(const CSolverGrid* grid, TGridCellCounts& record);
    /// Replaces the closely-spaced findings of the error list by those of the current trees.
    void CheckCloselySpacedGridLines();
    double GetModelScale();
    double GetCurrentZoneScale();
    double GetGridTolerance();

    /// The grid below `grid` (itself included) whose zone is `zone`; null when none.
    static CSolverGrid* FindGridByZone(CSolverGrid* grid, const CObjectGrid* zone);

    // ---- The document's interfaces --------------------------------------------------------
    void OnUpdate(const void* sender, std::uint64_t hints, CObject* object) override;
    void AttachDocument(CSorvikDoc* document) override { SetDocument(document); }
    void UpdateGrids() override;
    void DropGeneratedLines() override;
    void RefreshStage(unsigned int stage) override;
    std::array<long long, 3> CountGridCells() const override;
    TSolverElementsEstimate PrepareElementsForRun(const TSolverElementsRequest& request) override;
    bool WriteSolverInput(const TSolverInputPaths& paths, const TSolverInputOptions& options,
                          TSolverInputResult& result) override;
    void ShiftGrids(const TPoint3D& vector) override;
    bool UpdateSolverElements(bool generate) override;
    bool AreSolverElementsCurrent() const override;
    double SumElementPower(bool transient) const override;
    bool GetZoneGridLines(const IObjectGrid* zone, int axis, std::vector<double>& lines) override;
    /// Replaces the closely-spaced findings of generated grid blocks, keeping the model
    /// check's own.
    void UpdateCloseSpacingWarnings() override { CheckCloselySpacedGridLines(); }

private:
    CPreprocModelData* GetModelData();
    void BuildStructure();
    void AddGrid(CApproxFragmentZone& zone, CSolverGrid* parent);
    void AddBlock(CSolvElemsContainer& parent, CSolverGrid& grid);
    void InitGridLines(CSolverGrid& grid);
    void BuildElements();
    void DeleteGridTree();
    void DeleteElementTree();

    CSorvikDoc* m_pDocument = nullptr;
    bool m_bListening = false;
    const CPreprocModelData* m_pSeenData = nullptr;
    int m_nSeenStamp = 0;
    std::unique_ptr<CApproxContainer> m_pApprox;
    CSolverGrid* m_pCurrentGrid = nullptr;
    int m_nDirty = STAGE_ALL;
    /// Every grid of the tree, parents before children; the root first.
    std::vector<std::unique_ptr<CSolverGrid>> m_grids;
    std::unique_ptr<CSolvElemsContainer> m_pElemRoot;
    CObjectGrid* m_pChosenZone = nullptr;
    /// The groups that own the zones of the grid tree and the chosen zone, compared by
    /// address only: a deleted group's notice comes when it is half destroyed.
    std::vector<const CObject*> m_zoneOwners;
    const CObject* m_pChosenOwner = nullptr;
    TStageRuns m_runs;
};
