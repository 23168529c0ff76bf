// CProps_RGN: the fluid region's defaults with the water density table, equality by fluid and
// its archive forms old and new.
#include "model/props/CProps_RGN.h"

#include "model/IPropsDialogs.h"
#include "model/props/LoadStaged.h"
#include "model/props/PropsArchiveFields.h"
#include "model/props/PropsKindTable.h"

#include "foundation/ArchiveValues.h"
#include "foundation/CPieceLinearFunc.h"

#include "platform/CArchive.h"

#include <algorithm>
#include <cstdint>

// All of the region's values sit in one TValues struct, so copying, resetting to defaults and
// loading each replace it as a whole instead of field by field. Serialize and Load share one
// archive layout: Load reads the fields in the order Serialize writes them and uses the stored
// schema to tell which ones are present. The constructor goes through SetDefaults, because the
// struct's own initializers give density a plain number and no table. Equality looks only at the
// values that matter for the chosen fluid.
IMPLEMENT_SERIAL(CProps_RGN, CModelProps, VERSIONABLE_SCHEMA | CProps_RGN::kSchema)

const std::array<double, 51> CProps_RGN::kWaterDensity = {
    999.87, 999.97, 1000.0, 999.97, 999.88, 999.73, 999.53, 999.27, 998.97, 998.62, 998.23,
    997.8,  997.33, 996.81, 996.26, 995.68, 995.06, 994.4,  993.72, 993.0,  992.25, 991.47,
    990.7,  989.8,  989.0,  988.1,  987.2,  986.2,  985.3,  984.3,  983.2,  982.2,  981.1,
    980.1,  978.9,  977.8,  976.7,  975.5,  974.3,  973.1,  971.8,  970.6,  969.3,  968.0,
    966.7,  965.3,  964.0,  962.6,  961.2,  959.8,  958.4};

namespace
{
ObjRefHolder<CPieceLinearFunc> MakeWaterDensityTable()
{
    // Point i lies at 273.15 + 2·i K: index 2 gives 277.15 K with the peak of 1000.0, and index 50
    // gives 373.15 K with 958.4. A change to the step or the first temperature shifts every point,
    // so the array must change with them.
    Array<CPieceLinearFunc::TPoint> points;
    for (std::size_t i = 0; i < CProps_RGN::kWaterDensity.size(); ++i)
        points.Add({CProps_RGN::kWaterDensityFirstTemperature +
                        CProps_RGN::kWaterDensityStep * static_cast<double>(i),
                    CProps_RGN::kWaterDensity[i]});
    return ObjRefHolder<CPieceLinearFunc>(new CPieceLinearFunc(std::move(points)));
}
} // namespace

CProps_RGN::CProps_RGN()
{
    // Null is fine here because SetDefaults ignores its document.
    SetDefaults(nullptr);
}

void CProps_RGN::Serialize(CArchive& ar)
{
    if (ar.IsLoading())
    {
        Load(ar);
        return;
    }
    const TValues& v = m_values;
    SerializePropsBasePart(ar, kSchema, RUNTIME_CLASS(CModelProps),
                           [&] { CModelProps::Serialize(ar); });
    // The order and the 32-bit integer widths are the file format. A new field belongs at the end,
    // with a higher kSchema and a matching schema test in Load.
    WriteDependentProp(ar, v.dynamicViscosity);
    ar << v.conductivity;
    WriteDependentProp(ar, v.density);
    ar << v.heatCapacity << static_cast<std::int32_t>(v.fluidType);
    ar << v.molecularMass << v.gasHeatCapacity << v.characteristicEnergy << v.collisionDiameter;
    ar << static_cast<std::int32_t>(v.monatomic) << v.relativeHumidity;
    ar << v.initialTemperature;
}

