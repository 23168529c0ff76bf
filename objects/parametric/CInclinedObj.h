// CInclinedObj: the inclined block in the model tree. Its layout generates the segments of the
// slab; it changes shape only by resizing, which rebuilds the segments.
#pragma once

#include "model/parametric/CParametricObj.h"
#include "model/tree/NodeFlags.h"

class CInclinedObjLayout;

class CInclinedObj : public CParametricObj
{
    DECLARE_SERIAL(CInclinedObj)

public:
    static constexpr unsigned int kSchema = 0;
    static constexpr int kImageIndex = 21;
    static constexpr int kKindNameId = 1522;

    /// A new layout of its constructor values; no segments until the defaults are set.
    CInclinedObj();
    CInclinedObj(const CInclinedObj& other) = default;

    CNodeObj* Clone() const override;
    void Serialize(CArchive& ar) override;

    /// The layout; null when it has none or another kind.
    CInclinedObjLayout* GetInclinedLayout() const;

    bool IsSizeValid(const TPoint3D& /*size*/) const override { return true; }
    /// Every component at or above its minimum is taken and the segments are rebuilt; when
    /// one is taken the old segments go first, so that the new ones keep no stored look.
    void SetSize(const TPoint3D& size) override;
    TPoint3D GetSize() const override;
    int GetImageIndex() const override { return kImageIndex; }
    int GetKindNameId() const override { return kKindNameId; }
    /// The properties command edits the material of the segments (see the dialogs' table).
    bool HasPropertiesDialog() const override { return true; }
    /// No dialog of its own: the solid-block dialog on the segments' material, which rebuilds
    /// them; 1 on OK.
    int EditProperties(IModelDocument* document, CWnd* parent) override;
    /// The same dialog, modeless; null when it cannot be made.
    CDialog* CreatePropertiesDialog(IModelDocument* document, CWnd* parent) override;
    bool IsResizable() const override { return !HasFlags(NODE_SIZE_LOCKED); }
    unsigned int GetCaptionId() const override { return kKindNameId; }
};
