// CProps_HS3: the volume heat source kind.
#include "model/props/CProps_HS3.h"

#include "model/props/PropsKindTable.h"

// Gives the shared heat source its volume kind: the archive work goes to SerializeKindForm, while
// Clone and GetTypeCode keep the concrete type.
IMPLEMENT_SERIAL(CProps_HS3, CProps_HSx, VERSIONABLE_SCHEMA | CProps_HS3::kSchema)

void CProps_HS3::Serialize(CArchive& ar)
{
    SerializeKindForm(ar);
}

CModelProps* CProps_HS3::Clone() const
{
    return new CProps_HS3(*this);
}

int CProps_HS3::GetTypeCode() const
{
    return PROPS_HS3;
}
