// CMaterialLiquid: a liquid with conductivity, density, heat capacity, dynamic viscosity and
// expansion coefficient. Files of the first form hold only the first three values.
#pragma once

#include "model/materials/BuiltInMaterialRows.h"
#include "model/materials/CMaterialObj.h"

class CMaterialLiquid : public CMaterialObj
{
    DECLARE_SERIAL(CMaterialLiquid)

public:
    CMaterialLiquid() = default;

    void Init(const CString& name, double conductivity, double density, double heatCapacity,
              double viscosity, double expansion);

    /// Five doubles after the name; a material of schema 0 has only the first three and keeps
    /// viscosity and expansion coefficient not set.
    void Serialize(CArchive& ar) override;
    [[nodiscard]] std::unique_ptr<CMaterialObj> Clone() const override;
    /// The one conductivity answers index 1 and, as for a solid, 2 to 4.
    /// Compares conductivity (bit 0x01), density (0x02), heat capacity (0x04), dynamic
    /// viscosity (0x08) and expansion coefficient (0x10).
    double GetDistance(const CMaterialObj* other, unsigned int flags) const override;

private:
    /// The member holding the double property at `index`; null for other indices.
    const double* FindDoubleValue(int index) const override;

    double m_conductivity = kMaterialValueNotSet;
    double m_density = kMaterialValueNotSet;
    double m_heatCapacity = kMaterialValueNotSet;
    double m_viscosity = kMaterialValueNotSet;
    double m_expansion = kMaterialValueNotSet;
};
