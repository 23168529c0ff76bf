// CMaterialGas: a gas described for the kinetic-theory property laws: molecular mass, heat
// capacity, whether it is monatomic, collision diameter and characteristic energy/K.
#pragma once

#include "model/materials/BuiltInMaterialRows.h"
#include "model/materials/CMaterialObj.h"

class CMaterialGas : public CMaterialObj
{
    DECLARE_SERIAL(CMaterialGas)

public:
    CMaterialGas() = default;

    /// `monatomic` is stored as given (0 or 1 in the built-in rows).
    void Init(const CString& name, double molecularMass, double heatCapacity, int monatomic,
              double collisionDiameter, double energy);

    /// After the name: molecular mass, heat capacity (doubles), monatomic (32-bit int),
    /// collision diameter, characteristic energy/K (doubles).
    void Serialize(CArchive& ar) override;
    [[nodiscard]] std::unique_ptr<CMaterialObj> Clone() const override;
    /// The monatomic flag (index 9) is a VT_BOOL holding the low 16 bits of the stored int.
    bool GetProperty(int index, VARIANT* value) const override;
    bool SetProperty(int index, const VARIANT& value) override;
    /// Compares molecular mass (bit 0x01), heat capacity (0x02), collision diameter (0x08) and
    /// characteristic energy/K (0x10). Unless bit 0x04 is set, both monatomic flags must be set
    /// and agree as booleans, else the gases cannot be compared; the flags add nothing to the sum.
    double GetDistance(const CMaterialObj* other, unsigned int flags) const override;

private:
    /// The member holding the double property at `index`; null for other indices.
    const double* FindDoubleValue(int index) const override;

    double m_molecularMass = kMaterialValueNotSet;
    double m_heatCapacity = kMaterialValueNotSet;
    int m_nMonatomic = kMaterialFlagNotSet;
    double m_collisionDiameter = kMaterialValueNotSet;
    double m_energy = kMaterialValueNotSet;
};
