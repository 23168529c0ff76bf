// The phase-change material: values by index, distance, archive form.
#include "model/materials/CMaterialPCM.h"

#include "model/materials/MaterialProperties.h"

#include "foundation/ArchiveSchema.h"

#include "platform/CArchive.h"

// Holds six doubles and leaves the work on them to the base. GetProperty and SetProperty reach a
// value through FindDoubleValue, while GetDistance hands SumOfSquares a table of property indices
// and exclusion bits. Serialize has no field tags, so its two branches must name the members in
// the same order.
IMPLEMENT_SERIAL(CMaterialPCM, CMaterialObj, VERSIONABLE_SCHEMA | 0)

namespace
{

// Keep equal to the number in IMPLEMENT_SERIAL, as loading passes this one to the schema check.
constexpr unsigned int kSchema = 0;

} // namespace

void CMaterialPCM::Init(const CString& name, double conductivity, double density,
                        double heatCapacity, double latentHeat, double meltingTemperature,
                        double meltingRange)
{
    SetName(name);
    m_conductivity = conductivity;
    m_density = density;
    m_heatCapacity = heatCapacity;
    m_latentHeat = latentHeat;
    m_meltingTemperature = meltingTemperature;
    m_meltingRange = meltingRange;
}

void CMaterialPCM::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
    {
        CMaterialObj::Serialize(ar);
        ar << m_conductivity << m_density << m_heatCapacity << m_latentHeat << m_meltingTemperature
           << m_meltingRange;
    }
    else
    {
        // Comes before any data is read, since the base reads only the name and looks at no
        // schema.
        CheckArchiveSchema(ar, kSchema);
        CMaterialObj::Serialize(ar);
        ar >> m_conductivity >> m_density >> m_heatCapacity >> m_latentHeat >>
            m_meltingTemperature >> m_meltingRange;
    }
}

std::unique_ptr<CMaterialObj> CMaterialPCM::Clone() const
{
    return std::unique_ptr<CMaterialObj>(new CMaterialPCM(*this));
}

// Returns the address of the member itself, not of a copy, because the base's SetProperty writes
// through this pointer.
const double* CMaterialPCM::FindDoubleValue(int index) const
{
    switch (index)
    {
    case kMatPropConductivity:
        return &m_conductivity;
    case kMatPropDensity:
        return &m_density;
    case kMatPropHeatCapacity:
        return &m_heatCapacity;
    case kMatPropLatentHeat:
        return &m_latentHeat;
    case kMatPropMeltingTemperature:
        return &m_meltingTemperature;
    case kMatPropMeltingRange:
        return &m_meltingRange;
    default:
        return nullptr;
    }
}

double CMaterialPCM::GetDistance(const CMaterialObj* other, unsigned int flags) const
{
    // The melting temperature shares its exclusion bit with the heat capacity: a search that
    // leaves out one leaves out both.
    static constexpr TDistanceTerm kTerms[] = {
        {kMatPropConductivity, 0x01},       {kMatPropDensity, 0x02},
        {kMatPropHeatCapacity, 0x04},       {kMatPropLatentHeat, 0x10},
        {kMatPropMeltingTemperature, 0x04}, {kMatPropMeltingRange, 0x08},
    };
    if (!IsComparable(other))
        return kNoDistance;
    // No square root is taken: differences of 3 in density and 4 in conductivity, the rest equal,
    // give 25.
    return SumOfSquares(*other, kTerms, flags);
}
