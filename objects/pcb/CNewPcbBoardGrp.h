// CNewPcbBoardGrp: the board group of a PCB object, its first child, which holds the board
// block. It shares the PCB object's identifier. Its own board values and archive form are not
// held yet: it is a group and nothing more.
#pragma once

#include "model/tree/CGroupObj.h"

class CNewPcbBoardGrp : public CGroupObj
{
    DECLARE_DYNCREATE(CNewPcbBoardGrp)

public:
    CNewPcbBoardGrp();
    CNewPcbBoardGrp(const CNewPcbBoardGrp& other) = default;

    CNodeObj* Clone() const override;
    CNewPcbBoardGrp* AsNewPcbBoardGrp() override { return this; }
    const CNewPcbBoardGrp* AsNewPcbBoardGrp() const override { return this; }
};
