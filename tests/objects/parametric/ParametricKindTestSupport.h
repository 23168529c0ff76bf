// The generated children of a parametric object for the tests: each with its name, its box in
// the object's frame and the heat power its own set carries.
#pragma once

#include "model/parametric/CParametricObj.h"
#include "model/props/CModelProps.h"
#include "model/props/IDependentProp.h"
#include "model/tree/CCompObj.h"

#include "foundation/TBox3D.h"

#include <limits>
#include <string>
#include <vector>

struct TChildRecord
{
    std::string name;
    TBox3D box;
    /// The heat power of the child's own set; NaN without one.
    double power = std::numeric_limits<double>::quiet_NaN();
    const CModelProps* props = nullptr;
};

/// The generated children in order.
inline std::vector<TChildRecord> GeneratedChildren(const CParametricObj& object)
{
    std::vector<TChildRecord> records;
    for (int i = 0; i < object.GetGeneratedCount(); ++i)
    {
        const CNodeObj* child = object.GetChild(i);
        TChildRecord record;
        record.name = child->GetName().str();
        child->GetBoundingBox(record.box, child->GetTransform());
        if (const CCompObj* component = child->AsCompObj(); component && component->GetProps())
        {
            record.props = component->GetProps();
            TObjRef<IDependentPropConst> power;
            if (record.props->GetHeatPowerProp(power) && power)
                record.power = power->GetIndependentValue();
        }
        records.push_back(record);
    }
    return records;
}

/// The names of the generated children in order.
inline std::vector<std::string> GeneratedNames(const CParametricObj& object)
{
    std::vector<std::string> names;
    for (const TChildRecord& record : GeneratedChildren(object))
        names.push_back(record.name);
    return names;
}
