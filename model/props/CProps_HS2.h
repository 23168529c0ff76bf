// CProps_HS2: the planar heat source, kind "Heat Source 2D" (type code 6); also embedded in
// plates and planar porous resistances and made from a fan's power.
#pragma once

#include "model/props/CProps_HSx.h"

class CProps_HS2 : public CProps_HSx
{
    DECLARE_SERIAL(CProps_HS2)

public:
    static constexpr unsigned int kSchema = 1;

    using CProps_HSx::CProps_HSx;
    CProps_HS2() = default;
    CProps_HS2(const CProps_HS2& other) = default;

    void Serialize(CArchive& ar) override;
    CModelProps* Clone() const override;
    int GetTypeCode() const override;
};
