// CProps_GAU: the gauge, kind "Gauge" (type code 13): a planar measuring face that fans and heat
// sources name as the probes of their controls. It has no values of its own.
#pragma once

#include "model/props/CModelProps.h"

class CProps_GAU : public CModelProps
{
    DECLARE_SERIAL(CProps_GAU)

public:
    /// The newest archive form.
    static constexpr unsigned int kSchema = 1;

    /// The base's class tag and nothing else; schema 0 has not even the tag.
    void Serialize(CArchive& ar) override;
    CModelProps* Clone() const override;
    int GetTypeCode() const override;
};
