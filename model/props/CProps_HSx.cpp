// CProps_HSx: the heat source's power in use, its parameter, copies and scaled copies for
// solver pieces, its archive forms old and new, and its report rows.
#include "model/props/CProps_HSx.h"

#include "model/ActiveDocument.h"
#include "model/IModelDocument.h"
#include "model/IPropsDialogs.h"
#include "model/IReportWriter.h"

#include "platform/CArchive.h"

#include <algorithm>
#include <cstdint>

// Keeps a time power and a temperature power side by side and lets the mode, together with the
// active document's run type, choose which one counts. GetPowerInUse makes that choice for the
// heat accessors and the parameter getters; SetPower and SetParamValue write their constant to
// both, so a plain power does not depend on it. Loading collects everything in locals and turns
// the flags of older forms into a mode. Scaled copies for solver pieces start from the virtual
// Clone, which keeps the derived kind.
IMPLEMENT_SERIAL(CProps_HSx, CModelProps, VERSIONABLE_SCHEMA | CProps_HSx::kSchema)

namespace
{
// Report elements of the heat source's rows.
constexpr int kReportPowerType = 234;
constexpr int kReportPower = 161;
constexpr int kReportFirstSource = 235;
constexpr int kReportSecondSource = 236;
constexpr int kReportProbeName = 237;
constexpr int kReportTemperature = 172;
constexpr int kReportCurrent = 247;
constexpr int kReportPowerVsTemperatureTable = 436;
constexpr int kReportPowerVsTimeTable = 432;

// Values of the report's power-type enumeration, which orders time before temperature.
constexpr int kReportTypeConstant = 0;
// Time is mode 2 but report value 1, and temperature is mode 1 but report value 2, so m_nMode
// cannot be passed to WriteEnum directly.
constexpr int kReportTypeTime = 1;
constexpr int kReportTypeTemperature = 2;
constexpr int kReportTypeJoule = 3;

// Values of the report's temperature-source enumeration.
constexpr int kReportSourceProbe = 0;
constexpr int kReportSourceConstant = 1;

// No document counts as a steady run.
bool IsTransient(const IModelDocument* document)
{
    return document && document->IsTransient();
}
} // namespace

CProps_HSx::CProps_HSx() = default;

// Both powers receive the value because constant mode reads the temperature power, while a later
// switch to time mode in a transient run reads the other one.
CProps_HSx::CProps_HSx(double power) : m_power(power), m_powerVsTemperature(power)
{
    // The temperature power starts as a plain constant: its probe constant stays 0.
    m_powerVsTemperature.SetConstC(0.0);
}

CProps_HSx::CProps_HSx(const IDependentPropConst& source, double factor)
{
    InitFromDependentProp(source, factor);
}

CProps_HSx::CProps_HSx(const CProps_HSx& other) : CModelProps(other)
{
    CopyMembers(other);
}

// Shared by the copy constructor and CopyFrom, and through the constructor by Clone and
// CloneTransformed. A new member left out here would be lost in all of them.
void CProps_HSx::CopyMembers(const CProps_HSx& other)
{
    m_power.Assign(other.m_power);
    m_powerVsTemperature.Assign(other.m_powerVsTemperature);
    m_nMode = other.m_nMode;
    m_current = other.m_current;
    m_nCurrentDirection = other.m_nCurrentDirection;
    m_resistivity = other.m_resistivity;
    m_temperatureCoefficient = other.m_temperatureCoefficient;
    m_referenceTemperature = other.m_referenceTemperature;
    m_temperatureLow = other.m_temperatureLow;
    m_temperatureHigh = other.m_temperatureHigh;
}

void CProps_HSx::SetJouleDefaults()
{
    m_resistivity = kDefaultResistivity;
    m_temperatureCoefficient = kDefaultTemperatureCoefficient;
    m_referenceTemperature = kDefaultReferenceTemperature;
    m_temperatureLow = kDefaultTemperatureLow;
    m_temperatureHigh = kDefaultTemperatureHigh;
}

