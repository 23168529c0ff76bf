// CProps_PCM: defaults with the conductivity table, copies, the archive forms, the accessors
// and the equality of the phase-change block.
#include "model/props/CProps_PCM.h"

#include "model/props/CScalarPropImpl.h"
#include "model/props/CSurfacePropImpl.h"
#include "model/IDefaultDocSettings.h"
#include "model/IGlobalSettings.h"
#include "model/IModelDocument.h"
#include "model/IPropsDialogs.h"
#include "model/props/PropsKindTable.h"

#include "platform/CArchive.h"

#include <algorithm>
#include <cstdint>
#include <utility>

// Holds the material data of a melting block and hands it to the rest of the model through
// property objects built on its members. Construction goes through SetDefaults, which asks the
// registry for the application's default settings, so these must be registered before a set is
// created with the default constructor. ApplyDocumentSettings may then replace the initial
// temperature. Clone, CloneTransformed and CopyFrom all end in CopyMembers. A new member therefore
// needs a place in CopyMembers, SetDefaults, IsEqual and both branches of Serialize, the last with
// a new schema.
IMPLEMENT_SERIAL(CProps_PCM, CModelProps, VERSIONABLE_SCHEMA | CProps_PCM::kSchema)

namespace
{
/// The conductivity of a new block: it drops as the material melts.
ObjRefHolder<CPieceLinearFunc> MakeDefaultConductivityTable()
{
    // The two points are the edges of the default melting interval: 328.15 less and plus half the
    // range of 0.1 gives 328.1 and 328.2. They are written as plain numbers, so changing the
    // default melting temperature or range does not move them.
    Array<CPieceLinearFunc::TPoint> points;
    points.Add({328.1, 0.2});
    points.Add({328.2, 0.12});
    return ObjRefHolder<CPieceLinearFunc>(new CPieceLinearFunc(std::move(points)));
}
} // namespace

CProps_PCM::CProps_PCM()
{
    // Inside a constructor the virtual call reaches this class's own version. Null is accepted
    // because SetDefaults does not use its document.
    SetDefaults(nullptr);
}

CProps_PCM::CProps_PCM(const CProps_PCM& other) : CModelProps(other)
{
    // This path does not go through SetDefaults, so copying a set needs no registered default
    // settings.
    CopyMembers(other);
}

void CProps_PCM::CopyMembers(const CProps_PCM& other)
{
    // The three properties that may hold a table go through Assign, which gives this set its own
    // copy of the table; the others are plain numbers.
    m_conductivity.Assign(other.m_conductivity);
    m_initialTemperature = other.m_initialTemperature;
    m_maxTemperature = other.m_maxTemperature;
    m_density.Assign(other.m_density);
    m_heatCapacity.Assign(other.m_heatCapacity);
    m_emissivity = other.m_emissivity;
    m_nEmissivityEnabled = other.m_nEmissivityEnabled;
    m_solarAbsorptivity = other.m_solarAbsorptivity;
    m_meltingTemperature = other.m_meltingTemperature;
    m_meltingRange = other.m_meltingRange;
    m_latentHeat = other.m_latentHeat;
}

