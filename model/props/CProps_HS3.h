// CProps_HS3: the volume heat source, kind "Heat Source 3D" (type code 2); also embedded in
// solid blocks, resistor models and porous volume resistances.
#pragma once

#include "model/props/CProps_HSx.h"

class CProps_HS3 : public CProps_HSx
{
    DECLARE_SERIAL(CProps_HS3)

public:
    static constexpr unsigned int kSchema = 1;

    using CProps_HSx::CProps_HSx;
    CProps_HS3() = default;
    CProps_HS3(const CProps_HS3& other) = default;

    void Serialize(CArchive& ar) override;
    CModelProps* Clone() const override;
    int GetTypeCode() const override;
};
