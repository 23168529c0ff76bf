// CRadialHeatSinkObj: the radial heat sink in the model tree. Its layout generates the contact
// post, the fins and the post segments between them; resizing along z spreads the fins in
// place, and the design studies set the fin count and the grid-cell minimums.
#pragma once

#include "model/parametric/CParametricObj.h"
#include "model/tree/NodeFlags.h"

class CRadialHeatSinkLayout;

class CRadialHeatSinkObj : public CParametricObj
{
    DECLARE_SERIAL(CRadialHeatSinkObj)

public:
    static constexpr unsigned int kSchema = 0;
    static constexpr int kImageIndex = 22;
    static constexpr int kKindNameId = 1320;
    /// Design-study parameter types.
    static constexpr int kParamFinCount = 46;
    static constexpr int kParamCellsBetweenFins = 47;
    static constexpr int kParamCellsAlongDiameter = 48;

    /// A new layout of its constructor values; no parts until the defaults are set.
    CRadialHeatSinkObj();
    CRadialHeatSinkObj(const CRadialHeatSinkObj& other) = default;

    CNodeObj* Clone() const override;
    void Serialize(CArchive& ar) override;

    /// The layout; null when it has none or another kind.
    CRadialHeatSinkLayout* GetRadialLayout() const;

    bool IsSizeValid(const TPoint3D& /*size*/) const override { return true; }
    /// Only z: the fins move apart and the post segments grow, in place.
    void SetSize(const TPoint3D& size) override;
    TPoint3D GetSize() const override;
    int GetImageIndex() const override { return kImageIndex; }
    int GetKindNameId() const override { return kKindNameId; }
    bool HasPropertiesDialog() const override { return true; }
    int EditProperties(IModelDocument* document, CWnd* parent) override;
    CDialog* CreatePropertiesDialog(IModelDocument* document, CWnd* parent) override;
    bool IsResizable() const override { return !HasFlags(NODE_SIZE_LOCKED); }
    unsigned int GetCaptionId() const override { return kKindNameId; }

    bool IsParamSupported(int type) const override;
    bool GetParamValue(int type, double& value) const override;
    bool SetParamValue(int type, double value) override;
};
