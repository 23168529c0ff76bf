// CProps_ECY: the cyclic side's archive form and constant emissivity.
#include "model/props/CProps_ECY.h"

#include "model/props/CFixedSurfacePropImpl.h"
#include "model/props/PropsKindTable.h"

IMPLEMENT_SERIAL(CProps_ECY, CModelProps, VERSIONABLE_SCHEMA | CProps_ECY::kSchema)

void CProps_ECY::Serialize(CArchive& ar)
{
    if (ar.IsLoading())
        CheckArchiveSchema(ar, kSchema);
    // Any schema above 0 makes the base part read its tag, which this form always has.
    SerializePropsBasePart(ar, 1, RUNTIME_CLASS(CModelProps), [&] { CModelProps::Serialize(ar); });
}

CModelProps* CProps_ECY::Clone() const
{
    return new CProps_ECY;
}

int CProps_ECY::GetTypeCode() const
{
    return PROPS_ECY;
}

bool CProps_ECY::GetEmissivityProp(TObjRef<ISurfaceProp>& prop)
{
    prop = new CFixedSurfacePropImpl(1.0);
    return true;
}

bool CProps_ECY::GetEmissivityProp(TObjRef<ISurfacePropConst>& prop) const
{
    prop = new CFixedSurfacePropImpl(1.0);
    return true;
}
