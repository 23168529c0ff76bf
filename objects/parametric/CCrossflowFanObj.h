// CCrossflowFanObj: a crossflow fan in the model tree. Resizing moves and stretches its named
// parts in place; its design-study parameter beyond position and state is the power.
#pragma once

#include "model/parametric/CParametricObj.h"
#include "model/tree/NodeFlags.h"

class CCrossflowFanLayout;
class CProps_FAN;

class CCrossflowFanObj : public CParametricObj
{
    DECLARE_SERIAL(CCrossflowFanObj)

public:
    static constexpr unsigned int kSchema = 0;
    static constexpr int kImageIndex = 44;
    static constexpr int kFailedImageIndex = 64;
    static constexpr int kKindNameId = 1460;

    /// A layout of its constructor values; node flag 0x20 cleared.
    CCrossflowFanObj();
    CCrossflowFanObj(const CCrossflowFanObj& other) = default;

    CNodeObj* Clone() const override;
    void Serialize(CArchive& ar) override;

    CCrossflowFanLayout* GetCrossflowLayout() const;
    CProps_FAN* GetFanProps() const;

    bool IsSizeValid(const TPoint3D& /*size*/) const override { return true; }
    /// Per axis whose size reaches the minimum: the far panels move, the panels across grow,
    /// and an inlet whose neighbouring panel is missing takes the growth.
    void SetSize(const TPoint3D& size) override;
    TPoint3D GetSize() const override;
    int GetImageIndex() const override;
    int GetKindNameId() const override { return kKindNameId; }
    unsigned int GetSelectedKindNameId() const override { return kKindNameId; }
    bool HasPropertiesDialog() const override { return true; }
    int EditProperties(IModelDocument* document, CWnd* parent) override;
    CDialog* CreatePropertiesDialog(IModelDocument* document, CWnd* parent) override;
    bool IsResizable() const override { return !HasFlags(NODE_SIZE_LOCKED); }

    bool IsParamSupported(int type) const override;
    bool GetParamValue(int type, double& value) const override;
    bool GetParamDependent(int type, CDependentPropImpl& value) const override;
    bool SetParamValue(int type, double value) override;
    bool SetParamDependent(int type, const CDependentPropImpl& value) override;
};
