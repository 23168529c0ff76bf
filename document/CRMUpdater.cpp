// Conducting-body resistor models become resistor networks.
#include "document/CRMUpdater.h"

#include "model/parametric/CParametricObj.h"
#include "model/props/CProps_RES.h"
#include "model/tree/CCompObj.h"

#include "foundation/TPoint3D.h"

int CRMUpdater::Process(const NodeTraversal& record)
{
    // A two-resistor package keeps its set in its layout (its block shares it): the layout's
    // set converts with the package's size, so that a package whose block is missing converts
    // too and a shared set converts once.
    if (CParametricObj* package = record.node ? record.node->AsParametricObj() : nullptr)
    {
        const CObjLayout* layout = package->GetLayout();
        auto* held = layout ? dynamic_cast<CProps_RES*>(layout->GetResistorModelProps()) : nullptr;
        if (held && held->GetModelType() == RESISTOR_MODEL_BODY)
            held->ConvertBodyToNetwork(package->GetSize());
        return 1;
    }
    CCompObj* component = record.node ? record.node->AsCompObj() : nullptr;
    auto* resistor = component ? dynamic_cast<CProps_RES*>(component->GetProps()) : nullptr;
    if (!resistor || resistor->GetModelType() != RESISTOR_MODEL_BODY)
        return 1;
    resistor->ConvertBodyToNetwork(component->GetSize());
    return 1;
}
