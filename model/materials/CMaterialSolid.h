// CMaterialSolid: a solid material with conductivities along the three axes, density and heat
// capacity. Built-in solids also carry the category that orders them in the dialogs; files do
// not keep it.
#pragma once

#include "model/materials/BuiltInMaterialRows.h"
#include "model/materials/CMaterialObj.h"

class CMaterialSolid : public CMaterialObj
{
    DECLARE_SERIAL(CMaterialSolid)

public:
    CMaterialSolid() = default;

    /// Sets every value at once; a category outside 0..8 becomes "Others" (8).
    void Init(const CString& name, double conductivityX, double conductivityY, double conductivityZ,
              double density, double heatCapacity, int category);
    /// 0..8, see MaterialCategoryName.
    int GetCategory() const { return m_nCategory; }

    /// Five doubles after the name; the category is not stored.
    void Serialize(CArchive& ar) override;
    /// A copy of the name and the values; the copy's category is "Others".
    [[nodiscard]] std::unique_ptr<CMaterialObj> Clone() const override;
    /// Compares conductivity X (bit 0x01), Y (0x02), Z (0x04), density (0x08) and heat
    /// capacity (0x10).
    double GetDistance(const CMaterialObj* other, unsigned int flags) const override;

private:
    /// The member holding the double property at `index`; null for other indices.
    const double* FindDoubleValue(int index) const override;

    double m_conductivityX = kMaterialValueNotSet;
    double m_conductivityY = kMaterialValueNotSet;
    double m_conductivityZ = kMaterialValueNotSet;
    double m_density = kMaterialValueNotSet;
    double m_heatCapacity = kMaterialValueNotSet;
    int m_nCategory = kMaterialCategoryOthers;
};
