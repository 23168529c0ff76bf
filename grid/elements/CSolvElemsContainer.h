// CSolvElemsContainer: the solver elements of one grid of the solver grid tree (one element
// block). The root block stands for the root of the grid tree and holds no elements; each
// nested grid has a block among its parent's child blocks. A block builds its elements from
// its grid's zone fragment and answers the counts that the resource check and the writers use.
#pragma once

#include "grid/elements/CBoundaryPlatePVRContainer.h"
#include "grid/elements/CRadSurfsContainer.h"
#include "grid/elements/CSolvElem.h"
#include "grid/elements/CSolvElemZone.h"

#include <cstdint>
#include <memory>
#include <vector>

class CApproxContainer;
class CCompObj;
class CGridGenSettings;
class CPreprocObj;
class CSolverGrid;

class CSolvElemsContainer
{
public:
    CSolvElemsContainer() = default;
    ~CSolvElemsContainer();
    CSolvElemsContainer(const CSolvElemsContainer&) = delete;
    CSolvElemsContainer& operator=(const CSolvElemsContainer&) = delete;

    /// Deletes the elements and zone elements and empties the list of region components; with
    /// `resetLinks` also forgets the grid, the approximation and the generation settings.
    /// Child blocks stay: they belong to the tree.
    void Clear(bool resetLinks);
    /// Builds the block's elements from its grid's zone fragment: the box, cut-cell and
    /// surface passes over the object fragments, the zone elements of the child zones, then
    /// the block-wide passes.
    void BuildGridElements();

    /// Appends an element and returns it.
    CSolvElem& AddElement(std::unique_ptr<CSolvElem> element);
    /// Appends a child block (owned) with this block as its parent and returns it.
    CSolvElemsContainer& AddChild(std::unique_ptr<CSolvElemsContainer> child);

    /// Replaces the radiation surfaces of this block and of every block below it by new ones.
    void RebuildRadiationSurfaces(const TRadiationSettings& settings);
    /// Deletes the radiation surfaces of this block and of every block below it.
    void ClearRadiationSurfacesTree();
    void CountRadiationSurfaces(int& out, bool start) const;
    /// Replaces the boundary plates of this block and of every block below it by new ones,
    /// for a domain from 0 to `domainSize`.
    void RebuildBoundaryPlates(const TPoint3D& domainSize);
    void ClearBoundaryPlatesTree();

    // ---- Counters. Called on the root with `start` set, they leave the root out. ----------
    void CountBlocks(int& out, bool start) const;
    void CountNodesAndCells(std::int64_t& nodes, std::int64_t& cells, bool start) const;
    /// Per block the integer part of nodes × 3.54e-4 + (zone elements + elements) × 0.0267.
    void EstimateSolverMemory(std::int64_t& out, bool start) const;

    /// The largest table size of the elements' property sets; 0 for an empty block.
    int GetMaxTableSize() const;
    /// Elements that are neither cut shapes nor surfaces nor superseded, of the props kind.
    int CountElementsOfKind(int kind) const;
    int CountElementsOfKindTree(int kind) const;
    int CountNonRectElements() const;
    /// Empties `out` and lists the enclosure wall patches (neither cut shapes nor surfaces)
    /// whose component the user named; returns their count.
    int CollectNamedWallPatches(std::vector<CSolvElem*>& out) const;
    /// Whether a fan element of this block or a block below has a dependent flow rate.
    bool HasDependentFanFlow() const;

    // ---- Fields -----------------------------------------------------------------------
    std::vector<std::unique_ptr<CSolvElem>> m_elements;
    std::vector<std::unique_ptr<CSolvElemZone>> m_zoneElements;
    /// The region components whose region box this block already holds.
    std::vector<const CCompObj*> m_regionComponents;
    /// The plates of the fan baffles of this block with their share of the fan's flow, as the
    /// fan baffle builder made them.
    struct TFanPlate
    {
        const CPreprocObj* object;
        CSolvElem* plate;
        double share;
    };
    std::vector<TFanPlate> m_fanPlates;
    /// The components whose shape the builders refused (a size that is no number), so that
    /// the session log names each once per build.
    std::vector<const CCompObj*> m_refusedShapes;
    /// Not owned.
    CSolverGrid* m_pGrid = nullptr;
    CApproxContainer* m_pApprox = nullptr;
    /// The grid's generation settings, copied from the grid by the build; not owned.
    const CGridGenSettings* m_pSettings = nullptr;
    std::vector<std::unique_ptr<CSolvElemsContainer>> m_children;
    CSolvElemsContainer* m_pParent = nullptr;
    /// The radiation surfaces of the block's elements; null until built.
    std::unique_ptr<CRadSurfsContainer> m_pRadSurfs;
    /// The boundary plates of the block's porous elements; null until built.
    std::unique_ptr<CBoundaryPlatePVRContainer> m_pBoundaryPlates;
    /// Pre-order number in the block tree, the root 0; the writers name grid blocks by it.
    int m_nBlockNumber = 0;
};

/// Numbers the blocks of the tree in pre-order: the root 0, then 1, 2, ...
void NumberBlocks(CSolvElemsContainer& root);
