// Cooled solid blocks become cold plates.
#include "document/CSolidBlockUpdater.h"

#include "model/props/CProps_CPL.h"
#include "model/props/CProps_SBL.h"
#include "model/tree/CCompObj.h"

#include "foundation/ObjRefHolder.h"
#include "foundation/TPoint3D.h"

int CSolidBlockUpdater::Process(const NodeTraversal& record)
{
    CCompObj* component = record.node ? record.node->AsCompObj() : nullptr;
    const auto* block =
        component ? dynamic_cast<const CProps_SBL*>(component->GetProps()) : nullptr;
    if (!block || block->GetType() != SOLID_COLD_PLATE)
        return 1;
    ObjRefHolder<CProps_CPL> plate(new CProps_CPL);
    // Density and specific heat may follow tables in a block; the plate keeps constants.
    plate->InitFromCooledBlock(block->GetDensity().GetIndependentValue(),
                               block->GetHeatCapacity().GetIndependentValue(),
                               block->GetCoolantFlowRate(), block->GetCoolantTemperature(),
                               block->GetCoolingResistance(), component->GetSize());
    component->SetProps(plate.Get());
    return 1;
}