void CProps_PCM::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
    {
        SerializePropsBasePart(ar, kSchema, RUNTIME_CLASS(CModelProps),
                               [&] { CModelProps::Serialize(ar); });
        // The sequence of writes is the file format and differs from the order of the members:
        // conductivity comes after the solar absorptivity. Any change here must be mirrored in the
        // reading branch.
        ar << m_initialTemperature;
        WriteDependentProp(ar, m_density);
        WriteDependentProp(ar, m_heatCapacity);
        // The cast fixes the switch at 32 bits, the width that the reading branch expects.
        ar << m_emissivity << static_cast<std::int32_t>(m_nEmissivityEnabled)
           << m_solarAbsorptivity;
        WriteDependentProp(ar, m_conductivity);
        ar << m_meltingTemperature << m_meltingRange << m_latentHeat;
        // Written last, so that a schema 0 record is simply a schema 1 record without its final
        // number.
        ar << m_maxTemperature;
        return;
    }

    // A direct call knows no stored schema: it reads the newest form.
    const unsigned int schema = std::min(CheckArchiveSchema(ar, kSchema), kSchema);
    // Both forms carry the base tag, so it is read as for a tagged schema.
    SerializePropsBasePart(ar, 1, RUNTIME_CLASS(CModelProps), [&] { CModelProps::Serialize(ar); });

    // Read into locals first, so that a damaged file leaves the set as it was.
    double initialTemperature = 0.0;
    CDependentPropImpl density;
    CDependentPropImpl heatCapacity;
    double emissivity = 0.0;
    std::int32_t emissivityEnabled = 0;
    double solarAbsorptivity = 0.0;
    CDependentPropImpl conductivity;
    // Holds the melting temperature, the melting range and the latent heat, in that order.
    double melting[3] = {};
    // A schema 0 file has no such value, so its blocks end up with this default of 573.15.
    double maxTemperature = kDefaultMaxTemperature;
    ar >> initialTemperature;
    ReadDependentProp(ar, density);
    ReadDependentProp(ar, heatCapacity);
    ar >> emissivity >> emissivityEnabled >> solarAbsorptivity;
    ReadDependentProp(ar, conductivity);
    ar >> melting[0] >> melting[1] >> melting[2];
    if (schema >= 1)
        ar >> maxTemperature;

    // Reading is finished at this point. CArchive reports a short file by throwing, which would
    // have skipped all the assignments below; the base part, however, has already been read into
    // the set.
    m_initialTemperature = initialTemperature;
    m_density.Assign(density);
    m_heatCapacity.Assign(heatCapacity);
    m_emissivity = emissivity;
    m_nEmissivityEnabled = emissivityEnabled;
    m_solarAbsorptivity = solarAbsorptivity;
    m_conductivity.Assign(conductivity);
    m_meltingTemperature = melting[0];
    m_meltingRange = melting[1];
    m_latentHeat = melting[2];
    m_maxTemperature = maxTemperature;
}

CModelProps* CProps_PCM::Clone() const
{
    return new CProps_PCM(*this);
}

void CProps_PCM::CopyFrom(const CModelProps& other)
{
    // A set of another kind is ignored. The self test keeps Assign from being called with a
    // property as its own source.
    if (const CProps_PCM* source = DynamicDowncast<CProps_PCM>(&other))
        if (source != this)
            CopyMembers(*source);
}

void CProps_PCM::SetDefaults(IModelDocument* /*document*/)
{
    const IDefaultDocSettings& defaults = TRegistry<const IDefaultDocSettings>::Get();
    m_conductivity.SetIndependentValue(defaults.GetSolidConductivity());
    // The fixed value is set first and the table added after it, so the conductivity has both from
    // the start. The holder is a temporary that lives until the end of this statement, so its
    // pointer is valid for the duration of the call.
    m_conductivity.SetDependenceFunc(MakeDefaultConductivityTable().Get());
    m_initialTemperature = kDefaultInitialTemperature;
    m_maxTemperature = kDefaultMaxTemperature;
    m_density.SetIndependentValue(kDefaultDensity);
    // SetDefaults can also be called on a set already in use, whose density and specific heat may
    // follow tables; passing null takes these away.
    m_density.ReplaceDependenceFunc(nullptr);
    m_heatCapacity.SetIndependentValue(kDefaultHeatCapacity);
    m_heatCapacity.ReplaceDependenceFunc(nullptr);
    m_emissivity = defaults.GetEmissivity();
    m_nEmissivityEnabled = 1;
    m_solarAbsorptivity = defaults.GetSolarAbsorptivity();
    m_meltingTemperature = kDefaultMeltingTemperature;
    m_meltingRange = kDefaultMeltingRange;
    m_latentHeat = kDefaultLatentHeat;
}

void CProps_PCM::ApplyDocumentSettings(IModelDocument* document)
{
    // Without a document or global settings the present value stays. Calling SetDefaults
    // afterwards would put 293.15 back, so it belongs before this call.
    if (const IGlobalSettings* settings = document ? document->GetGlobalSettings() : nullptr)
        m_initialTemperature = settings->GetTemperature();
}

int CProps_PCM::GetTypeCode() const
{
    return PROPS_PCM;
}