void CProps_HSx::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
    {
        // The write order is the file format: base part, time power, temperature power, current
        // data, Joule values, mode. The load branch for schema 5 must read exactly the same
        // sequence.
        SerializePropsBasePart(ar, kSchema, RUNTIME_CLASS(CModelProps),
                               [&] { CModelProps::Serialize(ar); });
        WriteDependentProp(ar, m_power);
        WriteDependentPropObj(ar, m_powerVsTemperature);
        ar << m_current << static_cast<std::int32_t>(m_nCurrentDirection);
        ar << m_resistivity << m_temperatureCoefficient << m_referenceTemperature
           << m_temperatureLow << m_temperatureHigh;
        ar << static_cast<std::int32_t>(m_nMode);
        return;
    }

    // A direct call knows no stored schema: it reads the newest form.
    const unsigned int schema = std::min(CheckArchiveSchema(ar, kSchema), kSchema);
    SerializePropsBasePart(ar, schema, RUNTIME_CLASS(CModelProps),
                           [&] { CModelProps::Serialize(ar); });

    // Read into locals first, so that a damaged file leaves the set as it was.
    CDependentPropImpl power;
    CDependentPropObjImpl powerVsTemperature;
    if (schema == 0)
        ReadPlainDependentProp(ar, power);
    else
        ReadDependentProp(ar, power);
    // Forms 0 and 1 hold a single power. Its constant is repeated in the temperature power, since
    // that is the value constant mode reads; without this the stored power would not take effect.
    if (schema >= 2)
        ReadDependentPropObj(ar, powerVsTemperature);
    else
        powerVsTemperature.SetIndependentValue(power.GetIndependentValue());

    // The flags stand in the file between the powers and the current: schema 3 has the one-byte
    // time flag alone, schema 4 has it followed by the 32-bit Joule flag, and schema 5 has neither
    // because it stores the mode at the end.
    std::uint8_t timeFlag = 0;
    std::int32_t jouleFlag = 0;
    if (schema >= 3 && schema <= 4)
        ar >> timeFlag;
    if (schema == 4)
        ar >> jouleFlag;

    double current = 0.0;
    std::int32_t currentDirection = 0;
    // The array order is the file order and is matched by index when the members are set below.
    // Forms before 4 have no such values and keep these defaults.
    double joule[5] = {kDefaultResistivity, kDefaultTemperatureCoefficient,
                       kDefaultReferenceTemperature, kDefaultTemperatureLow,
                       kDefaultTemperatureHigh};
    if (schema >= 4)
    {
        ar >> current >> currentDirection;
        for (double& value : joule)
            ar >> value;
    }

    // For older forms the mode is derived, and the order of the tests sets the precedence: Joule,
    // then time, then a temperature table. A schema 4 file with both flags set to 1 thus loads as
    // Joule (3), and one with only the time flag as time (2).
    std::int32_t mode = HEAT_SOURCE_CONSTANT;
    if (schema >= 5)
        ar >> mode;
    else if (jouleFlag == 1)
        mode = HEAT_SOURCE_JOULE;
    else if (timeFlag != 0)
        mode = HEAT_SOURCE_TIME;
    else if (powerVsTemperature.IsDependent())
        mode = HEAT_SOURCE_TEMPERATURE;

    m_power.Assign(power);
    m_powerVsTemperature.AssignWithNames(powerVsTemperature);
    m_current = current;
    m_nCurrentDirection = currentDirection;
    m_resistivity = joule[0];
    m_temperatureCoefficient = joule[1];
    m_referenceTemperature = joule[2];
    m_temperatureLow = joule[3];
    m_temperatureHigh = joule[4];
    m_nMode = mode;
}

