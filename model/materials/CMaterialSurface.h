// CMaterialSurface: the radiative finish of a surface, its emissivity and its solar
// absorptivity (both dimensionless, 0 to 1).
#pragma once

#include "model/materials/BuiltInMaterialRows.h"
#include "model/materials/CMaterialObj.h"

class CMaterialSurface : public CMaterialObj
{
    DECLARE_SERIAL(CMaterialSurface)

public:
    CMaterialSurface() = default;

    void Init(const CString& name, double emissivity, double absorptivity);

    /// Two doubles after the name.
    void Serialize(CArchive& ar) override;
    [[nodiscard]] std::unique_ptr<CMaterialObj> Clone() const override;
    /// Compares emissivity (bit 0x20) and solar absorptivity (0x40).
    double GetDistance(const CMaterialObj* other, unsigned int flags) const override;

private:
    /// The member holding the double property at `index`; null for other indices.
    const double* FindDoubleValue(int index) const override;

    double m_emissivity = kMaterialValueNotSet;
    double m_absorptivity = kMaterialValueNotSet;
};