bool CProps_PCM::GetEmissivityProp(TObjRef<ISurfaceProp>& prop)
{
    // The same address is passed for both sides, so there is no second value to keep in step.
    return MakeSwitchedSurfaceProp(IsEmissivityEnabled(), &m_emissivity, &m_emissivity, prop);
}

bool CProps_PCM::GetEmissivityProp(TObjRef<ISurfacePropConst>& prop) const
{
    return MakeSwitchedSurfaceProp(IsEmissivityEnabled(), &m_emissivity, &m_emissivity, prop);
}

bool CProps_PCM::GetTemperatureProp(TObjRef<IScalarProp>& prop)
{
    // The wrapper receives the member's address and not its value, so it must not be used after
    // this set is gone.
    prop = new CScalarPropImpl(&m_initialTemperature);
    return true;
}

bool CProps_PCM::GetTemperatureProp(TObjRef<IScalarPropConst>& prop) const
{
    prop = new CScalarPropConstImpl(&m_initialTemperature);
    return true;
}

bool CProps_PCM::IsConducting() const
{
    return true;
}

void CProps_PCM::DisableEmissivity()
{
    // Only the switch changes. The emissivity value stays, and SetEmissivityEnabled(true) brings
    // it back into use.
    m_nEmissivityEnabled = 0;
}

bool CProps_PCM::GetSolarAbsorptivityProp(TObjRef<IScalarProp>& prop)
{
    prop = new CScalarPropImpl(&m_solarAbsorptivity);
    return true;
}

bool CProps_PCM::GetSolarAbsorptivityProp(TObjRef<IScalarPropConst>& prop) const
{
    prop = new CScalarPropConstImpl(&m_solarAbsorptivity);
    return true;
}

bool CProps_PCM::CloneTransformed(CCompObj* /*component*/, const CTransform& /*placement*/,
                                  double /*fraction*/, ObjRefHolder<CModelProps>& clone)
{
    // Nothing is scaled: with a fraction of 0.5 the clone still has the full density and latent
    // heat. The holder takes over the object that Clone allocates.
    clone.Assign(Clone());
    return true;
}

int CProps_PCM::GetMaxTableSize() const
{
    // The result is the longest single table and not the sum: sizes 2, 5 and 3 give 5. Another
    // property that can follow a table would have to join this list.
    return std::max({GetDependentPropTableSize(m_conductivity),
                     GetDependentPropTableSize(m_density),
                     GetDependentPropTableSize(m_heatCapacity)});
}

bool CProps_PCM::HasPropertiesDialog() const
{
    return true;
}

bool CProps_PCM::EditPropertiesDialog(CCompObj* component, IModelDocument* document, CWnd* parent)
{
    return TRegistry<IPropsDialogs>::Get().RunPropsDialog(*this, component, document, parent,
                                                          nullptr);
}

CWnd* CProps_PCM::CreatePropertiesDialog(CCompObj* component, IModelDocument* document,
                                         CWnd* parent)
{
    return TRegistry<IPropsDialogs>::Get().CreatePropsDialog(*this, component, document, parent);
}

bool CProps_PCM::IsEqual(const CModelProps& other) const
{
    // The base comparison comes first, then the same eleven members that CopyMembers copies.
    // Numbers are compared exactly, without a tolerance, so a difference in the last digit makes
    // two sets unequal. A set of another kind gives a null source and therefore false.
    if (!CModelProps::IsEqual(other))
        return false;
    const CProps_PCM* source = DynamicDowncast<CProps_PCM>(&other);
    return source && m_conductivity.IsEqual(source->m_conductivity) &&
           m_density.IsEqual(source->m_density) && m_heatCapacity.IsEqual(source->m_heatCapacity) &&
           m_initialTemperature == source->m_initialTemperature &&
           m_maxTemperature == source->m_maxTemperature && m_emissivity == source->m_emissivity &&
           m_nEmissivityEnabled == source->m_nEmissivityEnabled &&
           m_solarAbsorptivity == source->m_solarAbsorptivity &&
           m_meltingTemperature == source->m_meltingTemperature &&
           m_meltingRange == source->m_meltingRange && m_latentHeat == source->m_latentHeat;
}
