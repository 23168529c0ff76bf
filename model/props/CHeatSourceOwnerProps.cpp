// CHeatSourceOwnerProps: what the sets with an embedded heat source share.
#include "model/props/CHeatSourceOwnerProps.h"

#include "model/props/CProps_HSx.h"
#include "model/props/SolidPropsCommon.h"

#include "platform/CObject.h"

namespace
{
// The cast is not checked at run time, so the class passed in must be CProps_HSx or derived from
// it.
CProps_HSx* MakeHeatSource(const CRuntimeClass* heatSourceClass)
{
    return static_cast<CProps_HSx*>(heatSourceClass->CreateObject());
}
} // namespace

// m_heatSource is declared before m_pHeatSourceClass and so is initialised first; it must be made
// from the parameter, because the member has no value yet.
CHeatSourceOwnerProps::CHeatSourceOwnerProps(const CRuntimeClass* heatSourceClass)
    : m_heatSource(MakeHeatSource(heatSourceClass)), m_pHeatSourceClass(heatSourceClass)
{
}

CHeatSourceOwnerProps::CHeatSourceOwnerProps(const CRuntimeClass* heatSourceClass, TLoadingTag)
    : m_pHeatSourceClass(heatSourceClass)
{
}

// The kind comes from `other` for the same reason of member order. The other set must already have
// its heat source, since its values are copied from it.
CHeatSourceOwnerProps::CHeatSourceOwnerProps(const CHeatSourceOwnerProps& other)
    : CModelProps(other), m_heatSource(MakeHeatSource(other.m_pHeatSourceClass)),
      m_pHeatSourceClass(other.m_pHeatSourceClass)
{
    m_heatSource->CopyFrom(*other.m_heatSource);
}

CHeatSourceOwnerProps::~CHeatSourceOwnerProps() = default;

bool CHeatSourceOwnerProps::IsHeatSourceInUse() const
{
    return true;
}

bool CHeatSourceOwnerProps::GetHeatPowerProp(TObjRef<IDependentProp>& prop)
{
    return GetHeatPowerPropWhile(IsHeatSourceInUse(), *m_heatSource, prop);
}

bool CHeatSourceOwnerProps::GetHeatPowerProp(TObjRef<IDependentPropConst>& prop) const
{
    return GetHeatPowerPropWhile(IsHeatSourceInUse(), *m_heatSource, prop);
}

bool CHeatSourceOwnerProps::GetHeatSourceProps(ObjRefHolder<CProps_HSx>& heatSource)
{
    return ShareHeatSourceWhile(IsHeatSourceInUse(), m_heatSource, heatSource);
}

// The class test comes before the static_cast, which relies on it.
bool CHeatSourceOwnerProps::IsEqual(const CModelProps& other) const
{
    if (!CModelProps::IsEqual(other) || other.GetRuntimeClass() != GetRuntimeClass())
        return false;
    const auto& source = static_cast<const CHeatSourceOwnerProps&>(other);
    return m_heatSource->IsEqual(*source.m_heatSource);
}

// This and the four parameter methods below do not ask IsHeatSourceInUse: the power can be read
// and set even while the power accessor refuses.
bool CHeatSourceOwnerProps::IsParamSupported(int type) const
{
    return IsPowerParamSupported(*m_heatSource, type);
}

bool CHeatSourceOwnerProps::GetParamDependent(int type, CDependentPropImpl& value) const
{
    return GetPowerParamDependent(*m_heatSource, type, value);
}

bool CHeatSourceOwnerProps::GetParamValue(int type, double& value) const
{
    return GetPowerParamValue(*m_heatSource, type, value);
}

bool CHeatSourceOwnerProps::SetParamDependent(int type, const CDependentPropImpl& value)
{
    return SetPowerParamDependent(*m_heatSource, type, value);
}

bool CHeatSourceOwnerProps::SetParamValue(int type, double value)
{
    return SetPowerParamValue(*m_heatSource, type, value);
}

// Values go into the existing object, so a reference handed out by GetHeatSourceProps still points
// to this set's heat source.
void CHeatSourceOwnerProps::CopyHeatSourceFrom(const CHeatSourceOwnerProps& other)
{
    m_heatSource->CopyFrom(*other.m_heatSource);
}

void CHeatSourceOwnerProps::SetHeatSourceDefaults(IModelDocument* document)
{
    if (m_heatSource)
        m_heatSource->SetDefaults(document);
}

// An existing heat source is kept with its values. A new one gets its defaults without a document.
void CHeatSourceOwnerProps::EnsureHeatSource()
{
    if (m_heatSource)
        return;
    m_heatSource.Assign(MakeHeatSource(m_pHeatSourceClass));
    m_heatSource->SetDefaults(nullptr);
}

// The leading :: picks the free function; the plain name would find this member instead. The
// copy's holder is passed along so that its heat source can be replaced by the piece.
void CHeatSourceOwnerProps::TakeHeatSourcePiece(CHeatSourceOwnerProps& copy, CCompObj* component,
                                                const CTransform& placement, double fraction)
{
    ::TakeHeatSourcePiece(*m_heatSource, component, placement, fraction, copy.m_heatSource);
}
