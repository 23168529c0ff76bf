// CChipObjLayout_RES: the two-resistor model of a package: one block of the package's outer size
// carrying a resistor set (junction to case, to board, to the sides, and the power).
#pragma once

#include "objects/packages/CChipObjLayout.h"

#include "foundation/ObjRefHolder.h"

class CModelProps;
class CProps_RES;

class CChipObjLayout_RES : public CChipObjLayout
{
    DECLARE_SERIAL(CChipObjLayout_RES)

public:
    static constexpr unsigned int kSchema = 0;
    static constexpr int kType = 0;

    /// The base defaults and no resistor set: SetDefaults makes it.
    CChipObjLayout_RES();
    /// The base part and a clone of the resistor set.
    CChipObjLayout_RES(const CChipObjLayout_RES& other);
    ~CChipObjLayout_RES() override;

    /// Schema 0: the CChipObjLayout part under its tag, then the resistor set as an object.
    void Serialize(CArchive& ar) override;
    CObjLayout* Clone() const override;
    /// The base defaults and a new resistor set with the document's settings.
    void SetDefaults(IModelDocument* document) override;
    /// One box of the outer size, named as the package, sharing the resistor set.
    void Build(CParametricObj* owner) override;
    bool GetTemperatureProp(TObjRef<IScalarProp>& prop) override;
    bool GetInitialTemperatureProp(TObjRef<IScalarProp>& prop) override;
    bool IsEqual(const CObjLayout& other) const override;
    void WriteReport(IReportWriter* writer, CNodeObj* owner, IModelDocument* document) override;
    int GetType() const override { return kType; }
    CModelProps* GetPowerProps() const override { return ResistorProps.Get(); }
    CModelProps* GetResistorModelProps() const override { return ResistorProps.Get(); }

    /// A library row: name and sizes, the power, the three resistances and the model
    /// parameter; a resistor set is made when there is none.
    void InitFromRow(const CString& name, double length, double width, double thickness,
                     double power, double junctionCase, double junctionBoard, double junctionSide,
                     double modelParameter);

    /// The resistor set; null until SetDefaults, InitFromRow or a load.
    CProps_RES* GetResistorProps() const;

    ObjRefHolder<CModelProps> ResistorProps;
};
