// CEmissivityUpdater: radiation off on components below the size threshold.
#include "document/CEmissivityUpdater.h"

#include "model/parametric/CParametricObj.h"
#include "model/props/CModelProps.h"
#include "model/tree/CCompObj.h"

#include "foundation/TPoint3D.h"

#include <algorithm>
#include <cmath>

int CEmissivityUpdater::Process(const NodeTraversal& record)
{
    // A parametric object answers for the sets its layout holds (its parts share or copy them).
    CParametricObj* const object = record.node ? record.node->AsParametricObj() : nullptr;
    CObjLayout* const layout = object ? object->GetLayout() : nullptr;
    if (layout && layout->IsSmallRadiatingBody(&m_threshold))
    {
        layout->SwitchOffSmallBodyRadiation(&m_threshold);
        m_bChanged = true;
    }
    CCompObj* const component = record.node ? record.node->AsCompObj() : nullptr;
    CModelProps* const props = component ? component->GetProps() : nullptr;
    if (!props)
        return 1;
    const TPoint3D size = component->GetSize();
    const double largest = std::max({std::fabs(size.x), std::fabs(size.y), std::fabs(size.z)});
    // Without a threshold (NaN) nothing is small enough.
    if (!(largest < m_threshold) || !HasEmissivityProp(*props) || !props->IsConducting())
        return 1;
    props->SwitchRadiationOff();
    m_bChanged = true;
    return 1;
}
