// CProps_RES: the resistor model's defaults, copies, accessors and parameters; its archive
// forms from the earliest on, where the power was stored in the set itself before the set
// held a heat source; and the conversion of older network forms and conducting bodies.
//
// Archive form, schema 10, with the schema from which each field is stored:
//   0  the base tag; model type (int32); body conductivity
//   0-8 only: the power (dependent value), read into the heat source
//   0  junction-to-case and junction-to-board resistances
//   1  emissivity; 2 initial temperature; 3 density and specific heat; 4 solar absorptivity;
//   5  junction-to-side resistance; 6 network type (int32)
//   7-8 only: the temperature-dependent power (bound dependent value) and a time-power byte
//   8  maximum temperature; 9 the heat source as an object; 10 the extra flag and code (int32)
#include "model/props/CProps_RES.h"

#include "model/IReportWriter.h"
#include "model/ReportRows.h"

#include "model/props/CProps_HS3.h"
#include "model/props/CScalarPropImpl.h"
#include "model/props/CSurfacePropImpl.h"
#include "model/IDefaultDocSettings.h"
#include "model/IGlobalSettings.h"
#include "model/IModelDocument.h"
#include "model/IPropsDialogs.h"
#include "model/props/PropsKindTable.h"
#include "model/props/SolidPropsCommon.h"

#include "foundation/TPoint3D.h"

#include "platform/CArchive.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>

IMPLEMENT_SERIAL_WITH_LOADING(CProps_RES, CModelProps, VERSIONABLE_SCHEMA | CProps_RES::kSchema)

namespace
{
/// A resistance that comes out infinite or undefined (a body that does not conduct, or of no
/// cross-section) stands for no path.
double ResistanceOrNoPath(double resistance)
{
    return std::isfinite(resistance) ? resistance : CProps_RES::kNoPathResistance;
}
} // namespace

CProps_RES::CProps_RES() : CHeatSourceOwnerProps(RUNTIME_CLASS(CProps_HS3))
{
    SetDefaults(nullptr);
}

CProps_RES::CProps_RES(TLoadingTag tag) : CHeatSourceOwnerProps(RUNTIME_CLASS(CProps_HS3), tag)
{
    SetDefaults(nullptr);
}

CObject* CProps_RES::CreateObjectForLoading()
{
    return new CProps_RES(TLoadingTag{});
}

CProps_RES::CProps_RES(const CProps_RES& other) : CHeatSourceOwnerProps(other)
{
    CopyMembers(other);
}

void CProps_RES::CopyMembers(const CProps_RES& other)
{
    m_nModelType = other.m_nModelType;
    m_nNetworkType = other.m_nNetworkType;
    m_bodyConductivity = other.m_bodyConductivity;
    m_resistanceJC = other.m_resistanceJC;
    m_resistanceJB = other.m_resistanceJB;
    m_resistanceJS = other.m_resistanceJS;
    m_emissivity = other.m_emissivity;
    m_initialTemperature = other.m_initialTemperature;
    m_density = other.m_density;
    m_heatCapacity = other.m_heatCapacity;
    m_solarAbsorptivity = other.m_solarAbsorptivity;
    m_maxTemperature = other.m_maxTemperature;
    CopyHeatSourceFrom(other);
    m_nExtraFlag = other.m_nExtraFlag;
    m_nExtraCode = other.m_nExtraCode;
}

void CProps_RES::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
    {
        SerializePropsBasePart(ar, kSchema, RUNTIME_CLASS(CModelProps),
                               [&] { CModelProps::Serialize(ar); });
        ar << static_cast<std::int32_t>(m_nModelType) << m_bodyConductivity;
        ar << m_resistanceJC << m_resistanceJB << m_emissivity << m_initialTemperature << m_density
           << m_heatCapacity << m_solarAbsorptivity << m_resistanceJS;
        ar << static_cast<std::int32_t>(m_nNetworkType) << m_maxTemperature;
        ar.WriteObject(m_heatSource.Get());
        ar << static_cast<std::int32_t>(m_nExtraFlag) << static_cast<std::int32_t>(m_nExtraCode);
        return;
    }
    LoadKeepingHeatSource([&] { Load(ar); });
}

