// CProps_HS2: the planar heat source kind.
#include "model/props/CProps_HS2.h"

#include "model/props/PropsKindTable.h"

// Gives the shared heat source its planar kind: the archive work goes to SerializeKindForm, while
// Clone and GetTypeCode keep the concrete type.
IMPLEMENT_SERIAL(CProps_HS2, CProps_HSx, VERSIONABLE_SCHEMA | CProps_HS2::kSchema)

void CProps_HS2::Serialize(CArchive& ar)
{
    SerializeKindForm(ar);
}

CModelProps* CProps_HS2::Clone() const
{
    return new CProps_HS2(*this);
}

int CProps_HS2::GetTypeCode() const
{
    return PROPS_HS2;
}
