// CProps_ESW: the enclosure symmetry side, kind "Enclosure Symmetry Side" (type code 11): a
// symmetry plane. It has no values of its own; its emissivity is a constant near zero.
#pragma once

#include "model/props/CModelProps.h"

class CProps_ESW : public CModelProps
{
    DECLARE_SERIAL(CProps_ESW)

public:
    /// The newest archive form.
    static constexpr unsigned int kSchema = 1;
    /// The emissivity both sides read.
    static constexpr double kEmissivity = 1e-5;

    /// The base's class tag and nothing else; schema 0 has not even the tag.
    void Serialize(CArchive& ar) override;
    CModelProps* Clone() const override;
    int GetTypeCode() const override;
    bool GetEmissivityProp(TObjRef<ISurfaceProp>& prop) override;
    bool GetEmissivityProp(TObjRef<ISurfacePropConst>& prop) const override;
};