void CProps_RES::Load(CArchive& ar)
{
    // A direct call knows no stored schema: it reads the newest form.
    const unsigned int schema = std::min(CheckArchiveSchema(ar, kSchema), kSchema);
    // Every form carries the base tag, so it is read as for a tagged schema.
    SerializePropsBasePart(ar, 1, RUNTIME_CLASS(CModelProps), [&] { CModelProps::Serialize(ar); });

    // Read into locals first, so that a damaged file leaves the set as it was.
    std::int32_t modelType = 0;
    double bodyConductivity = 0.0;
    double resistanceJC = 0.0;
    double resistanceJB = 0.0;
    double emissivity = kOldFileEmissivity;
    double initialTemperature = kDefaultInitialTemperature;
    double density = kDefaultDensity;
    double heatCapacity = kDefaultHeatCapacity;
    double solarAbsorptivity = kOldFileSolarAbsorptivity;
    double resistanceJS = 0.0;
    std::int32_t networkType = 0;
    CLegacyHeatSourcePower legacyPower;
    double maxTemperature = kDefaultMaxTemperature;
    ObjRefHolder<CProps_HSx> heatSource;
    std::int32_t extraCode = kDefaultExtraCode;

    ar >> modelType >> bodyConductivity;
    if (schema <= 8)
        legacyPower.ReadPower(ar, false);
    ar >> resistanceJC >> resistanceJB;
    if (schema >= 1)
        ar >> emissivity;
    if (schema >= 2)
        ar >> initialTemperature;
    if (schema >= 3)
        ar >> density >> heatCapacity;
    if (schema >= 4)
        ar >> solarAbsorptivity;
    if (schema >= 5)
        ar >> resistanceJS;
    if (schema >= 6)
        ar >> networkType;
    else
        networkType = modelType;
    if (schema == 7 || schema == 8)
        legacyPower.ReadPowerVsTemperature(ar);
    if (schema >= 8)
        ar >> maxTemperature;
    if (schema >= 9)
    {
        ReadHeatSourceProps(ar, heatSource);
    }
    else
    {
        heatSource.Assign(new CProps_HS3);
        legacyPower.ApplyTo(*heatSource);
    }
    if (schema >= 10)
    {
        std::int32_t extraFlag = 0;
        ar >> extraFlag >> extraCode;
    }
    // The set's heat source is always a volume heat source of its own: one stored as another
    // kind is taken over by value (so that copies, which make a volume heat source, stay
    // equal), as is one that the file shares with another object; a set stored without one
    // gets a new one, so that it always has its power. A heat source read is held here; a count
    // beyond that is another object's reference.
    if (!heatSource || heatSource->GetRuntimeClass() != RUNTIME_CLASS(CProps_HS3) ||
        heatSource->GetRefCount() > 1)
    {
        ObjRefHolder<CProps_HSx> volume(new CProps_HS3);
        if (heatSource)
            volume->CopyFrom(*heatSource);
        heatSource = std::move(volume);
    }

    m_nModelType = modelType;
    m_bodyConductivity = bodyConductivity;
    m_resistanceJC = resistanceJC;
    m_resistanceJB = resistanceJB;
    m_emissivity = emissivity;
    m_initialTemperature = initialTemperature;
    m_density = density;
    m_heatCapacity = heatCapacity;
    m_solarAbsorptivity = solarAbsorptivity;
    m_resistanceJS = resistanceJS;
    m_nNetworkType = networkType;
    m_maxTemperature = maxTemperature;
    m_heatSource = std::move(heatSource);
    // The probe flag is never taken from a file.
    m_nExtraFlag = 0;
    m_nExtraCode = extraCode;
    MigrateNetworkForm();
}

