// Recording the approximation steps of loaded imported bodies.
#include "document/CImpObjResUpdater.h"

#include "document/IImportedBodies.h"

#include "model/tree/CNodeObj.h"

#include "platform/TRegistry.h"

// Counts the imported bodies for which KeepApproxSteps returns true; null nodes and nodes of
// another kind are passed over.
int CImpObjResUpdater::Process(const NodeTraversal& record)
{
    IImportedBodies& bodies = TRegistry<IImportedBodies>::Get();
    if (record.node && bodies.IsImportedBody(*record.node) && bodies.KeepApproxSteps(*record.node))
        ++m_count;
    return 1;
}
