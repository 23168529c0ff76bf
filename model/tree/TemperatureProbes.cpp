// The model's temperature probes.
#include "model/tree/TemperatureProbes.h"

#include "model/props/CModelProps.h"
#include "model/props/CProps_RES.h"
#include "model/props/CProps_SBL.h"
#include "model/props/PropsKindTable.h"
#include "model/tree/CCompObj.h"

namespace
{
// Classifies nodes by the type code of the property set their component carries. Both tests go
// through PropsOf, which yields null for a null node or one that is no component, and they answer
// false then.
const CModelProps* PropsOf(const CNodeObj* node)
{
    const CCompObj* component = node ? node->AsCompObj() : nullptr;
    return component ? component->GetProps() : nullptr;
}
} // namespace

bool IsTemperatureProbeNode(const CNodeObj* node)
{
    const CModelProps* props = PropsOf(node);
    if (!props)
        return false;
    switch (props->GetTypeCode())
    {
    case PROPS_MPO:
        return true;
    case PROPS_SBL:
        // The type code is what justifies the static cast, so each case must cast to the class
        // belonging to its own code.
        return static_cast<const CProps_SBL*>(props)->GetExtraFlag() != 0;
    case PROPS_RES:
        return static_cast<const CProps_RES*>(props)->GetExtraFlag() != 0;
    default:
        return false;
    }
}

bool IsGaugeNode(const CNodeObj* node)
{
    const CModelProps* props = PropsOf(node);
    return props && props->GetTypeCode() == PROPS_GAU;
}
