// The generated parts of a piece of data-centre equipment as the tests read them: per part
// name its box in the equipment's frame, its kinds, flags, heat power and, for a flow source,
// its mass flow, sink flag, supply temperature, identifier and linked inlets.
#pragma once

#include "tests/platform/ArchiveBytes.h"

#include "model/parametric/CObjLayout.h"
#include "model/props/CModelProps.h"
#include "model/props/CProps_FSR.h"
#include "model/props/IDependentProp.h"
#include "model/tree/CCompObj.h"
#include "model/tree/CGroupObj.h"

#include "foundation/GUID.h"
#include "foundation/TBox3D.h"

#include "platform/CArchive.h"

#include <gtest/gtest.h>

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
    double returnTemp = 0.0;
    double thermostatTemp = 0.0;
    TPoint3D direction;
    GUID id{};
    std::vector<GUID> inlets;
};

using EquipmentParts = std::map<std::string, TEquipmentPart>;

inline bool SameGuid(const GUID& a, const GUID& b)
{
    return std::memcmp(&a, &b, sizeof(GUID)) == 0;
}

/// The layout of class T that the bytes hold as an object; empty when they hold another class.
template <class T> ObjRefHolder<T> ReadLayoutAs(const Bytes& bytes)
{
    ObjRefHolder<CObjLayout> read;
    LoadBytes(bytes,
              [&](CArchive& ar) {
                  read = ObjRefHolder<CObjLayout>(static_cast<CObjLayout*>(ar.ReadObject(nullptr)));
              });
    return ObjRefHolder<T>(dynamic_cast<T*>(read.Get()));
}

/// Tolerance of the part boxes the tests compare, m.
inline constexpr double kPartTol = 1e-9;

inline TBox3D Box(double x0, double y0, double z0, double x1, double y1, double z1)
{
    return TBox3D(TPoint3D(x0, y0, z0), TPoint3D(x1, y1, z1));
}

inline void ExpectBox(const TBox3D& actual, const TBox3D& expected)
{
    for (int k = 0; k < 3; ++k)
    {
        EXPECT_NEAR(actual.min[k], expected.min[k], kPartTol) << "min " << k;
        EXPECT_NEAR(actual.max[k], expected.max[k], kPartTol) << "max " << k;
    }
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
            part.returnTemp = source->GetReturnAirTemperature();
            part.thermostatTemp = source->GetThermostatTemperature();
            part.direction = source->GetFlowDirection();
            for (const GUID& inlet : source->GetInlets())
                part.inlets.push_back(inlet);
        }
        parts[child->GetName().str()] = part;
    }
    return parts;
}

/// The names of the parts an outlet takes its air from, in its order.
inline std::vector<std::string> LinkedNames(const EquipmentParts& parts,
                                            const TEquipmentPart& outlet)
{
    std::vector<std::string> names;
    for (const GUID& id : outlet.inlets)
        for (const auto& [name, other] : parts)
            if (SameGuid(other.id, id))
                names.push_back(name);
    return names;
}

/// The names of the parts, in name order.
inline std::vector<std::string> PartNames(const EquipmentParts& parts)
{
    std::vector<std::string> names;
    for (const auto& [name, part] : parts)
        names.push_back(name);
    return names;
}
