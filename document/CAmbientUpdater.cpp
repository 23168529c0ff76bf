// Outside pressures of older files become relative to the reference pressure.
#include "document/CAmbientUpdater.h"

#include "model/props/CDependentPropImpl.h"
#include "model/props/CProps_EFN.h"
#include "model/props/CProps_EOP.h"
#include "model/props/CProps_EVT.h"
#include "model/props/PropsKindTable.h"
#include "model/tree/CCompObj.h"
#include "model/tree/CESideObj.h"
#include "model/tree/CEnclosureObj.h"
#include "model/tree/CPackageObj.h"

namespace
{
/// The outside pressure of a vent, opening or enclosure fan; null for another set.
CDependentPropImpl* GaugePressureOf(CModelProps& props)
{
    // The pointer leads into the set itself, so the caller's change to the pressure alters the set
    // in place.
    if (auto* vent = dynamic_cast<CProps_EVT*>(&props))
        return &vent->Values().gaugePressure;
    if (auto* opening = dynamic_cast<CProps_EOP*>(&props))
        return &opening->Values().m_gaugePressure;
    if (auto* fan = dynamic_cast<CProps_EFN*>(&props))
        return &fan->GetGaugePressure();
    return nullptr;
}
} // namespace

int CAmbientUpdater::Process(const NodeTraversal& record)
{
    CCompObj* component = record.node ? record.node->AsCompObj() : nullptr;
    if (component)
        UpdateProps(component->GetProps());
    // The result is 1 whether or not anything was converted; UpdateProps's answer is dropped.
    return 1;
}

bool CAmbientUpdater::UpdateProps(CModelProps* props) const
{
    // Testing the mark first keeps a shared set from being shifted twice.
    if (!props || (props->GetPropsFlags() & kGaugePressureFlag))
        return false;
    CDependentPropImpl* pressure = GaugePressureOf(*props);
    if (!pressure)
        return false;
    // Subtracts the reference: with 101325 Pa, a stored 101425 Pa becomes 100 Pa.
    pressure->AddToValues(-m_pressure);
    // The mark goes on only after the shift, and the OR keeps the other flag bits. Sets of other
    // kinds returned earlier and stay unmarked.
    props->SetPropsFlags(props->GetPropsFlags() | kGaugePressureFlag);
    return true;
}

void CAmbientUpdater::UpdateEnclosureSides(const CPackageObj* package) const
{
    const CEnclosureObj* enclosure = package ? package->GetEnclosure() : nullptr;
    if (!enclosure)
        return;
    // A side may lack a set of some kind; UpdateProps takes the null and does nothing. Sets
    // already converted through Process are skipped by their mark, so the two routes can run in
    // either order.
    for (int index = 0; index < 6; ++index)
        if (const CESideObj* side = enclosure->GetSide(index))
            for (const int kind : {PROPS_EVT, PROPS_EOP, PROPS_EFN})
                UpdateProps(side->FindSideProps(kind));
}
