// CHeatSinkPinsObj: the fin heat sink in the model tree. Its layout generates the base, the
// fins and the contact resistances; resizing moves and stretches those parts in place, and
// the design studies read and set the fin parameters by parameter type.
#pragma once

#include "model/parametric/CParametricObj.h"

class CHeatSinkPinsLayout;

class CHeatSinkPinsObj : public CParametricObj
{
    DECLARE_SERIAL(CHeatSinkPinsObj)

public:
    static constexpr unsigned int kSchema = 4;
    static constexpr int kImageIndex = 22;
    static constexpr int kKindNamePinFin = 1321;
    static constexpr int kKindNamePlateFin = 671;

    /// A new layout of zeros; no parts until the defaults are set.
    CHeatSinkPinsObj();
    CHeatSinkPinsObj(const CHeatSinkPinsObj& other) = default;

    CNodeObj* Clone() const override;
    void Serialize(CArchive& ar) override;

    /// The heat sink's layout; null when it has none or another kind.
    CHeatSinkPinsLayout* GetHeatSinkLayout() const;
    /// Pin fins (true) or plate fins (false); nothing without a layout.
    void SetPinFins(bool pinFins) override;

    bool IsSizeValid(const TPoint3D& /*size*/) const override { return true; }
    /// Moves and stretches the generated parts in place; nothing for a locked or legacy layout.
    void SetSize(const TPoint3D& size) override;
    /// Base width and length, base thickness plus fin height; zero without the parts.
    TPoint3D GetSize() const override;
    int GetImageIndex() const override { return kImageIndex; }
    int GetKindNameId() const override;
    bool HasPropertiesDialog() const override { return true; }
    /// The pin-fin or plate-fin dialog by the fin kind, through the registered dialogs.
    int EditProperties(IModelDocument* document, CWnd* parent) override;
    CDialog* CreatePropertiesDialog(IModelDocument* document, CWnd* parent) override;
    bool IsResizable() const override { return !HasFlags(NODE_SIZE_LOCKED); }
    bool HasAxisSizeRule() const override { return !HasFlags(NODE_SIZE_LOCKED); }

    unsigned int GetCaptionId() const override { return kKindNamePlateFin; }

    bool IsParamSupported(int type) const override;
    bool GetParamValue(int type, double& value) const override;
    bool SetParamValue(int type, double value) override;
};
