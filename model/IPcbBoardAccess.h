// IPcbBoardAccess: what the model and the document need of a PCB object, whose class lives
// with the PCB boards: the board group that shares the PCB object's identifier, and the old
// board of an old file that loading turns into a board group, and the binding of a pasted
// older parametric PCB object to the project's component types. The PCB library registers it; a
// PCB object exists only where that library is linked.
#pragma once

#include "platform/TRegistry.h"

class CNewPcbObj;
class CNodeObj;
class CObject;

class IPcbBoardAccess
{
public:
    /// The PCB object's board group; null when it has none.
    virtual CNodeObj* GetBoardGroup(CNewPcbObj* pcbObject) const = 0;
    /// The old board component read from an old file and not yet converted; null otherwise.
    virtual CNodeObj* GetPendingOldBoard(CNewPcbObj* /*pcbObject*/) const { return nullptr; }
    /// Moves a pending old board's values into a new board group (child 0).
    virtual void ConvertOldBoard(CNewPcbObj* /*pcbObject*/) const {}
    /// A pasted node that is an older parametric PCB object shares the project's component
    /// types (`projectTypes`, the document's list) or adds its own to them; other nodes are
    /// left alone.
    virtual void BindPastedTypes(CNodeObj* /*node*/, CObject* /*projectTypes*/) const {}

protected:
    IPcbBoardAccess() = default;
    IPcbBoardAccess(const IPcbBoardAccess&) = default;
    IPcbBoardAccess& operator=(const IPcbBoardAccess&) = default;
    ~IPcbBoardAccess() = default;
};

/// Headless: no PCB object has a board group.
template <> IPcbBoardAccess& TRegistry<IPcbBoardAccess>::Headless();
