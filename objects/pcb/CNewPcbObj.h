// CNewPcbObj: the PCB object, a group whose first child is its board group; the two share one
// identifier. Its layers, board values and archive form are not held yet: it is the group with
// its board group and nothing more.
#pragma once

#include "model/tree/CGroupObj.h"

class CNewPcbBoardGrp;

class CNewPcbObj : public CGroupObj
{
    DECLARE_DYNCREATE(CNewPcbObj)

public:
    /// A new board group as child 0.
    CNewPcbObj();
    /// The group copy; the board group is the first cloned child that is one.
    CNewPcbObj(const CNewPcbObj& other);

    CNodeObj* Clone() const override;
    CNewPcbObj* AsNewPcbObj() override { return this; }
    const CNewPcbObj* AsNewPcbObj() const override { return this; }

    /// The board group; null when the object has none.
    CNewPcbBoardGrp* GetBoardGroup() const { return m_pBoardGroup; }

    /// The group's form; the board group is found again among the children read.
    bool FromJson(const nlohmann::json& value) override;

private:
    void FindBoardGroup();

    /// Not a reference of its own: the child list holds the board group.
    CNewPcbBoardGrp* m_pBoardGroup = nullptr;
};
