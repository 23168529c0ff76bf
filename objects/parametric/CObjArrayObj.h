// CObjArrayObj: the objects array in the model tree: copies of one source object on a
// regular grid. Resizing moves the copies apart in place; the design studies set the counts
// and pitches.
#pragma once

#include "model/parametric/CParametricObj.h"
#include "model/tree/IObjectWrapper.h"
#include "model/tree/NodeFlags.h"

class CObjArrayLayout;

class CObjArrayObj : public CParametricObj, public IObjectWrapper
{
    DECLARE_SERIAL(CObjArrayObj)

public:
    static constexpr unsigned int kSchema = 0;
    static constexpr int kImageIndex = 38;
    static constexpr int kKindNameId = 1310;
    static constexpr int kParamCountX = 53;
    static constexpr int kParamPitchX = 59;

    /// A new layout holding a reference to the source (no copy), zero counts and pitches.
    explicit CObjArrayObj(CNodeObj* source = nullptr);
    CObjArrayObj(const CObjArrayObj& other) = default;

    CNodeObj* Clone() const override;
    void Serialize(CArchive& ar) override;

    CObjArrayLayout* GetArrayLayout() const;
    /// The layout's source object (no new reference); null without one.
    CNodeObj* GetSourceObject() const;
    /// The source: a cancelled first edit of a new array puts it back in the array's place.
    CNodeObj* GetWrappedObject() const override { return GetSourceObject(); }
    /// The object becomes the layout's source (no copy).
    bool WrapObject(CNodeObj* object) override;

    bool IsSizeValid(const TPoint3D& /*size*/) const override { return true; }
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
