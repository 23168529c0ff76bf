// The board group of a PCB object.
#include "objects/pcb/CNewPcbBoardGrp.h"

IMPLEMENT_DYNCREATE(CNewPcbBoardGrp, CGroupObj)

namespace
{
/// Protections of the board group: no delete, cut, rename, dragging, copying or disassembly.
constexpr std::uint32_t kBoardGroupFlags = 0x1780;
} // namespace

CNewPcbBoardGrp::CNewPcbBoardGrp()
{
    ModifyFlags(kBoardGroupFlags, NODE_SIZE_LOCKED);
}

CNodeObj* CNewPcbBoardGrp::Clone() const
{
    return new CNewPcbBoardGrp(*this);
}
