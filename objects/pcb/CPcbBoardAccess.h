// CPcbBoardAccess: the PCB library's answer to the model's question for a PCB object's board
// group. The program registers one at start-up (SetPcbBoardAccess).
#pragma once

#include "model/IPcbBoardAccess.h"

// Lets the model work with PCB objects through an interface, without depending on their class. It
// has no data of its own, and the methods that act on a PCB object are given it as an argument, so
// one instance can serve them all.
class CPcbBoardAccess : public IPcbBoardAccess
{
public:
    CNodeObj* GetBoardGroup(CNewPcbObj* pcbObject) const override;
    CNodeObj* GetPendingOldBoard(CNewPcbObj* pcbObject) const override;
    void ConvertOldBoard(CNewPcbObj* pcbObject) const override;
    // Works on a CPcbObj, unlike the calls around it, which take a CNewPcbObj.
    void BindPastedTypes(CNodeObj* node, CObject* projectTypes) const override;
    double GetBoardThickness(const CNewPcbObj* pcbObject) const override;
    bool IsBoardFlat(const CNewPcbObj* pcbObject) const override;
    bool LayersFitBoard(const CNewPcbObj* pcbObject) const override;
    CNodeObj* AddResistorPackage(CNewPcbObj* pcbObject, IModelDocument* document) const override;
    CNodeObj* AddPcbComponent(CNewPcbObj* pcbObject, IModelDocument* document, int kind,
                              CNodeObj* onComponent) const override;
    CNodeObj* AddHeatSink(CNewPcbObj* pcbObject, IModelDocument* document, CNodeObj* component,
                          int command) const override;
    // With `testOnly` the call only asks whether the flip is possible.
    bool FlipComponentSide(CNewPcbObj* pcbObject, IModelDocument* document, bool testOnly,
                           CNodeObj* component) const override;
    void UpdateThermalVias(CNewPcbObj* pcbObject, CCompObj* via) const override;
    // Hands back a holder rather than a plain pointer, since the new group has no parent yet to
    // keep it.
    ObjRefHolder<CGroupObj> ImportPcbLayout(const char* path, const CUnitsTable& units,
                                            unsigned int& messageId) const override;
};
