// CBoundaryPlatePVRContainer: the boundary plates of a block's directional porous elements.
// A porous volume whose resistance lets the flow pass along one axis only gets a plate on
// each of its side faces, so that the flow does not leave it sideways; plates on one plane are
// merged where they overlap and cut away where a plate element already lies.
#pragma once

#include "foundation/TPoint3D.h"

#include <memory>
#include <vector>

class CSolvElem;
class CSolvElemsContainer;

/// A rectangle of cells on a grid plane.
struct TBoundaryPlate
{
    /// The porous element the plate belongs to.
    CSolvElem* element = nullptr;
    /// Low and high node index on the first in-plane axis, then on the second; the in-plane
    /// axes of a plate normal to x are (y, z), to y (z, x), to z (x, y).
    int range[4] = {};
    int plane = 0;
    int axis = 0;
};

class CBoundaryPlatePVRContainer
{
public:
    void Clear();
    /// The plates of the block's porous elements; the domain runs from 0 to `domainSize` (the
    /// enclosure's size) on each axis, and faces on its boundary get no plate.
    void Build(CSolvElemsContainer& block, const TPoint3D& domainSize);
    int GetCount() const { return static_cast<int>(m_plates.size()); }
    const std::vector<std::unique_ptr<TBoundaryPlate>>& GetPlates() const { return m_plates; }

    void AddPlatesForPorousElement(CSolvElem& element, const TPoint3D& domainSize);
    void MergeOverlappingPlates();
    void CutByPlateElements(const std::vector<CSolvElem*>& plateElements);

private:
    CSolvElemsContainer* m_pBlock = nullptr;
    std::vector<std::unique_ptr<TBoundaryPlate>> m_plates;
};

/// Disjoint rectangles covering the union of two overlapping plates of one plane, `a` the
/// earlier; false, with no pieces, when they do not overlap with positive length on both axes.
bool UniteRectangles(const TBoundaryPlate& a, const TBoundaryPlate& b,
                     std::vector<TBoundaryPlate>& out);
/// The parts of the plate outside the plate element's rectangle; false when they do not
/// overlap with positive length on both axes.
bool SubtractPlateElement(const CSolvElem& element, const TBoundaryPlate& plate,
                          std::vector<TBoundaryPlate>& out);
