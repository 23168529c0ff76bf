// The gathering of a board's resistor-model components.
#include "dialogs/pcb/CResistorModelCollector.h"

#include "model/props/CModelProps.h"
#include "model/props/PropsKindTable.h"
#include "model/tree/CCompObj.h"
#include "model/tree/NodeFlags.h"
#include "model/tree/NodeTree.h"

// Collect hands a local collector to the tree walk, which calls Process back for the nodes it
// visits; matches gather in m_components, and Collect returns a copy of that array before the
// collector goes away.
int CResistorModelCollector::Process(const NodeTraversal& record)
{
    CCompObj* const component = record.node ? record.node->AsCompObj() : nullptr;
    // The props pointer is checked before its type code is read, and the flag test looks at the
    // component alone, not at its ancestors.
    if (component && component->GetProps() && component->GetProps()->GetTypeCode() == PROPS_RES &&
        (component->GetFlags() & NODE_DISABLED) == 0)
        m_components.Add(component);
    return 1;
}

Array<CCompObj*> CResistorModelCollector::Collect(CNodeObj* start)
{
    CResistorModelCollector collector;
    if (start)
    {
        NodeTraversalSetup setup;
        setup.processor = &collector;
        (void)TraverseNodeTree(setup, start);
    }
    return collector.m_components;
}
