// CLedObj: the LED in the model tree. Its layout generates the resistor-model block and, for a
// temperature-dependent voltage, the junction probe; resizing regenerates it at once.
#pragma once

#include "model/parametric/CParametricObj.h"
#include "model/tree/NodeFlags.h"

class CLedLayout;

class CLedObj : public CParametricObj
{
    DECLARE_SERIAL(CLedObj)

public:
    static constexpr unsigned int kSchema = 0;
    static constexpr int kImageIndex = 59;
    static constexpr int kKindNameId = 1697;

    /// A new layout with the defaults; no parts until it is regenerated.
    CLedObj();
    CLedObj(const CLedObj& other) = default;

    CNodeObj* Clone() const override;
    void Serialize(CArchive& ar) override;

    /// The layout; null when it has none or another kind.
    CLedLayout* GetLedLayout() const;

    /// A volume above 0.
    bool IsSizeValid(const TPoint3D& size) const override;
    /// Stores the size in the layout and regenerates.
    void SetSize(const TPoint3D& size) override;
    /// The layout's size; zero without a layout.
    TPoint3D GetSize() const override;
    int GetImageIndex() const override { return kImageIndex; }
    int GetKindNameId() const override { return kKindNameId; }
    bool HasPropertiesDialog() const override { return true; }
    int EditProperties(IModelDocument* document, CWnd* parent) override;
    CDialog* CreatePropertiesDialog(IModelDocument* document, CWnd* parent) override;
    bool IsResizable() const override { return !HasFlags(NODE_SIZE_LOCKED); }
    unsigned int GetCaptionId() const override { return kKindNameId; }
};