void CProps_RES::MigrateNetworkForm()
{
    switch (m_nModelType)
    {
    case RESISTOR_MODEL_OLD_NETWORK_1:
        m_nModelType = RESISTOR_MODEL_NETWORK;
        m_resistanceJC = 0.0;
        m_resistanceJS = kNoPathResistance;
        m_nNetworkType = 5;
        break;
    case RESISTOR_MODEL_OLD_NETWORK_2:
        m_nModelType = RESISTOR_MODEL_NETWORK;
        if (m_nNetworkType == 4)
            break;
        m_resistanceJS = kNoPathResistance;
        if (m_nNetworkType != 3)
            m_nNetworkType = 5;
        break;
    default:
        break;
    }
}

void CProps_RES::ConvertBodyToNetwork(const TPoint3D& size)
{
    if (m_nModelType != RESISTOR_MODEL_BODY)
        return;
    const double k = m_bodyConductivity;
    m_nModelType = RESISTOR_MODEL_NETWORK;
    m_nNetworkType = 5;
    m_resistanceJB = ResistanceOrNoPath(size.z / (2.0 * size.x * size.y * k));
    m_resistanceJC = m_resistanceJB;
    m_resistanceJS = ResistanceOrNoPath(size.x / (2.0 * size.y * size.z * k));
}

CModelProps* CProps_RES::Clone() const
{
    return new CProps_RES(*this);
}

void CProps_RES::CopyFrom(const CModelProps& other)
{
    if (const CProps_RES* source = DynamicDowncast<CProps_RES>(&other))
        if (source != this)
            CopyMembers(*source);
}

void CProps_RES::SetDefaults(IModelDocument* document)
{
    const IDefaultDocSettings& defaults = TRegistry<const IDefaultDocSettings>::Get();
    m_nModelType = RESISTOR_MODEL_NETWORK;
    m_nNetworkType = kDefaultNetworkType;
    m_bodyConductivity = kDefaultBodyConductivity;
    m_resistanceJC = kDefaultResistance;
    m_resistanceJB = kDefaultResistance;
    m_resistanceJS = 0.0;
    m_emissivity = defaults.GetEmissivity();
    m_initialTemperature = kDefaultInitialTemperature;
    m_density = kDefaultDensity;
    m_heatCapacity = kDefaultHeatCapacity;
    m_solarAbsorptivity = defaults.GetSolarAbsorptivity();
    m_maxTemperature = kDefaultMaxTemperature;
    m_nExtraFlag = 0;
    m_nExtraCode = kDefaultExtraCode;
    SetHeatSourceDefaults(document); // none yet when made for loading
}

void CProps_RES::ApplyDocumentSettings(IModelDocument* document)
{
    if (const IGlobalSettings* settings = document ? document->GetGlobalSettings() : nullptr)
        m_initialTemperature = settings->GetTemperature();
}

int CProps_RES::GetTypeCode() const
{
    return PROPS_RES;
}

bool CProps_RES::GetEmissivityProp(TObjRef<ISurfaceProp>& prop)
{
    prop = new CSurfacePropImpl(&m_emissivity, &m_emissivity);
    return true;
}

bool CProps_RES::GetEmissivityProp(TObjRef<ISurfacePropConst>& prop) const
{
    prop = new CSurfacePropConstImpl(&m_emissivity, &m_emissivity);
    return true;
}

// Plain double members handed out through the scalar accessors.
#define SORVIK_RES_SCALAR_ACCESSOR(name, member)                                                   \
    bool CProps_RES::name(TObjRef<IScalarProp>& prop)                                              \
    {                                                                                              \
        prop = new CScalarPropImpl(&member);                                                       \
        return true;                                                                               \
    }                                                                                              \
    bool CProps_RES::name(TObjRef<IScalarPropConst>& prop) const                                   \
    {                                                                                              \
        prop = new CScalarPropConstImpl(&member);                                                  \
        return true;                                                                               \
    }

SORVIK_RES_SCALAR_ACCESSOR(GetTemperatureProp, m_initialTemperature)
SORVIK_RES_SCALAR_ACCESSOR(GetDensityProp, m_density)
SORVIK_RES_SCALAR_ACCESSOR(GetHeatCapacityProp, m_heatCapacity)
SORVIK_RES_SCALAR_ACCESSOR(GetSolarAbsorptivityProp, m_solarAbsorptivity)

