// CProps_RNT: the resistors network's copies, archive forms and the set a package layout
// generates.
#include "model/props/CProps_RNT.h"

#include "model/IReportWriter.h"
#include "model/ReportRows.h"

#include "model/props/PropsKindTable.h"

#include "foundation/ArchiveValues.h"

#include "platform/CArchive.h"

#include <algorithm>
#include <utility>

IMPLEMENT_SERIAL(CProps_RNT, CModelProps, VERSIONABLE_SCHEMA | CProps_RNT::kSchema)

namespace
{
/// Bytes of one stored record.
constexpr unsigned int kStoredRecordSize = 16;

/// Empties `target` and fills it with the records of `source`; the storage grows to exactly
/// their number when it is smaller.
void RefillResistors(Array<TResistorRecord>& target, const Array<TResistorRecord>& source)
{
    if (&target == &source)
        return;
    target.RemoveAll();
    target.Reserve(source.GetCount());
    for (const TResistorRecord& record : source)
        target.Add(record);
}
} // namespace

CProps_RNT::CProps_RNT(const CProps_RNT& other) : CModelProps(other)
{
    CopyMembers(other);
}

void CProps_RNT::CopyMembers(const CProps_RNT& other)
{
    m_power.Assign(other.m_power);
    m_boundValue.Assign(other.m_boundValue);
    m_bBoundValueInForce = other.m_bBoundValueInForce;
    RefillResistors(m_resistors, other.m_resistors);
}

void CProps_RNT::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
    {
        SerializePropsBasePart(ar, kSchema, RUNTIME_CLASS(CModelProps),
                               [&] { CModelProps::Serialize(ar); });
        WriteDependentProp(ar, m_power);
        ar << static_cast<std::int32_t>(m_resistors.GetCount());
        for (const TResistorRecord& record : m_resistors)
            ar << record.nodeA << record.nodeB << record.resistance;
        WriteDependentPropObj(ar, m_boundValue);
        ar << static_cast<std::uint8_t>(m_bBoundValueInForce ? 1 : 0);
        return;
    }

    // A direct call knows no stored schema: it reads the newest form.
    const unsigned int schema = std::min(CheckArchiveSchema(ar, kSchema), kSchema);
    // Every form carries the base tag, so it is read as for a tagged schema.
    SerializePropsBasePart(ar, 1, RUNTIME_CLASS(CModelProps), [&] { CModelProps::Serialize(ar); });

    // Read into locals first, so that a damaged file leaves the set as it was. The earliest
    // form has no power: the set keeps its own.
    CDependentPropImpl power(m_power);
    if (schema >= 1)
        ReadDependentProp(ar, power);
    // A damaged count must not allocate more than the data can hold.
    const std::int32_t count = ReadStoredCount(ar, kStoredRecordSize);
    Array<TResistorRecord> resistors;
    resistors.Reserve(count);
    for (std::int32_t i = 0; i < count; ++i)
    {
        TResistorRecord record{};
        ar >> record.nodeA >> record.nodeB >> record.resistance;
        resistors.Add(record);
    }
    CDependentPropObjImpl boundValue(power.GetIndependentValue());
    bool boundValueInForce = power.IsDependent();
    if (schema >= 2)
    {
        std::uint8_t inForce = 0;
        ReadDependentPropObj(ar, boundValue);
        ar >> inForce;
        boundValueInForce = inForce != 0;
    }

    m_power.Assign(power);
    m_boundValue.AssignWithNames(boundValue);
    m_bBoundValueInForce = boundValueInForce;
    RefillResistors(m_resistors, resistors);
}

CModelProps* CProps_RNT::Clone() const
{
    return new CProps_RNT(*this);
}

void CProps_RNT::CopyFrom(const CModelProps& other)
{
    if (const CProps_RNT* source = DynamicDowncast<CProps_RNT>(&other))
        if (source != this)
            CopyMembers(*source);
}

void CProps_RNT::SetDefaults(IModelDocument* /*document*/)
{
    m_power.Assign(CDependentPropImpl(0.0));
    m_boundValue.AssignWithNames(CDependentPropObjImpl(0.0));
    m_bBoundValueInForce = false;
    m_resistors = Array<TResistorRecord>();
}

int CProps_RNT::GetTypeCode() const
{
    return PROPS_RNT;
}

bool CProps_RNT::GetHeatPowerProp(TObjRef<IDependentProp>& prop)
{
    prop = &m_power;
    return true;
}

bool CProps_RNT::GetHeatPowerProp(TObjRef<IDependentPropConst>& prop) const
{
    prop = m_power.AsConstProp();
    return true;
}

void CProps_RNT::SetResistors(const Array<TResistorRecord>& resistors)
{
    RefillResistors(m_resistors, resistors);
}

ObjRefHolder<CProps_RNT> CreateResistorsNetworkProps(IModelDocument* document,
                                                     const CDependentPropImpl& power,
                                                     const CDependentPropObjImpl& boundValue,
                                                     bool boundValueInForce,
                                                     const Array<TResistorRecord>& resistors)
{
    ObjRefHolder<CModelProps> created(CreateModelProps(PROPS_RNT));
    ObjRefHolder<CProps_RNT> network(DynamicDowncast<CProps_RNT>(created.Get()));
    if (!network)
        return network;
    network->ApplyDocumentSettings(document);
    network->SetResistors(resistors);
    network->GetPower().Assign(power);
    network->GetBoundValue().Assign(boundValue);
    network->SetBoundValueInForce(boundValueInForce);
    return network;
}

void CProps_RNT::WriteReport(IReportWriter& writer, const CTransform* /*transform*/,
                             CNodeObj* /*node*/, IModelDocument* /*document*/)
{
    // The network's resistors are reported by nothing: the section stays empty.
    writer.BeginSection(ReportRow::kProperties);
    writer.EndSection();
}
