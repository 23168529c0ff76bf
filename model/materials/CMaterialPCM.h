// CMaterialPCM: a phase-change material: conductivity, density, heat capacity, latent heat,
// and the temperature and range over which it melts.
#pragma once

#include "model/materials/BuiltInMaterialRows.h"
#include "model/materials/CMaterialObj.h"

class CMaterialPCM : public CMaterialObj
{
    DECLARE_SERIAL(CMaterialPCM)

public:
    CMaterialPCM() = default;

    void Init(const CString& name, double conductivity, double density, double heatCapacity,
              double latentHeat, double meltingTemperature, double meltingRange);

    /// Six doubles after the name.
    void Serialize(CArchive& ar) override;
    [[nodiscard]] std::unique_ptr<CMaterialObj> Clone() const override;
    /// Compares conductivity (bit 0x01), density (0x02), heat capacity (0x04), latent heat
    /// (0x10), melting temperature (0x04, like the heat capacity) and melting range (0x08).
    double GetDistance(const CMaterialObj* other, unsigned int flags) const override;

private:
    /// The member holding the double property at `index`; null for other indices.
    const double* FindDoubleValue(int index) const override;

    double m_conductivity = kMaterialValueNotSet;
    double m_density = kMaterialValueNotSet;
    double m_heatCapacity = kMaterialValueNotSet;
    double m_latentHeat = kMaterialValueNotSet;
    double m_meltingTemperature = kMaterialValueNotSet;
    double m_meltingRange = kMaterialValueNotSet;
};
