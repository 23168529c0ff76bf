// CProps_ECY: the enclosure cyclic side, kind "Enclosure Cyclic Side" (type code 19): a side
// whose flow continues at the opposite side. It has no values of its own; its emissivity is
// the constant 1.
#pragma once

#include "model/props/CModelProps.h"

class CProps_ECY : public CModelProps
{
    DECLARE_SERIAL(CProps_ECY)

public:
    /// The only archive form.
    static constexpr unsigned int kSchema = 0;

    /// The base's class tag and nothing else. The kind came after the tags did, so its
    /// schema 0 carries the tag too.
    void Serialize(CArchive& ar) override;
    CModelProps* Clone() const override;
    int GetTypeCode() const override;
    bool GetEmissivityProp(TObjRef<ISurfaceProp>& prop) override;
    bool GetEmissivityProp(TObjRef<ISurfacePropConst>& prop) const override;
};
