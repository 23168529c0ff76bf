// CImportedBodies: the document's view of imported bodies: which nodes they are, their
// regeneration in a batch update (the body reports its share of the batch's progress), their
// approximation grid lines, steps and boxes; and, for the solver's surfaces, the facets and
// edges of every object that draws its generated arbitrary-geometry component itself (imported
// bodies, blowers, data-centre equipment: whatever offers the views' IRender).
#pragma once

#include "document/IImportedBodies.h"

class CImportedBodies : public IImportedBodies
{
public:
    bool IsImportedBody(const CNodeObj& node) const override;
    void Regenerate(CNodeObj& body, int index, int count, IProgressReporter& progress,
                    const CString& message) override;
    bool GetApproxGridLines(const CNodeObj& body, std::vector<double> (&lines)[3],
                            TPoint3D& steps) const override;
    bool KeepApproxSteps(CNodeObj& body) override;
    int GetFacetCount(const CNodeObj& owner) const override;
    bool GetFacet(const CNodeObj& owner, int index, SurfaceFacet& facet) const override;
    int GetEdgeCount(const CNodeObj& owner) const override;
    bool GetEdge(const CNodeObj& owner, int index, SurfaceEdge& edge) const override;
    bool CutsFlowField(const CNodeObj& owner) const override;
    bool GetApproxBoxes(const CNodeObj& body, std::vector<TBox3D>& boxes) const override;
    void SetGridVolume(CNodeObj& body, double volume) override;
};
