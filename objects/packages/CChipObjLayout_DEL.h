// CChipObjLayout_DEL: a package described by a DELPHI compact thermal model: a network of thermal
// resistances between named nodes (junction and surface zones). Its build makes one block that
// carries the network to the solver.
#pragma once

#include "objects/packages/CChipObjLayout.h"

#include "model/props/CDependentPropImpl.h"
#include "model/props/CDependentPropObjImpl.h"
#include "model/props/CProps_RNT.h"

#include "foundation/Array.h"
#include "foundation/ObjRefHolder.h"

#include <vector>

class CModelProps;

class CChipObjLayout_DEL : public CChipObjLayout
{
    DECLARE_SERIAL(CChipObjLayout_DEL)

public:
    static constexpr unsigned int kSchema = 1;
    static constexpr int kType = 1;
    /// The network's nodes, "-" (none) first.
    static constexpr int kNodeCount = 7;

    /// Zero sizes, a plain solid block set, no resistors.
    CChipObjLayout_DEL();
    /// Every member, the resistor list element by element, the body set cloned.
    CChipObjLayout_DEL(const CChipObjLayout_DEL& other);
    ~CChipObjLayout_DEL() override = default;

    /// Schema 1: the CChipObjLayout part under its tag, four stored values, the body set, the
    /// fifth value, the initial temperature, the power, the resistors (count, then node i,
    /// node j, resistance each), the bound power value and its flag. Schema 0 ends after the
    /// resistors.
    void Serialize(CArchive& ar) override;
    CObjLayout* Clone() const override;
    /// 0.027 x 0.027 x 0.003, the stored values' defaults, power 0, a copper body; the resistors
    /// stay.
    void SetDefaults(IModelDocument* document) override;
    /// One "Resistors Network" block carrying the network (none while the compact flag is set);
    /// the package is never offered for disassembly.
    void Build(CParametricObj* owner) override;
    bool GetTemperatureProp(TObjRef<IScalarProp>& prop) override;
    bool GetInitialTemperatureProp(TObjRef<IScalarProp>& prop) override;
    bool IsSmallRadiatingBody(const double* threshold) const override;
    void SwitchOffSmallBodyRadiation(const double* threshold) override;
    bool GetMinSize(double& x, double& y, double& z) const override;
    bool IsEqual(const CObjLayout& other) const override;
    void WriteReport(IReportWriter* writer, CNodeObj* owner, IModelDocument* document) override;
    int GetType() const override { return kType; }
    CDependentPropImpl* GetOwnPower() override { return &Power; }

    /// A library row (lengths in millimetres) over the defaults for the current document.
    void InitFromRow(const CString& name, double width, double length, double thickness,
                     const Array<TResistorRecord>& resistors);
    /// The names of the network's nodes (index 0 "-"), loaded on first use.
    const std::vector<CString>& GetNodeNames() const;

    double Stored[5] = {0.0, 0.0, 0.0, 0.0, 0.0};
    double InitialTemperature = 293.15;
    CDependentPropImpl Power;
    CDependentPropObjImpl BoundPower;
    bool BoundPowerInForce = false;
    Array<TResistorRecord> Resistors;
    ObjRefHolder<CModelProps> BodyProps;

private:
    /// Loaded when first needed; never stored.
    mutable std::vector<CString> m_nodeNames;
};
