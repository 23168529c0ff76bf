// CProps_NUL: the empty kind's power and archive forms.
#include "model/props/CProps_NUL.h"

#include "model/props/LoadStaged.h"
#include "model/props/PropsKindTable.h"
#include "model/tree/CNodeObj.h"

#include <algorithm>

IMPLEMENT_SERIAL(CProps_NUL, CModelProps, VERSIONABLE_SCHEMA | CProps_NUL::kSchema)

CProps_NUL::CProps_NUL(const CProps_NUL& other) : CModelProps(other), m_power(other.m_power)
{
}

void CProps_NUL::Serialize(CArchive& ar)
{
    // Unlike most kinds, even the earliest form has the base's tag: the tag is asked for as
    // from a form that carries it.
    constexpr unsigned int kTaggedSchema = 1;
    if (ar.IsStoring())
    {
        SerializePropsBasePart(ar, kSchema, RUNTIME_CLASS(CModelProps),
                               [&] { CModelProps::Serialize(ar); });
        WriteDependentProp(ar, m_power);
        return;
    }

    const unsigned int schema = std::min(CheckArchiveSchema(ar, kSchema), kSchema);
    SerializePropsBasePart(ar, kTaggedSchema, RUNTIME_CLASS(CModelProps),
                           [&] { CModelProps::Serialize(ar); });
    if (schema == 1)
    {
        // Held at once: a node made by this read is the archive's and this set's only.
        CNodeLink node;
        node.Assign(ReadNodeObj(ar));
        if (node)
            m_legacyNode = node;
    }
    LoadStaged(m_power,
               [&](CDependentPropImpl& power)
               {
                   // The forms before 2 carry no power.
                   power = CDependentPropImpl(0.0);
                   if (schema >= 2)
                       ReadDependentProp(ar, power);
               });
}

CModelProps* CProps_NUL::Clone() const
{
    return new CProps_NUL(*this);
}

void CProps_NUL::CopyFrom(const CModelProps& other)
{
    if (const auto* source = dynamic_cast<const CProps_NUL*>(&other); source && source != this)
        m_power.Assign(source->m_power);
}

int CProps_NUL::GetTypeCode() const
{
    return PROPS_NUL;
}

bool CProps_NUL::GetHeatPowerProp(TObjRef<IDependentProp>& prop)
{
    prop = &m_power;
    return true;
}

bool CProps_NUL::GetHeatPowerProp(TObjRef<IDependentPropConst>& prop) const
{
    prop = m_power.AsConstProp();
    return true;
}

void CProps_NUL::SetPower(double power)
{
    m_power.SetIndependentValue(power);
}
