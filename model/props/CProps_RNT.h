// CProps_RNT: the property set of a compact thermal model of an IC package, kind "Resistors
// Network" (type code 24): the heat power dissipated in the package and a network of thermal
// resistances between the package's network nodes. The package layout that generates the
// component fills it; it has no dialog of its own.
#pragma once

#include "model/props/CDependentPropImpl.h"
#include "model/props/CDependentPropObjImpl.h"
#include "model/props/CModelProps.h"

#include "foundation/Array.h"

#include <cstdint>

/// One resistance of the network. The node numbers index the package layout's list of named
/// network nodes; the solver receives them as they are.
struct TResistorRecord
{
    std::int32_t nodeA;
    std::int32_t nodeB;
    /// K/W.
    double resistance;

    bool operator==(const TResistorRecord& other) const = default;
};
static_assert(sizeof(TResistorRecord) == 16, "a record is 16 bytes, as stored");

class CProps_RNT : public CModelProps
{
    DECLARE_SERIAL(CProps_RNT)

public:
    /// The newest archive form.
    static constexpr unsigned int kSchema = 2;

    CProps_RNT() = default;
    /// Every member; the power's table is cloned.
    CProps_RNT(const CProps_RNT& other);
    ~CProps_RNT() override = default;

    /// Archive form, schema 2: the base tag, the power, the resistor count (int32) and the
    /// records (node A, node B as int32, resistance as double), the bound power value and its
    /// flag (one byte). Schema 0 lacks the power, schemas 0 and 1 the bound value and flag.
    void Serialize(CArchive& ar) override;
    CModelProps* Clone() const override;
    /// From another network: the power, the bound value, the flag and the resistor list.
    void CopyFrom(const CModelProps& other) override;
    /// Power 0, a new bound value 0, the flag off, no resistors (storage freed).
    void SetDefaults(IModelDocument* document) override;
    int GetTypeCode() const override;
    /// The set's rows of a project report or the object information page.
    void WriteReport(IReportWriter& writer, const CTransform* transform, CNodeObj* node,
                     IModelDocument* document) override;
    /// The set's solver lines (see PropsSolverInput.cpp).
    void WriteSolverInput(CStdioFile& file, const TSolverElement* element, IModelDocument* document,
                          CSolverGrid* grid) const override;
    /// The power member itself; it stays owned by the set.
    bool GetHeatPowerProp(TObjRef<IDependentProp>& prop) override;
    bool GetHeatPowerProp(TObjRef<IDependentPropConst>& prop) const override;

    /// W; its table argument is time.
    CDependentPropImpl& GetPower() { return m_power; }
    const CDependentPropImpl& GetPower() const { return m_power; }
    /// The power bound to probe nodes, as the package layout keeps it.
    CDependentPropObjImpl& GetBoundValue() { return m_boundValue; }
    const CDependentPropObjImpl& GetBoundValue() const { return m_boundValue; }
    bool IsBoundValueInForce() const { return m_bBoundValueInForce; }
    void SetBoundValueInForce(bool inForce) { m_bBoundValueInForce = inForce; }
    const Array<TResistorRecord>& GetResistors() const { return m_resistors; }
    /// Replaces the list by a copy of `resistors`.
    void SetResistors(const Array<TResistorRecord>& resistors);

private:
    void CopyMembers(const CProps_RNT& other);

    CDependentPropImpl m_power;
    CDependentPropObjImpl m_boundValue;
    bool m_bBoundValueInForce = false;
    Array<TResistorRecord> m_resistors;
};

/// The network set that a compact-model package layout generates for its body: a new set of
/// the kind (CreateModelProps) with the document's settings applied, holding copies of the
/// layout's power, bound power value, flag and resistor list. Empty when the set could not be
/// made.
ObjRefHolder<CProps_RNT> CreateResistorsNetworkProps(IModelDocument* document,
                                                     const CDependentPropImpl& power,
                                                     const CDependentPropObjImpl& boundValue,
                                                     bool boundValueInForce,
                                                     const Array<TResistorRecord>& resistors);
