// Conducting-body resistor models become resistor networks.
#include "document/CRMUpdater.h"

#include "model/props/CProps_RES.h"
#include "model/tree/CCompObj.h"

#include "foundation/TPoint3D.h"

int CRMUpdater::Process(const NodeTraversal& record)
{
    // Resistor models inside IC package layouts join when those packages are part of the
    // program; today a resistor model is always a component's own set.
    CCompObj* component = record.node ? record.node->AsCompObj() : nullptr;
    auto* resistor = component ? dynamic_cast<CProps_RES*>(component->GetProps()) : nullptr;
    if (!resistor || resistor->GetModelType() != RESISTOR_MODEL_BODY)
        return 1;
    resistor->ConvertBodyToNetwork(component->GetSize());
    return 1;
}
