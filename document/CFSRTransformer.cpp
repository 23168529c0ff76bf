// Volume flows of early flow sources become mass flows.
#include "document/CFSRTransformer.h"

#include "document/CGlobalSettings.h"

#include "model/props/CProps_FSR.h"
#include "model/tree/CCompObj.h"

// Turns the volume flow of a component's early flow source into a mass flow: 0.01 at a density of
// 1.2 becomes 0.012.
int CFSRTransformer::Process(const NodeTraversal& record)
{
    CCompObj* component = record.node ? record.node->AsCompObj() : nullptr;
    auto* source = component ? dynamic_cast<CProps_FSR*>(component->GetProps()) : nullptr;
    if (!source || !source->GetLegacyLoad())
        return 1;
    const double density = m_pSettings ? m_pSettings->GetFluidDensity() : 1.0;
    source->SetMassFlowRate(source->GetLegacyFlowRate() * density);
    source->SetMassFlowInput(1);
    // Clearing the mark keeps a source reached twice from being multiplied again.
    source->SetLegacyLoad(0);
    return 1;
}
