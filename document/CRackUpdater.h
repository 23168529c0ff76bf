// CRackUpdater: racks of older files carry parts that their builds no longer make; they are
// rebuilt from their layouts after loading. Racks are recognised by class name, since the
// document does not link the data-centre objects.
#pragma once

#include "model/tree/INodeProcessor.h"

#include <vector>

class CParametricObj;

class CRackUpdater : public INodeProcessor
{
public:
    /// Gathers the racks whose layout is a rack layout (the tree is not changed during the
    /// walk).
    int Process(const NodeTraversal& record) override;
    /// Rebuilds what was gathered.
    void Run();

    int GetCount() const { return static_cast<int>(m_racks.size()); }

private:
    std::vector<CParametricObj*> m_racks;
};
