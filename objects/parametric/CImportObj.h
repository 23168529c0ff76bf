// CImportObj: an imported triangulated body in the model tree. Its layout owns the body and its
// box approximation; the object answers the body's size, its approximation steps, and draws
// the body and hands out its facets and edges through IRender.
#pragma once

#include "objects/parametric/CImportObjLayout.h"

#include "views/IRender.h"

#include "model/parametric/CParametricObj.h"

class CImportObj : public CParametricObj, public IRender
{
    DECLARE_SERIAL(CImportObj)

public:
    static constexpr unsigned int kSchema = 0;
    static constexpr int kImageIndex = 58;
    static constexpr int kPorousImageIndex = 82;
    static constexpr unsigned int kCaptionId = 1718;

    /// A new empty layout; node flag 0x20 cleared.
    CImportObj();
    CImportObj(const CImportObj& other) = default;

    /// A copy (layout cloned), regenerated.
    CNodeObj* Clone() const override;
    /// The class tag of CParametricObj and its part; on load the generated component's
    /// volume is set from the layout.
    void Serialize(CArchive& ar) override;

    /// The layout; null when it has none or another kind.
    CImportObjLayout* GetImportLayout() const;

    /// Gives the object a body and regenerates (only regenerates without a body).
    void SetBody(const TImportedBody* body, const TPoint3D& position, int lengthUnit, bool board);
    /// The approximation step per axis: the stored step of a fixed axis; for an automatic axis
    /// 1 % (porous: 5 %) of the body's extent, at least 0.001 of the model root's extent and
    /// 1e-8. (1e-8 each without a layout.)
    void GetApproxGridSteps(TPoint3D& steps) const;

    bool IsSizeValid(const TPoint3D& /*size*/) const override { return true; }
    void SetSize(const TPoint3D& /*size*/) override {}
    /// The extent of the body's bounds.
    TPoint3D GetSize() const override;
    int GetImageIndex() const override;
    unsigned int GetCaptionId() const override { return kCaptionId; }
    bool HasPropertiesDialog() const override { return true; }
    int EditProperties(IModelDocument* document, CWnd* parent) override;
    /// The modeless "Imported Object Properties"; null when it cannot be made.
    CDialog* CreatePropertiesDialog(IModelDocument* document, CWnd* parent) override;
    /// The modal "Imported Object Properties"; true on OK.
    bool EditImportProperties(IModelDocument* document, CWnd* parent);
    /// From another imported body: its property set (shared), colour, steps and automatic
    /// flags; then regenerates.
    void ApplyFrom(CNodeObj* node) override;

    // IParamProperty: only the first value of the body's property set (type 7), passed on
    // to that set; a value the set takes rebuilds the body. Position, size and enabling are
    // not offered.
    bool IsParamSupported(int type) const override;
    bool GetParamDependent(int type, CDependentPropImpl& value) const override;
    bool GetParamValue(int type, double& value) const override;
    bool SetParamDependent(int type, const CDependentPropImpl& value) override;
    bool SetParamValue(int type, double value) override;

    // IRender: the body's triangles and visible edges.
    void Render3D(const TDrawEntry& entry, IBoxFacePainter* painter) override;
    void Render3DEdges(const TDrawEntry& entry) override;
    void Render2D(CDrawContext2D& context, const T2DViewPlacement& item,
                  const CTransform& viewTransform) override;
    int GetFacetCount() const override;
    bool GetFacet(int index, SurfaceFacet& facet) const override;
    int GetEdgeCount() const override;
    bool GetEdge(int index, SurfaceEdge& edge) const override;
};
