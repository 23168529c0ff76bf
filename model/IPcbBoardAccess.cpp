// The headless default of the PCB board access, which finds no board.
#include "model/IPcbBoardAccess.h"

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
