// Old boards of PCB objects become board groups.
#include "document/CPCBUpdater.h"

#include "document/CSorvikDoc.h"

#include "model/IPcbBoardAccess.h"
#include "model/parametric/CParametricObj.h"
#include "model/tree/CGroupObj.h"
#include "model/tree/CNodeObj.h"

int CPCBUpdater::Process(const NodeTraversal& record)
{
    CNewPcbObj* pcb = record.node ? record.node->AsNewPcbObj() : nullptr;
    if (pcb && TRegistry<IPcbBoardAccess>::Get().GetPendingOldBoard(pcb))
        m_objects.push_back(pcb);
    return 1;
}

void CPCBUpdater::Run(CSorvikDoc& document)
{
    const IPcbBoardAccess& access = TRegistry<IPcbBoardAccess>::Get();
    for (CNewPcbObj* pcb : m_objects)
    {
        CNodeObj* old = access.GetPendingOldBoard(pcb);
        if (!old)
            continue;
        // The board leaves the tree: the current object must not stay on it.
        if (document.GetCurrentObject() == old)
        {
            CNodeObj* owner = FindParametricOwner(old);
            document.SetCurrentObject(owner ? owner : static_cast<CNodeObj*>(old->GetParent()),
                                      false, false, false);
        }
        access.ConvertOldBoard(pcb);
    }
}
