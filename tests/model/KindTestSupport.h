// Support for the tests of the property-set kinds: application default settings that differ from
// the built-in ones, tables made from point lists, and reading a stored set back from hand-built
// archive bytes.
#pragma once

#include "model/props/CModelProps.h"
#include "model/props/CProps_HSx.h"

#include "FakeDefaultDocSettings.h"
#include "FuncPoints.h"
#include "ObjectArchiveBytes.h"
#include "PropsArchiveBytes.h"

#include "foundation/CPieceLinearFunc.h"
#include "foundation/ObjRefHolder.h"

#include "platform/CArchive.h"
#include "platform/CArchiveException.h"

#include <utility>
#include <vector>

namespace kind_test
{
using func_points::MakeFunc;
using func_points::Points;
using func_points::PointsOf;
using func_points::TPoint;

/// Application defaults that differ from every built-in value.
class CFakeDefaultDocSettings : public CDocDefaultsFake
{
public:
    CFakeDefaultDocSettings()
    {
        m_ambientTemperature = 300.0;
        m_gaugePressure = 10.0;
        m_solidConductivity = 390.0;
        m_density = 8900.0;
        m_heatCapacity = 385.0;
        m_emissivity = 0.8;
        m_solarAbsorptivity = 0.7;
    }
};

/// The set stored as an object in `bytes`, read as class T; every byte must be taken.
template <class T> ObjRefHolder<T> ReadProps(const props_bytes::Bytes& bytes)
{
    ObjRefHolder<T> read;
    props_bytes::Load(bytes, [&](CArchive& ar)
                      { read.Assign(static_cast<T*>(ar.ReadObject(T::GetThisClass()))); });
    return read;
}

/// The bytes of the set stored as an object.
inline props_bytes::Bytes StoreProps(const CModelProps& props)
{
    return props_bytes::Store([&](CArchive& ar) { ar.WriteObject(&props); });
}

/// A dependent value as stored: the flag byte, the constant and no table.
inline props_bytes::Bytes ConstantDependent(double value)
{
    using namespace props_bytes;
    return Cat({Byte(0), Dbl(value), Null()});
}

/// The fields of a heat source of constant power as its newest form stores them after its class
/// tags: the time power, the temperature power bound to no probe, no current, the Joule heating
/// defaults and the constant mode.
inline props_bytes::Bytes ConstantHeatSourceFields(double power)
{
    using namespace props_bytes;
    return Cat({ConstantDependent(power), Byte(2), Byte(0), Dbl(power), Null(), Null(), Null(),
                Dbl(0.0), Int(0), Dbl(0.0), Int(0), Dbl(1.68e-8), Dbl(0.003862), Dbl(293.15),
                Dbl(100.0), Dbl(1350.0), Int(HEAT_SOURCE_CONSTANT)});
}
} // namespace kind_test
