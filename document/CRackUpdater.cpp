// CRackUpdater: rebuilding the racks of older files.
#include "document/CRackUpdater.h"

#include "model/parametric/CParametricObj.h"

#include "platform/CObject.h"

namespace
{
// False for a null object and when FromName finds no class, so a program without the class gathers
// no racks.
bool IsOfClass(const CObject* object, const char* className)
{
    const CRuntimeClass* cls = CRuntimeClass::FromName(className);
    return object && cls && object->IsKindOf(cls);
}
} // namespace

int CRackUpdater::Process(const NodeTraversal& record)
{
    CParametricObj* const object = record.node ? record.node->AsParametricObj() : nullptr;
    // The first test fails on null, so GetLayout is called only on an existing object.
    if (IsOfClass(object, "CRack") && IsOfClass(object->GetLayout(), "CRackLayout"))
        m_racks.push_back(object);
    return 1;
}

void CRackUpdater::Run()
{
    for (CParametricObj* rack : m_racks)
        rack->Regenerate();
    // A second call then rebuilds nothing.
    m_racks.clear();
}
