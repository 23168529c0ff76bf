// CRadSurfsContainer: the radiation surfaces of one element block, the rectangular patches of
// element faces between which the solver exchanges radiation. Faces of poorly conducting
// solids are divided into patches of about the patch size; areas where two elements touch on
// one grid plane, and the main grid's outer faces, radiate nothing; surfaces that cross are
// split along the crossing line.
#pragma once

#include "platform/CString.h"

#include <cfloat>
#include <memory>
#include <vector>

class CSolvElem;
class CSolvElemsContainer;

/// One patch: a rectangle of cells on a grid plane, on one side of its element's face.
struct TRadSurface
{
    double emissivity = 0.0;
    CSolvElem* element = nullptr;
    /// Low and high node index on the first in-plane axis, then on the second; the in-plane
    /// axes of a face normal to x are (y, z), to y (z, x), to z (x, y).
    int range[4] = {};
    /// Node index of the face on its normal axis.
    int plane = 0;
    /// a + 1 for the high face of axis a, -(a + 1) for the low face.
    int signedAxis = 0;
    int split = 0;

    int Axis() const { return (signedAxis < 0 ? -signedAxis : signedAxis) - 1; }
};

/// What the build reads of the document.
struct TRadiationSettings
{
    /// Conductivity of the fluid; the largest double when the document has no settings.
    double fluidConductivity = DBL_MAX;
    /// The largest extent of the model.
    double modelScale = 1.0;
    /// Patch sizes relative to the model scale: of other kinds, of enclosure-side kinds.
    double internalRelPatchSize = 0.1;
    double enclosureRelPatchSize = 0.1;
};

class CRadSurfsContainer
{
public:
    /// Loads the progress text.
    CRadSurfsContainer();
    ~CRadSurfsContainer();
    CRadSurfsContainer(const CRadSurfsContainer&) = delete;
    CRadSurfsContainer& operator=(const CRadSurfsContainer&) = delete;

    void Clear();
    /// The surfaces of the block's radiating elements: x surfaces, then y, then z, then the
    /// pieces of crossing surfaces.
    void Build(CSolvElemsContainer& block, const TRadiationSettings& settings);
    int GetCount() const { return static_cast<int>(m_surfaces.size()); }
    const std::vector<std::unique_ptr<TRadSurface>>& GetSurfaces() const { return m_surfaces; }

private:
    void AddFaceSurfaces(CSolvElem& element, int axis, int side,
                         const TRadiationSettings& settings);
    void RemoveCoincidentAreas(int axis);
    void RemoveBoundaryFaces(int axis);
    void ResolveCrossings();

    CSolvElemsContainer* m_pBlock = nullptr;
    std::vector<std::unique_ptr<TRadSurface>> m_surfaces;
    std::vector<std::unique_ptr<TRadSurface>> m_working[3];
    CString m_progressFormat;
};
