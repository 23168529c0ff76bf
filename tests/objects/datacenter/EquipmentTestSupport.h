// The generated parts of a piece of data-centre equipment as the tests read them: per part
// name its box in the equipment's frame, its kinds, flags, heat power and, for a flow source,
// its mass flow, sink flag, supply temperature, identifier and linked inlets.
#pragma once

#include "model/props/CModelProps.h"
#include "model/props/CProps_FSR.h"
#include "model/props/IDependentProp.h"
#include "model/tree/CCompObj.h"
#include "model/tree/CGroupObj.h"

#include "foundation/GUID.h"
#include "foundation/TBox3D.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <map>
#include <string>
#include <vector>

struct TEquipmentPart
{
    TBox3D box;
    int props = -1;
    int geom = -1;
    std::uint32_t flags = 0;
    /// NaN for a set without heat power.
    double power = std::numeric_limits<double>::quiet_NaN();
    // Flow sources only.
    bool source = false;
    double massFlow = 0.0;
    bool sink = false;
    double supplyTemp = 0.0;
    double slope = 0.0;
    GUID id{};
    std::vector<GUID> inlets;
};

using EquipmentParts = std::map<std::string, TEquipmentPart>;

inline bool SameGuid(const GUID& a, const GUID& b)
{
    return std::memcmp(&a, &b, sizeof(GUID)) == 0;
}

/// The generated children of the object, boxes in its frame.
inline EquipmentParts CollectEquipmentParts(const CGroupObj& object)
{
    EquipmentParts parts;
    for (int i = 0; i < object.GetChildCount(); ++i)
    {
        const CNodeObj* child = object.GetChild(i);
        TEquipmentPart part;
        child->GetBoundingBox(part.box, child->GetTransform());
        part.flags = child->GetFlags();
        part.geom = GeomCodeOf(child);
        part.props = PropsCodeOf(child);
        part.id = child->GetGuid();
        const CCompObj* component = child->AsCompObj();
        const CModelProps* props = component ? component->GetProps() : nullptr;
        if (props)
        {
            TObjRef<IDependentPropConst> power;
            if (props->GetHeatPowerProp(power) && power)
                part.power = power->GetIndependentValue();
        }
        if (const auto* source = dynamic_cast<const CProps_FSR*>(props))
        {
            part.source = true;
            part.massFlow = source->GetMassFlowRate();
            part.sink = source->GetSink() == FLOW_SINK;
            part.supplyTemp = source->GetSupplyAirTemperature();
            part.slope = source->GetSlope();
            for (const GUID& inlet : source->GetInlets())
                part.inlets.push_back(inlet);
        }
        parts[child->GetName().str()] = part;
    }
    return parts;
}

/// The names of the parts, in name order.
inline std::vector<std::string> PartNames(const EquipmentParts& parts)
{
    std::vector<std::string> names;
    for (const auto& [name, part] : parts)
        names.push_back(name);
    return names;
}
