// CHollowBoxObj: the hollow box in the model tree. Its layout generates the walls; resizing
// moves the far walls and stretches the others in place, and the design studies set the size
// and the common wall thickness.
#pragma once

#include "model/parametric/CParametricObj.h"
#include "model/tree/NodeFlags.h"

class CHollowBoxLayout;

class CHollowBoxObj : public CParametricObj
{
    DECLARE_SERIAL(CHollowBoxObj)

public:
    static constexpr unsigned int kSchema = 4;
    static constexpr int kImageIndex = 21;
    static constexpr int kKindNameId = 672;
    /// Design-study parameter types.
    static constexpr int kParamSizeX = 49;
    static constexpr int kParamSizeY = 50;
    static constexpr int kParamSizeZ = 51;
    static constexpr int kParamWallThickness = 52;

    /// A new layout of its constructor values; no walls until the defaults are set.
    CHollowBoxObj();
    CHollowBoxObj(const CHollowBoxObj& other) = default;

    CNodeObj* Clone() const override;
    void Serialize(CArchive& ar) override;

    /// The layout; null when it has none or another kind.
    CHollowBoxLayout* GetHollowBoxLayout() const;

    bool IsSizeValid(const TPoint3D& /*size*/) const override { return true; }
    /// Per axis at or above the minimum: the far wall moves, the walls across it grow.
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
