// The headless default of the PCB board access, which finds no board.
#include "model/IPcbBoardAccess.h"

#include "model/tree/CGroupObj.h"

namespace
{
class CNoBoardAccess : public IPcbBoardAccess
{
public:
    CNodeObj* GetBoardGroup(CNewPcbObj*) const override { return nullptr; }
};
} // namespace

template <> IPcbBoardAccess& TRegistry<IPcbBoardAccess>::Headless()
{
    static CNoBoardAccess access;
    return access;
}

ObjRefHolder<CGroupObj> IPcbBoardAccess::ImportPcbLayout(const char* /*path*/,
                                                         const CUnitsTable& /*units*/,
                                                         unsigned int& messageId) const
{
    messageId = 526;
    return {};
}
