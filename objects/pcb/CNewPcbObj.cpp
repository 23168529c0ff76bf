// The PCB object and its board group.
#include "objects/pcb/CNewPcbObj.h"

#include "objects/pcb/CNewPcbBoardGrp.h"

IMPLEMENT_DYNCREATE(CNewPcbObj, CGroupObj)

CNewPcbObj::CNewPcbObj()
{
    auto* board = new CNewPcbBoardGrp;
    AppendChild(board);
    m_pBoardGroup = board;
    ModifyFlags(NODE_NO_DISASSEMBLE | NODE_NO_INSERT, NODE_SIZE_LOCKED);
}

CNewPcbObj::CNewPcbObj(const CNewPcbObj& other) : CGroupObj(other)
{
    FindBoardGroup();
}

CNodeObj* CNewPcbObj::Clone() const
{
    return new CNewPcbObj(*this);
}

bool CNewPcbObj::FromJson(const nlohmann::json& value)
{
    CGroupObj::FromJson(value);
    FindBoardGroup();
    return true;
}

void CNewPcbObj::FindBoardGroup()
{
    m_pBoardGroup = nullptr;
    for (int i = 0; i < GetChildCount() && !m_pBoardGroup; ++i)
        m_pBoardGroup = GetChild(i)->AsNewPcbBoardGrp();
}
