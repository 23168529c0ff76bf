// The total heat power of a model's enabled components.
#include "document/CPowerCollector.h"

#include "model/props/CDependentPropImpl.h"
#include "model/props/CModelProps.h"
#include "model/props/IDependentProp.h"
#include "model/tree/CCompObj.h"
#include "model/tree/NodeFlags.h"

#include "foundation/TObjRef.h"

// Sums the heat power of enabled components that have a property set and a power property, and
// counts those whose value is not zero.
int CPowerCollector::Process(const NodeTraversal& record)
{
    const CCompObj* component = record.node ? record.node->AsCompObj() : nullptr;
    const CModelProps* props = component ? component->GetProps() : nullptr;
    if (!props || component->HasFlags(NODE_DISABLED))
        return 1;
    TObjRef<IDependentPropConst> power;
    if (props->GetHeatPowerProp(power) && power)
    {
        // The flag goes in inverted: m_bUseMaximum true arrives as false.
        const double value = GetDependentPropMax(*power, !m_bUseMaximum);
        m_fTotal += value;
        // Powers of 5 and -5 give a total of 0 but a count of 2.
        if (value != 0.0)
            ++m_nPowered;
    }
    return 1;
}
