// CPcbBoardAccess: the PCB library's answer to the model's question for a PCB object's board
// group. The program registers one at start-up (SetPcbBoardAccess).
#pragma once

#include "model/IPcbBoardAccess.h"

class CPcbBoardAccess : public IPcbBoardAccess
{
public:
    CNodeObj* GetBoardGroup(CNewPcbObj* pcbObject) const override;
    CNodeObj* GetPendingOldBoard(CNewPcbObj* pcbObject) const override;
    void ConvertOldBoard(CNewPcbObj* pcbObject) const override;
    void BindPastedTypes(CNodeObj* node, CObject* projectTypes) const override;
};