void CProps_HSx::SerializeKindForm(CArchive& ar)
{
    // The limit 1 equals kSchema of both CProps_HS2 and CProps_HS3; raising either of those means
    // changing this function too.
    unsigned int schema = 1;
    if (ar.IsLoading())
        schema = std::min(CheckArchiveSchema(ar, 1), 1u);
    // The call is qualified on purpose: a virtual Serialize would land in the derived class again,
    // which calls this function, and never end.
    SerializePropsBasePart(ar, schema, RUNTIME_CLASS(CProps_HSx),
                           [&] { CProps_HSx::Serialize(ar); });
}

CModelProps* CProps_HSx::Clone() const
{
    return new CProps_HSx(*this);
}

void CProps_HSx::CopyFrom(const CModelProps& other)
{
    if (const CProps_HSx* source = DynamicDowncast<CProps_HSx>(&other))
        if (source != this)
            CopyMembers(*source);
}

void CProps_HSx::SetDefaults(IModelDocument* /*document*/)
{
    m_nMode = HEAT_SOURCE_CONSTANT;
    m_power.Assign(CDependentPropImpl(0.0));
    m_powerVsTemperature.AssignWithNames(CDependentPropObjImpl(0.0));
    m_current = 0.0;
    m_nCurrentDirection = 0;
    SetJouleDefaults();
}

bool CProps_HSx::GetHeatPowerProp(TObjRef<IDependentProp>& prop)
{
    // The choice is made at the time of the call. An accessor already handed out keeps pointing at
    // the same power when the mode or the run type changes later.
    prop = &GetPowerInUse();
    return true;
}

bool CProps_HSx::GetHeatPowerProp(TObjRef<IDependentPropConst>& prop) const
{
    prop = GetPowerInUse().AsConstProp();
    return true;
}

bool CProps_HSx::IsConducting() const
{
    return false;
}

void CProps_HSx::WriteReport(IReportWriter& writer, const CTransform* /*transform*/,
                             CNodeObj* /*node*/, IModelDocument* document)
{
    // Callers may pass no document; the active one then decides whether time mode is reported as
    // such.
    if (!document)
        document = GetActiveSorvikDoc();
    switch (m_nMode)
    {
    case HEAT_SOURCE_TEMPERATURE:
    {
        const CDependentPropObjImpl& power = m_powerVsTemperature;
        writer.BeginProperty(kReportPowerType);
        writer.WriteEnum(kReportTypeTemperature, nullptr);
        writer.BeginProperty(kReportFirstSource);
        writer.WriteEnum(kReportSourceProbe, nullptr);
        writer.BeginProperty(kReportProbeName);
        // Index 0 is the first probe node and index 1 the second. The second is written only when
        // the argument is not a node paired with a constant.
        writer.WriteString(GetDependentPropNodePath(power, 0));
        writer.BeginProperty(kReportSecondSource);
        if (power.GetArgumentMode() == CDependentPropObjImpl::kNodeAndConstant)
        {
            writer.WriteEnum(kReportSourceConstant, nullptr);
            writer.BeginProperty(kReportTemperature);
            writer.WriteDouble(power.GetConstC());
        }
        else
        {
            writer.WriteEnum(kReportSourceProbe, nullptr);
            writer.BeginProperty(kReportProbeName);
            writer.WriteString(GetDependentPropNodePath(power, 1));
        }
        // The table's argument is a temperature difference.
        writer.SetDifference(true);
        power.WriteReport(writer, kReportPower, kReportPowerVsTemperatureTable, false, 0.0);
        // Switched off again so that rows written afterwards are not treated as temperature
        // differences.
        writer.SetDifference(false);
        return;
    }
    case HEAT_SOURCE_TIME:
        if (IsTransient(document))
        {
            writer.BeginProperty(kReportPowerType);
            writer.WriteEnum(kReportTypeTime, nullptr);
            m_power.WriteReport(writer, kReportPower, kReportPowerVsTimeTable, false, 0.0);
            return;
        }
        break; // A steady run uses the constant, as the solver does.
    case HEAT_SOURCE_JOULE:
        writer.BeginProperty(kReportPowerType);
        writer.WriteEnum(kReportTypeJoule, nullptr);
        writer.BeginProperty(kReportCurrent);
        writer.WriteDouble(m_current);
        return;
    default:
        break;
    }
    // Reached in constant mode and by time mode in a steady run. The temperature power holds the
    // constant in both cases, matching what GetPowerInUse returns there.
    writer.BeginProperty(kReportPowerType);
    writer.WriteEnum(kReportTypeConstant, nullptr);
    writer.BeginProperty(kReportPower);
    writer.WriteDouble(m_powerVsTemperature.GetIndependentValue());
}

