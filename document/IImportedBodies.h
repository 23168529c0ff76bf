// IImportedBodies: what the document and the solver preparation need of the objects whose
// generated component has arbitrary geometry (imported bodies, blowers, data-centre
// equipment): to recognise an imported body, to regenerate it, its approximation grid and
// boxes, and the owner's facets and edges from which the solver's surface of that component
// is built. The parametric objects register it; headless, no node is an imported body and no
// owner has facets.
#pragma once

#include "foundation/TBox3D.h"
#include "foundation/TPoint3D.h"

#include "platform/CString.h"
#include "platform/TRegistry.h"

#include <vector>

class CNodeObj;
class IProgressReporter;
struct SurfaceEdge;
struct SurfaceFacet;

class IImportedBodies
{
public:
    virtual bool IsImportedBody(const CNodeObj& node) const = 0;
    /// Regenerates body `index` of `count`: its layout reports its own progress through
    /// `progress` with the format `message` (one "%d" for the percentage) while it works.
    virtual void Regenerate(CNodeObj& body, int index, int count, IProgressReporter& progress,
                            const CString& message) = 0;
    /// The grid lines of the body's approximation along its three local axes and its
    /// approximation step per axis; false for a body without them.
    virtual bool GetApproxGridLines(const CNodeObj& /*body*/, std::vector<double> (&/*lines*/)[3],
                                    TPoint3D& /*steps*/) const
    {
        return false;
    }

    /// Records the body's current approximation steps as those its boxes were built for, so
    /// that its next build keeps the boxes; false for a node that is no imported body.
    virtual bool KeepApproxSteps(CNodeObj& /*body*/) { return false; }

    // ---- The solver surface of an owner of an arbitrary-geometry component --------------
    /// Facets and edges in the frame of the owner's arbitrary-geometry component; none for a
    /// node that has no surface of its own. An index outside the list answers false.
    virtual int GetFacetCount(const CNodeObj& /*owner*/) const { return 0; }
    virtual bool GetFacet(const CNodeObj& /*owner*/, int /*index*/, SurfaceFacet& /*facet*/) const
    {
        return false;
    }
    virtual int GetEdgeCount(const CNodeObj& /*owner*/) const { return 0; }
    virtual bool GetEdge(const CNodeObj& /*owner*/, int /*index*/, SurfaceEdge& /*edge*/) const
    {
        return false;
    }
    /// Whether the owner's surface cuts the flow field (a blower's scroll).
    virtual bool CutsFlowField(const CNodeObj& /*owner*/) const { return false; }
    /// The approximation boxes of an imported body in its own coordinates, in order; false
    /// for any other node.
    virtual bool GetApproxBoxes(const CNodeObj& /*body*/, std::vector<TBox3D>& /*boxes*/) const
    {
        return false;
    }
    /// Keeps the volume of the solver boxes made from the body's approximation.
    virtual void SetGridVolume(CNodeObj& /*body*/, double /*volume*/) {}

protected:
    IImportedBodies() = default;
    IImportedBodies(const IImportedBodies&) = default;
    IImportedBodies& operator=(const IImportedBodies&) = default;
    ~IImportedBodies() = default;
};

/// Headless: no node is an imported body, and regenerating does nothing.
template <> IImportedBodies& TRegistry<IImportedBodies>::Headless();
