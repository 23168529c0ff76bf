// CGrpObjUpdater: after a load, moves the origin of every group whose position is not locked
// to the minimum corner of its contents' box in its own axes, shifting the children back by
// the same amount, so that nothing moves in the model.
#pragma once

#include "model/tree/INodeProcessor.h"

class CGrpObjUpdater : public INodeProcessor
{
public:
    int Process(const NodeTraversal& record) override;
    int GetMovedCount() const { return m_nMoved; }

private:
    int m_nMoved = 0;
};