bool CProps_HSx::CloneTransformed(CCompObj* /*component*/, const CTransform& /*placement*/,
                                  double fraction, ObjRefHolder<CModelProps>& clone)
{
    ObjRefHolder<CModelProps> copy;
    copy.Assign(Clone());
    // The cast holds because each Clone in this family returns a CProps_HSx or a class derived
    // from it.
    auto* heatSource = static_cast<CProps_HSx*>(copy.Get());
    // Scaling starts from this set's values, not from the copy's. With a constant of 40 and a
    // fraction of 0.25 the piece gets 10, and pieces whose fractions add up to 1 share the full
    // power.
    heatSource->m_power.AssignScaled(m_power, fraction, 1.0);
    // The bound probe nodes stay as copied.
    heatSource->m_powerVsTemperature.AssignScaled(m_powerVsTemperature, fraction, 1.0);
    clone = std::move(copy);
    return true;
}

int CProps_HSx::GetMaxTableSize() const
{
    // Both tables count whatever the mode, so a table that is not in use can still determine the
    // size.
    return std::max(GetDependentPropTableSize(m_power),
                    GetDependentPropTableSize(m_powerVsTemperature));
}

bool CProps_HSx::HasPropertiesDialog() const
{
    return true;
}

bool CProps_HSx::EditPropertiesDialog(CCompObj* component, IModelDocument* document, CWnd* parent)
{
    return TRegistry<IPropsDialogs>::Get().RunPropsDialog(*this, component, document, parent,
                                                          nullptr);
}

CWnd* CProps_HSx::CreatePropertiesDialog(CCompObj* component, IModelDocument* document,
                                         CWnd* parent)
{
    return TRegistry<IPropsDialogs>::Get().CreatePropsDialog(*this, component, document, parent);
}

bool CProps_HSx::IsEqual(const CModelProps& other) const
{
    if (!CModelProps::IsEqual(other))
        return false;
    const CProps_HSx* source = DynamicDowncast<CProps_HSx>(&other);
    // Values the current mode does not use are compared as well: two constant sources of equal
    // power but different current are not equal.
    return source && m_powerVsTemperature.IsEqual(source->m_powerVsTemperature) &&
           m_power.IsEqual(source->m_power) && m_nMode == source->m_nMode &&
           m_current == source->m_current && m_nCurrentDirection == source->m_nCurrentDirection &&
           m_resistivity == source->m_resistivity &&
           m_temperatureCoefficient == source->m_temperatureCoefficient &&
           m_referenceTemperature == source->m_referenceTemperature &&
           m_temperatureLow == source->m_temperatureLow &&
           m_temperatureHigh == source->m_temperatureHigh;
}

bool CProps_HSx::IsParamSupported(int type) const
{
    // Joule mode has no power to get or set as a parameter, and the four accessors below return
    // false through this test without touching their arguments or the set.
    return type == kParamPower && m_nMode != HEAT_SOURCE_JOULE;
}

bool CProps_HSx::GetParamDependent(int type, CDependentPropImpl& value) const
{
    if (!IsParamSupported(type))
        return false;
    value.Assign(GetPowerInUse());
    return true;
}

bool CProps_HSx::GetParamValue(int type, double& value) const
{
    if (!IsParamSupported(type))
        return false;
    // Yields only the constant part; a table is available through GetParamDependent.
    value = GetPowerInUse().GetIndependentValue();
    return true;
}

