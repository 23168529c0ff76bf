// CInitialTemperatureSetter: the new initial temperature for components and parametric objects.
#include "document/CInitialTemperatureSetter.h"

#include "model/parametric/CParametricObj.h"
#include "model/props/CModelProps.h"
#include "model/props/CProps_EWP.h"
#include "model/props/IDependentProp.h"
#include "model/props/IScalarProp.h"
#include "model/tree/CCompObj.h"

#include "foundation/TObjRef.h"

int CInitialTemperatureSetter::Process(const NodeTraversal& record)
{
    CNodeObj* const node = record.node;
    if (!node)
        return 1;
    if (CCompObj* component = node->AsCompObj())
    {
        CModelProps* const props = component->GetProps();
        if (!props)
            return 1;
        TObjRef<IScalarProp> temperature;
        if (props->GetTemperatureProp(temperature) && temperature)
            temperature->Set(m_temperature);
        if (auto* patch = dynamic_cast<CProps_EWP*>(props))
        {
            patch->ApplyAmbientTemperature();
            TObjRef<IDependentProp> ambient;
            // The value only: a patch that follows a table keeps following it.
            if (patch->GetAmbientTemperatureProp(ambient) && ambient)
                ambient->SetValue(m_temperature);
        }
        return 1;
    }
    // The layout answers for the sets of all its parts, those that lie on no part too.
    CParametricObj* const object = node->AsParametricObj();
    CObjLayout* const layout = object ? object->GetLayout() : nullptr;
    TObjRef<IScalarProp> temperature;
    if (layout && layout->GetInitialTemperatureProp(temperature) && temperature)
        temperature->Set(m_temperature);
    return 1;
}
