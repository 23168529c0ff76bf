// CProps_GAU: the archive form of a kind without values.
#include "model/props/CProps_GAU.h"

#include "model/props/PropsKindTable.h"

#include <algorithm>

// Stores and loads the gauge as a bare base part: loading limits the archive's schema to 1 and
// passes it on, and Clone returns a default-built object because the kind adds no values.
IMPLEMENT_SERIAL(CProps_GAU, CModelProps, VERSIONABLE_SCHEMA | CProps_GAU::kSchema)

void CProps_GAU::Serialize(CArchive& ar)
{
    unsigned int schema = kSchema;
    if (ar.IsLoading())
        schema = std::min(CheckArchiveSchema(ar, kSchema), kSchema);
    SerializePropsBasePart(ar, schema, RUNTIME_CLASS(CModelProps),
                           [&] { CModelProps::Serialize(ar); });
}

CModelProps* CProps_GAU::Clone() const
{
    return new CProps_GAU;
}

int CProps_GAU::GetTypeCode() const
{
    return PROPS_GAU;
}