bool CProps_HSx::SetParamDependent(int type, const CDependentPropImpl& value)
{
    if (!IsParamSupported(type))
        return false;
    // The active document decides here, the same one IsTimePowerInUse asks, so in a transient run
    // the new value is at once the power in use.
    if (IsTransient(GetActiveSorvikDoc()))
    {
        m_power.Assign(value);
        m_nMode = HEAT_SOURCE_TIME;
        return true;
    }
    m_powerVsTemperature.SetIndependentValue(value.GetIndependentValue());
    if (value.IsDependent() && value.GetFunc())
    {
        // The set gets its own clone of the table instead of sharing the caller's.
        const ObjRefHolder<CPieceLinearFunc> table(value.GetFunc()->Clone());
        m_powerVsTemperature.SetDependenceFunc(table.Get());
    }
    m_nMode = HEAT_SOURCE_TEMPERATURE;
    return true;
}

bool CProps_HSx::SetParamValue(int type, double value)
{
    if (!IsParamSupported(type))
        return false;
    // Both constants are written so that the result does not depend on the mode or on whether the
    // run is transient.
    m_power.SetIndependentValue(value);
    m_powerVsTemperature.SetIndependentValue(value);
    return true;
}

void CProps_HSx::SetPower(double power)
{
    m_nMode = HEAT_SOURCE_CONSTANT;
    m_power.SetIndependentValue(power);
    m_powerVsTemperature.SetIndependentValue(power);
}

void CProps_HSx::InitFromDependentProp(const IDependentPropConst& source, double factor)
{
    // Read before anything changes: the source may be one of this set's own values.
    const double scaledConstant = source.GetIndependentValue() * factor;
    // Constant is the starting point; the branches below raise it to temperature or time only when
    // the resulting power has a table.
    m_nMode = HEAT_SOURCE_CONSTANT;
    if (const auto* bound = dynamic_cast<const CDependentPropObjImpl*>(&source))
    {
        // Skipped when the source is this set's own temperature power, which already holds the
        // values.
        if (bound != &m_powerVsTemperature)
            m_powerVsTemperature.AssignWithNames(*bound);
        m_power.Assign(CDependentPropImpl(scaledConstant));
        if (m_powerVsTemperature.IsDependent())
            m_nMode = HEAT_SOURCE_TEMPERATURE;
    }
    else
    {
        // A source without probe nodes is taken as a function of time. For a constant of 20 and a
        // factor of 0.5, both powers end with the constant 10.
        m_power.AssignScaled(source, factor, 1.0);
        m_powerVsTemperature.AssignWithNames(CDependentPropObjImpl(0.0));
        m_powerVsTemperature.SetIndependentValue(scaledConstant);
        if (m_power.IsDependent())
            m_nMode = HEAT_SOURCE_TIME;
    }
    // Any Joule data from earlier use is reset, so switching to Joule mode later starts from the
    // defaults with zero current.
    m_current = 0.0;
    m_nCurrentDirection = 0;
    SetJouleDefaults();
}

bool CProps_HSx::IsTimePowerInUse() const
{
    // Without an active document this is false, and the temperature power is used.
    return m_nMode == HEAT_SOURCE_TIME && IsTransient(GetActiveSorvikDoc());
}

CDependentPropImpl& CProps_HSx::GetPowerInUse()
{
    // In mode 2 a transient run gets the time power and a steady run the temperature power; the
    // other modes get the temperature power in either run. The const overload below must make the
    // same choice, or readers and writers would work on different values.
    return IsTimePowerInUse() ? m_power : m_powerVsTemperature;
}

const CDependentPropImpl& CProps_HSx::GetPowerInUse() const
{
    return IsTimePowerInUse() ? m_power : m_powerVsTemperature;
}

void ReadHeatSourceProps(CArchive& ar, ObjRefHolder<CProps_HSx>& heatSource)
{
    // The static cast relies on ReadObject having checked the stored class against CProps_HSx.
    heatSource.Assign(static_cast<CProps_HSx*>(ar.ReadObject(RUNTIME_CLASS(CProps_HSx))));
}
