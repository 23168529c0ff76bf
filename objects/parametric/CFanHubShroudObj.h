// CFanHubShroudObj: an axial fan in the model tree. Resizing in x and y moves and stretches
// its parts in place; its design-study parameter beyond position and state is the power.
#pragma once

#include "model/parametric/CParametricObj.h"
#include "model/tree/NodeFlags.h"

class CFanHubShroudLayout;
class CProps_FAN;

class CFanHubShroudObj : public CParametricObj
{
    DECLARE_SERIAL(CFanHubShroudObj)

public:
    static constexpr unsigned int kSchema = 0;
    static constexpr int kImageIndex = 43;
    static constexpr int kFailedImageIndex = 63;
    static constexpr int kKindNameId = 1457;

    /// A layout of its constructor values; node flag 0x20 cleared.
    CFanHubShroudObj();
    CFanHubShroudObj(const CFanHubShroudObj& other) = default;

    CNodeObj* Clone() const override;
    void Serialize(CArchive& ar) override;

    CFanHubShroudLayout* GetFanLayout() const;
    CProps_FAN* GetFanProps() const;

    bool IsSizeValid(const TPoint3D& /*size*/) const override { return true; }
    /// x and y: moves the far walls and the hub and stretches the fan and the walls across.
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