// The values read go into a copy that replaces the region's values only once the whole form
// was read; fields an older form lacks take their defaults.
void CProps_RGN::Load(CArchive& ar)
{
    // Capped at 3, so any larger number is read as the newest form.
    const unsigned int schema = std::min(CheckArchiveSchema(ar, kSchema), kSchema);
    // Every schema carries the base-class tag.
    SerializePropsBasePart(ar, std::max(schema, 1u), RUNTIME_CLASS(CModelProps),
                           [&] { CModelProps::Serialize(ar); });

    // These come from the struct's initializers and hold no water table, which costs nothing since
    // density is read in every schema.
    const TValues defaults;
    LoadStaged(m_values,
               [&](TValues& v)
               {
                   ReadDependentProp(ar, v.dynamicViscosity);
                   ar >> v.conductivity;
                   ReadDependentProp(ar, v.density);
                   ar >> v.heatCapacity;
                   // Schema 0 stored no fluid type; such a region becomes a liquid.
                   v.fluidType = schema >= 1 ? ReadValue<std::int32_t>(ar) : defaults.fluidType;
                   if (schema >= 2)
                   {
                       ar >> v.molecularMass >> v.gasHeatCapacity >> v.characteristicEnergy >>
                           v.collisionDiameter;
                       v.monatomic = ReadValue<std::int32_t>(ar);
                       ar >> v.relativeHumidity;
                   }
                   else
                   {
                       // Set explicitly so that a schema 0 or 1 file gives the same result
                       // whatever the region held before.
                       v.molecularMass = defaults.molecularMass;
                       v.gasHeatCapacity = defaults.gasHeatCapacity;
                       v.characteristicEnergy = defaults.characteristicEnergy;
                       v.collisionDiameter = defaults.collisionDiameter;
                       v.monatomic = defaults.monatomic;
                       v.relativeHumidity = defaults.relativeHumidity;
                   }
                   // Schema 2, for example, ends here with 293.15 K; schema 3 overwrites it with
                   // the stored value.
                   v.initialTemperature = defaults.initialTemperature;
                   if (schema >= 3)
                       ar >> v.initialTemperature;
               });
}

CModelProps* CProps_RGN::Clone() const
{
    return new CProps_RGN(*this);
}

void CProps_RGN::CopyFrom(const CModelProps& other)
{
    // A set of another kind leaves this one unchanged, as does copying from itself.
    const CProps_RGN* source = DynamicDowncast<CProps_RGN>(&other);
    if (source && source != this)
        m_values = source->m_values;
}

void CProps_RGN::SetDefaults(IModelDocument* /*document*/)
{
    TValues v;
    // The temporary holder ends with this statement, so from here the table depends on the
    // density's own hold on it.
    v.density.SetDependenceFunc(MakeWaterDensityTable().Get());
    m_values = v;
}

int CProps_RGN::GetTypeCode() const
{
    return PROPS_RGN;
}

int CProps_RGN::GetMaxTableSize() const
{
    // Both tables count whatever the fluid type, so a gas region still reports the size of its
    // unused liquid tables.
    return std::max(GetDependentPropTableSize(m_values.dynamicViscosity),
                    GetDependentPropTableSize(m_values.density));
}

bool CProps_RGN::HasPropertiesDialog() const
{
    return true;
}

bool CProps_RGN::EditPropertiesDialog(CCompObj* component, IModelDocument* document, CWnd* parent)
{
    return TRegistry<IPropsDialogs>::Get().RunPropsDialog(*this, component, document, parent,
                                                          nullptr);
}

CWnd* CProps_RGN::CreatePropertiesDialog(CCompObj* component, IModelDocument* document,
                                         CWnd* parent)
{
    return TRegistry<IPropsDialogs>::Get().CreatePropsDialog(*this, component, document, parent);
}

bool CProps_RGN::IsEqual(const CModelProps& other) const
{
    if (!CModelProps::IsEqual(other))
        return false;
    const CProps_RGN* source = DynamicDowncast<CProps_RGN>(&other);
    if (!source)
        return false;
    const TValues& a = m_values;
    const TValues& b = source->m_values;
    // Exact comparison without a tolerance: 293.15 and 293.1500001 differ.
    if (a.fluidType != b.fluidType || a.initialTemperature != b.initialTemperature)
        return false;
    // Two gases that differ only in liquid viscosity are equal, as are two liquids that differ
    // only in humidity.
    switch (a.fluidType)
    {
    case FLUID_REGION_LIQUID:
        return a.heatCapacity == b.heatCapacity && a.dynamicViscosity.IsEqual(b.dynamicViscosity) &&
               a.density.IsEqual(b.density) && a.conductivity == b.conductivity;
    case FLUID_REGION_GAS:
        return a.monatomic == b.monatomic && a.characteristicEnergy == b.characteristicEnergy &&
               a.collisionDiameter == b.collisionDiameter && a.conductivity == b.conductivity &&
               a.gasHeatCapacity == b.gasHeatCapacity && a.molecularMass == b.molecularMass &&
               a.relativeHumidity == b.relativeHumidity;
    // Water has no values of its own to compare, so the checks above decide. A type outside the
    // enum, which Load would accept, also ends here.
    default:
        return true;
    }
}
