// The board group of a PCB object, as the model asks for it.
#include "objects/pcb/CPcbBoardAccess.h"

#include "objects/pcb/CNewPcbBoardGrp.h"
#include "objects/pcb/CNewPcbObj.h"

CNodeObj* CPcbBoardAccess::GetBoardGroup(CNewPcbObj* pcbObject) const
{
    return pcbObject ? pcbObject->GetBoardGroup() : nullptr;
}
