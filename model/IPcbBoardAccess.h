// IPcbBoardAccess: what the model and the document need of a PCB object, whose class lives
// with the PCB boards: the board group that shares the PCB object's identifier, and the old
// board of an old file that loading turns into a board group, and the binding of a pasted
// older parametric PCB object to the project's component types. The PCB library registers it; a
// PCB object exists only where that library is linked.
#pragma once

#include "foundation/ObjRefHolder.h"

#include "platform/TRegistry.h"

class CCompObj;
class CGroupObj;
class CUnitsTable;
class CNewPcbObj;
class CNodeObj;
class CObject;
class IModelDocument;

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

    // The parts a PCB object mounts (null or false: nothing was changed).
    /// The board thickness; 0 without a board group.
    virtual double GetBoardThickness(const CNewPcbObj* /*pcbObject*/) const { return 0.0; }
    /// Whether the board is no thicker than it is wide and long (its layers lie across its
    /// thickness); true without a board.
    virtual bool IsBoardFlat(const CNewPcbObj* /*pcbObject*/) const { return true; }
    /// Whether the layers together are no thicker than the board; true without a board.
    virtual bool LayersFitBoard(const CNewPcbObj* /*pcbObject*/) const { return true; }
    /// A two-resistor package on the board.
    virtual CNodeObj* AddResistorPackage(CNewPcbObj* /*pcbObject*/,
                                         IModelDocument* /*document*/) const
    {
        return nullptr;
    }
    /// Kind 0 resistor-model block, 1 cylinder, 2 contact resistance; on `onComponent` when given.
    virtual CNodeObj* AddPcbComponent(CNewPcbObj* /*pcbObject*/, IModelDocument* /*document*/,
                                      int /*kind*/, CNodeObj* /*onComponent*/) const
    {
        return nullptr;
    }
    /// The heat sink of command 32949, 32950 or 32951 on a mounted component.
    virtual CNodeObj* AddHeatSink(CNewPcbObj* /*pcbObject*/, IModelDocument* /*document*/,
                                  CNodeObj* /*component*/, int /*command*/) const
    {
        return nullptr;
    }
    /// Moves a mounted component to the board's other face; with `testOnly` only whether it can.
    virtual bool FlipComponentSide(CNewPcbObj* /*pcbObject*/, IModelDocument* /*document*/,
                                   bool /*testOnly*/, CNodeObj* /*component*/) const
    {
        return false;
    }
    /// The effective values of a new thermal via below the PCB object.
    virtual void UpdateThermalVias(CNewPcbObj* /*pcbObject*/, CCompObj* /*via*/) const {}
    /// The group a PCB layout text file describes, its numbers turned into SI with `units`;
    /// empty with `messageId` the string id of the refusal (without the boards' code: no
    /// file can be read, 526).
    virtual ObjRefHolder<CGroupObj> ImportPcbLayout(const char* path, const CUnitsTable& units,
                                                    unsigned int& messageId) const;

protected:
    IPcbBoardAccess() = default;
    IPcbBoardAccess(const IPcbBoardAccess&) = default;
    IPcbBoardAccess& operator=(const IPcbBoardAccess&) = default;
    ~IPcbBoardAccess() = default;
};

/// Headless: no PCB object has a board group.
template <> IPcbBoardAccess& TRegistry<IPcbBoardAccess>::Headless();
