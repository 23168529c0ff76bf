// CCompArrayObj: the components array in the model tree. Resizing moves its components apart
// in place and changes the pitch; the design studies set the counts, sizes and pitches.
#pragma once

#include "model/parametric/CParametricObj.h"
#include "model/tree/NodeFlags.h"

class CCompArrayLayout;

class CCompArrayObj : public CParametricObj
{
    DECLARE_SERIAL(CCompArrayObj)

public:
    static constexpr unsigned int kSchema = 4;
    static constexpr int kImageIndex = 20;
    static constexpr int kKindNameId = 667;
    /// Design-study parameter types: counts, component sizes and pitches along x, y, z.
    static constexpr int kParamPower = 7;
    static constexpr int kParamCountX = 53;
    static constexpr int kParamSizeX = 56;
    static constexpr int kParamPitchX = 59;

    /// A layout of its constructor values; no parts until the defaults are set.
    CCompArrayObj();
    CCompArrayObj(const CCompArrayObj& other) = default;

    CNodeObj* Clone() const override;
    void Serialize(CArchive& ar) override;

    CCompArrayLayout* GetArrayLayout() const;

    bool IsSizeValid(const TPoint3D& /*size*/) const override { return true; }
    void SetSize(const TPoint3D& size) override;
    /// The extent of the bounding box.
    TPoint3D GetSize() const override;
    int GetImageIndex() const override { return kImageIndex; }
    int GetKindNameId() const override { return kKindNameId; }
    bool HasPropertiesDialog() const override { return true; }
    int EditProperties(IModelDocument* document, CWnd* parent) override;
    CDialog* CreatePropertiesDialog(IModelDocument* document, CWnd* parent) override;
    bool IsResizable() const override { return !HasFlags(NODE_SIZE_LOCKED); }
    unsigned int GetCaptionId() const override { return kKindNameId; }

    bool IsParamSupported(int type) const override;
    bool GetParamDependent(int type, CDependentPropImpl& value) const override;
    bool GetParamValue(int type, double& value) const override;
    bool SetParamDependent(int type, const CDependentPropImpl& value) override;
    bool SetParamValue(int type, double value) override;
};
