// CChipObj: an IC package in the model tree. Its layout (one of the package types) holds every
// parameter and generates the parts; the object answers the kind's name and image, resizes
// through the layout, and offers the package power (and a two-resistor package's sizes) to the
// design studies.
#pragma once

#include "model/parametric/CParametricObj.h"

class CChipObjLayout;

class CChipObj : public CParametricObj
{
    DECLARE_SERIAL(CChipObj)

public:
    static constexpr unsigned int kSchema = 0;
    static constexpr int kImageIndex = 39;
    /// "IC Package", the caption of every package type.
    static constexpr unsigned int kCaptionId = 1606;
    /// Parameter type of the package power.
    static constexpr int kParamPower = 7;

    /// A two-resistor package (its layout's defaults still to set): what a file's record
    /// starts from before its layout is read.
    CChipObj();
    /// A package of the type: 0 two-resistor, 2 BGA, 3 DIP, 4 QFP (others make the
    /// two-resistor layout).
    explicit CChipObj(int type);
    CChipObj(const CChipObj& other) = default;

    CNodeObj* Clone() const override;
    /// The parametric part under its class tag.
    void Serialize(CArchive& ar) override;

    /// The package layout; null when the object has none or another kind.
    CChipObjLayout* GetChipLayout() const;
    /// A new layout of the package type (0 two-resistor, 1 DELPHI, 2 BGA, 3 DIP, 4 QFP,
    /// 5 TO-220) with its class defaults; null for any other type.
    static CChipObjLayout* NewLayoutOfType(int type);
    /// Puts a new layout of the type on the object (its defaults still to set); an unknown type
    /// changes nothing.
    void SetLayoutKind(int kind) override;

    /// Whether the layout's current sizes pass its checks; the proposed size is not looked at.
    bool IsSizeValid(const TPoint3D& size) const override;
    /// Each axis at or above its minimum replaces the width, length or thickness; then a
    /// rebuild.
    void SetSize(const TPoint3D& size) override;
    TPoint3D GetSize() const override;
    int GetImageIndex() const override { return kImageIndex; }
    int GetKindNameId() const override;
    bool IsResizable() const override { return !HasFlags(NODE_SIZE_LOCKED); }
    unsigned int GetCaptionId() const override { return kCaptionId; }

    /// The "IC Package" dialog, through the parametric kinds' dialogs.
    bool HasPropertiesDialog() const override { return true; }
    int EditProperties(IModelDocument* document, CWnd* parent) override;
    CDialog* CreatePropertiesDialog(IModelDocument* document, CWnd* parent) override;

    bool IsParamSupported(int type) const override;
    bool GetParamValue(int type, double& value) const override;
    bool GetParamDependent(int type, CDependentPropImpl& value) const override;
    bool SetParamDependent(int type, const CDependentPropImpl& value) override;
    /// The power answers true when the value was taken (and the package rebuilt); the sizes of
    /// a two-resistor package when they are positive and pass the layout's checks.
    bool SetParamValue(int type, double value) override;
};
