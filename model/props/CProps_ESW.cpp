// CProps_ESW: the symmetry side's archive form and constant emissivity.
#include "model/props/CProps_ESW.h"

#include "model/props/CFixedSurfacePropImpl.h"
#include "model/props/PropsKindTable.h"

#include <algorithm>

// Stores a symmetry side that has no values, so Serialize needs one path for both directions:
// schema 1 when storing, the archive's schema capped at 1 when loading. Both emissivity accessors
// hand out a new constant property.
IMPLEMENT_SERIAL(CProps_ESW, CModelProps, VERSIONABLE_SCHEMA | CProps_ESW::kSchema)

void CProps_ESW::Serialize(CArchive& ar)
{
    unsigned int schema = kSchema;
    if (ar.IsLoading())
        schema = std::min(CheckArchiveSchema(ar, kSchema), kSchema);
    SerializePropsBasePart(ar, schema, RUNTIME_CLASS(CModelProps),
                           [&] { CModelProps::Serialize(ar); });
}

CModelProps* CProps_ESW::Clone() const
{
    // A default-built object is enough because the class has no fields; one added later would have
    // to be copied here.
    return new CProps_ESW;
}

int CProps_ESW::GetTypeCode() const
{
    return PROPS_ESW;
}

bool CProps_ESW::GetEmissivityProp(TObjRef<ISurfaceProp>& prop)
{
    prop = new CFixedSurfacePropImpl(kEmissivity);
    return true;
}

bool CProps_ESW::GetEmissivityProp(TObjRef<ISurfacePropConst>& prop) const
{
    prop = new CFixedSurfacePropImpl(kEmissivity);
    return true;
}
