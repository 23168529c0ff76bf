// The liquid material: values by index, distance, archive form of both schemas.
#include "model/materials/CMaterialLiquid.h"

#include "model/materials/MaterialProperties.h"

#include "foundation/ArchiveSchema.h"

#include "platform/CArchive.h"

// Stores a liquid as five doubles and offers them by property index, through the archive and for
// comparison. FindDoubleValue is the one place that ties an index to a member, and the distance
// terms name the same indices. Loading accepts two archive layouts, while saving writes only the
// longer one.
IMPLEMENT_SERIAL(CMaterialLiquid, CMaterialObj, VERSIONABLE_SCHEMA | 1)

namespace
{

constexpr unsigned int kSchema = 1;

} // namespace

void CMaterialLiquid::Init(const CString& name, double conductivity, double density,
                           double heatCapacity, double viscosity, double expansion)
{
    SetName(name);
    m_conductivity = conductivity;
    m_density = density;
    m_heatCapacity = heatCapacity;
    m_viscosity = viscosity;
    m_expansion = expansion;
}

void CMaterialLiquid::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
    {
        CMaterialObj::Serialize(ar);
        ar << m_conductivity << m_density << m_heatCapacity << m_viscosity << m_expansion;
    }
    else
    {
        // All ones (a direct Serialize call, no schema known) reads the current form.
        const int schema = static_cast<int>(CheckArchiveSchema(ar, kSchema));
        CMaterialObj::Serialize(ar);
        ar >> m_conductivity >> m_density >> m_heatCapacity;
        // The cast turns all ones into -1, which is why a negative schema counts as current; only
        // schema 0 takes the short branch.
        if (schema >= 1 || schema < 0)
        {
            ar >> m_viscosity >> m_expansion;
        }
        else
        {
            // Reading two more doubles here would consume data that follows this material. Both
            // members are reset so that an object filled earlier does not keep its old values.
            m_viscosity = kMaterialValueNotSet;
            m_expansion = kMaterialValueNotSet;
        }
    }
}

std::unique_ptr<CMaterialObj> CMaterialLiquid::Clone() const
{
    return std::unique_ptr<CMaterialObj>(new CMaterialLiquid(*this));
}

const double* CMaterialLiquid::FindDoubleValue(int index) const
{
    switch (index)
    {
    // The general index and the three axis indices share one member, so a liquid conducts equally
    // in every direction.
    case kMatPropConductivity:
    case kMatPropConductivityX:
    case kMatPropConductivityY:
    case kMatPropConductivityZ:
        return &m_conductivity;
    case kMatPropDensity:
        return &m_density;
    case kMatPropHeatCapacity:
        return &m_heatCapacity;
    case kMatPropDynamicViscosity:
        return &m_viscosity;
    case kMatPropExpansionCoefficient:
        return &m_expansion;
    default:
        return nullptr;
    }
}

double CMaterialLiquid::GetDistance(const CMaterialObj* other, unsigned int flags) const
{
    // Conductivity is listed once, under its general index; adding the axis indices would count
    // the same difference several times.
    static constexpr TDistanceTerm kTerms[] = {
        {kMatPropConductivity, 0x01},         {kMatPropDensity, 0x02},
        {kMatPropHeatCapacity, 0x04},         {kMatPropDynamicViscosity, 0x08},
        {kMatPropExpansionCoefficient, 0x10},
    };
    if (!IsComparable(other))
        return kNoDistance;
    return SumOfSquares(*other, kTerms, flags);
}
