// Heat powers bound to probes by name get their probe nodes.
#include "document/CHSRCUpdater.h"

#include "model/props/CDependentPropObjImpl.h"
#include "model/props/CProps_HSx.h"
#include "model/props/CProps_PLT.h"
#include "model/props/CProps_RES.h"
#include "model/props/CProps_SBL.h"
#include "model/props/IDependentProp.h"
#include "model/tree/CCompObj.h"

#include "foundation/TObjRef.h"

namespace
{
/// The heat source of a set that is one or embeds one; null otherwise.
CProps_HSx* HeatSourceOf(CModelProps& props)
{
    if (auto* source = dynamic_cast<CProps_HSx*>(&props))
        return source;
    if (auto* block = dynamic_cast<CProps_SBL*>(&props))
        return &block->GetHeatSource();
    if (auto* plate = dynamic_cast<CProps_PLT*>(&props))
        return &plate->GetHeatSource();
    if (auto* resistor = dynamic_cast<CProps_RES*>(&props))
        return &resistor->GetHeatSource();
    return nullptr;
}
} // namespace

int CHSRCUpdater::Process(const NodeTraversal& record)
{
    CCompObj* component = record.node ? record.node->AsCompObj() : nullptr;
    CModelProps* props = component ? component->GetProps() : nullptr;
    if (!props)
        return 1;
    // The bound power is resolved whatever mode is in force now: the heat power a set hands
    // out may be its time power (a transient document) or none (a block that does not
    // conduct), and the names would be lost for a later switch.
    if (CProps_HSx* source = HeatSourceOf(*props))
    {
        source->GetTemperaturePower().ResolveBoundNodeNames(m_root);
        return 1;
    }
    TObjRef<IDependentProp> power;
    if (props->GetHeatPowerProp(power) && power)
        if (auto* bound = dynamic_cast<CDependentPropObjImpl*>(power.Get()))
            bound->ResolveBoundNodeNames(m_root);
    return 1;
}
