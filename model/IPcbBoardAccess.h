// IPcbBoardAccess: what the model needs of a PCB object, whose class lives with the PCB
// boards: the board group that shares the PCB object's identifier. The PCB library registers
// it; a PCB object exists only where that library is linked.
#pragma once

#include "platform/TRegistry.h"

class CNewPcbObj;
class CNodeObj;

class IPcbBoardAccess
{
public:
    /// The PCB object's board group; null when it has none.
    virtual CNodeObj* GetBoardGroup(CNewPcbObj* pcbObject) const = 0;

protected:
    IPcbBoardAccess() = default;
    IPcbBoardAccess(const IPcbBoardAccess&) = default;
    IPcbBoardAccess& operator=(const IPcbBoardAccess&) = default;
    ~IPcbBoardAccess() = default;
};

/// Headless: no PCB object has a board group.
template <> IPcbBoardAccess& TRegistry<IPcbBoardAccess>::Headless();
