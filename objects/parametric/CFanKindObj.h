// CFanKindObj: what the axial and the crossflow fan share as nodes: the failed-fan image, the
// size of their bounding box, resizing while the size lock is clear, their dialogs, and the
// design-study parameters (position and state as the parametric object, the power as the fan
// set's, a change of which rebuilds the object).
#pragma once

#include "model/parametric/CParametricObj.h"
#include "model/tree/NodeFlags.h"

class CProps_FAN;
struct TFanPowerParam;

class CFanKindObj : public CParametricObj
{
    DECLARE_DYNAMIC(CFanKindObj)

public:
    CFanKindObj(const CFanKindObj& other) = default;

    /// The layout's fan set; null without one.
    virtual CProps_FAN* GetFanProps() const = 0;

    bool IsSizeValid(const TPoint3D& /*size*/) const override { return true; }
    /// The extent of the bounding box under the identity placement.
    TPoint3D GetSize() const override;
    /// The failed image while the fan set says so, else the normal one.
    int GetImageIndex() const override;
    bool HasPropertiesDialog() const override { return true; }
    int EditProperties(IModelDocument* document, CWnd* parent) override;
    CDialog* CreatePropertiesDialog(IModelDocument* document, CWnd* parent) override;
    bool IsResizable() const override { return !HasFlags(NODE_SIZE_LOCKED); }

    bool IsParamSupported(int type) const override;
    bool GetParamValue(int type, double& value) const override;
    bool GetParamDependent(int type, CDependentPropImpl& value) const override;
    bool SetParamValue(int type, double value) override;
    bool SetParamDependent(int type, const CDependentPropImpl& value) override;

protected:
    /// A new layout (the object holds it); node flag 0x20 cleared.
    CFanKindObj(CObjLayout* layout, int imageIndex, int failedImageIndex);

private:
    TFanPowerParam PowerParam() const;

    int m_nImageIndex;
    int m_nFailedImageIndex;
};
