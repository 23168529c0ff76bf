// Flow rates of older fans take the share kept in their flow direction.
#include "document/CFanUpdater.h"

#include "model/props/CProps_FANx.h"
#include "model/tree/CCompObj.h"

#include <cfloat>
#include <cmath>

int CFanUpdater::Process(const NodeTraversal& record)
{
    // The fans of hub-and-shroud and cross-flow layouts join when those layouts are part of
    // the program; today every fan set is a component's own.
    CCompObj* component = record.node ? record.node->AsCompObj() : nullptr;
    if (component)
        UpdateProps(component->GetProps());
    return 1;
}

bool CFanUpdater::UpdateProps(CModelProps* props)
{
    auto* fan = dynamic_cast<CProps_FANx*>(props);
    if (!fan || (fan->GetPropsFlags() & kFlowScaledFlag))
        return false;
    // A NaN fails both comparisons and is left alone.
    const double share = std::fabs(fan->Values().m_flowDirection.z);
    if (!(share >= DBL_MIN && share <= 1.0))
        return false;
    fan->Values().m_flowDp.MultiplyValues(share);
    fan->SetPropsFlags(fan->GetPropsFlags() | kFlowScaledFlag);
    return true;
}
