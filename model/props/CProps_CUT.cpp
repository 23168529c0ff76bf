// CProps_CUT: the archive form of a kind without values.
#include "model/props/CProps_CUT.h"

#include "model/props/PropsKindTable.h"

#include <algorithm>

// Reads and writes a set whose archive form is the base part alone.
IMPLEMENT_SERIAL(CProps_CUT, CModelProps, VERSIONABLE_SCHEMA | CProps_CUT::kSchema)

void CProps_CUT::Serialize(CArchive& ar)
{
    // Storing uses the newest schema; loading takes the stored one, capped at 1, and the base part
    // reads accordingly.
    unsigned int schema = kSchema;
    if (ar.IsLoading())
        schema = std::min(CheckArchiveSchema(ar, kSchema), kSchema);
    SerializePropsBasePart(ar, schema, RUNTIME_CLASS(CModelProps),
                           [&] { CModelProps::Serialize(ar); });
}

CModelProps* CProps_CUT::Clone() const
{
    return new CProps_CUT;
}

int CProps_CUT::GetTypeCode() const
{
    return PROPS_CUT;
}
