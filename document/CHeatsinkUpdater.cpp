// CHeatsinkUpdater: rebuilding the heat sinks with shifted fins of older files.
#include "document/CHeatsinkUpdater.h"

#include "model/parametric/CParametricObj.h"

int CHeatsinkUpdater::Process(const NodeTraversal& record)
{
    CParametricObj* const object = record.node ? record.node->AsParametricObj() : nullptr;
    const CObjLayout* const layout = object ? object->GetLayout() : nullptr;
    if (layout && layout->HasShiftedFins())
        m_objects.push_back(object);
    return 1;
}

void CHeatsinkUpdater::Run()
{
    for (CParametricObj* object : m_objects)
        object->Regenerate();
    m_objects.clear();
}
