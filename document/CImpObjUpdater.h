// CImpObjUpdater: collects the enabled imported bodies of a subtree during a tree walk and
// regenerates them behind a progress dialog (after nodes are enabled, and after loading a
// project from a version that stored them in an older form).
#pragma once

#include "model/tree/INodeProcessor.h"

#include <vector>

class CImpObjUpdater : public INodeProcessor
{
public:
    /// Takes the node when it is an imported body that is not disabled; always goes on.
    int Process(const NodeTraversal& record) override;
    /// Regenerates the collected bodies, reporting the percentage done; stops early when the
    /// user asks. Nothing happens when nothing was collected.
    void Run();

    const std::vector<CNodeObj*>& GetBodies() const { return m_bodies; }

private:
    std::vector<CNodeObj*> m_bodies;
};
