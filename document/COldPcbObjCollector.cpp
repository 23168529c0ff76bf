// COldPcbObjCollector: gathering the older parametric PCB objects by their class.
#include "document/COldPcbObjCollector.h"

#include "model/tree/CNodeObj.h"

#include "platform/CObject.h"

COldPcbObjCollector::COldPcbObjCollector() : m_class(CRuntimeClass::FromName("CPcbObj")) {}

int COldPcbObjCollector::Process(const NodeTraversal& record)
{
    if (m_class && record.node && record.node->IsKindOf(m_class))
        m_objects.emplace_back(record.node);
    return 1;
}
