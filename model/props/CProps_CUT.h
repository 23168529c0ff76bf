// CProps_CUT: the cutout, kind "Cutout" (type code 12): a volume cut out of the model, not
// approximated on the solver grid. It has no values of its own.
#pragma once

#include "model/props/CModelProps.h"

class CProps_CUT : public CModelProps
{
    DECLARE_SERIAL(CProps_CUT)

public:
    /// The newest archive form.
    static constexpr unsigned int kSchema = 1;

    /// The base's class tag and nothing else; schema 0 has not even the tag.
    void Serialize(CArchive& ar) override;
    CModelProps* Clone() const override;
    int GetTypeCode() const override;
};
