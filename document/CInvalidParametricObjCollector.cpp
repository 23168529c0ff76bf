// CInvalidParametricObjCollector: gathering the parametric objects flagged invalid.
#include "document/CInvalidParametricObjCollector.h"

#include "model/parametric/CParametricObj.h"

// Holds a reference to each visited parametric object whose layout reports itself invalid; null
// nodes, other nodes and objects without a layout are passed over.
int CInvalidParametricObjCollector::Process(const NodeTraversal& record)
{
    CParametricObj* const object = record.node ? record.node->AsParametricObj() : nullptr;
    const CObjLayout* const layout = object ? object->GetLayout() : nullptr;
    if (layout && layout->IsInvalid())
        m_objects.emplace_back(object);
    return 1;
}
