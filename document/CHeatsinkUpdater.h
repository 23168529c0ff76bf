// CHeatsinkUpdater: older programs built tapered fins that are not cylinders without their
// shift between the flanks; such heat sinks are rebuilt from their layouts after loading.
#pragma once

#include "model/tree/INodeProcessor.h"

#include <vector>

class CParametricObj;

class CHeatsinkUpdater : public INodeProcessor
{
public:
    /// Gathers the parametric objects whose layout has shifted fins (the tree is not changed
    /// during the walk).
    int Process(const NodeTraversal& record) override;
    /// Rebuilds what was gathered.
    void Run();

    int GetCount() const { return static_cast<int>(m_objects.size()); }

private:
    std::vector<CParametricObj*> m_objects;
};
