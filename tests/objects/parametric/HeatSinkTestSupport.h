// Heat sinks for the tests: a new heat sink with the defaults of its fin kind, and the parts it
// generated, each with its box in the heat sink's frame, its kind, shape and heat power.
#pragma once

#include "objects/parametric/CHeatSinkPinsLayout.h"
#include "objects/parametric/CHeatSinkPinsObj.h"

#include "model/props/CModelProps.h"
#include "model/props/IDependentProp.h"
#include "model/tree/CCompObj.h"
#include "model/tree/CGroupObj.h"

#include "foundation/ObjRefHolder.h"
#include "foundation/TBox3D.h"

#include <limits>
#include <map>
#include <string>

/// Lengths built from sums of a few metres-scale values agree to this.
inline constexpr double kTol = 1e-12;

inline CHeatSinkPinsLayout& Layout(CHeatSinkPinsObj& sink)
{
    return *sink.GetHeatSinkLayout();
}

struct TPartRecord
{
    TBox3D box;
    int typeCode = -1;
    int geomCode = -1;
    /// The heat power the part's set carries; NaN without one.
    double power = 0.0;
    /// The group the part lies in (the heat sink's own name for the base).
    std::string group;
};

using PartMap = std::map<std::string, TPartRecord>;

inline void CollectParts(const CNodeObj& node, const CTransform& placement,
                         const std::string& group, PartMap& parts)
{
    if (const CGroupObj* children = node.AsGroupObj())
    {
        for (int i = 0; i < children->GetChildCount(); ++i)
        {
            const CNodeObj* child = children->GetChild(i);
            CTransform at;
            at.SetProduct(placement, child->GetTransform());
            CollectParts(*child, at, node.GetName().str(), parts);
        }
        return;
    }
    TPartRecord record;
    node.GetBoundingBox(record.box, placement);
    record.geomCode = GeomCodeOf(&node);
    record.group = group;
    const CCompObj* component = node.AsCompObj();
    if (component && component->GetProps())
    {
        record.typeCode = component->GetProps()->GetTypeCode();
        TObjRef<IDependentPropConst> power;
        const CModelProps* props = component->GetProps();
        record.power = props->GetHeatPowerProp(power) && power ? power->GetIndependentValue()
                                                               : std::numeric_limits<double>::quiet_NaN();
    }
    parts[node.GetName().str()] = record;
}

/// Every component below the heat sink by name, boxes in the heat sink's frame.
inline PartMap CollectParts(const CHeatSinkPinsObj& sink)
{
    PartMap parts;
    CollectParts(sink, CTransform(), sink.GetName().str(), parts);
    return parts;
}

/// A heat sink of the fin kind with the defaults for no document.
inline ObjRefHolder<CHeatSinkPinsObj> MakeHeatSink(bool pinFins)
{
    ObjRefHolder<CHeatSinkPinsObj> sink(new CHeatSinkPinsObj);
    sink->SetName("Heat Sink");
    sink->SetPinFins(pinFins);
    sink->SetDefaults(nullptr);
    return sink;
}