#undef SORVIK_RES_SCALAR_ACCESSOR

bool CProps_RES::HasPropertiesDialog() const
{
    return true;
}

bool CProps_RES::EditPropertiesDialog(CCompObj* component, IModelDocument* document, CWnd* parent)
{
    return TRegistry<IPropsDialogs>::Get().RunPropsDialog(*this, component, document, parent,
                                                          nullptr);
}

CWnd* CProps_RES::CreatePropertiesDialog(CCompObj* component, IModelDocument* document,
                                         CWnd* parent)
{
    return TRegistry<IPropsDialogs>::Get().CreatePropsDialog(*this, component, document, parent);
}

bool CProps_RES::IsEqual(const CModelProps& other) const
{
    if (!CHeatSourceOwnerProps::IsEqual(other))
        return false;
    const CProps_RES* source = DynamicDowncast<CProps_RES>(&other);
    // The network type is compared too: resistors that differ only in it give the solver
    // different networks.
    return source && m_resistanceJB == source->m_resistanceJB &&
           m_resistanceJC == source->m_resistanceJC &&
           m_bodyConductivity == source->m_bodyConductivity &&
           m_nModelType == source->m_nModelType && m_resistanceJS == source->m_resistanceJS &&
           m_solarAbsorptivity == source->m_solarAbsorptivity && m_density == source->m_density &&
           m_emissivity == source->m_emissivity && m_heatCapacity == source->m_heatCapacity &&
           m_initialTemperature == source->m_initialTemperature &&
           m_maxTemperature == source->m_maxTemperature && m_nExtraFlag == source->m_nExtraFlag &&
           m_nExtraCode == source->m_nExtraCode && m_nNetworkType == source->m_nNetworkType;
}

bool CProps_RES::IsParamSupported(int type) const
{
    return type == CProps_HSx::kParamPower || type == kParamResistanceJB ||
           type == kParamResistanceJC;
}

bool CProps_RES::GetParamValue(int type, double& value) const
{
    switch (type)
    {
    case CProps_HSx::kParamPower:
        return m_heatSource->GetParamValue(type, value);
    case kParamResistanceJB:
        value = m_resistanceJB;
        return true;
    case kParamResistanceJC:
        value = m_resistanceJC;
        return true;
    default:
        return false;
    }
}

bool CProps_RES::SetParamValue(int type, double value)
{
    switch (type)
    {
    case CProps_HSx::kParamPower:
        return m_heatSource->SetParamValue(type, value);
    case kParamResistanceJB:
        m_resistanceJB = value;
        return true;
    case kParamResistanceJC:
        m_resistanceJC = value;
        return true;
    default:
        return false;
    }
}

void CProps_RES::WriteReport(IReportWriter& writer, const CTransform* transform, CNodeObj* node,
                             IModelDocument* document)
{
    using namespace ReportRow;
    const TSwitches sw = SwitchesOf(document);
    writer.BeginSection(kProperties);
    Enum(writer, kResistorModel, m_nNetworkType);
    if (m_nModelType == RESISTOR_MODEL_NETWORK && m_nNetworkType == kDefaultNetworkType)
    {
        Real(writer, kJunctionBoard, m_resistanceJB);
        Real(writer, kJunctionCase, m_resistanceJC);
        Real(writer, kJunctionSide, m_resistanceJS);
    }
    GetHeatSource().WriteReport(writer, transform, node, document);
    if (sw.transient)
    {
        Real(writer, kDensity, m_density);
        Real(writer, kHeatCapacity, m_heatCapacity);
        Real(writer, kInitialTemperature, m_initialTemperature);
    }
    Real(writer, kMaxTemperature, m_maxTemperature);
    if (sw.radiation)
        Real(writer, kEmissivity, m_emissivity);
    if (sw.solar)
        Real(writer, kAbsorptivity, m_solarAbsorptivity);
    writer.EndSection();
}
