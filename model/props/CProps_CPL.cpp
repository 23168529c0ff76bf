// CProps_CPL: the cold plate's archive form, copies, equality, the coolant table and the
// plate made from an older liquid-cooled block.
#include "model/props/CProps_CPL.h"

#include "model/IReportWriter.h"
#include "model/ReportRows.h"

#include "model/IPropsDialogs.h"
#include "model/props/PropsKindTable.h"

#include "foundation/TPoint3D.h"

#include "platform/CArchive.h"

#include <algorithm>
#include <cstdint>

// Keeps a cold plate's six numbers and carries them between the archive, copies, the defaults, the
// comparison and the report. Serialize, CopyFrom, SetDefaults and IsEqual each go through the same
// six members, so a new member has to be added to all four. The coolant number is stored beside
// the density and specific heat and does not drive them: GetCoolantProperties only hands figures
// back through its arguments and changes no set.
IMPLEMENT_SERIAL(CProps_CPL, CModelProps, VERSIONABLE_SCHEMA | CProps_CPL::kSchema)

void CProps_CPL::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
    {
        SerializePropsBasePart(ar, kSchema, RUNTIME_CLASS(CModelProps),
                               [&] { CModelProps::Serialize(ar); });
        ar << m_thermalResistivity << m_coolantDensity << m_coolantHeatCapacity << m_coolantFlowRate
           << m_coolantTemperature << static_cast<std::int32_t>(m_nCoolant);
        return;
    }
    CheckArchiveSchema(ar, kSchema);
    // The only form carries the base tag, so it is read as for a tagged schema.
    SerializePropsBasePart(ar, 1, RUNTIME_CLASS(CModelProps), [&] { CModelProps::Serialize(ar); });
    // The numbers go to locals first, so the members change only once all six reads are through.
    // The index is the place in the stored order, which must match the storing branch.
    double values[5] = {};
    std::int32_t coolant = 0;
    for (double& value : values)
        ar >> value;
    ar >> coolant;
    m_thermalResistivity = values[0];
    m_coolantDensity = values[1];
    m_coolantHeatCapacity = values[2];
    m_coolantFlowRate = values[3];
    m_coolantTemperature = values[4];
    m_nCoolant = coolant;
}

CModelProps* CProps_CPL::Clone() const
{
    return new CProps_CPL(*this);
}

void CProps_CPL::CopyFrom(const CModelProps& other)
{
    // A set of another kind has none of these values, so it leaves this one unchanged.
    if (const CProps_CPL* source = DynamicDowncast<CProps_CPL>(&other))
    {
        m_thermalResistivity = source->m_thermalResistivity;
        m_coolantDensity = source->m_coolantDensity;
        m_coolantHeatCapacity = source->m_coolantHeatCapacity;
        m_coolantFlowRate = source->m_coolantFlowRate;
        m_coolantTemperature = source->m_coolantTemperature;
        m_nCoolant = source->m_nCoolant;
    }
}

void CProps_CPL::SetDefaults(IModelDocument* /*document*/)
{
    // The default density and specific heat, 1000 and 4200, equal the water figures in
    // GetCoolantProperties; the two places must stay in step with the water coolant chosen below.
    m_thermalResistivity = kDefaultThermalResistivity;
    m_coolantDensity = kDefaultCoolantDensity;
    m_coolantHeatCapacity = kDefaultCoolantHeatCapacity;
    m_coolantFlowRate = kDefaultCoolantFlowRate;
    m_coolantTemperature = kDefaultCoolantTemperature;
    m_nCoolant = COOLANT_WATER;
}

int CProps_CPL::GetTypeCode() const
{
    return PROPS_CPL;
}

bool CProps_CPL::HasPropertiesDialog() const
{
    return true;
}

bool CProps_CPL::EditPropertiesDialog(CCompObj* component, IModelDocument* document, CWnd* parent)
{
    return TRegistry<IPropsDialogs>::Get().RunPropsDialog(*this, component, document, parent,
                                                          nullptr);
}

CWnd* CProps_CPL::CreatePropertiesDialog(CCompObj* component, IModelDocument* document,
                                         CWnd* parent)
{
    return TRegistry<IPropsDialogs>::Get().CreatePropsDialog(*this, component, document, parent);
}

bool CProps_CPL::IsEqual(const CModelProps& other) const
{
    if (!CModelProps::IsEqual(other))
        return false;
    // The values are compared exactly, without a tolerance, and a set of another kind gives null
    // here and so counts as different.
    const CProps_CPL* source = DynamicDowncast<CProps_CPL>(&other);
    return source && m_thermalResistivity == source->m_thermalResistivity &&
           m_coolantDensity == source->m_coolantDensity &&
           m_coolantHeatCapacity == source->m_coolantHeatCapacity &&
           m_coolantFlowRate == source->m_coolantFlowRate &&
           m_coolantTemperature == source->m_coolantTemperature && m_nCoolant == source->m_nCoolant;
}

void CProps_CPL::GetCoolantProperties(int coolant, double& density, double& heatCapacity)
{
    switch (coolant)
    {
    case COOLANT_WATER:
        density = 1000.0;
        heatCapacity = 4200.0;
        break;
    case COOLANT_GLYCOL:
        density = 1100.0;
        heatCapacity = 2400.0;
        break;
    // A custom or unknown coolant ends here, so the caller must have given both arguments a value
    // beforehand.
    default:
        break;
    }
}

void CProps_CPL::InitFromCooledBlock(double density, double heatCapacity, double flowRate,
                                     double inletTemperature, double coolingResistance,
                                     const TPoint3D& size)
{
    m_nCoolant = COOLANT_CUSTOM;
    m_coolantDensity = density;
    m_coolantHeatCapacity = heatCapacity;
    m_coolantFlowRate = flowRate;
    m_coolantTemperature = inletTemperature;
    // A resistance in K/W times an area in m² gives the K·m²/W that the member holds. A block of
    // 0.2 by 0.1 by 0.02 m has faces of 0.02, 0.002 and 0.004 m²; with 0.04 K/W the largest gives
    // 0.04 * 0.02 = 0.0008.
    m_thermalResistivity =
        coolingResistance * std::max({size.x * size.y, size.y * size.z, size.x * size.z});
}

void CProps_CPL::WriteReport(IReportWriter& writer, const CTransform* /*transform*/,
                             CNodeObj* /*node*/, IModelDocument* /*document*/)
{
    using namespace ReportRow;
    // The coolant's kind, density and specific heat get no row.
    writer.BeginSection(kProperties);
    Real(writer, kResistivity, m_thermalResistivity);
    Real(writer, kInletTemperature, m_coolantTemperature);
    Real(writer, kFlowRate, m_coolantFlowRate);
    writer.EndSection();
}
