// CBlowerObj: a blower fan in the model tree. Its layout generates the hidden solver parts;
// the object draws the layout's scroll mesh through IRender, and its one design-study
// parameter is the fan's power.
#pragma once

#include "views/IRender.h"

#include "model/parametric/CParametricObj.h"

class CBlowerObjLayout;
class CProps_FAN;
struct TFanPowerParam;

class CBlowerObj : public CParametricObj, public IRender
{
    DECLARE_SERIAL(CBlowerObj)

public:
    static constexpr unsigned int kSchema = 0;
    static constexpr int kImageIndex = 66;
    static constexpr int kFailedImageIndex = 63;
    static constexpr int kKindNameId = 1942;

    /// A layout of the defaults; node flag 0x20 cleared. No parts until it is regenerated.
    CBlowerObj();
    CBlowerObj(const CBlowerObj& other) = default;

    /// A copy (children and layout cloned), regenerated so that its fan part uses the fan set
    /// of its own layout.
    CNodeObj* Clone() const override;
    void Serialize(CArchive& ar) override;

    /// The layout; null when it has none or another kind.
    CBlowerObjLayout* GetBlowerLayout() const;
    /// The layout's fan set; null without one.
    CProps_FAN* GetFanProps() const;

    /// Writes nothing: the caller's value stays.
    TPoint3D GetSize() const override;
    int GetImageIndex() const override;
    int GetKindNameId() const override { return kKindNameId; }
    unsigned int GetCaptionId() const override { return kKindNameId; }
    bool HasPropertiesDialog() const override { return true; }
    int EditProperties(IModelDocument* document, CWnd* parent) override;
    CDialog* CreatePropertiesDialog(IModelDocument* document, CWnd* parent) override;
    /// The modal blower dialog; true on OK.
    bool EditPropertiesModal(IModelDocument* document, CWnd* parent, int page);
    /// From another blower: only regenerates; other nodes are ignored.
    void ApplyFrom(CNodeObj* node) override;

    // Design studies: only the power (7), the fan set's.
    bool IsParamSupported(int type) const override;
    bool GetParamValue(int type, double& value) const override;
    bool GetParamDependent(int type, CDependentPropImpl& value) const override;
    bool SetParamValue(int type, double value) override;
    bool SetParamDependent(int type, const CDependentPropImpl& value) override;

    // IRender: the layout's scroll mesh.
    void Render3D(const TDrawEntry& entry, IBoxFacePainter* painter) override;
    void Render3DEdges(const TDrawEntry& entry) override;
    void Render2D(CDrawContext2D& context, const T2DViewPlacement& item,
                  const CTransform& viewTransform) override;
    int GetFacetCount() const override;
    bool GetFacet(int index, SurfaceFacet& facet) const override;
    int GetEdgeCount() const override;
    bool GetEdge(int index, SurfaceEdge& edge) const override;

private:
    TFanPowerParam PowerParam() const;
};
